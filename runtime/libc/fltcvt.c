#include <string.h>
#include "fltcvt.h"

/* Decimal digits of a double m * 2^e (m below 2^53). The integer part is
   built exactly in base-10000 limbs; the fraction, f = -e bits, is kept as
   a binary number that yields one digit each time it is multiplied by 10,
   and only the digits the conversion needs are made, with one more digit
   standing for whatever nonzero rest remains. Rounding then works on exact
   digits, so halfway cases go to the even digit as the host's IEEE
   conversions do. */

#define LIMBS 90
#define MAXDIG 1120
#define FRLIMBS 70

static unsigned long limb[LIMBS];
static int nlimbs;
static char dig[MAXDIG + 2];
static unsigned long fr[FRLIMBS];   /* the fraction, 16 bits a limb, lowest first */
static int nfr, lowfr;

/* Multiplies the fraction by 10 and returns the digit carried out. */
static int frac_digit(void)
{
    unsigned long c = 0, t;
    int i;
    while (lowfr < nfr && fr[lowfr] == 0)
        ++lowfr;
    for (i = lowfr; i < nfr; ++i) {
        t = (fr[i] << 3) + (fr[i] << 1) + c;
        fr[i] = t & 0xFFFFUL;
        c = t >> 16;
    }
    return (int)c;
}

/* Sets the fraction to the low f bits of m = hi * 2^32 + lo, aligned at the
   top of its limbs. */
static void set_fraction(unsigned long hi, unsigned long lo, int f)
{
    int b, pos, top = f < 53 ? f : 53;
    nfr = (f + 15) / 16;
    lowfr = 0;
    for (b = 0; b < nfr; ++b)
        fr[b] = 0;
    for (b = 0; b < top; ++b)
        if ((b < 32 ? lo >> b : hi >> (b - 32)) & 1) {
            pos = b + nfr * 16 - f;
            fr[pos / 16] |= 1UL << (pos % 16);
        }
}

static void mul_small(unsigned long k)
{
    unsigned long carry = 0, t;
    int i;
    for (i = 0; i < nlimbs; ++i) {
        t = limb[i] * k + carry;
        carry = t / 10000UL;
        limb[i] = t - carry * 10000UL;
    }
    while (carry) {
        limb[nlimbs++] = carry % 10000UL;
        carry /= 10000UL;
    }
}

/* Digits of m * 2^e into dig (no leading zeros, at least one digit);
   returns their count and sets *point to the count of digits before the
   decimal point (may be zero or negative). */
static int exact_digits(unsigned long hi, unsigned long lo, int e, int *point)
{
    int n, i, j, frac = 0;
    /* m = hi * 2^32 + lo, hi below 2^21 */
    limb[0] = hi % 10000UL;
    limb[1] = hi / 10000UL;
    nlimbs = 2;
    mul_small(65536UL);
    mul_small(65536UL);
    /* add lo */
    {
        unsigned long carry = lo, t;
        for (i = 0; carry; ++i) {
            if (i == nlimbs)
                limb[nlimbs++] = 0;
            t = limb[i] + carry % 10000UL;
            carry /= 10000UL;
            limb[i] = t % 10000UL;
            carry += t / 10000UL;
        }
    }
    for (; e >= 13; e -= 13)
        mul_small(8192UL);
    if (e > 0)
        mul_small(1UL << e);
    for (; e <= -8; e += 8, frac += 8)
        mul_small(390625UL);
    for (; e < 0; ++e, ++frac)
        mul_small(5UL);
    while (nlimbs > 1 && limb[nlimbs - 1] == 0)
        --nlimbs;
    n = 0;
    for (i = nlimbs - 1; i >= 0; --i) {
        unsigned long v = limb[i];
        char four[4];
        for (j = 3; j >= 0; --j) {
            four[j] = (char)('0' + v % 10);
            v /= 10;
        }
        for (j = 0; j < 4; ++j)
            if (n > 0 || four[j] != '0')
                dig[n++] = four[j];
    }
    if (n == 0)
        dig[n++] = '0';
    *point = n - frac;
    return n;
}

/* Digits of m * 2^e into dig for a conversion that needs frac digits after
   the point (sig 0) or sig significant digits, each plus one to round on;
   returns their count and sets *point as exact_digits does. */
static int some_digits(unsigned long hi, unsigned long lo, int e, int frac, int sig, int *point)
{
    int f = -e, n = 0, want, d;
    unsigned long ihi = 0, ilo = 0;
    if (e >= 0)
        return exact_digits(hi, lo, e, point);
    if (f < 32) {
        ilo = (lo >> f) | (f ? hi << (32 - f) : 0);
        ihi = hi >> f;
    } else if (f < 53)
        ilo = hi >> (f - 32);
    *point = 0;
    if (ihi || ilo)
        n = exact_digits(ihi, ilo, 0, point);
    set_fraction(hi, lo, f);
    if (sig) {
        want = n + sig + 1;
        if (n == 0) {
            while ((d = frac_digit()) == 0)
                --*point;
            dig[n++] = (char)('0' + d);
        }
    } else
        want = n + frac + 1;
    while (n < want && n < MAXDIG) {
        while (lowfr < nfr && fr[lowfr] == 0)
            ++lowfr;
        if (lowfr == nfr)
            break;
        dig[n++] = (char)('0' + frac_digit());
    }
    while (lowfr < nfr && fr[lowfr] == 0)
        ++lowfr;
    if (lowfr < nfr)
        dig[n++] = '1';     /* the rest, below the last digit kept */
    if (n == 0)
        dig[n++] = '0';
    return n;
}

/* Keeps the first keep digits of dig[0..n), rounding half to even on the
   exact rest; a carry out of the first digit moves the point. Returns the
   new count (keep, or 1 when keep is 0 and the value rounds up). */
static int round_digits(int n, int keep, int *point)
{
    int i, up = 0;
    if (keep >= n)
        return n;
    if (keep < 0)
        return 0;
    if (dig[keep] > '5')
        up = 1;
    else if (dig[keep] == '5') {
        for (i = keep + 1; i < n && dig[i] == '0'; ++i)
            ;
        up = i < n || (keep > 0 && (dig[keep - 1] - '0') % 2 == 1);
    }
    if (!up)
        return keep;
    for (i = keep - 1; i >= 0; --i) {
        if (dig[i] != '9') {
            ++dig[i];
            return keep;
        }
        dig[i] = '0';
    }
    memmove(dig + 1, dig, (unsigned long)keep);
    dig[0] = '1';
    ++*point;
    return keep + 1;
}

static char *put_exp(char *p, int x, int conv)
{
    *p++ = (char)(conv == 'E' || conv == 'G' ? 'E' : 'e');
    *p++ = (char)(x < 0 ? '-' : '+');
    if (x < 0)
        x = -x;
    if (x >= 100)
        *p++ = (char)('0' + x / 100);
    *p++ = (char)('0' + x / 10 % 10);
    *p++ = (char)('0' + x % 10);
    return p;
}

/* Converts v for %e %f %g (conv) with precision prec and the '#' flag into
   out->head (digits and point), out->zeros (zeros to follow it) and
   out->tail (the exponent); out->neg is the sign. */
void __fltcvt(double v, int conv, int prec, int alt, struct __flt *out)
{
    union { double d; unsigned long w[2]; } u;
    unsigned long hi, lo;
    int be, n, point, i, x, fixed, strip = 0, lead;
    char *p = out->head;

    u.d = v;
    out->neg = (u.w[0] >> 31) != 0;
    out->zeros = 0;
    out->tail[0] = 0;
    hi = u.w[0] & 0xFFFFFUL;
    lo = u.w[1];
    be = (int)(u.w[0] >> 20 & 0x7FF);
    if (be == 0x7FF) {
        strcpy(out->head, hi || lo ? "nan" : "inf");
        if (conv == 'E' || conv == 'G')
            strcpy(out->head, hi || lo ? "NAN" : "INF");
        return;
    }
    if (be == 0)
        be = 1;
    else
        hi |= 0x100000UL;
    if (prec < 0)
        prec = 6;
    if (hi == 0 && lo == 0) {
        dig[0] = '0';
        n = 1;
        point = 1;
    } else if (conv == 'f')
        n = some_digits(hi, lo, be - 1075, prec, 0, &point);
    else
        n = some_digits(hi, lo, be - 1075, 0, conv == 'e' || conv == 'E' ? prec + 1 : prec ? prec : 1, &point);
    if (conv == 'g' || conv == 'G') {
        if (prec == 0)
            prec = 1;
        n = round_digits(n, prec, &point);
        x = dig[0] == '0' ? 0 : point - 1;
        fixed = x >= -4 && x < prec;
        prec = fixed ? prec - 1 - x : prec - 1;
        strip = !alt;
    } else
        fixed = conv == 'f';
    if (fixed) {
        n = round_digits(n, point + prec, &point);
        if (n == 0) {
            /* everything rounded away: the value is 0 at this precision */
            point = 1;
            dig[0] = '0';
            n = 1;
        }
        if (point <= 0) {
            *p++ = '0';
        } else
            for (i = 0; i < point; ++i)
                *p++ = i < n ? dig[i] : '0';
        lead = p - out->head;
        if (prec > 0 || alt)
            *p++ = '.';
        for (i = 0; i < prec; ++i) {
            int k = point + i;
            if (k >= n && k >= 0) {
                out->zeros = prec - i;
                break;
            }
            *p++ = k < 0 ? '0' : dig[k];
        }
    } else {
        n = round_digits(n, prec + 1, &point);
        x = dig[0] == '0' ? 0 : point - 1;
        *p++ = dig[0];
        lead = 1;
        if (prec > 0 || alt)
            *p++ = '.';
        for (i = 1; i <= prec; ++i) {
            if (i >= n) {
                out->zeros = prec - i + 1;
                break;
            }
            *p++ = dig[i];
        }
        put_exp(out->tail, x, conv)[0] = 0;
    }
    if (strip) {
        out->zeros = 0;
        while (p > out->head + lead && p[-1] == '0')
            --p;
        if (p > out->head + lead && p[-1] == '.')
            --p;
    }
    *p = 0;
}
