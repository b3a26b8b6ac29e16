#include "mathimpl.h"

/* The default quiet NaN. */
double _m_nan(void)
{
    dbits u;
    u.w[0] = 0x7FF80000UL;
    u.w[1] = 0;
    return u.d;
}

/* An argument outside the function's domain: errno EDOM and a NaN. */
double _m_edom(void)
{
    errno = EDOM;
    return _m_nan();
}

/* Rounds an extended result to double once; a finite result that
   overflows to infinity, or a nonzero one that underflows to zero, sets
   errno to ERANGE. */
double _m_result(long double v)
{
    dbits u;
    u.d = (double)v;
    if ((u.w[0] & 0x7FF00000UL) == 0x7FF00000UL)
        errno = ERANGE;
    else if (u.d == 0 && v != 0)
        errno = ERANGE;
    return u.d;
}
