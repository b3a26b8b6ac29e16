/* Operator assignments that divide: x /= y and x %= y divide in the type
   of x / y, so a divisor wider than x is not cut to x's width, and an
   unsigned divisor makes the division unsigned. Also such assignments on
   bit fields that fit one byte, and on destinations whose address has a
   side effect. Only values that fit a 16-bit int are held
   in int, and no result depends on the width of int (int32.c has those). */
#include "qlprint.h"

static long lv(long x) { return x; }   /* keeps values out of constant folding */

struct bits {
    unsigned u5 : 5;
    int s7 : 7;
    unsigned rest : 4;
};

static short div_short(short x, long y)
{
    x /= y;
    return x;
}

static short rem_short(short *p, long y)
{
    *p %= y;
    return *p;
}

int main(void)
{
    short s = (short)lv(30000);
    unsigned short us = (unsigned short)lv(60000);
    signed char sc = (signed char)lv(-100);
    unsigned char uc = (unsigned char)lv(200);
    unsigned short big = (unsigned short)lv(60000);
    unsigned short us2 = (unsigned short)lv(60000);
    signed char cminus1 = (signed char)lv(-1);
    register short r = (short)lv(30000);
    long l = lv(-1);
    int i = (int)lv(-7);
    struct bits b;

    s /= lv(70000);
    expect("short /= 70000L", s, 0);
    r %= lv(65543);
    expect("register short %= 65543L", r, 30000);
    expect("short param /= 70000L", div_short(30000, lv(70000)), 0);
    expect("short param /= -7L", div_short(-30000, lv(-7)), 4285);
    s = (short)lv(30000);
    expect("*p %= 70000L", rem_short(&s, lv(70000)), 30000);
    s = (short)lv(-30000);
    expect("*p %= -7L", rem_short(&s, lv(-7)), -5);
    s = (short)lv(1000);
    s /= big;
    expect("short /= ushort 60000", s, 0);
    us2 /= (unsigned short)lv(7);
    expect("ushort /= ushort 7", us2, 8571);
    uc /= cminus1;
    expect("uchar /= schar -1", uc, 56);
    sc = (signed char)lv(-100);
    sc /= (signed char)lv(7);
    expect("schar /= schar 7", sc, -14);
    s = (short)lv(-30000);
    s /= (short)lv(7);
    expect("short /= short 7", s, -4285);
    us = (unsigned short)lv(65535);
    us /= (unsigned short)lv(2);
    expect("ushort /= ushort 2", us, 32767);
    l /= 2UL;
    expect_hex("long -1 /= 2UL", (unsigned long)l, 0x7FFFFFFFUL);
    l = lv(-7);
    l %= 5UL;
    expect("long -7 %= 5UL", l, 4);
    i %= 5u;
    expect("int -7 %= 5u", i, 4);

    {
        short a[3];
        int k = 0;
        a[0] = (short)lv(30000);
        a[1] = (short)lv(-30000);
        a[2] = 7;
        a[k++] /= lv(70000);
        a[k++] %= lv(-70000);
        expect("a[k++] /= 70000L", a[0], 0);
        expect("a[k++] %= -70000L", a[1], -30000);
        expect("a[2] untouched", a[2], 7);
        expect("k", k, 2);
    }

    b.rest = 9;
    b.u5 = 31;
    b.u5 /= (int)lv(3);
    expect("unsigned:5 31 /= 3", b.u5, 10);
    b.s7 = -60;
    b.s7 /= (int)lv(7);
    expect("int:7 -60 /= 7", b.s7, -8);
    b.s7 = -60;
    b.s7 %= (int)lv(7);
    expect("int:7 -60 %= 7", b.s7, -4);
    expect("field beside", b.rest, 9);
    return failures;
}
