#include "mathimpl.h"

/* Bits k .. k+15 of 2/pi (bit 1 weighs 1/2), as a 16-bit number. */
static unsigned long pio2_bits(long k)
{
    long a = (k - 1) >> 4;
    int off = (int)((k - 1) & 15);
    unsigned long v = (unsigned long)_m_two_over_pi[a] << 16;
    if (a + 1 < 80)
        v |= _m_two_over_pi[a + 1];
    return (v >> (16 - off)) & 0xFFFFUL;
}

/* Bit b (0 the lowest) of a number in 16-bit limbs, lowest first. */
#define BIT(p, b) (((p)[(b) >> 4] >> ((b) & 15)) & 1)

/* Reduces a finite x to r = x - n pi/2 with |r| <= pi/4 (about) and
   returns n mod 4. Beyond pi/4 the reduction multiplies the 53-bit
   significand exactly by a 208-bit window of the bits of 2/pi, chosen so
   that the bits dropped above it only add multiples of 4 (Payne and
   Hanek); the fraction then keeps at least 140 good bits however near x
   lies to a multiple of pi/2, and its leading 64 become r. */
int _m_rem_pio2(double x, long double *r)
{
    dbits u;
    unsigned long m[4], w[13], p[17], t, carry, hi, lo;
    long e, k0, s, top, b;
    int i, j, n, neg, round_up;
    ldbits f;
    u.d = x;
    if ((u.w[0] & 0x7FFFFFFFUL) < 0x3FE921FBUL) {   /* |x| < pi/4 */
        *r = x;
        return 0;
    }
    neg = (int)(u.w[0] >> 31);
    e = (long)((u.w[0] >> 20) & 0x7FF) - 1075;
    hi = (u.w[0] & 0x000FFFFFUL) | 0x00100000UL;
    lo = u.w[1];
    m[0] = lo & 0xFFFFUL;
    m[1] = lo >> 16;
    m[2] = hi & 0xFFFFUL;
    m[3] = hi >> 16;
    k0 = e - 1 > 1 ? e - 1 : 1;
    for (j = 0; j < 13; ++j)
        w[12 - j] = pio2_bits(k0 + 16 * j);
    for (i = 0; i < 17; ++i)
        p[i] = 0;
    for (i = 0; i < 4; ++i) {
        carry = 0;
        for (j = 0; j < 13; ++j) {
            t = m[i] * w[j] + p[i + j] + carry;
            p[i + j] = t & 0xFFFFUL;
            carry = t >> 16;
        }
        p[i + 13] = carry;
    }
    /* x 2/pi = p * 2^-s (mod 4) */
    s = k0 + 207 - e;
    n = (int)(BIT(p, s) + 2 * BIT(p, s + 1));
    round_up = (int)BIT(p, s - 1);
    if (round_up) {
        /* the fraction f >= 1/2: take 1 - f instead, and n + 1 */
        ++n;
        carry = 1;
        for (i = 0; i < 17; ++i) {
            t = (~p[i] & 0xFFFFUL) + carry;
            p[i] = t & 0xFFFFUL;
            carry = t >> 16;
        }
    }
    /* the highest set bit of the fraction */
    for (top = s - 1; top >= 0 && !BIT(p, top); --top)
        ;
    if (top < 0) {
        *r = 0;
        return n & 3;
    }
    hi = lo = 0;
    for (b = top; b > top - 64; --b) {
        hi = (hi << 1) | (lo >> 31);
        lo = (lo << 1) | (b >= 0 ? BIT(p, b) : 0);
    }
    f.w[0] = (unsigned long)(16383 + top - s) << 16;
    f.w[1] = hi;
    f.w[2] = lo;
    *r = f.x * _m_pio2.x;
    if (round_up)
        *r = -*r;
    if (neg) {
        *r = -*r;
        n = -n;
    }
    return n & 3;
}
