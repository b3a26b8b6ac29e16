#include <stdio.h>
#include <stdarg.h>
#include "scan.h"
/* The scanf family for programs compiled with the 12-byte long double
   (-Qlongdouble=yes): <stdio.h> gives them these names, and a %Le (and so
   on) result is stored in that format. */
int __ldscanf(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vscan(stdin, NULL, fmt, ap, __ldstore);
    va_end(ap);
    return n;
}

int __ldfscanf(FILE *f, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vscan(f, NULL, fmt, ap, __ldstore);
    va_end(ap);
    return n;
}

int __ldsscanf(const char *s, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vscan(NULL, s, fmt, ap, __ldstore);
    va_end(ap);
    return n;
}
