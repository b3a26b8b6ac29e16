#include <stdio.h>
#include <stdarg.h>
#include "scan.h"
int scanf(const char *fmt, ...)
{
    struct __src k;
    va_list ap;
    int n;
    k.f = stdin;
    k.s = NULL;
    k.n = 0;
    k.ldstore = 0;
    va_start(ap, fmt);
    n = __scan(&k, fmt, ap);
    va_end(ap);
    return n;
}
