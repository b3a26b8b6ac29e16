#include <stdio.h>
#include <stdarg.h>
#include "format.h"
#include "stdio_impl.h"
/* vfprintf, and its form for callers whose long double is not a double
   (ldarg reads such an argument; 0 for vfprintf). */
int __vfprintf(FILE *f, const char *fmt, va_list ap, double (*ldarg)(va_list *))
{
    struct __sink k;
    long n;
    int had_error = f->flags & __F_ERR;
    k.str = NULL;
    k.f = f;
    k.n = 0;
    k.ldarg = ldarg;
    n = __format(&k, fmt, ap);
    if (k.n)
        fwrite(k.buf, 1, (unsigned long)k.n, f);
    return !had_error && (f->flags & __F_ERR) ? EOF : (int)n;
}

int vfprintf(FILE *f, const char *fmt, va_list ap)
{
    return __vfprintf(f, fmt, ap, 0);
}
