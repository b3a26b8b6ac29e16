/* Floating point: conversions both ways at the limits, float and double
   arithmetic, float arguments with and without prototypes, float.h and
   limits.h values, comparisons, and the library's math.h basics. */
#include <float.h>
#include <limits.h>
#include <math.h>
#include "conform.h"

/* The prototype converts the int 3 and the double 1e10 to float. Halving is exact, so (float)1e10
   / 2 equals 5e9f. */
static float half_f(float f) { return f / 2; }
static double twice_d(double d) { return d * 2; }
static double unproto();
/* No prototype is in scope at the call, so the argument arrives as a double and is converted to
   the float parameter. 2.5 and 0.75 survive exactly. */
static double unproto(f) float f; { return f; }      /* passed as double */
/* Returns the absolute difference, computed by hand, for the tolerance checks below. */
static double close(double a, double b) { double d = a - b; return d < 0 ? -d : d; }

int main(void)
{
    /* volatile makes each assignment a real store in the declared type and each use a new load.
       The conversions therefore happen at run time. */
    volatile double d;
    volatile float f;
    volatile long l;
    volatile unsigned long ul;
    volatile int i;

    /* limits.h */
    CHECK(CHAR_BIT == 8 && SCHAR_MIN == -128 && SCHAR_MAX == 127 && UCHAR_MAX == 255);
    /* Whether plain char is signed is up to the implementation. (char)-1 < 0 picks which pair of
       limits must hold. */
    CHECK((char)-1 < 0 ? CHAR_MIN == -128 && CHAR_MAX == 127 : CHAR_MIN == 0 && CHAR_MAX == 255);
    CHECK(SHRT_MIN == -32768 && SHRT_MAX == 32767 && USHRT_MAX == 65535);
    CHECK(INT_MIN == -2147483647 - 1 && INT_MAX == 2147483647 && UINT_MAX == 4294967295u);
    CHECK(LONG_MIN == -2147483647L - 1 && LONG_MAX == 2147483647L && ULONG_MAX == 4294967295UL);
    /* INT_MAX + 1u is computed in unsigned, so it wraps to 2^31 rather than overflowing. */
    CHECK(INT_MAX + 1u == 2147483648u && (unsigned short)(USHRT_MAX + 1) == 0);
    /* float.h */
    CHECK(FLT_RADIX == 2 && FLT_MANT_DIG == 24 && DBL_MANT_DIG == 53 && FLT_DIG == 6 && DBL_DIG == 15);
    CHECK(FLT_MAX_EXP == 128 && DBL_MAX_EXP == 1024 && FLT_MIN_EXP == -125 && DBL_MIN_EXP == -1021);
    f = 1.0f + FLT_EPSILON;
    CHECK(f > 1.0f);
    /* FLT_EPSILON / 2 puts the sum exactly halfway between 1 and the next float. Ties to even
       round it back to 1.0f. */
    f = 1.0f + FLT_EPSILON / 2;
    CHECK(f == 1.0f);
    d = 1.0 + DBL_EPSILON;
    CHECK(d > 1.0);
    d = 1.0 + DBL_EPSILON / 2;
    CHECK(d == 1.0);
    f = FLT_MAX;
    CHECK(f == FLT_MAX && f > 3.4e38f);
    d = DBL_MAX;
    CHECK(d == DBL_MAX && d / 2 < DBL_MAX);
    f = FLT_MIN;
    /* FLT_MIN / 2 is below the smallest normal float. */
    CHECK(f > 0 && f / 2 < FLT_MIN);
    d = DBL_MIN;
    CHECK(d > 0 && d == 2.2250738585072014e-308);

    /* floating to integer: truncation towards zero, at the limits */
    d = 2.9; CHECK((int)d == 2);
    d = -2.9; CHECK((int)d == -2 && (long)d == -2);
    d = 2147483647.0; CHECK((long)d == 2147483647L);
    d = -2147483648.0; CHECK((long)d == -2147483647L - 1);
    d = 4294967295.0; CHECK((unsigned long)d == 4294967295UL);
    /* 2^31 fits unsigned long but not long. */
    d = 2147483648.0; CHECK((unsigned long)d == 2147483648UL);
    d = 3000000000.0; CHECK((unsigned)d == 3000000000u);
    d = 65535.9; CHECK((unsigned short)d == 65535 && (short)-32768.5 == -32768);
    d = 255.5; CHECK((unsigned char)d == 255);
    d = -128.7; CHECK((signed char)d == -128);
    f = 16777216.0f; CHECK((long)f == 16777216L);
    f = -0.99f; CHECK((int)f == 0);
    /* 4294967040 is 2^32 - 256, which has 24 significant bits and so is exact in float. */
    f = 4294967040.0f; CHECK((unsigned long)f == 4294967040UL);
    /* integer to floating */
    l = 2147483647L; d = l; CHECK(d == 2147483647.0);
    l = -2147483647L - 1; d = l; CHECK(d == -2147483648.0);
    ul = 4294967295UL; d = ul; CHECK(d == 4294967295.0);
    ul = 0x80000000UL; d = ul; CHECK(d == 2147483648.0);
    /* 2^32 - 1 needs 32 bits, so float rounds it up to 2^32. */
    ul = 4294967295UL; f = ul; CHECK(f == 4294967296.0f);
    /* 16777217 is 2^24 + 1, halfway between 2^24 and 2^24 + 2. Ties to even give 2^24, and
       16777219 likewise goes to 16777220. */
    l = 16777217L; f = l; CHECK(f == 16777216.0f);          /* rounds to even */
    l = 16777219L; f = l; CHECK(f == 16777220.0f);
    i = -5; f = i; CHECK(f == -5.0f);
    {
        unsigned char uc = 200;
        signed char sc = -100;
        unsigned short us = 60000;
        d = uc; CHECK(d == 200.0);
        d = sc; CHECK(d == -100.0);
        d = us; CHECK(d == 60000.0);
        f = us; CHECK(f == 60000.0f);
    }
    /* float <-> double */
    d = 0.1; f = d; CHECK(f == 0.1f && (double)f != 0.1);
    f = 1e-3f; d = f; CHECK(d == (double)1e-3f);
    d = 1e39; f = d; CHECK(f > FLT_MAX);                     /* infinity */
    d = 1e-50; f = d; CHECK(f == 0.0f);
    d = 3.4028235e38; f = d; CHECK(f == FLT_MAX);            /* rounds down to FLT_MAX */
    d = 3.4028235677973366e38; f = d; CHECK(f > FLT_MAX);    /* the midpoint: to even, infinity */

    /* arithmetic */
    d = 1.0; d /= 3; CHECK(close(d * 3, 1.0) < 1e-15);
    f = 1.0f; f /= 3; CHECK(f == 1.0f / 3.0f && f != 1.0 / 3.0);
    d = 0.1 + 0.2; CHECK(d != 0.3 && close(d, 0.3) < 1e-16);
    f = 0.1f + 0.2f; CHECK(f == 0.3f);
    d = -0.0; CHECK(d == 0.0 && !(d < 0));
    /* Infinity compares equal to itself, unlike a NaN. */
    d = 1e308; d *= 10; CHECK(d > DBL_MAX && d == d);
    d = -d; CHECK(d < -DBL_MAX);
    d = 1e-308; d /= 1e10; CHECK(d > 0 && d < DBL_MIN);      /* subnormal */
    /* Every step is exact: 3.5, then 3.25, then 13. */
    d = 1.5; d += 2; d -= 0.25; d *= 4; CHECK(d == 13.0);
    f = 1.5f; f += 2; f -= 0.25f; f *= 4; CHECK(f == 13.0f);
    d = 7; CHECK(d / 2 == 3.5 && -d == -7.0 && (d > 6.99) && (d < 7.01) && d >= 7 && d <= 7 && d != 7.0000001);
    i = 3; d = 0.5; CHECK(i * d == 1.5 && i + d == 3.5 && i / 2.0 == 1.5 && i / 2 == 1);
    l = 100000; f = 0.5f; CHECK(l * f == 50000.0f);
    CHECK(!0.0 && !!0.5 && (0.5 ? 1 : 0) && (0.0 ? 0 : 1));
    {
        double a[3] = { 1.0, 2.0, 3.0 }, *p = a;
        float fa[2] = { 0.5f, 0.25f };
        double s = 0;
        int k;
        for (k = 0; k < 3; k++)
            s += *p++ * fa[k & 1];
        CHECK(s == 0.5 + 0.5 + 1.5);
    }

    /* arguments */
    CHECK(half_f(3) == 1.5f && half_f(1e10) == 5e9f && twice_d(1.5f) == 3.0);
    CHECK(unproto(2.5f) == 2.5);
    {
        float x = 0.75f;
        CHECK(unproto(x) == 0.75);
    }

    /* math.h basics */
    CHECK(fabs(-2.5) == 2.5 && floor(-2.5) == -3.0 && ceil(-2.5) == -2.0 && floor(2.5) == 2.0);
    CHECK(sqrt(16.0) == 4.0 && close(sqrt(2.0), 1.4142135623730951) < 1e-15);
    CHECK(pow(2.0, 10.0) == 1024.0 && pow(9.0, 0.5) == 3.0 && close(pow(2.0, -1.0), 0.5) < 1e-16);
    CHECK(close(exp(1.0), 2.718281828459045) < 1e-15 && log(1.0) == 0.0 && close(log(exp(2.0)), 2.0) < 1e-15);
    CHECK(close(log10(1000.0), 3.0) < 1e-15 && close(sin(0.5), 0.479425538604203) < 1e-15);
    CHECK(close(cos(0.5), 0.8775825618903728) < 1e-15 && close(tan(0.5), 0.5463024898437905) < 1e-15);
    CHECK(close(atan(1.0) * 4, 3.141592653589793) < 1e-15 && close(atan2(1.0, -1.0), 2.356194490192345) < 1e-15);
    CHECK(close(asin(1.0), 1.5707963267948966) < 1e-15 && close(acos(0.0), 1.5707963267948966) < 1e-15);
    CHECK(close(sinh(1.0), 1.1752011936438014) < 1e-15 && close(cosh(1.0), 1.5430806348152437) < 1e-15);
    CHECK(close(tanh(0.5), 0.46211715726000974) < 1e-15);
    /* fmod's result takes the sign of the dividend, so -7.5 gives -1.5. */
    CHECK(fmod(7.5, 2.0) == 1.5 && fmod(-7.5, 2.0) == -1.5);
    {
        double ip, fr;
        int e;
        /* modf splits -3.25 into parts of the same sign. */
        fr = modf(-3.25, &ip);
        CHECK(fr == -0.25 && ip == -3.0);
        /* 48 is 0.75 * 2^6, and frexp's fraction lies in [0.5, 1). */
        fr = frexp(48.0, &e);
        CHECK(fr == 0.75 && e == 6);
        /* 2^-1074 is the smallest positive subnormal double. */
        CHECK(ldexp(0.75, 6) == 48.0 && ldexp(1.0, -1074) > 0);
    }
    return conform_done("floating");
}
