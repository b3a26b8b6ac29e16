#include "mathimpl.h"

/* sinh of |x| < 1/2 in extended precision: x + x^3/3! + ... + x^21/21!
   (the sine's coefficients without their signs). */
long double _m_sinhl(long double x)
{
    long double z = x * x, p = 0, c;
    int i;
    for (i = 9; i >= 0; --i) {
        c = _m_sin_c[i].x;
        p = p * z + (c < 0 ? -c : c);
    }
    return x + x * z * p;
}
