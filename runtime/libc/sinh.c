/*
 * NaN and infinities return x. Magnitudes below 0.5 use a separate helper; larger ones form (e -
 * 1/e)/2 from one exponential of |x|, then restore the sign.
 */
#include "mathimpl.h"

double sinh(double x)
{
    long double a, e;
    if (x != x)
        return x;
    if (x - x != 0)
        return x;               /* infinities */
    a = x < 0 ? -(long double)x : x;
    if (a < 0.5L)
        return (double)_m_sinhl((long double)x);
    if (a > 12000)
        e = _m_scalel((long double)1, 15000L);   /* past every double */
    else {
        e = _m_expl(a, (long double)0);
        e = (e - 1 / e) * 0.5L;
    }
    return _m_result(x < 0 ? -e : e);
}
