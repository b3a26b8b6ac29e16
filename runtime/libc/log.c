/*
 * Natural logarithm with C89 errors: NaN passes through, a negative x gives EDOM, and zero gives
 * -HUGE_VAL with ERANGE.
 */
#include "mathimpl.h"

double log(double x)
{
    long double hi, lo;
    if (x != x)
        return x;
    if (x < 0)
        return _m_edom();
    if (x == 0) {
        errno = ERANGE;
        return -HUGE_VAL;
    }
    if (x - x != 0)
        return x;               /* +inf */
    hi = _m_logl(x, &lo);
    /* The extended pair hi + lo is rounded once to double. */
    return (double)(hi + lo);
}
