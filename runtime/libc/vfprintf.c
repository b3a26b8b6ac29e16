#include <stdio.h>
#include <stdarg.h>
#include "format.h"
#include "stdio_impl.h"
int vfprintf(FILE *f, const char *fmt, va_list ap)
{
    struct __sink k;
    long n;
    int had_error = f->flags & __F_ERR;
    k.str = NULL;
    k.f = f;
    k.n = 0;
    n = __format(&k, fmt, ap);
    if (k.n)
        fwrite(k.buf, 1, (unsigned long)k.n, f);
    return !had_error && (f->flags & __F_ERR) ? EOF : (int)n;
}
