#include "mathimpl.h"

/* x * 2^n for a normal, nonzero extended x, by moving its exponent; the
   callers keep the result inside the extended range. */
long double _m_scalel(long double x, long n)
{
    ldbits u;
    long e;
    u.x = x;
    e = (long)((u.w[0] >> 16) & 0x7FFF) + n;
    if (e >= 0x7FFF) {
        u.w[0] = (u.w[0] & 0x80000000UL) | 0x7FFF0000UL;
        u.w[1] = u.w[2] = 0;
    } else if (e <= 0) {
        u.w[0] &= 0x80000000UL;
        u.w[1] = u.w[2] = 0;
    } else
        u.w[0] = (u.w[0] & 0x80000000UL) | ((unsigned long)e << 16);
    return u.x;
}
