/*
 * Hyperbolic tangent of the magnitude a, sign restored last: 1 above 40, _m_sinhl(a) over (e +
 * 1/e)/2 below 0.5, else (e - 1)/(e + 1).
 */
#include "mathimpl.h"

double tanh(double x)
{
    long double a, e, t;
    if (x != x || x == 0)
        return x;
    a = x < 0 ? -(long double)x : x;
    if (a > 40)
        t = 1;                  /* also the infinities */
    else if (a < 0.5L) {
        e = _m_expl(a, (long double)0);
        t = _m_sinhl(a) / ((e + 1 / e) * 0.5L);
    } else {
        e = _m_expl(2 * a, (long double)0);
        t = (e - 1) / (e + 1);
    }
    return (double)(x < 0 ? -t : t);
}
