#include "mathimpl.h"

/* Splits x into its integer part (*ip, x with its fraction bits cleared)
   and the fraction, both with the sign of x; exact. */
double modf(double x, double *ip)
{
    dbits u, f;
    long e;
    u.d = x;
    e = (long)((u.w[0] >> 20) & 0x7FF) - 1023;
    if (e >= 52) {
        *ip = x;
        if (x != x)
            return x;
        f.w[0] = u.w[0] & 0x80000000UL;   /* integers and infinities */
        f.w[1] = 0;
        return f.d;
    }
    if (e < 0) {
        u.w[0] &= 0x80000000UL;
        u.w[1] = 0;
    } else if (e < 20) {
        u.w[0] &= ~(0x000FFFFFUL >> e);
        u.w[1] = 0;
    } else
        u.w[1] &= ~(0xFFFFFFFFUL >> (e - 20));
    *ip = u.d;
    f.d = x - u.d;
    f.w[0] = (f.w[0] & 0x7FFFFFFFUL) | (u.w[0] & 0x80000000UL);
    return f.d;
}
