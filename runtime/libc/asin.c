#include "mathimpl.h"

/* asin x = atan(x / sqrt((1-x)(1+x))), the factors exact in extended. */
double asin(double x)
{
    long double a;
    if (x != x)
        return x;
    if (x > 1 || x < -1)
        return _m_edom();
    if (x == 1 || x == -1)
        return (double)(x * _m_pio2.x);
    a = ((long double)1 - x) * ((long double)1 + x);
    return (double)_m_atanl(x / _m_sqrtl(a));
}
