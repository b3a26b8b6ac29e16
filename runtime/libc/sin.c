/*
 * A NaN returns itself and an infinity is a domain error. Otherwise bit 0 of the reduction count
 * picks cosine over sine of r, and bit 1 negates the result.
 */
#include "mathimpl.h"

double sin(double x)
{
    dbits u;
    long double r, v;
    int n;
    u.d = x;
    if ((u.w[0] & 0x7FF00000UL) == 0x7FF00000UL)
        return x != x ? x : _m_edom();
    if (x == 0)
        return x;               /* keeps the sign of a zero */
    n = _m_rem_pio2(x, &r);
    v = n & 1 ? _m_cosl(r) : _m_sinl(r);
    return (double)(n & 2 ? -v : v);
}
