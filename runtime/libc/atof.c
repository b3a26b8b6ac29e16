/*
 * Converts a string to double through strtod, discarding the end pointer.
 */
#include <stdlib.h>
double atof(const char *s)
{
    return strtod(s, (char **)0);
}
