#include "mathimpl.h"

/* e^(x + lo) in extended precision for |x| up to about 11000 (lo a small
   correction to x). The argument is reduced to r = x + lo - n ln 2 with
   |r| <= ln2/2, ln 2 split so that n * ln2_hi is exact; e^r is its Taylor
   series to the 17th power, and 2^n goes into the exponent. */
long double _m_expl(long double x, long double lo)
{
    long double k, r, p;
    long n;
    int i;
    k = x * _m_inv_ln2.x;
    n = (long)(k < 0 ? k - 0.5L : k + 0.5L);
    r = x - (long double)n * _m_ln2_hi.x;
    r = r + (lo - (long double)n * _m_ln2_lo.x);
    p = _m_exp_c[15].x;
    for (i = 14; i >= 0; --i)
        p = p * r + _m_exp_c[i].x;
    p = 1 + (r + r * r * p);
    return _m_scalel(p, n);
}
