#include "mathimpl.h"

/* Splits a finite nonzero |x| into a significand with bit 52 set (*h:*l)
   and the exponent e with |x| = significand * 2^e. */
static long unpack(const dbits *u, unsigned long *h, unsigned long *l)
{
    long e = (long)((u->w[0] >> 20) & 0x7FF);
    *h = u->w[0] & 0x000FFFFFUL;
    *l = u->w[1];
    if (e == 0) {
        e = 1;
        while (!(*h & 0x00100000UL)) {
            *h = (*h << 1) | (*l >> 31);
            *l <<= 1;
            --e;
        }
    } else
        *h |= 0x00100000UL;
    return e - 1075;
}

/* The remainder x - n y with n = x/y truncated, exactly, by binary long
   division of the significands: one subtract-and-shift per step of
   exponent difference. y = 0 and an infinite x are domain errors. */
double fmod(double x, double y)
{
    dbits ux, uy;
    unsigned long xh, xl, yh, yl;
    long ex, ey, k;
    unsigned long sign;
    if (x != x || y != y)
        return x + y;
    if (y == 0 || x - x != 0)
        return _m_edom();
    if (y - y != 0 || x == 0)
        return x;               /* y infinite, x zero */
    ux.d = x;
    uy.d = y;
    sign = ux.w[0] & 0x80000000UL;
    ux.w[0] &= 0x7FFFFFFFUL;
    uy.w[0] &= 0x7FFFFFFFUL;
    if (ux.d < uy.d)
        return x;
    ex = unpack(&ux, &xh, &xl);
    ey = unpack(&uy, &yh, &yl);
    for (k = ex - ey; k >= 0; --k) {
        if (xh > yh || (xh == yh && xl >= yl)) {
            xh -= yh + (xl < yl);
            xl -= yl;
        }
        if (k > 0) {
            xh = (xh << 1) | (xl >> 31);
            xl <<= 1;
        }
    }
    if (xh == 0 && xl == 0) {
        ux.w[0] = sign;
        ux.w[1] = 0;
        return ux.d;
    }
    /* the remainder is xh:xl * 2^ey; normalise and pack (exactly) */
    while (!(xh & 0x00100000UL)) {
        xh = (xh << 1) | (xl >> 31);
        xl <<= 1;
        --ey;
    }
    ey += 1075;
    if (ey <= 0) {
        /* subnormal: the bits shifted out are zero */
        for (; ey <= 0; ++ey) {
            xl = (xl >> 1) | (xh << 31);
            xh >>= 1;
        }
        ey = 0;
    }
    ux.w[0] = sign | ((unsigned long)ey << 20) | (xh & 0x000FFFFFUL);
    ux.w[1] = xl;
    return ux.d;
}
