#include "mathimpl.h"

/* x 2^n, rounded once (a subnormal result loses bits by rounding to
   nearest); overflow gives HUGE_VAL and ERANGE. */
double ldexp(double x, int n)
{
    if (x == 0 || x != x || x - x != 0)
        return x;
    if (n > 5000)
        n = 5000;
    if (n < -5000)
        n = -5000;
    return _m_result(_m_scalel((long double)x, (long)n));
}
