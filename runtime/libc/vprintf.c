/*
 * vfprintf on standard output, returning its count or EOF.
 */
#include <stdio.h>
int vprintf(const char *fmt, va_list ap)
{
    return vfprintf(stdout, fmt, ap);
}
