/* Conversions between the integer and floating types at the edges: the
   largest integers to float and double (rounding to nearest, ties to
   even), floating values truncated toward zero into every integer width,
   2^31 and 2^32 - 1 into unsigned long, narrowing between the floating
   types to zero and beyond the range, and mixed comparisons. */
#include <limits.h>
#include <float.h>
#include "conform.h"
int main(void)
{
    volatile long l = LONG_MAX, lm = LONG_MIN;
    volatile unsigned long ul = ULONG_MAX, big = 0x80000001UL;
    volatile double d;
    volatile float f;
    volatile int i;
    volatile unsigned char uc;
    volatile short s;
    f = l; CHECK(f == 2147483648.0f);
    f = big; CHECK(f == 2147483648.0f);
    f = 16777217L; CHECK(f == 16777216.0f);
    f = 16777219L; CHECK(f == 16777220.0f);
    d = ul; CHECK(d == 4294967295.0);
    d = lm; CHECK(d == -2147483648.0);
    d = -2.5; i = d; CHECK(i == -2);
    d = 2.999999; i = d; CHECK(i == 2);
    d = 4294967295.0; ul = d; CHECK(ul == ULONG_MAX);
    d = 2147483648.0; ul = d; CHECK(ul == 0x80000000UL);
    d = -2147483648.0; l = d; CHECK(l == LONG_MIN);
    d = 200.7; uc = d; CHECK(uc == 200);
    d = -3.9; s = d; CHECK(s == -3);
    f = 65535.9f; s = (unsigned short)f; CHECK((unsigned short)s == 65535);
    CHECK((float)1e-50 == 0.0f && (float)1e50 > FLT_MAX);
    CHECK((double)FLT_MAX == 3.4028234663852886e38 && (float)DBL_MIN == 0.0f);
    d = 0.5; CHECK((int)(d + 0.5) == 1 && (long)-d == 0);
    i = 7; d = i / 2; CHECK(d == 3.0);
    d = i / 2.0; CHECK(d == 3.5);
    CHECK(1e308 * 10 > DBL_MAX && -1e308 * 10 < -DBL_MAX);
    l = 123456789L; f = l; CHECK(f == 123456792.0f);
    ul = 0xFFFFFF7FUL; f = ul; CHECK(f == 4294967040.0f);
    ul = 0xFFFFFF80UL; f = ul; CHECK(f == 4294967296.0f);      /* halfway: to even */
    ul = 0xFFFFFFC0UL; f = ul; CHECK(f == 4294967296.0f);
    s = -32768; f = s; CHECK(f == -32768.0f);
    uc = 255; d = uc; CHECK(d == 255.0);
    {
        volatile signed char sc = -128;
        d = sc; CHECK(d == -128.0);
        f = 1.5f; sc = f; CHECK(sc == 1);
        f = -1.5f; sc = f; CHECK(sc == -1);
    }
    CHECK(3 > 2.5f && -1 < 0.0 && 0x7fffffffL > 2147483646.0 && (unsigned)1 < 1.5);
    return conform_done("float_convert");
}
