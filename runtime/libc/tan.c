/*
 * Tangent via _m_rem_pio2's count n and remainder r: sin(r)/cos(r) for even n, -cos(r)/sin(r) for
 * odd n, after NaNs and infinities.
 */
#include "mathimpl.h"

double tan(double x)
{
    dbits u;
    long double r, s, c;
    int n;
    u.d = x;
    if ((u.w[0] & 0x7FF00000UL) == 0x7FF00000UL)
        return x != x ? x : _m_edom();
    if (x == 0)
        return x;               /* keeps the sign of a zero */
    n = _m_rem_pio2(x, &r);
    s = _m_sinl(r);
    c = _m_cosl(r);
    return (double)(n & 1 ? -c / s : s / c);
}
