#include <stdio.h>
#include <stdarg.h>
#include "format.h"
#include "scan.h"
/* The 12-byte long double's side of the printf and scanf families: this
   module is compiled with that long double (-Qlongdouble=yes), the
   families themselves with long double as double. */
double __ldarg(va_list *ap)
{
    return (double)va_arg(*ap, long double);
}

void __ldstore(void *p, double d)
{
    *(long double *)p = d;
}
