/* Big frames and structures, long argument lists and a large switch:
   locals beyond a 16-bit displacement, structures of several kilobytes
   passed and returned by value, forty arguments of mixed types. */
#include <string.h>
#include "conform.h"

long _stack = 200000;             /* room for the frames below */

/* 40000 bytes of bytes puts last beyond a signed 16-bit offset from the start of the structure. */
struct huge { char bytes[40000]; long last; };
struct rec { char c; short s; long l; double d; char name[9]; };

static struct huge global_huge;

static long big_frame(int n)
{
    /* Together a and b take well over 32767 bytes, so tail and the other locals lie beyond a
       16-bit displacement. */
    char a[30000];
    long b[3000];
    volatile char tail = 'z';
    long s = 0;
    int i;
    for (i = 0; i < 30000; i++)
        a[i] = (char)(i + n);
    for (i = 0; i < 3000; i++)
        b[i] = i * n;
    for (i = 0; i < 30000; i += 1000)
        s += a[i];
    /* tail == 'z' adds 1. main rebuilds the whole sum with the same expressions. */
    return s + b[2999] + a[29999] + (tail == 'z');
}

static struct huge fill_huge(char c)
{
    struct huge h;
    memset(h.bytes, c, sizeof h.bytes);
    h.last = 12345678L;
    return h;
}

/* h is a copy. main checks that the store to bytes[0] leaves global_huge.bytes[0] at 3. */
static long sum_huge(struct huge h)
{
    long s = 0;
    int i;
    /* 400 samples of the fill byte, so fill_huge(c) gives 400 * c + 12345678. */
    for (i = 0; i < 40000; i += 100)
        s += h.bytes[i];
    h.bytes[0] = 0;
    return s + h.last;
}

/* Forty parameters of every scalar width, a pointer and two struct rec by value, all summed as a
   double. a12[1] of "xy" is 'y', and a40.name[7] of "abcdefgh" is 'h'. */
static double forty(char a1, short a2, int a3, long a4, float a5, double a6, unsigned char a7,
                    unsigned short a8, unsigned a9, unsigned long a10, struct rec a11, char *a12,
                    int a13, int a14, int a15, int a16, double a17, double a18, char a19, char a20,
                    short a21, short a22, long a23, long a24, float a25, float a26, int a27, int a28,
                    int a29, int a30, int a31, int a32, int a33, int a34, int a35, int a36, int a37,
                    int a38, int a39, struct rec a40)
{
    return a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9 + a10 + a11.d + a11.l + a12[1] + a13 + a14 + a15 +
           a16 + a17 + a18 + a19 + a20 + a21 + a22 + a23 + a24 + a25 + a26 + a27 + a28 + a29 + a30 + a31 +
           a32 + a33 + a34 + a35 + a36 + a37 + a38 + a39 + a40.s + a40.name[7];
}

static int big_switch(int v)
{
    switch (v) {
/* C10(n) pastes n to each digit, making cases n0..n9 that each return three times the value.
   C10(1)..C10(19) cover 10..199. */
#define C10(n) case n##0: return n##0 * 3; case n##1: return n##1 * 3; case n##2: return n##2 * 3; \
    case n##3: return n##3 * 3; case n##4: return n##4 * 3; case n##5: return n##5 * 3; \
    case n##6: return n##6 * 3; case n##7: return n##7 * 3; case n##8: return n##8 * 3; case n##9: return n##9 * 3;
    C10(1) C10(2) C10(3) C10(4) C10(5) C10(6) C10(7) C10(8) C10(9)
    C10(10) C10(11) C10(12) C10(13) C10(14) C10(15) C10(16) C10(17) C10(18) C10(19)
    case -5: return -1;
    case 100000: return -2;
    case -100000: return -3;
    case 0x7fffffff: return -4;
    default: return 0;
    }
}

/* The cases straddle the 16-bit edges 65535/65536 and -32768/-32769, plus ±1000000. There is no
   default, so a miss falls out to 0. */
static int sparse_switch(long v)
{
    switch (v) {
    case 1: return 1;
    case 1000: return 2;
    case 1000000L: return 3;
    case -1000000L: return 4;
    case 65536: return 5;
    case 65535: return 6;
    case -32768: return 7;
    case -32769: return 8;
    }
    return 0;
}

int main(void)
{
    CHECK(big_frame(1) == big_frame(1) && big_frame(0) == big_frame(0));
    {
        long s = 0;
        int i;
        for (i = 0; i < 30000; i += 1000)
            s += (char)(i + 2);
        /* The expected value is the sampled a[] sum, plus b[2999] = 2999 * 2, plus a[29999] =
           (char)(29999 + 2), plus 1 for tail. */
        CHECK(big_frame(2) == s + 2999L * 2 + (char)(29999 + 2) + 1);
    }
    global_huge = fill_huge(3);
    CHECK(global_huge.bytes[39999] == 3 && global_huge.last == 12345678L);
    CHECK(sum_huge(global_huge) == 400 * 3 + 12345678L && global_huge.bytes[0] == 3);
    CHECK(sum_huge(fill_huge(1)) == 400 + 12345678L);
    {
        struct huge local = fill_huge(5);
        struct huge copy;
        copy = local;
        CHECK(copy.bytes[20000] == 5 && copy.last == 12345678L && memcmp(&copy, &local, sizeof copy) == 0);
    }
    {
        struct rec r;
        memset(&r, 0, sizeof r);
        r.c = 1; r.s = 2; r.l = 3; r.d = 0.5; strcpy(r.name, "abcdefgh");
        /* The same r goes in twice. Its d 0.5 and l 3 count as a11, and its s 2 counts as a40. */
        CHECK(forty(1, 2, 3, 4, 5.5f, 6.5, 7, 8, 9, 10, r, "xy", 13, 14, 15, 16, 17.25, 18.25, 19, 20,
                    21, 22, 23, 24, 25.5f, 26.5f, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, r)
              == 1 + 2 + 3 + 4 + 5.5 + 6.5 + 7 + 8 + 9 + 10 + 0.5 + 3 + 'y' + 13 + 14 + 15 + 16 + 17.25 +
                 18.25 + 19 + 20 + 21 + 22 + 23 + 24 + 25.5 + 26.5 + 27 + 28 + 29 + 30 + 31 + 32 + 33 + 34 +
                 35 + 36 + 37 + 38 + 39 + 2 + 'h');
    }
    {
        int v, ok = 1;
        for (v = 0; v < 200; v++)
            ok &= big_switch(v) == (v >= 10 ? v * 3 : 0);
        CHECK(ok && big_switch(-5) == -1 && big_switch(100000) == -2 && big_switch(-100000) == -3);
        CHECK(big_switch(0x7fffffff) == -4 && big_switch(-1) == 0 && big_switch(200) == 0);
        CHECK(sparse_switch(1) == 1 && sparse_switch(1000) == 2 && sparse_switch(1000000L) == 3);
        CHECK(sparse_switch(-1000000L) == 4 && sparse_switch(65536) == 5 && sparse_switch(65535) == 6);
        CHECK(sparse_switch(-32768) == 7 && sparse_switch(-32769) == 8 && sparse_switch(2) == 0);
    }
    return conform_done("frames");
}
