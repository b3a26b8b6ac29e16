/*
 * Gathers the variable arguments and hands them to vfprintf, returning its count.
 */
#include <stdio.h>
#include <stdarg.h>
int fprintf(FILE *f, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vfprintf(f, fmt, ap);
    va_end(ap);
    return n;
}
