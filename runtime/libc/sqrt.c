#include "mathimpl.h"

/* The correctly rounded square root. The significand M (53 or 54 bits,
   the exponent made even) gives q = floor(sqrt(M * 2^54)), a 54-bit root
   found bit by bit in two-word integers; its last bit and the remainder
   decide the rounding. */
double sqrt(double x)
{
    dbits u;
    long e;
    unsigned long mh, ml, rh, rl, th, tl, qh, ql, pair;
    int i;
    u.d = x;
    if ((u.w[0] & 0x7FFFFFFFUL) == 0 && u.w[1] == 0)
        return x;                       /* +0 and -0 */
    if (u.w[0] & 0x80000000UL)
        return x != x ? x : _m_edom();
    if ((u.w[0] & 0x7FF00000UL) == 0x7FF00000UL)
        return x;                       /* +inf, NaN */
    e = (long)((u.w[0] >> 20) & 0x7FF);
    mh = u.w[0] & 0x000FFFFFUL;
    ml = u.w[1];
    if (e == 0) {                       /* subnormal: normalise */
        e = 1;
        while (!(mh & 0x00100000UL)) {
            mh = (mh << 1) | (ml >> 31);
            ml <<= 1;
            --e;
        }
    } else
        mh |= 0x00100000UL;
    e -= 1075;                          /* x = M * 2^e */
    if (e & 1) {
        mh = (mh << 1) | (ml >> 31);
        ml <<= 1;
        --e;
    }
    /* M has at most 54 bits: 27 pairs, then 27 pairs of zeros. */
    rh = rl = qh = ql = 0;
    for (i = 0; i < 54; ++i) {
        if (i < 27) {
            int b = 52 - 2 * i;         /* bit index of the pair's low bit */
            if (b >= 32)
                pair = (mh >> (b - 32)) & 3;
            else if (b == 31)
                pair = ((mh & 1) << 1) | (ml >> 31);
            else
                pair = (ml >> b) & 3;
        } else
            pair = 0;
        rh = (rh << 2) | (rl >> 30);
        rl = (rl << 2) | pair;
        th = (qh << 2) | (ql >> 30);    /* trial = 4q + 1 */
        tl = (ql << 2) | 1;
        qh = (qh << 1) | (ql >> 31);
        ql <<= 1;
        if (rh > th || (rh == th && rl >= tl)) {
            rh -= th + (rl < tl);
            rl -= tl;
            ql |= 1;
        }
    }
    /* q has 54 bits: 53 of result, then the rounding bit. */
    i = (int)(ql & 1);
    ql = (ql >> 1) | (qh << 31);
    qh >>= 1;
    if (i && ((rh | rl) != 0 || (ql & 1))) {
        if (++ql == 0)
            ++qh;
    }
    e = (e - 54) / 2 + 1;               /* sqrt(x) = q/2 * 2^((e-54)/2 + 1) */
    e += 1075;
    if (qh & 0x00200000UL) {            /* rounding carried into bit 53 */
        ql = (ql >> 1) | (qh << 31);
        qh >>= 1;
        ++e;
    }
    u.w[0] = ((unsigned long)e << 20) | (qh & 0x000FFFFFUL);
    u.w[1] = ql;
    return u.d;
}
