/*
 * Reads from the string s, whose terminating null acts as the end of input.
 */
#include <stdio.h>
#include <stdarg.h>
#include "scan.h"
int sscanf(const char *s, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vscan(NULL, s, fmt, ap, 0);
    va_end(ap);
    return n;
}
