#include "mathimpl.h"

/* The largest integer not above x, exactly: the fraction bits are cleared,
   and a negative x with a fraction first goes one further from zero. */
double floor(double x)
{
    dbits u;
    long e;
    unsigned long mask, t;
    u.d = x;
    e = (long)((u.w[0] >> 20) & 0x7FF) - 1023;
    if (e >= 52)
        return x;               /* integers, infinities, NaNs */
    if (e < 0) {
        if ((u.w[0] & 0x7FFFFFFFUL) == 0 && u.w[1] == 0)
            return x;           /* +0, -0 */
        u.w[0] = u.w[0] & 0x80000000UL ? 0xBFF00000UL : 0;
        u.w[1] = 0;
        return u.d;
    }
    if (e < 20) {
        mask = 0x000FFFFFUL >> e;
        if ((u.w[0] & mask) == 0 && u.w[1] == 0)
            return x;
        if (u.w[0] & 0x80000000UL)
            u.w[0] += 0x00100000UL >> e;
        u.w[0] &= ~mask;
        u.w[1] = 0;
    } else {
        mask = 0xFFFFFFFFUL >> (e - 20);
        if ((u.w[1] & mask) == 0)
            return x;
        if (u.w[0] & 0x80000000UL) {
            if (e == 20)
                ++u.w[0];
            else {
                t = u.w[1] + (1UL << (52 - e));
                if (t < u.w[1])
                    ++u.w[0];
                u.w[1] = t;
            }
        }
        u.w[1] &= ~mask;
    }
    return u.d;
}
