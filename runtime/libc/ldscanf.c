#include <stdio.h>
#include <stdarg.h>
#include "scan.h"
/* The scanf family for programs compiled with the 12-byte long double
   (-Qlongdouble=yes): <stdio.h> gives them these names, and a %Le (and so
   on) result is stored in that format. */
static int scan_from(FILE *f, const char *s, const char *fmt, va_list ap)
{
    struct __src k;
    k.f = f;
    k.s = (const unsigned char *)s;
    k.n = 0;
    k.ldstore = __ldstore;
    return __scan(&k, fmt, ap);
}

int __ldscanf(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = scan_from(stdin, NULL, fmt, ap);
    va_end(ap);
    return n;
}

int __ldfscanf(FILE *f, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = scan_from(f, NULL, fmt, ap);
    va_end(ap);
    return n;
}

int __ldsscanf(const char *s, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = scan_from(NULL, s, fmt, ap);
    va_end(ap);
    return n;
}
