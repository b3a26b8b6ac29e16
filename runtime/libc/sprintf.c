/*
 * Formats into s through vsprintf and returns vsprintf's count.
 */
#include <stdio.h>
#include <stdarg.h>
int sprintf(char *s, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vsprintf(s, fmt, ap);
    va_end(ap);
    return n;
}
