/* Operators: shifts, division and remainder of negatives, signed/unsigned
   comparisons, integer promotions (bit fields included), the comma and
   conditional operators, logical operators' short circuit, ++ and -- on
   every kind of operand, lvalues through casts of pointers, sizeof. */
#include <string.h>
#include "conform.h"

/* Multiplying by zero keeps the promoted type of e, so subtracting 1 gives -1 for a signed type
   but the largest value for an unsigned one. For 1u << 2 that is UINT_MAX > 0; for 1 << 2u it is
   -1 > 0, false. */
#define IS_UNSIGNED(e) ((e) * 0 - 1 > 0)

/* Widths from 3 to 32 bits let the checks below see wrap-around at each width and both promotion
   outcomes: narrower fields promote to int, u32 stays unsigned int. char_pad is never assigned, so
   it reads 0 only because of the memset. */
struct bits {
    unsigned u3 : 3;
    signed s3 : 3;
    int i5 : 5;            /* plain int bit field: signed here */
    unsigned u16 : 16;
    unsigned u31 : 31;
    unsigned u32 : 32;
    unsigned char_pad : 1;
};

static int calls;
static int side(int v) { calls++; return v; }
static int (*fn_ptr)(int) = side;

int main(void)
{
    /* Being volatile, these are read at run time, so checks using them test generated division,
       shift and compare code, while the checks on literals test arithmetic done during
       compilation. */
    volatile int m7 = -7, p7 = 7, p2 = 2, m2 = -2, one = 1, zero = 0;
    volatile unsigned u = 0x80000000u;
    volatile long l = -1L;

    /* division truncates towards zero; (a/b)*b + a%b == a */
    CHECK(m7 / p2 == -3 && m7 % p2 == -1);
    CHECK(p7 / m2 == -3 && p7 % m2 == 1);
    CHECK(m7 / m2 == 3 && m7 % m2 == -1);
    CHECK((m7 / p2) * p2 + m7 % p2 == m7);
    CHECK(-7 / 2 == -3 && -7 % 2 == -1 && 7 / -2 == -3 && 7 % -2 == 1);
    CHECK(m7 / 2 == -3 && m7 % 2 == -1 && m7 / 4 == -1 && m7 % 4 == -3 && m7 / 8 == 0);
    CHECK(-2147483647L / m2 == 1073741823L);
    CHECK((unsigned)m7 / 2 == 2147483644u && (unsigned)m7 % 2 == 1u);
    CHECK(u / 2 == 0x40000000u && u % 3 == 2u);
    CHECK(100000 / p7 == 14285 && 100000 % p7 == 5);
    CHECK(-100000L / 7 == -14285L && -100000L % 7 == -5);

    /* shifts: right shift of a negative is arithmetic, unsigned logical */
    CHECK((m7 >> 1) == -4 && (-1 >> 31) == -1 && (l >> 4) == -1);
    CHECK((u >> 31) == 1 && (u >> 1) == 0x40000000u);
    CHECK((one << 31) == (int)0x80000000u && (1u << 31) == 0x80000000u);
    CHECK((p7 << p2) == 28 && (m7 << 1) == -14);
    CHECK(IS_UNSIGNED(1u << 2) && !IS_UNSIGNED(1 << 2u) && sizeof(1 << 2L) == sizeof(int));
    {
        unsigned char c = 0x80;
        signed char sc = -128;
        unsigned short us = 0xffff;
        /* Narrow operands are promoted to int before shifting, so c << 1 gives 0x100 rather than
           0, and -128 >> 4 is -8. */
        CHECK((c << 1) == 0x100 && (c << 24) == (int)0x80000000u && (sc >> 4) == -8);
        CHECK((us << 16) == (int)0xffff0000u && (us >> 8) == 0xff);
        CHECK(!IS_UNSIGNED(c << 1) && !IS_UNSIGNED(us >> 1));
        CHECK(~c == -129 && -c == -128 && ~us == -65536 && -us == -65535);
        CHECK(sizeof(~c) == 4 && sizeof(-us) == 4 && sizeof(+c) == 4 && sizeof(!c) == 4);
    }

    /* a narrow unsigned operand with an unsigned int constant is unsigned int */
    {
        unsigned short us = 22;
        unsigned char uc = 1;
        /* us is promoted to int, then converted to unsigned int to meet 2u, so the negation wraps
           to a large positive value; 128L divided by it is unsigned too, since long is no wider
           than unsigned int here. */
        CHECK(-(128L / (us | 2u)) > 0 && -(us | 2u) > 0 && -(uc & 1u) > 0 && -(us ^ 0u) > 0);
        CHECK((one ? us : 2u) - 23 > 0 && IS_UNSIGNED(us | 2u) && IS_UNSIGNED(zero ? uc : 1u));
        CHECK(!IS_UNSIGNED(us | 2) && (us | 2) - 23 < 0);
    }

    /* shifts by every count held in a variable */
    {
        int n, ok = 1;
        unsigned long ub = 0x80000001UL;
        long sb = -0x7ffffffeL - 2;              /* 0x80000000 */
        unsigned short us = 0x8001;
        signed char sc = -64;
        /* For each n from 0 to 31, want_left is 2 to the n by doubling and want_right is
           0x80000000 halved n times. With n above 0, the low bit of ub falls off to the right and
           its top bit to the left, so the shifts equal those values. */
        for (n = 0; n < 32; n++) {
            unsigned long want_left = 1, want_right = 1;
            int k;
            for (k = 0; k < n; k++)
                want_left *= 2;
            ok &= (1UL << n) == want_left && (ub << n) == (n ? want_left : ub);
            want_right = 0x80000000UL;
            for (k = 0; k < n; k++)
                want_right /= 2;
            ok &= (ub >> n) == (n ? want_right : ub);
            ok &= (sb >> n) == -(long)(n ? want_right : 0x80000000UL) || (n == 0 && sb == (sb >> n));
            ok &= (us << n) == (long)us * (long)want_left || n >= 16;
            /* Shifting a negative rounds down: for k = n & 7 the result is -(64 >> k), less one
               when 64 is not a multiple of 2 to the k. For k = 7: 64 >> 7 is 0 and 64 % 128 is
               nonzero, so -64 >> 7 is -1. */
            ok &= (sc >> (n & 7)) == -(64 >> (n & 7)) - ((64 % (1 << (n & 7))) != 0);
        }
        CHECK(ok);
        n = 31;
        CHECK((1 << n) == (int)0x80000000UL && (-1L >> n) == -1 && (0xffffffffUL >> n) == 1);
        n = 16;
        CHECK((us << n) == (int)0x80010000UL && (sb >> n) == -32768L && (ub >> n) == 0x8000UL);
    }

    /* comparisons of signed and unsigned */
    CHECK(-1 < 0 && !(-1 < 0u) && (unsigned char)-1 > -1 && (unsigned short)-1 > -1);
    CHECK(!(l < 0u) && l < 0 && l < 0L && !(l < 0UL));
    CHECK((m7 < u) == 0 && (m7 > (int)u) == 1);
    {
        signed char sc = -1;
        unsigned char uc = 255;
        short ss = -1;
        unsigned short us = 65535;
        CHECK(sc != uc && ss != us && sc == ss && uc < us && sc < uc && ss < us);
        CHECK(sc == -1 && uc == 255 && (sc < 0) && !(uc < 0));
        CHECK((sc < 0u) == 0 && (uc < 0u) == 0);
    }

    /* bit fields: values, wrap, signedness and promotion */
    {
        struct bits b;
        memset(&b, 0, sizeof b);
        b.u3 = 7; b.s3 = -4; b.i5 = -16; b.u16 = 65535; b.u31 = 0x7fffffff; b.u32 = 0xffffffff;
        CHECK(b.u3 == 7 && b.s3 == -4 && b.i5 == -16 && b.u16 == 65535);
        CHECK(b.u31 == 0x7fffffff && b.u32 == 0xffffffffu);
        /* Stores keep only the field's width: 7 + 1 is 8, and the 3-bit field keeps 0; 9 keeps 1.
           In the signed 3-bit field, 3 + 1 reads back as -4. */
        b.u3++;
        CHECK(b.u3 == 0);
        b.u3 = 9;
        CHECK(b.u3 == 1);
        b.s3 = 3; b.s3++;
        CHECK(b.s3 == -4);
        b.u3 = 5;
        /* promotions: an unsigned field narrower than int promotes to int */
        CHECK(b.u3 - 6 < 0 && b.u16 - 65536 < 0);
        CHECK(b.u32 - 1 > 0);                       /* unsigned int */
        CHECK(b.u31 * 2 == (int)0xfffffffe);         /* int (fits) */
        CHECK(-b.u3 == -5 && ~b.u3 == -6);
        b.u16 = 0x1234; b.u16 += 0xf000;
        CHECK(b.u16 == 0x0234);
        b.i5 = 15; b.i5 += 1;
        CHECK(b.i5 == -16);
        b.u3 = 6; b.u3 *= 3;
        CHECK(b.u3 == 2);
        b.u3 = 6; b.u3 /= 4;
        CHECK(b.u3 == 1);
        b.s3 = -3; b.s3 >>= 1;
        CHECK(b.s3 == -2);
        b.u3 = 1; b.u3 <<= 2;
        CHECK(b.u3 == 4);
        b.u3 = 4; --b.u3; b.u3--;
        CHECK(b.u3 == 2 && b.u3-- == 2 && b.u3 == 1 && ++b.u3 == 2);
        b.s3 = 0; b.s3--;
        CHECK(b.s3 == -1);
        CHECK(b.char_pad == 0);
    }

    /* comma and conditional */
    {
        int a = 1, r;
        char *s = "s";
        double d = 2.5;
        r = (a++, a++, a);
        CHECK(r == 3 && a == 3);
        CHECK((zero ? 1 : 2.5) == 2.5);
        CHECK((one ? s : 0) == s && (zero ? s : 0) == 0);
        CHECK((one ? d : 1) == 2.5 && (zero ? d : 1) == 1.0);
        /* The type of ?: comes from both operands, so 'a' against 1.0 makes it double whichever
           branch runs. */
        CHECK(sizeof(zero ? 'a' : 1.0) == 8);
        CHECK((one ? (void)0, 5 : 6) == 5);
        CHECK((zero ? 1 : zero ? 2 : 3) == 3 && (one ? 1 : zero ? 2 : 3) == 1);
        calls = 0;
        r = one ? side(1) : side(2);
        CHECK(r == 1 && calls == 1);
        calls = 0;
        /* Each side call counts in calls. zero && and one || skip it, leaving 0. one && side(5)
           and zero || side(0) each call it, giving 1 then 2, with results 1 and 0. */
        r = zero && side(1);
        CHECK(r == 0 && calls == 0);
        r = one || side(1);
        CHECK(r == 1 && calls == 0);
        r = one && side(5);
        CHECK(r == 1 && calls == 1);
        r = zero || side(0);
        CHECK(r == 0 && calls == 2);
        CHECK((1 && 2) == 1 && (0 || 3) == 1 && !5 == 0 && !0 == 1);
        CHECK((d && s) == 1 && (0.0 || zero) == 0);
        {
            struct { int x; } sa, sb;
            sa.x = 1; sb.x = 2;
            CHECK((one ? sa : sb).x == 1 && (zero ? sa : sb).x == 2);
        }
        (zero ? side : fn_ptr)(9);
        CHECK(calls == 3);
    }

    /* ++ and -- on every kind of operand */
    {
        char c = 'a';
        unsigned char uc = 255;
        short sh = 32767;
        long lg = -1;
        unsigned long ul = 0;
        float f = 1.5f;
        double d = -0.5;
        int arr[3] = { 10, 20, 30 }, *p = arr;
        char *cp = "xyz";
        double darr[2], *dp = darr;
        struct { int a; double b; } sarr[2], *sp = sarr;
        CHECK(c++ == 'a' && c == 'b' && ++c == 'c' && c-- == 'c' && --c == 'a');
        uc++;
        CHECK(uc == 0);
        uc--;
        CHECK(uc == 255);
        /* 32767 + 1 is computed in int and converted back to short; the check expects -32768. */
        sh++;
        CHECK(sh == -32768);
        CHECK(++lg == 0 && ul-- == 0 && ul == 0xffffffffUL);
        CHECK(f++ == 1.5f && f == 2.5f && ++f == 3.5f && --f == 2.5f && f-- == 2.5f && f == 1.5f);
        CHECK(d++ == -0.5 && d == 0.5 && --d == -0.5);
        /* p starts at arr[0]. *p++ reads 10, *++p reaches arr[2] for 30, *p-- reads 30 and steps
           back, and *--p returns to arr[0], which ++*p and (*p)++ raise to 12. */
        CHECK(*p++ == 10 && *p == 20 && *++p == 30 && *p-- == 30 && *--p == 10);
        CHECK(++*p == 11 && (*p)++ == 11 && arr[0] == 12);
        CHECK(*cp++ == 'x' && *cp == 'y');
        dp++;
        CHECK(dp == darr + 1 && (char *)dp - (char *)darr == 8);
        sp++;
        CHECK((char *)sp - (char *)sarr == sizeof sarr[0] && sp - sarr == 1);
        sp--;
        CHECK(sp == sarr);
    }

    /* lvalues through casts of pointers */
    {
        long word = 0x11223344L;
        char *bytes = (char *)&word;
        unsigned short halves[2];
        double dv = 1.0;
        /* The lowest address holds the most significant byte, so writing byte 0 changes the top of
           word and a short stored there fills its upper half. */
        CHECK(bytes[0] == 0x11 && bytes[3] == 0x44);      /* big-endian */
        *(char *)&word = 0x55;
        CHECK(word == 0x55223344L);
        ((char *)&word)[3] = 0;
        CHECK(word == 0x55223300L);
        *(short *)&word = 0x7f7f;
        CHECK(word == 0x7f7f3300L);
        *(long *)halves = 0x00010002L;
        CHECK(halves[0] == 1 && halves[1] == 2);
        CHECK(((unsigned char *)&dv)[0] == 0x3f && ((unsigned char *)&dv)[1] == 0xf0);
        *(unsigned long *)&dv = 0x40000000UL;
        CHECK(dv == 2.0);
        (*(int *)&word)++;
        CHECK(word == 0x7f7f3301L);
    }

    /* sizeof of everything */
    {
        char c;
        short s;
        long lg;
        float f;
        double d;
        long double ld;
        char arr[7];
        int iarr[3][5];
        struct { char a; } s1;
        struct { char a; short b; } s2;
        /* Structures round to two-byte units: s1 is 2 for one char, s3 puts the long at offset 2
           for a total of 8, and u1's five chars round up to 6. */
        struct { char a; long b; char c; } s3;
        union { char a[5]; short b; } u1;
        int (*fp)(int) = side;
        CHECK(sizeof c == 1 && sizeof s == 2 && sizeof lg == 4 && sizeof f == 4 && sizeof d == 8);
        CHECK(sizeof ld == 8 && sizeof(long double) == 8);
        CHECK(sizeof arr == 7 && sizeof iarr == 60 && sizeof iarr[0] == 20 && sizeof iarr[0][0] == 4);
        CHECK(sizeof(char *) == 4 && sizeof(void *) == 4 && sizeof(int (*)(void)) == 4);
        CHECK(sizeof s1 == 2 && sizeof s2 == 4 && sizeof s3 == 8 && sizeof u1 == 6);
        CHECK(sizeof "abc" == 4 && sizeof(c + c) == 4 && sizeof(s + 1L) == 4 && sizeof(f + 1) == 4);
        /* sizeof uses only the operand's type and never evaluates it: c = 300 has type char, so 1,
           and side(1) and c++ below do not run. */
        CHECK(sizeof(f + 1.0) == 8 && sizeof(c = 300) == 1 && sizeof(arr + 0) == 4 && sizeof(&arr) == 4);
        CHECK(sizeof fp == 4 && sizeof(fp) == 4);
        CHECK(sizeof(side(1)) == 4 && sizeof -c == 4 && sizeof(c++) == 1);
        CHECK(c == c);
        CHECK(IS_UNSIGNED(sizeof(int)));
    }
    return conform_done("operators");
}
