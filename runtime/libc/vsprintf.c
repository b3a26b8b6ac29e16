#include <stdio.h>
#include <stdarg.h>
#include "format.h"
/* vsprintf, and its form for callers whose long double is not a double
   (ldarg reads such an argument; 0 for vsprintf). */
int __vsprintf(char *s, const char *fmt, va_list ap, double (*ldarg)(va_list *))
{
    struct __sink k;
    long n;
    k.str = s;
    k.ldarg = ldarg;
    n = __format(&k, fmt, ap);
    *k.str = 0;
    return (int)n;
}

int vsprintf(char *s, const char *fmt, va_list ap)
{
    return __vsprintf(s, fmt, ap, 0);
}
