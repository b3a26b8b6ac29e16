/*
 * Returns e to the x; a NaN comes back as is, and a finite x beyond ±1000 sets ERANGE before
 * giving HUGE_VAL or 0.
 */
#include "mathimpl.h"

double exp(double x)
{
    if (x != x)
        return x;
    if (x > 1000) {
        if (x - x == 0)
            errno = ERANGE;     /* finite: overflow */
        return HUGE_VAL;
    }
    if (x < -1000) {
        if (x - x == 0)
            errno = ERANGE;     /* finite: underflow */
        return 0;
    }
    return _m_result(_m_expl((long double)x, (long double)0));
}
