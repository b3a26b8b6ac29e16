#include <stdio.h>
#include <stdarg.h>
#include "scan.h"
int sscanf(const char *s, const char *fmt, ...)
{
    struct __src k;
    va_list ap;
    int n;
    k.f = NULL;
    k.s = (const unsigned char *)s;
    k.n = 0;
    k.ldstore = 0;
    va_start(ap, fmt);
    n = __scan(&k, fmt, ap);
    va_end(ap);
    return n;
}
