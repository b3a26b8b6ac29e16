/*
 * Absolute value of an int, found by negating a negative argument.
 */
#include <stdlib.h>
int abs(int j) { return j < 0 ? -j : j; }
