/* Integer conversions at every width, written for either size of int: the
   promotions of narrow operands (signed and unsigned), conversions on
   assignment, argument passing and return, the usual conversions of ?:,
   shifts at the edges of each type, division and remainder of negatives by
   constants (powers of two included) and by variables, and switch on narrow
   and wide controlling expressions. */
#include <limits.h>
#include <stdarg.h>
#include "conform.h"

/* Checks integer conversions by computing each value at run time and comparing it with CHECK, with
   one group function per topic called in turn from main, which returns conform_done's result.
   Operands are mostly volatile, so each conversion happens while running instead of being folded.
   Where the answer depends on the widths of int, long or unsigned short, the expected value is
   chosen by comparing limits.h constants. IS_UNSIGNED(e) tests the type, not the value: e * 0 has
   e's promoted type, and subtracting 1 gives -1 in a signed type but the type's positive maximum
   in an unsigned one. */
#define IS_UNSIGNED(e) ((e) * 0 - 1 > 0)
/* unsigned short promotes to unsigned int only when int is no wider */
#define USHORT_PROMOTES_UNSIGNED (USHRT_MAX > INT_MAX)

/* The to_ helpers convert by cast, the through_ helpers by parameter passing, and the ret_ helpers
   by the implicit conversion of a return value to the function's type. */
static signed char to_schar(long v) { return (signed char)v; }
static unsigned char to_uchar(long v) { return (unsigned char)v; }
static short to_short(long v) { return (short)v; }
static unsigned short to_ushort(long v) { return (unsigned short)v; }
static long through_schar(signed char c) { return c; }
static unsigned long through_uchar(unsigned char c) { return c; }
static long through_short(short s) { return s; }
static unsigned long through_ushort(unsigned short s) { return s; }
static char ret_char(int v) { return v; }
static unsigned short ret_ushort(long v) { return v; }

static void assignment_truncates(void)
{
    volatile long big = 0x12345678L, neg = -0x12345678L;
    signed char sc;
    unsigned char uc;
    short ss;
    unsigned short us;
    sc = big; uc = big; ss = big; us = big;
    /* Only the low bits survive: 0x12345678 keeps 0x78 in a byte and 0x5678 in 16 bits. */
    CHECK(sc == 0x78 && uc == 0x78 && ss == 0x5678 && us == 0x5678u);
    sc = neg; uc = neg; ss = neg; us = neg;
    /* -0x12345678 has low byte 0x88 and low half 0xa988; read as signed, these are -0x78 and
       -0x5678. */
    CHECK(sc == -0x78 && uc == 0x88 && ss == -0x5678 && us == 0xa988u);
    /* 200 - 256 = -56 and 40000 - 65536 = -25536. */
    CHECK(to_schar(200) == -56 && to_uchar(-1) == 255 && to_short(40000L) == -25536);
    CHECK(to_ushort(-2L) == 65534u && to_ushort(0x10001L) == 1);
    /* 0x141 keeps its low byte 0x41, and 70000 - 65536 = 4464. */
    CHECK(ret_char(0x141) == 0x41 && ret_ushort(-1L) == USHRT_MAX && ret_ushort(70000L) == 4464);
}

/* Widening depends only on the source type. Signed sources extend their sign and unsigned ones
   extend with zeros, whatever the signedness of the destination, so a signed char -2 becomes
   ULONG_MAX - 1 in an unsigned long. */
static void extension_by_source_type(void)
{
    volatile signed char sc = -2;
    volatile unsigned char uc = 0xfe;
    volatile short ss = -2;
    volatile unsigned short us = 0xfffe;
    unsigned long ul;
    long l;
    l = sc; CHECK(l == -2L);
    l = uc; CHECK(l == 254L);
    l = ss; CHECK(l == -2L);
    l = us; CHECK(l == 65534L);
    ul = sc; CHECK(ul == ULONG_MAX - 1);
    ul = uc; CHECK(ul == 254UL);
    ul = ss; CHECK(ul == 0xfffffffeUL);
    ul = us; CHECK(ul == 0xfffeUL);
    CHECK(through_schar(sc) == -2L && through_uchar(uc) == 254UL);
    CHECK(through_short(ss) == -2L && through_ushort(us) == 65534UL);
    /* arguments are converted to the parameter type first */
    CHECK(through_schar(300) == 44 && through_uchar(-1) == 255UL);
    CHECK(through_short(-70000L) == -4464L && through_ushort(-1) == 65535UL);
    CHECK((long)(unsigned char)sc == 254L && (long)(signed char)uc == -2L);
    CHECK((unsigned long)(short)us == 0xfffffffeUL && (long)(unsigned short)ss == 65534L);
}

static void promotions(void)
{
    volatile unsigned char uc = 200;
    volatile signed char sc = -100;
    volatile unsigned short us = USHRT_MAX;
    volatile short ss = SHRT_MIN;
    volatile unsigned u = 1;
    volatile long l = -1;
    /* narrow operands promote to int: no wrap at 8 bits */
    CHECK(uc + uc == 400 && uc * 2 == 400 && sc * 2 == -200 && sc - uc == -300);
    /* IS_UNSIGNED(uc) is false because uc * 0 is already an int. */
    CHECK(!IS_UNSIGNED(uc) && !IS_UNSIGNED(sc + uc) && sizeof(uc + uc) == sizeof(int));
    CHECK(IS_UNSIGNED(us) == USHORT_PROMOTES_UNSIGNED);
    /* USHRT_MAX + 1 wraps to 0 only when the promotion is to unsigned int; with a wider int it is
       65536. */
    CHECK((us + 1 == 0) == USHORT_PROMOTES_UNSIGNED);
    CHECK((long)ss - 1 == -32769L && ss / 2 == -16384);
    /* int with unsigned int is unsigned; long with unsigned int depends on widths */
    CHECK(IS_UNSIGNED(u + 0) && IS_UNSIGNED(sc + u) && sc + u > 0);
    /* When long holds every unsigned value, u converts to long and -1 < 1. Otherwise both become
       unsigned long, -1 turns into ULONG_MAX and the comparison is false. */
    CHECK((l < u) == (LONG_MAX >= UINT_MAX));
    CHECK(IS_UNSIGNED(l + u) == (LONG_MAX < UINT_MAX));
    /* l converted to unsigned long is ULONG_MAX, so adding 1UL wraps to 0 and adding 2UL gives 1. */
    CHECK(IS_UNSIGNED(l + 1UL) && l + 1UL == 0 && l + 2UL == 1);
    CHECK(sizeof(sc + 0L) == sizeof(long) && sizeof('a') == sizeof(int));
    /* a char constant is an int; a char object compares after promotion */
    CHECK((char)'\377' == (CHAR_MIN < 0 ? -1 : 255) && '\377' == (CHAR_MIN < 0 ? -1 : 255));
    CHECK((unsigned char)'\377' == 255 && (signed char)'\200' == -128);
    /* the result of a narrow compound assignment is the narrow value */
    {
        unsigned char a = 250;
        signed char b = 120;
        short s = SHRT_MAX;
        /* 250 + 10 = 260 is stored as 4. Then 4 - 5 = -1 is stored as 255, 510 as 254, 508 as 252,
           and 252 >> 7 gives 1. */
        CHECK((a += 10) == 4 && a == 4);
        CHECK((b += 10) == -126 && b == -126);
        CHECK((s += 1) == SHRT_MIN);
        CHECK((a -= 5) == 255 && (a *= 2) == 254 && (a <<= 1) == 252 && (a >>= 7) == 1);
    }
}

static void conditional_types(void)
{
    volatile int yes = 1, no = 0;
    volatile signed char sc = -1;
    volatile unsigned char uc = 255;
    /* int and unsigned int meet as unsigned int, so the -1 arm becomes UINT_MAX even though it is
       the arm taken. */
    CHECK(IS_UNSIGNED(yes ? -1 : 0u) && (yes ? -1 : 0u) == UINT_MAX);
    /* Both char arms promote to int, so the result is signed and keeps -1 and 255 as they are. */
    CHECK(!IS_UNSIGNED(yes ? sc : uc) && (yes ? sc : uc) == -1 && (no ? sc : uc) == 255);
    CHECK(sizeof(yes ? sc : 0L) == sizeof(long) && (yes ? sc : 0L) == -1L);
    CHECK((no ? 1L : 0xffffffffUL) == 0xffffffffUL && (yes ? -1L : 0UL) == ULONG_MAX);
    /* char with double gives double, so 'a' becomes 97.0; char with float gives float. */
    CHECK((yes ? 'a' : 0.5) == 97.0 && sizeof(no ? 'a' : 0.5f) == sizeof(float));
}

/* Reads n long arguments and joins them as base-1000 digits: va_long(3, -300, 2, -1) is (-300 *
   1000 + 2) * 1000 - 1. Every argument must really have type long, and n below 1 still reads one. */
static long va_long(int n, ...)
{
    va_list ap;
    long v;
    va_start(ap, n);
    v = va_arg(ap, long);
    while (--n > 0)
        v = v * 1000 + va_arg(ap, long);
    va_end(ap);
    return v;
}

/* a narrow operand with a long constant that fits it: the value of & | ^
   and ?: is still a long, in sizeof and when passed without a prototype */
static void narrow_with_long_constant(void)
{
    volatile int yes = 1, no = 0;
    volatile signed char sc = -1;
    volatile unsigned char uc = 0x81;
    volatile short ss = -300;
    /* Combining a narrow operand with a long constant gives a long even though the value would fit
       in int. A result narrowed to int would not match what va_arg(ap, long) reads in va_long. */
    CHECK(sizeof(sc & 7L) == sizeof(long) && sizeof(uc | 1L) == sizeof(long) && sizeof(ss ^ 1L) == sizeof(long));
    CHECK(sizeof(yes ? sc : 0L) == sizeof(long) && sizeof(yes ? uc : 0UL) == sizeof(long));
    CHECK(sizeof(yes ? ss : 0L) == sizeof(long) && sizeof(uc & 1) == sizeof(int) && sizeof(yes ? uc : 0) == sizeof(int));
    /* -1 & 7 is 7, 0x81 ^ 1 is 0x80, and -300 ^ 1 is -299 because -300 is even. */
    CHECK(va_long(1, sc & 7L) == 7 && va_long(1, uc | 1L) == 0x81 && va_long(1, uc ^ 1L) == 0x80);
    CHECK(va_long(1, ss ^ 1L) == -299 && va_long(1, sc | 0L) == -1 && va_long(1, ss & -1L) == -300);
    CHECK(va_long(2, yes ? sc : 0L, no ? 5L : uc) == -1000 + 0x81);
    CHECK(va_long(3, yes ? ss : 0L, 2L, no ? 0L : sc) == -300000000L + 2000 - 1);
}

static void shifts_at_edges(void)
{
    volatile unsigned char uc = 0x81;
    volatile signed char sc = SCHAR_MIN;
    volatile unsigned short us = 0x8001;
    volatile short ss = SHRT_MIN;
    volatile int i = INT_MIN, n;
    volatile unsigned u = UINT_MAX;
    volatile long l = LONG_MIN;
    volatile unsigned long ul = ULONG_MAX;
    int ibits = (int)(sizeof(int) * CHAR_BIT), lbits = (int)(sizeof(long) * CHAR_BIT);
    n = ibits - 1;
    /* n is ibits - 1, the largest valid count: shifting right leaves only the former top bit, and
       1u << n is INT_MAX + 1. */
    CHECK((i >> n) == -1 && (u >> n) == 1 && ((unsigned)i >> n) == 1);
    CHECK((1u << n) == (unsigned)INT_MAX + 1u && (u << n) == (unsigned)INT_MAX + 1u);
    n = lbits - 1;
    CHECK((l >> n) == -1L && (ul >> n) == 1UL && (1UL << n) == (unsigned long)LONG_MAX + 1UL);
    CHECK(((unsigned long)l >> n) == 1UL && (ul << n) == (unsigned long)LONG_MAX + 1UL);
    n = 0;
    /* A count of zero leaves each value unchanged, the extremes included. */
    CHECK((i >> n) == INT_MIN && (l << n) == LONG_MIN && (ul >> n) == ULONG_MAX);
    /* narrow operands are promoted before they are shifted */
    CHECK((uc >> 7) == 1 && (uc << 1) == 0x102 && (sc >> 7) == -1 && (sc >> 1) == -64);
    CHECK((us >> 15) == 1 && (ss >> 15) == -1 && (ss >> 3) == -4096);
    CHECK(((unsigned char)(uc << 1)) == 2 && ((signed char)(uc << 1)) == 2);
    /* the count's type does not matter: the left operand's does */
    {
        volatile unsigned char cnt = 3;
        volatile long lcnt = 4;
        CHECK(sizeof(uc << lcnt) == sizeof(int) && (uc << lcnt) == 0x810);
        CHECK((l >> cnt) == LONG_MIN / 8 && (ul >> lcnt) == ULONG_MAX / 16);
        /* The values checked round toward minus infinity: -17 >> 3 is -3, where -17 / 8 would be
           -2. */
        CHECK((-1 >> cnt) == -1 && (-16 >> cnt) == -2 && (-17 >> cnt) == -3);
    }
    /* shifts by constants of every count on each width */
    {
        long acc = 1;
        int k, ok = 1;
        /* acc doubles through unsigned long, so reaching the top bit never overflows a signed
           long. Each count k is compared with 1UL << k and with ULONG_MAX divided by 2 to the k. */
        for (k = 0; k < lbits; k++, acc = (long)((unsigned long)acc << 1))
            ok &= (1UL << k) == (unsigned long)acc && (ULONG_MAX >> k) == ULONG_MAX / (1UL << k);
        CHECK(ok);
        CHECK((0x12345678L << 4) == 0x23456780L && (0x12345678L >> 12) == 0x12345L);
        /* -0x12345678 >> 8 is -0x123457, rounded down because the dropped byte 0x78 is not zero. */
        CHECK((-0x12345678L >> 8) == -0x123457L && (0x87654321UL >> 28) == 8UL);
        CHECK((0xffffffffUL << 16) == 0xffff0000UL && (0xffffffffUL >> 16) == 0xffffUL);
        CHECK((long)(0xffffffffUL << 31) == LONG_MIN && (-2L >> 1) == -1L && (-3L >> 1) == -2L);
    }
}

static void division_signs(void)
{
    volatile long a = -7, b = 7, m2 = -2, p4 = 4;
    volatile int ia = -7, ib = 7;
    volatile short sa = -7;
    volatile signed char ca = -7;
    volatile unsigned short ua = 65529u;   /* -7 as unsigned short */
    long q;
    /* by powers of two as constants (often done by shifting) */
    CHECK(a / 2 == -3 && a % 2 == -1 && a / 4 == -1 && a % 4 == -3 && a / 8 == 0 && a % 8 == -7);
    CHECK(b / 2 == 3 && b % 2 == 1 && b / 4 == 1 && b % 4 == 3);
    CHECK(ia / 2 == -3 && ia % 2 == -1 && ia / 4 == -1 && ia % 4 == -3 && ia / 1 == -7 && ia % 1 == 0);
    CHECK(sa / 2 == -3 && sa % 4 == -3 && ca / 2 == -3 && ca % 4 == -3 && ca / 8 == 0 && ca % 8 == -7);
    CHECK(-1L / 2 == 0 && -1L % 2 == -1 && (a - 1) / 2 == -4 && (a - 1) % 2 == 0);
    /* When LONG_MAX is odd, the added term is 0 and LONG_MIN / 2 equals -(LONG_MAX / 2) - 1. */
    CHECK(LONG_MIN / 2 == -LONG_MAX / 2 - 1 + (LONG_MAX % 2 == 0) && LONG_MIN % 2 == 0);
    /* -65537 * 7 is -458759, which is -(7 * 65536 + 7), giving quotient -7 and remainder -7. */
    CHECK(a / 65536L == 0 && (-65537L * b) / 65536L == -7 && (-65537L * b) % 65536L == -7);
    CHECK(a / -2 == 3 && a % -2 == -1 && b / -4 == -1 && b % -4 == 3);
    /* by variables */
    CHECK(a / m2 == 3 && a % m2 == -1 && b / m2 == -3 && b % m2 == 1);
    CHECK(a / p4 == -1 && a % p4 == -3 && ia / ib == -1 && ia % ib == 0);
    /* other constants */
    CHECK(a / 3 == -2 && a % 3 == -1 && a / -3 == 2 && a % -3 == -1);
    CHECK(-1000000L / 10 == -100000L && -1000001L % 10 == -1 && 1000001L % -10 == 1);
    /* 7 * 14285 = 99995, leaving -5. */
    CHECK(-100000L / 7 == -14285L && -100000L % 7 == -5);
    /* an unsigned short is promoted: the sign of the result follows int */
    if (USHORT_PROMOTES_UNSIGNED) {
        CHECK(ua / 2 == 32764u && ua % 2 == 1u);
    } else {
        /* With a wider int, ua becomes the int 65529, and 65529 / -2 truncates to -32764 with
           remainder 1. */
        CHECK(ua / 2 == 32764 && ua / -2 == -32764 && ua % -2 == 1);
    }
    /* the identity (a/b)*b + a%b == a for every sign combination */
    {
        /* For every pair the loop checks the identity, that a nonzero remainder has the dividend's
           sign, and that |q| * |d| does not exceed |n|, which requires truncation toward zero.
           Volatile n and d force division by variables. */
        static const long nums[] = { -100, -13, -1, 0, 1, 13, 100, 32767, -32768, 70000, -70000 };
        static const long dens[] = { -7, -3, -2, -1, 1, 2, 3, 7, 16, -16, 1000 };
        int i, j, ok = 1;
        for (i = 0; i < (int)(sizeof nums / sizeof nums[0]); i++)
            for (j = 0; j < (int)(sizeof dens / sizeof dens[0]); j++) {
                volatile long n = nums[i], d = dens[j];
                q = n / d;
                ok &= q * d + n % d == n;
                ok &= (n % d == 0) || ((n % d < 0) == (n < 0));
                ok &= (q < 0 ? -q : q) * (d < 0 ? -d : d) <= (n < 0 ? -n : n);
            }
        CHECK(ok);
    }
    /* unsigned division never looks at a sign */
    {
        volatile unsigned long un = 0xfffffff9UL;
        volatile unsigned ui = UINT_MAX - 6;
        CHECK(un / 2 == 0x7ffffffcUL && un % 2 == 1 && un / 16 == 0xfffffffUL && un % 16 == 9);
        /* 0xfffffff9 is 4294967289, exactly 3 * 0x55555553. */
        CHECK(un / 3 == 0x55555553UL && un % 3 == 0 && un / 0x10000UL == 0xffffUL);
        /* UINT_MAX is odd and UINT_MAX % 8 is 7, so UINT_MAX - 6 gives UINT_MAX / 2 - 3 with
           remainder 1. */
        CHECK(ui / 2 == UINT_MAX / 2 - 3 && ui % 8 == 1);
    }
}

/* a signed narrow destination divided by an unsigned int: C divides its
   value converted to unsigned int, also when the destination's address has
   a side effect (*p++ /= u) */
static void narrow_by_unsigned(void)
{
    /* Every pair is tried on signed char and short destinations, alone and through p++ and q++.
       The pointer must advance exactly once, and the next element must keep its 5. */
    static const int dividends[] = { -100, -1, -128, 100, 127, -7 };
    static const unsigned divisors[] = { 3, 7, 250, 1, 2 };
    int i, j, ok = 1;
    for (i = 0; i < 6; i++)
        for (j = 0; j < 5; j++) {
            volatile int x = dividends[i];
            volatile unsigned u = divisors[j];
            signed char c[2], *p;
            short s[2], *q;
            c[0] = (signed char)x; c[1] = 5; p = c;
            *p++ /= u;
            ok &= p == c + 1 && c[0] == (signed char)((unsigned)x / u) && c[1] == 5;
            c[0] = (signed char)x; p = c;
            *p++ %= u;
            ok &= p == c + 1 && c[0] == (signed char)((unsigned)x % u);
            c[0] = (signed char)x;
            c[0] /= u;
            ok &= c[0] == (signed char)((unsigned)x / u);
            /* x * 200 stays within -25600 to 25400, which fits in short even when int is 16 bits. */
            s[0] = (short)(x * 200); s[1] = 5; q = s;
            *q++ /= u;
            ok &= q == s + 1 && s[0] == (short)((unsigned)(short)(x * 200) / u) && s[1] == 5;
            s[0] = (short)(x * 200); q = s;
            *q++ %= u;
            ok &= q == s + 1 && s[0] == (short)((unsigned)(short)(x * 200) % u);
        }
    CHECK(ok);
}

static int classify_schar(signed char c)
{
    switch (c) {
    case -128: return 1;
    case -1: return 2;
    case 0: return 3;
    case 127: return 4;
    default: return 0;
    }
}
static int classify_uchar(unsigned char c)
{
    /* The argument is converted to unsigned char at the call, so -1 arrives as 255 and 256 arrives
       as 0. */
    switch (c) {
    case 0: return 1;
    case 128: return 2;
    case 255: return 3;
    default: return 0;
    }
}
static int classify_long(long v)
{
    /* v is long, so LONG_MIN and LONG_MAX are valid case values; 0xffffL is 65535 and matches case
       65535L. */
    switch (v) {
    case LONG_MIN: return 1;
    case -65536L: return 2;
    case -1: return 3;
    case 65535L: return 4;
    case 65536L: return 5;
    case LONG_MAX: return 6;
    default: return 0;
    }
}
static int classify_ulong(unsigned long v)
{
    /* v is unsigned long, so each case constant is compared as unsigned long, and a -1L argument
       arrives as ULONG_MAX. */
    switch (v) {
    case 0: return 1;
    case 0x7fffffffUL: return 2;
    case 0x80000000UL: return 3;
    case 0xffffffffUL: return 4;
    default: return 0;
    }
}
static int classify_ushort(unsigned short v)
{
    /* the case values are converted to the promoted type */
    switch (v) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return 4;
    /* With 16-bit int the promoted type is unsigned int; with a wider int, 65535u converts to the
       int 65535. Either way, -1 passed in arrives as 65535 and matches here, and 65537L arrives as
       1. */
    case 65535u: return 5;
    default: return 0;
    }
}

static void switch_widths(void)
{
    CHECK(classify_schar(-128) == 1 && classify_schar(-1) == 2 && classify_schar(0) == 3);
    CHECK(classify_schar(127) == 4 && classify_schar(1) == 0 && classify_schar((signed char)255) == 2);
    CHECK(classify_uchar(0) == 1 && classify_uchar(128) == 2 && classify_uchar(255) == 3);
    CHECK(classify_uchar(-1) == 3 && classify_uchar(256) == 1 && classify_uchar(127) == 0);
    CHECK(classify_long(LONG_MIN) == 1 && classify_long(-65536L) == 2 && classify_long(-1) == 3);
    CHECK(classify_long(65535L) == 4 && classify_long(65536L) == 5 && classify_long(LONG_MAX) == 6);
    CHECK(classify_long(0) == 0 && classify_long(-65535L) == 0 && classify_long(0xffffL) == 4);
    CHECK(classify_ulong(0) == 1 && classify_ulong(0x7fffffffUL) == 2 && classify_ulong(0x80000000UL) == 3);
    CHECK(classify_ulong(0xffffffffUL) == 4 && classify_ulong(-1L) == 4 && classify_ulong(1) == 0);
    CHECK(classify_ushort(1) == 1 && classify_ushort(4) == 4 && classify_ushort(65535u) == 5);
    CHECK(classify_ushort(-1) == 5 && classify_ushort(0) == 0 && classify_ushort(65537L) == 1);
}

int main(void)
{
    assignment_truncates();
    extension_by_source_type();
    promotions();
    conditional_types();
    narrow_with_long_constant();
    shifts_at_edges();
    division_signs();
    narrow_by_unsigned();
    switch_widths();
    return conform_done("conversions");
}
