/* register variables: data and address registers, parameters declared
   register, values kept across calls, more register variables than there
   are registers to give. */
#include "qlprint.h"

static long touch(long x) { return x + 1; }

static long reg_params(register long a, register short b, register char *p)
{
    register long s = 0;
    /* Each character adds *p * a + b, so "ab" gives ('a' * 3 - 2) + ('b' * 3 - 2). */
    while (*p)
        s += *p++ * a + b;
    return s;
}

static long across_calls(long n)
{
    /* i, acc and q must keep their values across each call to touch. i & 7 cycles through the
       eight elements. */
    register long i, acc = 0;
    register long *q;
    long arr[8];
    for (i = 0; i < 8; ++i)
        arr[i] = i;
    q = arr;
    for (i = 0; i < n; ++i) {
        acc = acc * 3 + touch(q[i & 7]);
        acc ^= touch(i);
    }
    return acc;
}

static long too_many(long x)
{
    register long a = x, b = x + 1, c = x + 2, d = x + 3, e = x + 4, f = x + 5, g = x + 6, h = x + 7;
    register long i = x + 8, j = x + 9, k = x + 10;
    /* Seventeen register variables in all, every one live throughout the loop. */
    register char *p1 = "abc", *p2 = "defg", *p3 = "hi", *p4 = "j", *p5 = "klmno", *p6 = "pq";
    long r = 0;
    int n;
    for (n = 0; n < 4; ++n) {
        a += b; b += c; c += d; d += e; e += f; f += g; g += h; h += i; i += j; j += k; k += a;
        r += *p1 + *p2 + *p3 + *p4 + *p5 + *p6;
        /* p1, p2 and p5 advance only while a next character exists, so they stop on their last
           letter. The other three stay put. */
        if (p1[1]) ++p1;
        if (p2[1]) ++p2;
        if (p5[1]) ++p5;
    }
    return a + b + c + d + e + f + g + h + i + j + k + r;
}

int main(void)
{
    register int i;
    /* Ten increments from 250 pass 255, wrap to 0 and end at 4. */
    register unsigned char uc = 250;
    long sum = 0;
    for (i = 0; i < 10; ++i) {
        ++uc;
        sum += uc;
    }
    expect("uchar reg wrap", sum, 251L + 252 + 253 + 254 + 255 + 0 + 1 + 2 + 3 + 4);
    expect("reg params", reg_params(3L, (short)-2, "ab"), ('a' + 'b') * 3L - 4);
    expect("across calls", across_calls(21L), 3189136L);
    expect("too many", too_many(1L), 3665L);
    return failures;
}
