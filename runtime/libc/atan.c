/*
 * Arc tangent, computed in long double; a NaN argument comes back unchanged.
 */
#include "mathimpl.h"

double atan(double x)
{
    if (x != x)
        return x;
    return (double)_m_atanl((long double)x);
}
