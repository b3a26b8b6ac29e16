#include "mathimpl.h"

/* acos x = 2 atan(sqrt((1-x)/(1+x))), the quotient formed in extended. */
double acos(double x)
{
    if (x != x)
        return x;
    if (x > 1 || x < -1)
        return _m_edom();
    if (x == -1)
        return (double)_m_pi.x;
    return (double)(2 * _m_atanl(_m_sqrtl(((long double)1 - x) / ((long double)1 + x))));
}
