#include <stdlib.h>
#include <ctype.h>
#include <errno.h>
/* Decimal to double, correctly rounded (to nearest, ties to even).

   The digits D and decimal exponent e give the value D * 10^e exactly as
   a fraction N / M of big integers (16-bit limbs, least significant
   first). N is scaled by a power of two so that the quotient has 63 or 64
   bits; it and the remainder (as a sticky bit) give the double's
   significand, rounded once, normal or subnormal.
   Short numbers with small exponents take the fast path of one exact
   double multiplication or division. Beyond MAXDIG significant digits the
   rest only count as a sticky digit: a halfway case never needs more. */
#define MAXDIG 800
#define LIMBS 260
#define HUGE_BITS 0x7FF00000UL

struct big {
    int n;                      /* limbs in use; the top one nonzero */
    unsigned long d[LIMBS];
};

static struct big num, den;
static unsigned char digs[MAXDIG + 1];

unsigned long _bigmla(unsigned long *d, long n, unsigned long m, unsigned long carry);
static void big_shl(struct big *a, long bits);

/* a = a * m + add, m and add below 65536. */
static void big_muladd(struct big *a, unsigned long m, unsigned long add)
{
    unsigned long carry = _bigmla(a->d, (long)a->n, m, add);
    while (carry) {
        a->d[a->n++] = carry & 0xFFFF;
        carry >>= 16;
    }
}

/* a times 10^e: 5^e in steps of 5^6, then a shift. */
static void big_pow10(struct big *a, long e)
{
    long f;
    for (f = e; f >= 6; f -= 6)
        big_muladd(a, 15625UL, 0UL);
    for (; f > 0; --f)
        big_muladd(a, 5UL, 0UL);
    big_shl(a, e);
}

static long big_bits(const struct big *a)
{
    long b;
    unsigned long top;
    if (a->n == 0)
        return 0;
    b = (long)(a->n - 1) * 16;
    for (top = a->d[a->n - 1]; top; top >>= 1)
        ++b;
    return b;
}

static void big_shl(struct big *a, long bits)
{
    int limbs = (int)(bits >> 4), s = (int)(bits & 15), i;
    unsigned long carry = 0, t;
    if (a->n == 0)
        return;
    if (s) {
        for (i = 0; i < a->n; ++i) {
            t = (a->d[i] << s) | carry;
            a->d[i] = t & 0xFFFF;
            carry = t >> 16;
        }
        if (carry)
            a->d[a->n++] = carry;
    }
    if (limbs) {
        for (i = a->n - 1; i >= 0; --i)
            a->d[i + limbs] = a->d[i];
        for (i = 0; i < limbs; ++i)
            a->d[i] = 0;
        a->n += limbs;
    }
}

/* q = a / b (b with at least two limbs, its top limb at least 0x8000,
   as Knuth's algorithm D wants); a is left holding the remainder. */
static void big_div(struct big *a, const struct big *b, unsigned long *q)
{
    int n = b->n, m = a->n - n, i, j;
    unsigned long top = b->d[n - 1], next = b->d[n - 2], qhat, rhat, p, carry;
    long t, borrow;
    a->d[a->n] = 0;
    for (j = m; j >= 0; --j) {
        p = (a->d[j + n] << 16) | a->d[j + n - 1];
        qhat = p / top;
        rhat = p % top;
        while (qhat > 0xFFFF || qhat * next > ((rhat << 16) | a->d[j + n - 2])) {
            --qhat;
            rhat += top;
            if (rhat > 0xFFFF)
                break;
        }
        carry = 0;
        borrow = 0;
        for (i = 0; i < n; ++i) {
            p = qhat * b->d[i] + carry;
            carry = p >> 16;
            t = (long)a->d[i + j] - (long)(p & 0xFFFF) - borrow;
            borrow = t < 0;
            a->d[i + j] = (unsigned long)t & 0xFFFF;
        }
        t = (long)a->d[j + n] - (long)carry - borrow;
        a->d[j + n] = (unsigned long)t & 0xFFFF;
        if (t < 0) {
            /* qhat was one too big: add b back */
            --qhat;
            carry = 0;
            for (i = 0; i < n; ++i) {
                p = a->d[i + j] + b->d[i] + carry;
                a->d[i + j] = p & 0xFFFF;
                carry = p >> 16;
            }
            a->d[j + n] = (a->d[j + n] + carry) & 0xFFFF;
        }
        q[j] = qhat;
    }
    while (a->n > 0 && a->d[a->n - 1] == 0)
        --a->n;
}

union dbits {
    double d;
    unsigned long w[2];         /* the high word first */
};

static double make(int neg, unsigned long hi, unsigned long lo)
{
    union dbits u;
    u.w[0] = hi | (neg ? 0x80000000UL : 0);
    u.w[1] = lo;
    return u.d;
}

/* The value of the nd digits in digs times 10^e, nonzero, with the
   magnitude known to lie between 1e-330 and 1e311. */
static double slow(int neg, int nd, long e)
{
    long k, ex, s;
    int i, p;
    unsigned long qh, ql, mh, ml, round, sticky, hi, lo, qd[6];
    num.n = 0;
    den.n = 1;
    den.d[0] = 1;
    for (i = 0; i + 4 <= nd; i += 4)
        big_muladd(&num, 10000UL, (unsigned long)(digs[i] * 1000 + digs[i + 1] * 100 + digs[i + 2] * 10 + digs[i + 3]));
    for (; i < nd; ++i)
        big_muladd(&num, 10UL, (unsigned long)digs[i]);
    if (e >= 0)
        big_pow10(&num, e);
    else
        big_pow10(&den, -e);
    /* 2^62 < num * 2^k / den < 2^64; then both scaled alike so that den
       has two limbs or more and its top bit set */
    k = big_bits(&den) - big_bits(&num) + 63;
    if (k > 0)
        big_shl(&num, k);
    else if (k < 0)
        big_shl(&den, -k);
    s = 16 - big_bits(&den) % 16;
    big_shl(&num, s + 16);
    big_shl(&den, s + 16);
    for (i = 0; i < 6; ++i)
        qd[i] = 0;
    big_div(&num, &den, qd);
    qh = (qd[3] << 16) | qd[2];
    ql = (qd[1] << 16) | qd[0];
    sticky = num.n != 0;
    k -= 63;
    if (!(qh & 0x80000000UL)) {
        qh = (qh << 1) | (ql >> 31);
        ql <<= 1;
        ++k;
    }
    ex = -k;                    /* the value is q * 2^(ex - 63) */
    p = ex >= -1022 ? 53 : (int)(53 - (-1022 - ex));
    if (p < 0) {
        errno = ERANGE;
        return make(neg, 0UL, 0UL);
    }
    /* keep the top p bits of q: s = 64 - p bits go */
    s = 64 - p;
    if (s >= 32) {
        mh = 0;
        ml = s == 64 ? 0 : qh >> (s - 32);
        round = s == 32 ? ql >> 31 : (qh >> (s - 33)) & 1;
        if (s == 32)
            sticky |= (ql & 0x7FFFFFFFUL) != 0;
        else
            sticky |= ql != 0 || (s - 33 > 0 && (qh & ((1UL << (s - 33)) - 1)) != 0);
    } else {
        mh = qh >> s;
        ml = (qh << (32 - s)) | (ql >> s);
        round = (ql >> (s - 1)) & 1;
        sticky |= s > 1 && (ql & ((1UL << (s - 1)) - 1)) != 0;
    }
    if (round && (sticky || (ml & 1))) {
        if (++ml == 0)
            ++mh;
    }
    /* the biased exponent less one for a normal number (its hidden bit
       adds the one), 0 for a subnormal one */
    hi = ex >= -1022 ? (unsigned long)(ex + 1022) << 20 : 0;
    lo = ml;
    hi += mh;
    if (hi >= HUGE_BITS) {
        errno = ERANGE;
        return make(neg, HUGE_BITS, 0UL);
    }
    if (hi < 0x00100000UL && (round || sticky))
        errno = ERANGE;
    return make(neg, hi, lo);
}

static double pow10tab[23];

/* Exact when the digits fit 53 bits and 10^|e| is exact. */
static double fast(int nd, long e)
{
    unsigned long a = 0, b = 0;
    int i;
    double v;
    if (pow10tab[0] == 0.0) {
        pow10tab[0] = 1.0;
        for (i = 1; i < 23; ++i)
            pow10tab[i] = pow10tab[i - 1] * 10.0;
    }
    for (i = 0; i < nd - 9; ++i)
        a = a * 10 + digs[i];
    for (; i < nd; ++i)
        b = b * 10 + digs[i];
    v = (double)a * 1e9 + (double)b;
    return e >= 0 ? v * pow10tab[e] : v / pow10tab[-e];
}

double strtod(const char *s, char **end)
{
    const char *p = s, *q;
    int neg = 0, nd = 0, any = 0, extra = 0, eneg = 0;
    long e = 0, x = 0;
    double v;
    while (isspace((unsigned char)*p))
        ++p;
    if (*p == '-' || *p == '+')
        neg = *p++ == '-';
    /* the digits, leading zeros dropped; e counts the places the decimal
       point moves */
    for (; *p == '0'; ++p)
        any = 1;
    for (; isdigit((unsigned char)*p); ++p, any = 1) {
        if (nd < MAXDIG)
            digs[nd++] = (unsigned char)(*p - '0');
        else {
            ++e;
            extra |= *p != '0';
        }
    }
    if (*p == '.') {
        ++p;
        if (nd == 0)
            for (; *p == '0'; ++p, any = 1)
                --e;
        for (; isdigit((unsigned char)*p); ++p, any = 1) {
            if (nd < MAXDIG) {
                digs[nd++] = (unsigned char)(*p - '0');
                --e;
            } else
                extra |= *p != '0';
        }
    }
    if (!any) {
        if (end)
            *end = (char *)s;
        return 0.0;
    }
    if (*p == 'e' || *p == 'E') {
        q = p + 1;
        if (*q == '-' || *q == '+')
            eneg = *q++ == '-';
        if (isdigit((unsigned char)*q)) {
            for (; isdigit((unsigned char)*q); ++q)
                if (x < 100000L)
                    x = x * 10 + (*q - '0');
            e += eneg ? -x : x;
            p = q;
        }
    }
    if (end)
        *end = (char *)p;
    if (extra && nd == MAXDIG) {
        /* a digit 1 after the kept ones stands for the nonzero rest */
        digs[nd++] = 1;
        --e;
    }
    while (nd > 0 && digs[nd - 1] == 0) {
        --nd;
        ++e;
    }
    if (nd == 0)
        return make(neg, 0UL, 0UL);
    if (nd + e > 310) {
        errno = ERANGE;
        return make(neg, HUGE_BITS, 0UL);
    }
    if (nd + e < -324) {
        errno = ERANGE;
        return make(neg, 0UL, 0UL);
    }
    if (nd <= 15 && e >= -22 && e <= 22) {
        v = fast(nd, e);
        return neg ? -v : v;
    }
    return slow(neg, nd, e);
}
