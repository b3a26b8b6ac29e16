#include "mathimpl.h"

/* ln x for a positive finite double x, as hi (returned) plus *lo, good to
   about 70 bits, which pow needs. x = m 2^e with sqrt(1/2) <= m < sqrt(2);
   ln m = 2 atanh(s) with s = (m-1)/(m+1), whose leading term 2s is kept
   with its exact rounding error; the series' tail is small beside it. */
long double _m_logl(double x, long double *lo)
{
    dbits u;
    long e = 0;
    long double f, d, s, slo, p, perr, z, q, tail, eh, hi, h, l;
    int i;
    u.d = x;
    if ((u.w[0] & 0x7FF00000UL) == 0) {
        u.d *= 18014398509481984.0;   /* 2^54: a subnormal becomes normal */
        e = -54;
    }
    e += (long)((u.w[0] >> 20) & 0x7FF) - 1023;
    u.w[0] = (u.w[0] & 0x000FFFFFUL) | 0x3FF00000UL;
    if (u.w[0] >= 0x3FF6A09EUL) {
        u.w[0] -= 0x00100000UL;
        ++e;
    }
    f = (long double)u.d - 1;   /* exact */
    d = 2 + f;                  /* exact */
    s = f / d;
    p = _m_mul2(s, d, &perr);
    slo = ((f - p) - perr) / d;
    z = s * s;
    q = _m_log_c[13].x;
    for (i = 12; i >= 0; --i)
        q = q * z + _m_log_c[i].x;
    tail = s * z * q;
    /* e ln2_hi is exact; add 2s to it keeping the rounding error. */
    eh = (long double)e * _m_ln2_hi.x;
    s = 2 * s;
    hi = eh + s;
    if ((eh < 0 ? -eh : eh) >= (s < 0 ? -s : s))
        h = s - (hi - eh);
    else
        h = eh - (hi - s);
    l = h + (long double)e * _m_ln2_lo.x + 2 * (slo + tail);
    h = hi + l;
    *lo = l - (h - hi);
    return h;
}
