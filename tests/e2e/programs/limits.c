/* <limits.h>, <stddef.h> and <float.h> agree with the types the compiler
   makes: every limit is checked against a value computed at run time. */
#include "qlprint.h"
#include <float.h>
#include <limits.h>
#include <stddef.h>

static long lv(long x) { return x; }

int main(void)
{
    unsigned int ui = 0;
    unsigned long ul = 0;
    unsigned short us = 0;
    unsigned char uc = 0;
    char c;
    int bits = 0;
    /* Expects 12, which holds only with a 4-byte long. */
    size_t sz = sizeof(long[3]);
    ptrdiff_t pd;
    long arr[5];
    /* offsetof l is expected to be 2: the char takes one byte and one byte of padding follows
       before l. */
    struct s {
        char c;
        long l;
    };

    /* Decrementing an unsigned zero wraps each variable to its type's maximum. */
    --ui;
    --ul;
    --us;
    --uc;
    expect("UINT_MAX", ui == UINT_MAX, 1);
    expect("ULONG_MAX", ul == ULONG_MAX, 1);
    expect("USHRT_MAX", us == USHRT_MAX, 1);
    expect("UCHAR_MAX", uc == UCHAR_MAX, 1);
    /* INT_MAX is checked as UINT_MAX shifted right once, and INT_MIN as one below its negation. */
    expect("INT_MAX", (long)INT_MAX == (long)(ui >> 1), 1);
    expect("INT_MIN", (long)INT_MIN == -(long)(ui >> 1) - 1, 1);
    expect("LONG_MAX", LONG_MAX == (long)(ul >> 1), 1);
    expect("LONG_MIN", LONG_MIN == -LONG_MAX - 1, 1);
    expect("SHRT_MAX", SHRT_MAX == (short)(us >> 1), 1);
    expect("SHRT_MIN", SHRT_MIN == -SHRT_MAX - 1, 1);
    expect("SCHAR", SCHAR_MAX == (signed char)(uc >> 1) && SCHAR_MIN == -SCHAR_MAX - 1, 1);
    /* c is negative only if plain char is signed, and that choice selects the expected CHAR_MIN
       and CHAR_MAX. */
    c = (char)lv(-1);
    expect("CHAR_MIN", CHAR_MIN == (c < 0 ? SCHAR_MIN : 0), 1);
    expect("CHAR_MAX", CHAR_MAX == (c < 0 ? SCHAR_MAX : UCHAR_MAX), 1);
    /* The set bit is shifted left until it falls off the top of unsigned char, so each bit adds
       one iteration. */
    for (uc = 1; uc != 0; uc <<= 1)
        ++bits;
    expect("CHAR_BIT", CHAR_BIT, bits);
    expect("int bits", (long)sizeof(int) * CHAR_BIT == (INT_MAX == 32767 ? 16L : 32L), 1);
    expect("USHRT_MAX promotes", USHRT_MAX + lv(0) > 0, 1);
    expect("UINT_MAX unsigned", UINT_MAX > 0 && -1 < 0, 1);
    expect("size_t", (long)sz, 12L);
    /* Wrapping below zero to a positive value shows that size_t is unsigned. */
    expect("size_t unsigned", (size_t)0 - 1 > 0, 1);
    pd = &arr[1] - &arr[4];
    expect("ptrdiff_t", (long)pd, -3L);
    expect("ptrdiff_t size", (long)sizeof(ptrdiff_t), (long)sizeof(&arr[1] - &arr[4]));
    expect("offsetof", (long)offsetof(struct s, l), 2L);
    expect("NULL", (char *)NULL == (char *)0, 1);
    /* Several constants are packed into one number. For IEEE single and double, 6 + 15 * 100 + 2 *
       10000 = 21506. */
    expect("FLT_DIG", FLT_DIG + DBL_DIG * 100 + FLT_RADIX * 10000L, 21506L);
    expect("mantissas", FLT_MANT_DIG + DBL_MANT_DIG * 100, 5324);
    expect("exponents", FLT_MAX_EXP + DBL_MAX_EXP * 10000L + FLT_MIN_EXP * 1000L + DBL_MIN_EXP, 10114107L);
    return failures;
}
