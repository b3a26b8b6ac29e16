/* Arithmetic that needs a 32-bit int: int and unsigned int behave like long
   and unsigned long, mixed expressions keep the int width. */
#include "qlprint.h"

/* Values pass through these calls so the arithmetic is done at run time. */
static int iv(int x) { return x; }
static unsigned uv(unsigned x) { return x; }

/* Operator assignments on narrow destinations: unsigned short and the
   character types promote to int, so x /= y divides signed. */
static void narrow_divisions(void)
{
    unsigned short us = (unsigned short)iv(60000), big = (unsigned short)iv(60000);
    short s, minus1 = (short)iv(-1);
    signed char sc = (signed char)iv(-100);
    /* us promotes to int, so 60000 / -1 is -60000, stored as 65536 - 60000 = 5536. */
    us /= minus1;
    expect("ushort /= short -1", us, 5536);
    us = (unsigned short)iv(60000);
    us %= minus1;
    expect("ushort %= short -1", us, 0);
    s = (short)iv(-32768);
    /* With a 32-bit int the quotient 32768 fits, so the remainder is simply 0. */
    s %= minus1;
    expect("short -32768 %= -1", s, 0);
    s = (short)iv(-1000);
    /* big promotes to signed int, so -1000 % 60000 stays -1000. */
    s %= big;
    expect("short %= ushort 60000", s, -1000);
    sc /= big;
    expect("schar /= ushort 60000", sc, 0);
    sc = (signed char)iv(-100);
    /* -100 is -14 * 7 - 2, so the remainder is -2. */
    sc %= (unsigned short)iv(7);
    expect("schar %= ushort 7", sc, -2);
    s = (short)iv(30000);
    s /= iv(70000);
    expect("short /= int 70000", s, 0);
    {
        unsigned short b[2];
        int k = 0;
        b[0] = (unsigned short)iv(60000);
        b[1] = 5;
        /* k++ is evaluated once, so only b[0] changes and k ends at 1. */
        b[k++] /= minus1;
        expect("b[k++] /= short -1", b[0], 5536);
        expect("b[1] untouched", b[1], 5);
    }
}

int main(void)
{
    /* The minimum is written as a subtraction because the literal 2147483648 does not fit in int. */
    int a = iv(2147483647), b = iv(-2147483647 - 1);
    unsigned u = uv(4294967295U);
    narrow_divisions();
    expect("int max", a, 2147483647L);
    expect("int min", b, -2147483647L - 1);
    expect("int mul", iv(65536) * iv(-3000), -196608000L);
    /* The quotient truncates toward zero, and the remainder is -1000000000 + 142857142 * 7 = -6. */
    expect("int div", iv(-1000000000) / iv(7), -142857142L);
    expect("int rem", iv(-1000000000) % iv(7), -6L);
    expect_hex("uint wrap", u + 1u, 0UL);
    expect_hex("uint div", u / uv(10), 429496729UL);
    expect_hex("uint rem", u % uv(10), 5UL);
    expect_hex("uint shift", uv(1) << 31, 0x80000000UL);
    /* Expects the sign to be kept: -2^31 shifted right by 30 is -2. */
    expect("int shift", b >> 30, -2L);
    expect("int from long", (int)(2147483647L - 5), 2147483642L);
    expect("sizeof int", (long)sizeof(int), 4L);
    expect("ushort promotes to int", (unsigned short)iv(65535) * iv(2), 131070L);
    expect("int compare", iv(-1) < iv(0), 1);
    expect("uint compare", uv(0xFFFFFFFFU) > uv(0x7FFFFFFFU), 1);
    /* -1 converts to unsigned 4294967295, so the comparison is false. */
    expect("-1 vs 1U", iv(-1) < uv(1), 0);
    return failures;
}
