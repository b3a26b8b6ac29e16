/* long double through the library, compiled with the 12-byte extended
   long double (-Qlongdouble=yes): the printf family's %Le, %Lf and %Lg
   with other arguments after them (each long double must be taken whole),
   the scanf family's %Le, %Lf and %Lg storing into long double objects,
   vsprintf from a program's own variadic function, a file written with
   fprintf and read with fscanf; and the extended precision itself in
   arithmetic done at run time, with conversions to and from double, and
   casts that must round to their narrower types. */
#include <float.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "conform.h"

static char buf[200];

static int same(const char *want)
{
    if (strcmp(buf, want) == 0)
        return 1;
    printf("got \"%s\" want \"%s\"\n", buf, want);
    return 0;
}

static int format(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vsprintf(buf, fmt, ap);
    va_end(ap);
    return n;
}

static volatile long double one = 1, three = 3, ten = 10;
static volatile long big_odd = 16777217L;

int main(void)
{
    long double third = one / three, x, y, z;
    double d;
    float f;
    int n, k;
    FILE *t;

    CHECK(sizeof(long double) == 12 && LDBL_MANT_DIG == 64);
    /* 64 bits of mantissa: 1/3 is not the double 1/3, and 1 + 2^-63 is
       not 1. */
    CHECK(third != (double)third && third * 3 == 1);
    for (x = one, k = 0; one + x != one; x /= 2)
        k++;
    CHECK(k == 64);
    CHECK((long double)(double)third == (double)third && (float)third == (float)(1.0 / 3));
    /* A cast rounds to its type even where the value stays in a wider
       register: (double)x and (float)x of values they cannot hold. */
    d = (double)third;
    CHECK((double)third != third && (double)third == d && (float)third != third && (float)third != d);
    CHECK((float)d != d && (double)(float)d != d && (float)d == (float)third);
    CHECK((float)big_odd != (double)big_odd && (float)big_odd == 16777216.0f && (double)big_odd == 16777217.0);
    CHECK((float)(d * 3) == 1.0f && (double)(third + one) - 1 != third);
    /* Variables the optimiser may keep in registers hold values of their
       own types, as the volatile ones in memory do. */
    {
        double r = 0;
        float s = 0;
        volatile double mr = 0;
        volatile float ms = 0;
        for (k = 0; k < 30; k++) {
            r += third;
            s += third;
            mr += third;
            ms += third;
            r *= 1.5;
            s = s * 1.5f + third;
            mr *= 1.5;
            ms = ms * 1.5f + third;
        }
        CHECK(r == mr && s == ms);
    }

    n = sprintf(buf, "%Lf|%.3Le|%Lg|%d|%.2f|%Lg|%s", third, ten * 1000, -one / 4, 42, 2.5, ten, "end");
    CHECK(same("0.333333|1.000e+04|-0.25|42|2.50|10|end") && n == (int)strlen(buf));
    format("%10.4Lf|%-12.3Le|%+Lg|%c|%Le", third * 3, -third, ten * ten * ten * ten * ten * ten * ten, 'z',
           one / 8);
    CHECK(same("    1.0000|-3.333e-01  |+1e+07|z|1.250000e-01"));
    format("%.17Lg %.0Lf %#.0Lf %LE %LG", third, ten / 4, ten, ten / 1024, one / 100000);
    CHECK(same("0.33333333333333331 2 10. 9.765625E-03 1E-05"));

    CHECK(sscanf("2.5 -1e-3 12345678.5 7", "%Lf %Le %Lg %d", &x, &y, &z, &n) == 4);
    CHECK(x == 2.5 && y == -1e-3 && z == 12345678.5 && n == 7);
    CHECK(sscanf("0.1 0.1 0.1", "%Lf %lf %f", &x, &d, &f) == 3);
    CHECK(x == (long double)0.1 && d == 0.1 && f == 0.1f);
    CHECK(sscanf("x", "%Lf", &x) == 0 && x == (long double)0.1);
    CHECK(sscanf("1e4000", "%Lg", &x) == 1 && x > 1e308);

    t = tmpfile();
    CHECK(t != 0);
    if (t) {
        fprintf(t, "%Lg %d %Lg\n", third * 6, 3, -ten);
        rewind(t);
        x = y = 0;
        n = 0;
        CHECK(fscanf(t, "%Lg %d %Lg", &x, &n, &y) == 3 && x == 2 && n == 3 && y == -10);
        fclose(t);
    }
    return conform_done("longdouble");
}
