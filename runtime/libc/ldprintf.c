#include <stdio.h>
#include <stdarg.h>
#include "format.h"
/* The printf family for programs compiled with the 12-byte long double
   (-Qlongdouble=yes): <stdio.h> gives them these names, and a %Le (and so
   on) argument is read in that format. */
int __ldvfprintf(FILE *f, const char *fmt, va_list ap)
{
    return __vfprintf(f, fmt, ap, __ldarg);
}

int __ldvprintf(const char *fmt, va_list ap)
{
    return __vfprintf(stdout, fmt, ap, __ldarg);
}

int __ldvsprintf(char *s, const char *fmt, va_list ap)
{
    return __vsprintf(s, fmt, ap, __ldarg);
}

int __ldprintf(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vfprintf(stdout, fmt, ap, __ldarg);
    va_end(ap);
    return n;
}

int __ldfprintf(FILE *f, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vfprintf(f, fmt, ap, __ldarg);
    va_end(ap);
    return n;
}

int __ldsprintf(char *s, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = __vsprintf(s, fmt, ap, __ldarg);
    va_end(ap);
    return n;
}
