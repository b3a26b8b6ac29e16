#include "mathimpl.h"

/* Arc tangent in extended precision. |x| > 1 goes to pi/2 - atan(1/x);
   then atan x = atan(j/8) + atan(t), t = (x - j/8)/(1 + x j/8), j = the
   nearest eighth, so |t| <= 1/16 and a short Taylor series suffices. */
long double _m_atanl(long double x)
{
    long double c, t, z, p;
    int neg = 0, inv = 0, j, i;
    if (x == 0)
        return x;               /* keeps the sign of a zero */
    if (x < 0) {
        x = -x;
        neg = 1;
    }
    if (x > 1) {
        x = 1 / x;
        inv = 1;
    }
    j = (int)(x * 8 + 0.5L);
    c = (long double)j * 0.125L;
    t = (x - c) / (1 + x * c);
    z = t * t;
    p = _m_atan_c[8].x;
    for (i = 7; i >= 0; --i)
        p = p * z + _m_atan_c[i].x;
    p = _m_atan_tab[j].x + (t + t * z * p);
    if (inv)
        p = _m_pio2.x - p;
    return neg ? -p : p;
}
