/* Operator assignments on char and short destinations whose address has a
   side effect (a[i++], p++->m, a[f()], *q++): the address is computed once
   and the operation done in the type of the usual arithmetic conversions,
   with divisors wider than the destination, unsigned divisors of signed
   destinations, and floating right operands of += and -= as well as *= and
   /= (on integer variables and bit fields too). No result depends on the
   width of int. */
#include "qlprint.h"

static long lv(long x) { return x; }   /* keeps values out of constant folding */

static int calls;
static int one(void)
{
    ++calls;
    return 1;
}

struct s {
    signed char c;
    short h;
    unsigned char uc;
    unsigned short uh;
};

struct bits {
    unsigned u5 : 5;
    int s7 : 7;
    unsigned rest : 4;
};

int main(void)
{
    signed char c[4];
    short h[4];
    unsigned char uc[4];
    struct s st[3], *p;
    signed char *q;
    short *qh;
    int i;
    long l;
    unsigned long ul;
    struct bits b;

    /* Divisors wider than the destination, or unsigned. */
    i = 0, c[0] = 100, c[1] = 5;
    c[i++] /= 70000L;
    expect("c[i++] /= 70000L", c[0], 0);
    expect("i", i, 1);
    expect("c[1] untouched", c[1], 5);
    i = 0, c[0] = 100;
    c[i++] %= lv(70000);
    expect("c[i++] %= 70000L", c[0], 100);
    i = 0, c[0] = -100;
    c[i++] /= 3UL;
    expect("c[i++] /= 3UL (-100)", c[0], 52);
    i = 0, c[0] = -100;
    c[i++] %= 3UL;
    expect("c[i++] %= 3UL (-100)", c[0], 0);
    c[0] = -100;
    c[0] /= (unsigned long)lv(3);
    expect("c /= 3UL (-100)", c[0], 52);
    i = 0, h[0] = -30000;
    h[i++] /= 7UL;
    expect("h[i++] /= 7UL (-30000)", h[0], 14438);
    h[0] = -30000;
    h[0] /= 7UL;
    expect("h /= 7UL (-30000)", h[0], 14438);
    i = 0, h[0] = -30000;
    h[i++] %= 70000UL;
    expect("h[i++] %= 70000UL (-30000)", h[0], 17296);
    i = 0, uc[0] = 200;
    uc[i++] /= 70000L;
    expect("uc[i++] /= 70000L", uc[0], 0);
    i = 0, uc[0] = 200;
    uc[i++] %= -7L;
    expect("uc[i++] %= -7L", uc[0], 4);
    expect("i", i, 1);

    /* The other operators with wide right operands. */
    i = 0, c[0] = 100;
    c[i++] *= 70000L;
    expect("c[i++] *= 70000L", c[0], -64);
    i = 0, c[0] = 100;
    c[i++] += 70000L;
    expect("c[i++] += 70000L", c[0], -44);
    i = 0, c[0] = 100;
    c[i++] -= lv(70000);
    expect("c[i++] -= 70000L", c[0], -12);
    i = 0, c[0] = -100;
    c[i++] >>= lv(2);
    expect("c[i++] >>= 2L", c[0], -25);
    i = 0, c[0] = 100;
    c[i++] ^= 0x10001L;
    expect("c[i++] ^= 0x10001L", c[0], 101);
    expect("i", i, 1);

    /* Structure members through p++, elements through a[f()] and *q++. */
    p = st;
    st[0].c = 100, st[0].h = 30000, st[0].uc = 200, st[0].uh = 60000;
    p++->c /= 70000L;
    expect("p++->c /= 70000L", st[0].c, 0);
    expect("p advanced", p - st, 1);
    p = st;
    p++->h %= lv(70000);
    expect("p++->h %= 70000L", st[0].h, 30000);
    p = st;
    p++->uh /= 70000L;
    expect("p++->uh /= 70000L", st[0].uh, 0);
    p = st;
    p++->uc /= -2L;
    expect("p++->uc /= -2L", st[0].uc, 156);
    p = st, st[0].uh = 60000;
    p++->uh *= 1.5;
    expect("p++->uh *= 1.5", st[0].uh, 24464);
    p = st, st[0].c = 7;
    p++->c -= 2.5f;
    expect("p++->c -= 2.5f", st[0].c, 4);
    expect("p advanced", p - st, 1);
    calls = 0, c[1] = 100;
    c[one()] /= 70000L;
    expect("c[f()] /= 70000L", c[1], 0);
    calls = 0, h[1] = 30000;
    h[one()] /= lv(-70000);
    expect("h[f()] /= -70000L", h[1], 0);
    c[1] = 100;
    c[one()] -= 2.5;
    expect("c[f()] -= 2.5", c[1], 97);
    expect("f() calls", calls, 2);
    q = c, c[0] = 100;
    *q++ /= 70000L;
    expect("*q++ /= 70000L", c[0], 0);
    expect("q advanced", q - c, 1);
    q = c, c[0] = -100;
    *q++ /= 3UL;
    expect("*q++ /= 3UL (-100)", c[0], 52);
    q = c, c[0] = -100;
    *q++ %= lv(70000);
    expect("*q++ %= 70000L", c[0], -100);
    q = c, c[0] = 100;
    *q++ *= 2.5f;
    expect("*q++ *= 2.5f", c[0], -6);
    q = c, c[0] = 100;
    *q++ >>= lv(1);
    expect("*q++ >>= 1L", c[0], 50);
    expect("q advanced", q - c, 1);
    qh = h, h[0] = 1000;
    *qh++ += 0.75;
    expect("*qh++ += 0.75", h[0], 1000);
    expect("qh advanced", qh - h, 1);

    /* += and -= with a floating right operand compute in floating point. */
    c[0] = 100;
    c[0] -= 1.5;
    expect("c -= 1.5", c[0], 98);
    c[0] = 100;
    c[0] += -0.5;
    expect("c += -0.5", c[0], 99);
    h[0] = -3;
    h[0] += 0.5f;
    expect("h += 0.5f", h[0], -2);
    l = 10;
    l -= 0.25;
    expect("long -= 0.25", l, 9);
    l = -10;
    l += 20.75;
    expect("long += 20.75", l, 10);
    ul = 4000000000UL;
    ul += 0.5;
    expect_hex("unsigned long += 0.5", ul, 4000000000UL);
    ul = 10;
    ul -= 2.5f;
    expect("unsigned long -= 2.5f", (long)ul, 7);
    i = 3;
    i -= 0.5;
    expect("int -= 0.5", i, 2);
    b.rest = 9;
    b.u5 = 30;
    b.u5 -= 0.5;
    expect("unsigned:5 30 -= 0.5", b.u5, 29);
    b.s7 = -60;
    b.s7 += 0.5;
    expect("int:7 -60 += 0.5", b.s7, -59);
    expect("field beside", b.rest, 9);
    return failures;
}
