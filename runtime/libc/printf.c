/*
 * Formats to standard output through vfprintf and returns its count.
 */
#include <stdio.h>
#include <stdarg.h>
int printf(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vfprintf(stdout, fmt, ap);
    va_end(ap);
    return n;
}
