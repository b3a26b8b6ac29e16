#include "mathimpl.h"

/* Square root in extended precision of a positive a within the double
   range: the double root refined by one Newton step. */
long double _m_sqrtl(long double a)
{
    long double y;
    if (a == 0)
        return a;
    y = sqrt((double)a);
    return (y + a / y) * 0.5L;
}
