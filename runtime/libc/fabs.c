/*
 * Clears the sign bit in the high word of x's bits, so -0 and NaNs lose their sign too.
 */
#include "mathimpl.h"

double fabs(double x)
{
    dbits u;
    u.d = x;
    u.w[0] &= 0x7FFFFFFFUL;
    return u.d;
}
