/*
 * Reads from stdin; a null ldstore stores %L results directly as long double.
 */
#include <stdio.h>
#include <stdarg.h>
#include "scan.h"
int scanf(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vscan(stdin, NULL, fmt, ap, 0);
    va_end(ap);
    return n;
}
