/* Integer arithmetic of every width and signedness: division and remainder
   with negative operands, shifts, unsigned wrap-around, conversions. Only
   values that fit a 16-bit int are held in int. */
#include "qlprint.h"

static long lv(long x) { return x; }   /* keeps values out of constant folding */
static unsigned long ulv(unsigned long x) { return x; }

/* Each char operand promotes to int before arithmetic, so 44 * 44 and -(-128) are computed in int
   and not wrapped to a byte. */
static void chars(void)
{
    signed char sc = (signed char)lv(100);
    unsigned char uc = (unsigned char)lv(200);
    signed char m = (signed char)lv(-128);
    sc += 27;
    expect("schar 127", sc, 127);
    uc = (unsigned char)(uc + 100);
    /* 200 + 100 = 300 is reduced modulo 256 to 44 by the cast. */
    expect("uchar wrap 300", uc, 44);
    expect("uchar*uchar promotes", uc * uc, 1936);
    expect("schar -128/-1 promotes", m / -1, 128);
    expect("schar neg", -m, 128);
    expect("schar from 255", (signed char)lv(255), -1);
    expect("uchar from -1", (unsigned char)lv(-1), 255);
    /* Conversion to signed char keeps the low byte, 0x34, and 0x80 and 255 land on negative
       values. */
    expect("schar from 0x1234", (signed char)lv(0x1234), 0x34);
    expect("schar from 0x80", (signed char)lv(0x80), -128);
    uc = (unsigned char)lv(0xF0);
    expect("uchar >> 4", uc >> 4, 15);
    /* uc is 0xF0 = 240 promoted to int, so ~240 = -241 rather than 0x0F. */
    expect("~uchar", ~uc, -241);
    sc = (signed char)lv(-7);
    /* Division truncates toward zero, giving -3 with remainder -1, while the shift below expects
       an arithmetic shift that rounds down to -4. */
    expect("schar -7/2", sc / 2, -3);
    expect("schar -7%2", sc % 2, -1);
    expect("schar >> 1", sc >> 1, -4);
}

static void shorts(void)
{
    short s = (short)lv(32767);
    unsigned short us = (unsigned short)lv(65535);
    s = (short)(s + 1);
    expect("short wrap", s, -32768);
    us = (unsigned short)(us + 1);
    expect("ushort wrap", us, 0);
    us = (unsigned short)lv(40000);
    expect("ushort 40000", (long)us, 40000L);
    expect("ushort/3", (long)(us / 3), 13333L);
    expect("ushort%7", (long)(us % 7), 2L);
    s = (short)lv(-300);
    /* The cast applies to the first s only, so -300 * -300 = 90000 is formed in long. */
    expect("short*short", (long)s * s, 90000L);
    /* -300 = 7 * -42 - 6: quotients truncate toward zero, and each remainder takes the dividend's
       sign whatever the divisor's sign. */
    expect("short/7", s / 7, -42);
    expect("short%7", s % 7, -6);
    expect("-short/-7", s / -7, 42);
    expect("short%-7", s % -7, -6);
    expect("short<<4", (short)(s << 4), -4800);
    expect("short>>3", s >> 3, -38);
    /* 70000 - 65536 = 4464 is the low 16 bits; likewise -98304 leaves 0x8000, which reads as
       -32768. */
    expect("short from 70000", (short)lv(70000L), 4464);
    expect("ushort from -2", (long)(unsigned short)lv(-2), 65534L);
    expect("short to long", (long)(short)lv(-98304L), -32768L);
    expect("ushort to long", (long)(unsigned short)lv(0x8000L), 32768L);
}

static void longs(void)
{
    /* LONG_MIN is spelled -2147483647L - 1 because the literal 2147483648 would not be a 32-bit
       long. */
    long a = lv(2147483647L), b = lv(-2147483647L - 1);
    unsigned long u = ulv(4294967295UL);
    expect("long max", a, 2147483647L);
    /* -2147483648 = -7 * 306783378 - 2, so quotient and remainder follow the truncation rule at
       the bottom of the range. */
    expect("long min/-7", b / -7, 306783378L);
    expect("long min%-7", b % -7, -2L);
    expect("long min/7", b / 7, -306783378L);
    expect("-7L/2", lv(-7) / 2, -3L);
    expect("-7L%2", lv(-7) % 2, -1L);
    expect("7L/-2", lv(7) / -2, -3L);
    expect("7L%-2", lv(7) % -2, 1L);
    expect("-7L/-2", lv(-7) / -2, 3L);
    expect("-7L%-2", lv(-7) % -2, -1L);
    /* 46341 * 46340 = 2147441940 sits just under LONG_MAX; 46341 squared would not fit. */
    expect("long mul", lv(46341) * lv(46340), 2147441940L);
    expect("long mul neg", lv(-12345) * lv(6789), -83810205L);
    expect("long mul big", lv(100000) * lv(-300), -30000000L);
    expect("long div big", lv(1000000000L) / lv(-3), -333333333L);
    expect("long rem big", lv(1000000000L) % lv(-3), 1L);
    expect("long div small", lv(123456789L) / lv(10), 12345678L);
    expect_hex("ulong wrap+", u + 1, 0UL);
    expect_hex("ulong wrap-", ulv(0) - 1, 0xFFFFFFFFUL);
    /* 0x10001 squared is 0x100020001, and only the low 32 bits, 0x00020001, remain. */
    expect_hex("ulong mul wrap", ulv(0x10001UL) * ulv(0x10001UL), 0x00020001UL);
    expect_hex("ulong mul big", ulv(4000000000UL) * 3UL, 0xCB417800UL);
    expect_hex("ulong div", u / ulv(3), 0x55555555UL);
    /* 4000000000 exceeds LONG_MAX, so these need unsigned division: 7 * 571428571 = 3999999997,
       remainder 3. */
    expect_hex("ulong div big", ulv(4000000000UL) / ulv(7), 571428571UL);
    expect_hex("ulong rem big", ulv(4000000000UL) % ulv(7), 3UL);
    expect_hex("ulong div by big", ulv(4000000000UL) / ulv(3000000000UL), 1UL);
    expect_hex("ulong rem by big", ulv(4000000000UL) % ulv(3000000000UL), 1000000000UL);
    /* The divisor fits 16 bits but the quotient 0x10004 does not: 0x1234 * 0x10004 = 0x123448D0,
       remainder 0xDA8. */
    expect_hex("ulong div 16-bit", ulv(0x12345678UL) / ulv(0x1234UL), 0x10004UL);
    expect_hex("ulong >> 31", u >> 31, 1UL);
    expect_hex("ulong << 31", ulv(3) << 31, 0x80000000UL);
    expect("long >> 31", b >> 31, -1L);
    expect("long >> 1", lv(-5) >> 1, -3L);
    expect_hex("long << 16", (unsigned long)(lv(0x1234) << 16), 0x12340000UL);
    expect_hex("long ~", (unsigned long)~lv(0x0F0F0F0FL), 0xF0F0F0F0UL);
    /* 0x12345678 & 0xFF00FF00 = 0x12005600, and 0x0F ^ 0x3C = 0x33 fills the low byte. */
    expect_hex("long & | ^", (unsigned long)((lv(0x12345678L) & 0xFF00FF00L) | (lv(0x0F) ^ 0x3C)), 0x12005633UL);
    expect("long compare signed", lv(-1) < lv(1), 1);
    expect("ulong compare", ulv(0xFFFFFFFFUL) > ulv(1), 1);
}

static void variable_shifts(void)
{
    unsigned long u = ulv(1);
    long s = lv(-1024);
    int n;
    unsigned long acc = 0;
    long sacc = 0;
    for (n = 0; n < 32; ++n) {
        acc += u << n;
        /* n & 15 runs the shift count through 0..15 twice: -1024 >> k sums to -2047 for k up to
           10, then adds -1 five more times, -2052 per pass. */
        sacc += s >> (n & 15);
    }
    expect_hex("sum 1<<n", acc, 0xFFFFFFFFUL);
    expect("sum -1024>>n", sacc, -4104L);
    n = (int)lv(9);
    expect_hex("ulong >> n", ulv(0x80000000UL) >> n, 0x400000UL);
    expect("short << n", (short)(lv(3) << n), 1536);
}

static void conversions(void)
{
    long l = lv(-1);
    unsigned long ul;
    short s;
    unsigned char uc;
    expect("-1 < 1U is unsigned", (unsigned long)lv(-1) > 1UL, 1);
    ul = (unsigned long)l;
    expect_hex("long to ulong", ul, 0xFFFFFFFFUL);
    s = (short)ul;
    expect("ulong to short", s, -1);
    uc = (unsigned char)s;
    expect("short to uchar", uc, 255);
    expect("uchar + schar", uc + (signed char)lv(-1), 254);
    expect("ushort 65535 + 1 as long", (long)(unsigned short)lv(65535) + 1, 65536L);
    expect("char arith", (char)lv('a') - 'a' + 'A', 'A');
    expect("comparison value", (lv(3) > lv(2)) + (lv(2) > lv(3)) * 2 + (lv(3) == lv(3)) * 4, 5);
    expect("logical not", !lv(0) + !lv(7) * 2, 1);
    /* 0x1FF80 becomes short 0xFF80 = -128, then unsigned char 0x80 = 128, then signed char -128. */
    expect("cast chain", (long)(signed char)(unsigned char)(short)lv(0x1FF80L), -128L);
}

static void int_ops(void)
{
    int a = (int)lv(1000), b = (int)lv(-7);
    unsigned u = (unsigned)lv(65535L) & 0xFFFFu;
    expect("int / ", a / b, -142);
    expect("int % ", a % b, 6);
    expect("int * ", a * b, -7000);
    expect("int -/-", -a / b, 142);
    expect("int ++", ++a, 1001);
    /* Post-decrement yields the old 1001, and a is 1000 only afterwards. */
    expect("int --", a--, 1001);
    expect("int after --", a, 1000);
    a += 5;
    a -= 2;
    a *= 3;
    a /= 7;
    a %= 100;
    /* 1000 + 5 - 2 = 1003, * 3 = 3009, / 7 = 429, % 100 = 29. */
    expect("int compound", a, 29);
    a <<= 3;
    a >>= 1;
    a |= 1;
    a ^= 0x10;
    a &= 0xFF;
    /* 29 << 3 = 232, >> 1 = 116, | 1 = 117, ^ 0x10 = 101 = 0x65. */
    expect("int compound bits", a, 0x65);
    expect_hex("unsigned low 16", (unsigned long)(u & 0xFF00u), 0xFF00UL);
    expect("int unary minus", -b, 7);
    expect("int conditional", b < 0 ? -b : b, 7);
}

int main(void)
{
    chars();
    shorts();
    longs();
    variable_shifts();
    conversions();
    int_ops();
    return failures;
}
