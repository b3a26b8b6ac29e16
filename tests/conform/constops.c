/* Division, remainder and multiplication by constants, which compilers
   turn into shifts, multiplications and corrections, checked against the
   same operations by a variable holding the constant, for either size of
   int: every integer type, constants that are powers of two, near powers
   of two, odd, large and negative, values at the types' edges and random
   ones, as plain operators and as compound assignments. */
#include <limits.h>
#include "conform.h"

/* Masked to 32 bits so the sequence is the same whatever the width of unsigned long; the fixed
   seed repeats the values on every run. */
static unsigned long seed = 99;

static unsigned long rnd(void)
{
    seed = (seed * 1664525UL + 1013904223UL) & 0xFFFFFFFFUL;
    return seed;
}

/* 4 range ends, 18 small edges and 18 random values. */
#define VALUES 40

/* The checks for one type and one constant c. vc holds c in a volatile, so
   that its operations stay general. */
#define CASE(T, c)                                                                                \
    {                                                                                             \
        volatile T vc = (T)(c);                                                                   \
        for (i = 0; i < VALUES; i++) {                                                            \
            T x = vals[i], q = x, r = x, m = x;                                                   \
            if ((T)(c) == -1 && (x < 0 && (T)(x - 1) > x))                                        \
                continue; /* the minimum divided by -1 overflows */                               \
            q /= (T)(c);                                                                          \
            r %= (T)(c);                                                                          \
            m *= (T)(c);                                                                          \
            if ((T)(x / (T)(c)) != (T)(x / vc) || (T)(x % (T)(c)) != (T)(x % vc)                  \
                || q != (T)(x / vc) || r != (T)(x % vc) || (T)(x * (T)(c)) != (T)(x * vc)         \
                || m != (T)(x * vc) || (T)((T)(x / (T)(c)) * (T)(c) + (T)(x % (T)(c))) != x) {   \
                printf("%s by %s: %ld\n", #T, #c, (long)x);                                       \
                CHECK(0);                                                                         \
            }                                                                                     \
        }                                                                                         \
    }

/* Every constant lies within -128 to 127, so the list serves all signed types; the CASE blocks use
   i and vals from the calling function. */
#define SIGNED_CONSTANTS(T)                                                                       \
    CASE(T, 1) CASE(T, 2) CASE(T, 3) CASE(T, 4) CASE(T, 5) CASE(T, 6) CASE(T, 7) CASE(T, 8)       \
    CASE(T, 9) CASE(T, 10) CASE(T, 12) CASE(T, 16) CASE(T, 25) CASE(T, 31) CASE(T, 32) CASE(T, 60) \
    CASE(T, 64) CASE(T, 100) CASE(T, 127) CASE(T, -1) CASE(T, -2) CASE(T, -3) CASE(T, -4)         \
    CASE(T, -7) CASE(T, -8) CASE(T, -10) CASE(T, -64) CASE(T, -128)

/* Constants outside signed char but within short, for short, int and long. */
#define WIDE_CONSTANTS(T)                                                                         \
    CASE(T, 128) CASE(T, 255) CASE(T, 256) CASE(T, 1000) CASE(T, 1024) CASE(T, 4095)              \
    CASE(T, 4096) CASE(T, 10000) CASE(T, 16384) CASE(T, 32767) CASE(T, -256) CASE(T, -1000)       \
    CASE(T, -16384)

/* Constants that need 32 bits, for long only. */
#define LONG_CONSTANTS(T)                                                                         \
    CASE(T, 32768L) CASE(T, 65535L) CASE(T, 65536L) CASE(T, 65537L) CASE(T, 100000L)              \
    CASE(T, 1000000L) CASE(T, 0x10000000L) CASE(T, 0x40000000L) CASE(T, 0x7FFFFFFFL)              \
    CASE(T, -65536L) CASE(T, -1000000000L) CASE(T, LONG_MIN)

/* Constants up to 255, valid for every unsigned type. */
#define UNSIGNED_CONSTANTS(T)                                                                     \
    CASE(T, 1) CASE(T, 2) CASE(T, 3) CASE(T, 4) CASE(T, 5) CASE(T, 7) CASE(T, 8) CASE(T, 10)      \
    CASE(T, 16) CASE(T, 17) CASE(T, 100) CASE(T, 128) CASE(T, 255)

/* Constants up to 65535, for unsigned short and wider. */
#define UNSIGNED_WIDE(T)                                                                          \
    CASE(T, 256) CASE(T, 1000) CASE(T, 1024) CASE(T, 32768U) CASE(T, 65535U)

#define UNSIGNED_LONG(T)                                                                          \
    CASE(T, 65536UL) CASE(T, 65537UL) CASE(T, 1000000UL) CASE(T, 0x80000000UL) CASE(T, 0xFFFFFFFFUL) \
    CASE(T, 0x7FFFFFFFUL) CASE(T, 3000000000UL)

/* Slots 0 to 3 hold the range ends, 4 to 21 the small edges, with hi / 3 where an edge is above hi
   (42 for signed char instead of 128), and 22 to 39 random values. For signed types every other
   edge is negated when it fits, or set to lo; -(lo + 1) is compared rather than -lo, which would
   overflow for LONG_MIN. */
static void fill(long *v, long lo, long hi)
{
    int i;
    unsigned long span = (unsigned long)hi - (unsigned long)lo;
    static const long edges[] = { 0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 99, 100, 127, 128, 255, 256, 1000, 32767 };
    v[0] = lo;
    v[1] = lo + 1;
    v[2] = hi;
    v[3] = hi - 1;
    for (i = 0; i < 18; i++) {
        v[4 + i] = edges[i] <= hi ? edges[i] : hi / 3;
    }
    /* A full 32-bit span would make span + 1 wrap to 0, so that case takes a 31-bit value, less
       0x40000000 half the time; narrower spans use lo + rnd() % (span + 1), which stays within
       [lo, hi]. */
    for (i = 22; i < VALUES; i++)
        v[i] = span >= 0xFFFFFFFFUL ? (long)(rnd() & 0x7FFFFFFFUL) - (rnd() & 1 ? 0x40000000L : 0)
                                    : (long)((unsigned long)lo + rnd() % (span + 1));
    /* negatives of the small edges, where the type has them */
    if (lo < 0)
        for (i = 4; i < 22; i += 2)
            v[i] = v[i] <= -(lo + 1) ? -v[i] : lo;
}

/* fill keeps every value in the type's range, so each narrowing conversion is exact. */
static void signed_char(void)
{
    long v[VALUES];
    signed char vals[VALUES];
    int i;
    fill(v, SCHAR_MIN, SCHAR_MAX);
    for (i = 0; i < VALUES; i++)
        vals[i] = (signed char)v[i];
    SIGNED_CONSTANTS(signed char)
}

static void unsigned_char(void)
{
    long v[VALUES];
    unsigned char vals[VALUES];
    int i;
    fill(v, 0, UCHAR_MAX);
    for (i = 0; i < VALUES; i++)
        vals[i] = (unsigned char)v[i];
    UNSIGNED_CONSTANTS(unsigned char)
}

static void signed_short(void)
{
    long v[VALUES];
    short vals[VALUES];
    int i;
    fill(v, SHRT_MIN, SHRT_MAX);
    for (i = 0; i < VALUES; i++)
        vals[i] = (short)v[i];
    SIGNED_CONSTANTS(short)
    WIDE_CONSTANTS(short)
}

static void unsigned_short(void)
{
    long v[VALUES];
    unsigned short vals[VALUES];
    int i;
    fill(v, 0, USHRT_MAX);
    for (i = 0; i < VALUES; i++)
        vals[i] = (unsigned short)v[i];
    UNSIGNED_CONSTANTS(unsigned short)
    UNSIGNED_WIDE(unsigned short)
}

static void signed_int(void)
{
    long v[VALUES];
    int vals[VALUES];
    int i;
    fill(v, INT_MIN, INT_MAX);
    for (i = 0; i < VALUES; i++)
        vals[i] = (int)v[i];
    SIGNED_CONSTANTS(int)
    WIDE_CONSTANTS(int)
}

static void unsigned_int(void)
{
    long v[VALUES];
    unsigned vals[VALUES];
    int i;
    /* When unsigned int goes beyond long, fill stops at LONG_MAX, and doubling plus i & 1 reaches
       the top half and odd values. */
    fill(v, 0, (long)(UINT_MAX > LONG_MAX ? LONG_MAX : UINT_MAX));
    for (i = 0; i < VALUES; i++)
        vals[i] = (unsigned)v[i] * (UINT_MAX > LONG_MAX ? 2 : 1) + (unsigned)(i & 1);
    UNSIGNED_CONSTANTS(unsigned)
    UNSIGNED_WIDE(unsigned)
}

static void signed_long(void)
{
    long v[VALUES];
    /* vals points at v, since fill already works in long. */
    long *vals = v;
    int i;
    fill(v, LONG_MIN, LONG_MAX);
    SIGNED_CONSTANTS(long)
    WIDE_CONSTANTS(long)
    LONG_CONSTANTS(long)
}

static void unsigned_long(void)
{
    long v[VALUES];
    unsigned long vals[VALUES];
    int i;
    /* Doubling and adding i & 1 spreads values over the whole unsigned long range, the top half
       included. */
    fill(v, 0, LONG_MAX);
    for (i = 0; i < VALUES; i++)
        vals[i] = (unsigned long)v[i] * 2 + (unsigned long)(i & 1);
    UNSIGNED_CONSTANTS(unsigned long)
    UNSIGNED_WIDE(unsigned long)
    UNSIGNED_LONG(unsigned long)
}

/* Known values, in case both forms went wrong the same way. */
static void known(void)
{
    /* volatile, so the fixed results come from run-time arithmetic; they expect a 32-bit long. */
    volatile long m7 = -7, big = LONG_MIN;
    volatile short s = -32768;
    volatile unsigned long u = 0xFFFFFFFFUL;
    /* Division truncates toward zero and the remainder takes the dividend's sign: -7 / 2 = -3, -7
       % 2 = -1. */
    CHECK(m7 / 2 == -3 && m7 % 2 == -1 && m7 / -2 == 3 && m7 % -2 == -1 && m7 / 8 == 0 && m7 % 8 == -7);
    CHECK(m7 / 4 == -1 && m7 % 4 == -3 && m7 * 9 == -63 && m7 * -9 == 63);
    CHECK(big / 2 == -0x40000000L && big % 2 == 0 && big / 65536L == -32768L && big / LONG_MIN == 1);
    /* -715827882 * 3 = -2147483646, leaving -2 as the remainder of LONG_MIN. */
    CHECK(big % 0x40000000L == 0 && big / 3 == -715827882L && big % 3 == -2);
    CHECK(s / 2 == -16384 && s % 7 == -1 && s / 256 == -128 && (short)(s * 3) == -32768);
    CHECK(u / 3 == 0x55555555UL && u % 7 == 3 && u / 0x80000000UL == 1 && u * 3 == 0xFFFFFFFDUL);
    /* 0xFFFFFFFF is 65535 * 65537, so that remainder is 0. */
    CHECK(u / 10 == 429496729UL && u % 10 == 5 && u / 65537UL == 65535UL && u % 65537UL == 0);
}

/* The typed runs are independent of each other; known gives a check that does not rely on
   comparing two compiled forms. */
int main(void)
{
    signed_char();
    unsigned_char();
    signed_short();
    unsigned_short();
    signed_int();
    unsigned_int();
    signed_long();
    unsigned_long();
    known();
    return conform_done("constops");
}
