/* More live values than registers: many variables used together across
   calls, long expressions that need many temporaries, and deep nesting of
   calls inside arguments. */
#include "qlprint.h"

static long id(long x) { return x; }
static long add3(long a, long b, long c) { return a + b + c; }

static long many(long seed)
{
    /* Twenty values are live at once, each produced by a call, so all of them must survive calls. */
    long a = id(seed), b = id(seed + 1), c = id(seed + 2), d = id(seed + 3);
    long e = id(seed + 4), f = id(seed + 5), g = id(seed + 6), h = id(seed + 7);
    long i = id(seed + 8), j = id(seed + 9), k = id(seed + 10), l = id(seed + 11);
    long m = id(seed + 12), n = id(seed + 13), o = id(seed + 14), p = id(seed + 15);
    long q = id(seed + 16), r = id(seed + 17), s = id(seed + 18), t = id(seed + 19);
    int round;
    /* Updates run in order within a round, so later ones read values already changed: k += a uses
       the new a. */
    for (round = 0; round < 3; ++round) {
        a += t; b += s; c += r; d += q; e += p; f += o; g += n; h += m;
        i += l; j += k; k += a; l += b; m += c; n += d; o += e; p += f;
        q += g; r += h; s += i; t += j;
    }
    /* Distinct weights make any swapped or lost value change the result. */
    return a * 1 + b * 2 + c * 3 + d * 4 + e * 5 + f * 6 + g * 7 + h * 8 + i * 9 + j * 10 + k * 11 + l * 12 +
           m * 13 + n * 14 + o * 15 + p * 16 + q * 17 + r * 18 + s * 19 + t * 20;
}

static long expression(long x, long y, long z)
{
    return ((x + y) * (y - z) + (x * z - y) * (x - 1)) * ((x ^ y) + (y | z) - (x & z)) +
           ((x << 2) - (y >> 1)) * ((z % 7) + (x / 3)) - (((x + 1) * (y + 2)) * ((z + 3) * (x + 4)));
}

static long short_mix(short a, short b, char c, unsigned char d)
{
    /* For (-12, 5, 7, 200): e is -60, f is -17 and g is 39988, so 1020 + 39988 - 1400 + (244 |
       1280) = 41132. */
    short e = (short)(a * b), f = (short)(a - b);
    unsigned short g = (unsigned short)(a + 40000u);
    return (long)e * f + g - c * d + ((a & 0xFF) | (b << 8));
}

int main(void)
{
    /* 1 + 2 + 12 = 15 and 21 + 9 + 10 = 40; adding 11 gives 66. */
    long r = add3(add3(id(1), id(2), add3(3, id(4), 5)), add3(id(add3(6, 7, 8)), 9, 10), id(id(id(11))));
    expect("many 1", many(1L), 46220L);
    expect("many 0", many(0L), 42250L);
    /* many only adds, so its result is affine in seed: many(1) - many(0) = 3970. */
    expect("many -7", many(-7L), 42250L - 7L * 3970);
    expect("expression", expression(5L, 7L, 11L), -4415L);
    expect("expression neg", expression(-3L, 2L, -8L), -112L);
    expect("nested calls", r, 66L);
    expect("short mix", short_mix((short)-12, (short)5, (char)7, (unsigned char)200), 41132L);
    return failures;
}
