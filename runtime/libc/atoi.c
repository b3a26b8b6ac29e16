/*
 * Converts a decimal string to int through strtol, casting the long result to int.
 */
#include <stdlib.h>
int atoi(const char *s) { return (int)strtol(s, (char **)0, 10); }
