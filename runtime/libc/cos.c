/*
 * Cosine of x: a NaN comes back as itself and an infinity gives a domain error.
 */
#include "mathimpl.h"

double cos(double x)
{
    dbits u;
    long double r, v;
    int n;
    u.d = x;
    if ((u.w[0] & 0x7FF00000UL) == 0x7FF00000UL)
        return x != x ? x : _m_edom();
    n = _m_rem_pio2(x, &r);
    v = n & 1 ? _m_sinl(r) : _m_cosl(r);
    /* With n = 1 this gives -sin r. */
    return (double)((n + 1) & 2 ? -v : v);
}
