#include "mathimpl.h"

/* x = m 2^*ep with 1/2 <= |m| < 1; zeros, infinities and NaNs come back
   as they are with *ep 0. */
double frexp(double x, int *ep)
{
    dbits u;
    int e = 0;
    u.d = x;
    *ep = 0;
    if ((u.w[0] & 0x7FF00000UL) == 0x7FF00000UL || x == 0)
        return x;
    if ((u.w[0] & 0x7FF00000UL) == 0) {
        u.d *= 18014398509481984.0;   /* 2^54 */
        e = -54;
    }
    e += (int)((u.w[0] >> 20) & 0x7FF) - 1022;
    u.w[0] = (u.w[0] & 0x800FFFFFUL) | 0x3FE00000UL;
    *ep = e;
    return u.d;
}
