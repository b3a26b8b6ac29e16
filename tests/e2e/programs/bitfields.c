/* Bit fields, signed and unsigned: storing truncates, signed fields sign
   extend, neighbours are left alone, compound assignments and increments,
   fields wider than a byte and at every position. Nothing here depends on
   the order of the fields in their storage unit. */
#include "qlprint.h"

struct flags {
    unsigned a : 1;
    unsigned b : 3;
    signed c : 4;
    unsigned d : 7;
    signed e : 9;
    unsigned f : 8;
};

struct wide {
    unsigned lo : 12;
    signed int mid : 15;
    unsigned hi : 5;
};

static struct flags fv;

static void fill(struct flags *p)
{
    p->a = 1;
    p->b = 5;
    p->c = -3;
    p->d = 100;
    p->e = -200;
    p->f = 255;
}

static long pack(struct flags f)
{
    return f.a + f.b * 2L + (f.c + 8) * 16L + f.d * 256L + (f.e + 256) * 32768L + f.f;
}

int main(void)
{
    struct flags x;
    struct wide w;
    int i;
    long sum = 0;

    fill(&x);
    expect("a", x.a, 1);
    expect("b", x.b, 5);
    expect("c", x.c, -3);
    expect("d", x.d, 100);
    expect("e", x.e, -200);
    expect("f", x.f, 255);
    expect("pack", pack(x), 1L + 10 + 80 + 25600 + 56L * 32768 + 255);
    x.b = 9;            /* truncated to 3 bits */
    expect("b truncated", x.b, 1);
    x.c = 7;
    x.c += 1;           /* 4-bit signed: 8 wraps to -8 */
    expect("c wraps", x.c, -8);
    expect("neighbours kept", x.a + x.d + x.e + x.f, 1 + 100 - 200 + 255);
    x.d = 127;
    x.d++;
    expect("d wraps", x.d, 0);
    x.e = 255;
    x.e |= 256;         /* sign bit of a 9-bit field */
    expect("e sign", x.e, -1);
    x.f -= 5;
    x.f *= 2;
    expect("f compound", x.f, (250 * 2) & 255);
    x.f = (unsigned char)0x80;
    x.f >>= 3;
    expect("f shift", x.f, 16);
    expect("unsigned field promotes", x.a - 2 < 0, 1);
    /* Narrower than int, an unsigned field is an int in comparisons,
       bitwise operators and ?: too: a negative other operand stays
       negative. */
    i = -1;
    expect("unsigned field > negative", x.b > i, 1);
    expect("negative < unsigned field", i < x.b, 1);
    expect("unsigned field > -1", x.b > -1, 1);
    expect("unsigned field ?: int", (i ? x.b : x.d) > i, 1);
    expect("unsigned field | negative", (x.b | i) < 0, 1);
    expect("unsigned fields compared", x.a == x.b, 1);

    w.lo = 4095;
    w.mid = -16384;
    w.hi = 31;
    expect("wide lo", (long)w.lo, 4095L);
    expect("wide mid", (long)w.mid, -16384L);
    expect("wide hi", (long)w.hi, 31L);
    w.mid = 16383;
    expect("wide mid max", (long)w.mid, 16383L);
    expect("wide lo kept", (long)w.lo + w.hi, 4126L);

    fv.e = -1;
    for (i = 0; i < 20; ++i) {
        fv.b++;
        fv.c--;
        sum += fv.b * 100 + fv.c;
    }
    expect("loop sum", sum, 6600L - 18);
    expect("static e", fv.e, -1);
    return failures;
}
