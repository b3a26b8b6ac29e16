#include "mathimpl.h"

/* Sine of |r| <= pi/4 in extended precision: Taylor series to r^21. */
long double _m_sinl(long double r)
{
    long double z = r * r, p = _m_sin_c[9].x;
    int i;
    for (i = 8; i >= 0; --i)
        p = p * z + _m_sin_c[i].x;
    return r + r * z * p;
}

/* Cosine of |r| <= pi/4 in extended precision: Taylor series to r^22. */
long double _m_cosl(long double r)
{
    long double z = r * r, p = _m_cos_c[10].x;
    int i;
    for (i = 9; i >= 0; --i)
        p = p * z + _m_cos_c[i].x;
    return 1 + z * p;
}
