/* Unions: members share storage, the big-endian byte order of the target
   is visible through them, unions inside structures and passed by value. */
#include "qlprint.h"

/* All members start at the same address; on the big-endian target, with a 4-byte unsigned long,
   b[0] is the most significant byte and s[0] the upper half. */
union word {
    unsigned long l;
    unsigned short s[2];
    unsigned char b[4];
};

struct tagged {
    int kind;
    union {
        long i;
        char text[8];
        struct {
            short lo, hi;
        } pair;
    } u;
};

/* kind chooses which member is read; the pair case gives lo·1000 + hi, so 12 and 34 yield 12034. */
static long value_of(struct tagged t)
{
    switch (t.kind) {
    case 0:
        return t.u.i;
    case 1:
        return t.u.text[0] + t.u.text[1];
    default:
        return t.u.pair.lo * 1000L + t.u.pair.hi;
    }
}

/* Exchanges the halves of its own copy: 0x11AB and 0x3344 become 0x334411AB. */
static union word swap_halves(union word w)
{
    unsigned short t = w.s[0];
    w.s[0] = w.s[1];
    w.s[1] = t;
    return w;
}

int main(void)
{
    union word w;
    struct tagged t;
    w.l = 0x11223344UL;
    expect_hex("byte 0", w.b[0], 0x11UL);
    expect_hex("byte 3", w.b[3], 0x44UL);
    expect_hex("half 0", w.s[0], 0x1122UL);
    /* This replaces the second most significant byte: 0x11223344 becomes 0x11AB3344. */
    w.b[1] = 0xAB;
    expect_hex("after byte store", w.l, 0x11AB3344UL);
    w = swap_halves(w);
    expect_hex("swapped", w.l, 0x334411ABUL);
    expect("sizeof word", (long)sizeof w, 4L);

    t.kind = 0;
    t.u.i = 123456L;
    expect("tagged long", value_of(t), 123456L);
    t.kind = 1;
    t.u.text[0] = 'A';
    t.u.text[1] = 'B';
    expect("tagged text", value_of(t), 'A' + 'B');
    t.kind = 2;
    t.u.pair.lo = 12;
    t.u.pair.hi = 34;
    expect("tagged pair", value_of(t), 12034L);
    /* text[8] makes the union at least eight bytes; padding may make it larger. */
    expect("union size", sizeof t.u >= 8, 1);
    return failures;
}
