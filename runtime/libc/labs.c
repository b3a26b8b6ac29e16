/*
 * Absolute value of a long, found by negating a negative argument.
 */
#include <stdlib.h>
long labs(long j) { return j < 0 ? -j : j; }
