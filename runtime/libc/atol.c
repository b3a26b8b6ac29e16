/*
 * Converts a decimal string to long with strtol in base 10, without an end pointer.
 */
#include <stdlib.h>
long atol(const char *s) { return strtol(s, (char **)0, 10); }
