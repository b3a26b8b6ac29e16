#include <stdio.h>
#include <stdarg.h>
#include "format.h"
int vsprintf(char *s, const char *fmt, va_list ap)
{
    struct __sink k;
    long n;
    k.str = s;
    n = __format(&k, fmt, ap);
    *k.str = 0;
    return (int)n;
}
