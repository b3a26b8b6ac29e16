/* The library through round trips and whole-table checks: qsort and bsearch
   on elements of odd sizes with duplicates, sprintf/sscanf of integers at
   the limits in every base and of doubles to the last bit, the values of
   limits.h and float.h against what the arithmetic does, and setjmp/longjmp
   from deep recursion, in loops and in every allowed context. */
#include <float.h>
#include <limits.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include "conform.h"

/* rec7 is seven chars, an odd element size for qsort. With a 4-byte long, rec12's members add to
   12 bytes. */
struct rec7 { char key[3]; char tag; char pad[3]; };
struct rec12 { long k; short order; char name[6]; };

/* Both bytes promote to int, so the difference stays within -255..255. */
static int cmp_uc(const void *a, const void *b) { return *(const unsigned char *)a - *(const unsigned char *)b; }
/* Only the key is compared. tag and pad ride along, and records with equal keys may end in any
   order. */
static int cmp_rec7(const void *a, const void *b) { return memcmp(((const struct rec7 *)a)->key, ((const struct rec7 *)b)->key, 3); }
static int cmp_rec12(const void *a, const void *b)
{
    long x = ((const struct rec12 *)a)->k, y = ((const struct rec12 *)b)->k;
    /* Yields -1, 0 or 1 without subtracting, so large keys cannot overflow. */
    return x < y ? -1 : x > y;
}
static unsigned long seed = 12345;
/* Unmasked unsigned long arithmetic wraps; bits 16..30 give 0..32767. */
static unsigned next(void) { seed = seed * 1103515245UL + 12345; return (unsigned)(seed >> 16) & 0x7fff; }

static void sorting(void)
{
    unsigned char bytes[300];
    struct rec7 r7[97];
    struct rec12 r12[64], key;
    long hist[256], sum_before = 0, sum_after = 0;
    int i, ok = 1;
    memset(hist, 0, sizeof hist);
    for (i = 0; i < 300; i++) {
        /* Values are multiples of 7 up to 252, with many duplicates. The histogram check shows the
           sorted array is a permutation of the input. */
        bytes[i] = (unsigned char)(next() % 37 * 7);
        hist[bytes[i]]++;
    }
    qsort(bytes, 300, 1, cmp_uc);
    for (i = 0; i < 300; i++) {
        ok &= i == 0 || bytes[i - 1] <= bytes[i];
        hist[bytes[i]]--;
    }
    for (i = 0; i < 256; i++)
        ok &= hist[i] == 0;
    CHECK(ok);
    for (i = 0; i < 97; i++) {
        r7[i].key[0] = (char)('a' + next() % 4);
        r7[i].key[1] = (char)('a' + next() % 26);
        /* 97 keys drawn from 1040 combinations can repeat, so bsearch may return another record
           with the same key. The check compares keys, not addresses. */
        r7[i].key[2] = (char)('0' + i % 10);
        r7[i].tag = (char)(r7[i].key[0] ^ r7[i].key[1] ^ r7[i].key[2]);
        sum_before += r7[i].key[0] * 3 + r7[i].key[1] * 5 + r7[i].key[2] * 7;
    }
    qsort(r7, 97, sizeof r7[0], cmp_rec7);
    ok = 1;
    for (i = 0; i < 97; i++) {
        ok &= i == 0 || cmp_rec7(&r7[i - 1], &r7[i]) <= 0;
        ok &= r7[i].tag == (char)(r7[i].key[0] ^ r7[i].key[1] ^ r7[i].key[2]);   /* records moved whole */
        sum_after += r7[i].key[0] * 3 + r7[i].key[1] * 5 + r7[i].key[2] * 7;
    }
    CHECK(ok && sum_before == sum_after);
    for (i = 0; i < 97; i++)
        ok &= cmp_rec7(bsearch(&r7[i], r7, 97, sizeof r7[0], cmp_rec7), &r7[i]) == 0;
    CHECK(ok);
    /* keys 0, 3, 6 ... in reverse order; the gaps are not found */
    for (i = 0; i < 64; i++) {
        /* i = 0 gives 99 and i = 63 gives -90. After sorting, r12[i] holds 3i-90 and order 63-i. */
        r12[i].k = (63 - i) * 3L - 90;
        r12[i].order = (short)i;
        strcpy(r12[i].name, "n");
    }
    qsort(r12, 64, sizeof r12[0], cmp_rec12);
    ok = 1;
    for (i = 0; i < 64; i++) {
        struct rec12 *hit;
        ok &= r12[i].k == i * 3L - 90 && r12[i].order == 63 - i;
        key.k = i * 3L - 90;
        hit = bsearch(&key, r12, 64, sizeof r12[0], cmp_rec12);
        ok &= hit == &r12[i];
        /* Keys step by 3, so k+1 falls between two keys. */
        key.k++;
        ok &= bsearch(&key, r12, 64, sizeof r12[0], cmp_rec12) == 0;
    }
    /* -91 is below the smallest key, 809 looks up the largest, and 811 searches a one-element
       array. */
    key.k = -91;
    CHECK(ok && bsearch(&key, r12, 64, sizeof r12[0], cmp_rec12) == 0);
    key.k = r12[63].k;
    CHECK(bsearch(&key, r12, 64, sizeof r12[0], cmp_rec12) == &r12[63]);
    CHECK(bsearch(&key, r12 + 63, 1, sizeof r12[0], cmp_rec12) == &r12[63]);
}

/* Prints each value in decimal, unsigned, octal and hex and reads it back. Base 0 parses the 0x
   prefix. %li reads the leading-zero octal; negatives are skipped because their unsigned octal
   exceeds LONG_MAX. %+012ld always prints a sign and zero-pads to 12 characters. */
static void integer_round_trips(void)
{
    static const long values[] = { 0, 1, -1, 7, -8, 127, -128, 255, 32767, -32768, 65535, 65536,
                                   99999, -100000, 0x7fffffffL, -0x7fffffffL - 1, 0x12345678L, -0x789abcdL };
    char buf[64];
    int i, ok = 1;
    for (i = 0; i < (int)(sizeof values / sizeof values[0]); i++) {
        long v = values[i], back = 0;
        unsigned long u = (unsigned long)values[i], uback = 0;
        int n = -1, len;
        len = sprintf(buf, "%ld", v);
        /* %n stores how many characters were consumed, which must equal the printed length. */
        ok &= sscanf(buf, "%ld%n", &back, &n) == 1 && back == v && n == len && strtol(buf, 0, 10) == v;
        len = sprintf(buf, "%lu", u);
        ok &= sscanf(buf, "%lu%n", &uback, &n) == 1 && uback == u && n == len;
        sprintf(buf, "%lo", u);
        ok &= sscanf(buf, "%lo", &uback) == 1 && uback == u && strtoul(buf, 0, 8) == u;
        sprintf(buf, "%#lx", u);
        ok &= sscanf(buf, "%lx", &uback) == 1 && uback == u && strtoul(buf, 0, 0) == u;
        sprintf(buf, "%#lo", u);
        ok &= v < 0 || (sscanf(buf, "%li", &back) == 1 && back == v);
        sprintf(buf, "%+012ld", v);
        ok &= strlen(buf) == 12 && (buf[0] == '+') == (v >= 0) && atol(buf) == v;
        sprintf(buf, "%lX", u);
        ok &= strtoul(buf, 0, 16) == u;
    }
    CHECK(ok);
    {
        short h = 0;
        unsigned short uh = 0;
        int k = 0;
        CHECK(sprintf(buf, "%hd %hu %d", (short)-32768, (unsigned short)65535, INT_MIN) > 0);
        CHECK(sscanf(buf, "%hd %hu %d", &h, &uh, &k) == 3 && h == -32768 && uh == 65535 && k == INT_MIN);
        CHECK(sprintf(buf, "%u %x", UINT_MAX, UINT_MAX) > 0 && strtoul(buf, 0, 10) == UINT_MAX);
    }
}

static void double_round_trips(void)
{
    static const double values[] = { 0.0, 1.0, -1.0, 0.1, 1.0 / 3, 2.0 / 3, 1e23, 5e-324, 2.2250738585072014e-308,
                                     1.7976931348623157e308, 123456789.0125, -9.87654321e-100, 4.35, 0.3 };
    char buf[64];
    int i, ok = 1;
    for (i = 0; i < (int)(sizeof values / sizeof values[0]); i++) {
        double v = values[i], back = -42;
        /* Values outside float's range are replaced by 1.5, so the float conversion stays finite. */
        float f = (float)(v > 1e38 || v < -1e38 ? 1.5 : v), fback = -42;
        char *end;
        sprintf(buf, "%.17g", v);
        /* %.17g gives enough digits to recover any double. memcmp compares the bits, so even the
           sign of zero must survive. */
        ok &= sscanf(buf, "%lf", &back) == 1 && memcmp(&back, &v, sizeof v) == 0;
        ok &= strtod(buf, &end) == v && *end == 0;
        sprintf(buf, "%.16e", v);
        ok &= atof(buf) == v;
        sprintf(buf, "%.9g", f);
        ok &= sscanf(buf, "%f", &fback) == 1 && fback == f;
    }
    CHECK(ok);
    /* 0.5 and 2.0625 are exact halves rounded to even. 0.25 rounds down to 0.2. 1.005 is stored
       just below, so it prints 1.00. That makes 16 characters. */
    CHECK(sprintf(buf, "%.0f %.1f %.2f %.3f", 0.5, 0.25, 1.005, 2.0625) == 16);
    CHECK(strcmp(buf, "0 0.2 1.00 2.062") == 0);
    /* %g uses 6 significant digits and switches to exponent form when the exponent is below -4 or
       at least 6. */
    CHECK(sprintf(buf, "%g %g %g %g", 1e-5, 123456.0, 1234567.0, 100.0) > 0);
    CHECK(strcmp(buf, "1e-05 123456 1.23457e+06 100") == 0);
}

static void header_values(void)
{
    /* volatile makes each result be stored as float or double rather than kept at wider precision. */
    volatile float f1 = 1.0f, feps = FLT_EPSILON, fsum;
    volatile double d1 = 1.0, deps = DBL_EPSILON, dmax = DBL_MAX, dmin = DBL_MIN, dsum;
    CHECK(CHAR_BIT == 8 && SCHAR_MIN == -128 && SCHAR_MAX == 127 && UCHAR_MAX == 255);
    CHECK(CHAR_MIN == ((char)-1 < 0 ? SCHAR_MIN : 0) && CHAR_MAX == ((char)-1 < 0 ? SCHAR_MAX : UCHAR_MAX));
    CHECK(SHRT_MIN == -32768 && SHRT_MAX == 32767 && USHRT_MAX == 65535);
    CHECK(UINT_MAX == (unsigned)-1 && INT_MAX == (int)(UINT_MAX / 2) && INT_MIN == -INT_MAX - 1);
    CHECK(sizeof(int) * CHAR_BIT == (UINT_MAX == 65535 ? 16 : 32) && MB_LEN_MAX >= 1);
    CHECK(ULONG_MAX == (unsigned long)-1 && ULONG_MAX == 4294967295UL && LONG_MAX == 2147483647L);
    CHECK(LONG_MIN == -LONG_MAX - 1 && (unsigned long)LONG_MIN == 0x80000000UL);
    CHECK(FLT_RADIX == 2 && FLT_MANT_DIG == 24 && DBL_MANT_DIG == 53 && FLT_DIG == 6 && DBL_DIG == 15);
    CHECK(FLT_MIN_EXP == -125 && FLT_MAX_EXP == 128 && DBL_MIN_EXP == -1021 && DBL_MAX_EXP == 1024);
    CHECK(FLT_MIN_10_EXP == -37 && FLT_MAX_10_EXP == 38 && DBL_MIN_10_EXP == -307 && DBL_MAX_10_EXP == 308);
    CHECK(LDBL_MANT_DIG >= DBL_MANT_DIG && LDBL_MAX_EXP >= DBL_MAX_EXP && LDBL_DIG >= DBL_DIG);
    fsum = f1 + feps;
    CHECK(fsum != f1);
    /* Half an epsilon is an exact tie and rounds back to 1. */
    fsum = f1 + feps / 2;
    CHECK(fsum == f1);
    dsum = d1 + deps;
    CHECK(dsum != d1);
    dsum = d1 + deps / 2;
    CHECK(dsum == d1);
    /* Doubling DBL_MAX overflows to infinity, which compares greater. Subtracting DBL_MAX/2^26 is
       well over half an ulp, so the result must drop. */
    dsum = dmax * 2;
    CHECK(dsum > dmax && dmax - dmax / 67108864.0 < dmax);
    /* Half of DBL_MIN is subnormal and exact, so doubling restores it. */
    dsum = dmin / 2;
    CHECK(dsum > 0 && dsum < dmin && dsum * 2 == dmin);
    CHECK(FLT_MAX == 3.40282347e38f && FLT_MIN == 1.17549435e-38f && FLT_EPSILON == 1.19209290e-7f);
    CHECK(DBL_EPSILON == 2.2204460492503131e-16 && DBL_MIN == 2.2250738585072014e-308);
    CHECK((float)FLT_MAX == FLT_MAX && (double)FLT_MAX * 2 > FLT_MAX);
}

static jmp_buf env;
static int unwound;
/* Recurses depth levels, each with a 40-byte frame, then longjmps with again(7). ident passes 7;
   zero passes 0, which setjmp reports as 1. */
static void dive(int depth, int (*again)(int))
{
    char pad[40];
    pad[0] = (char)depth;
    if (depth == 0)
        longjmp(env, again(pad[0] + 7));
    dive(depth - 1, again);
    unwound++;                       /* never reached */
}
static int ident(int x) { return x; }
static int zero(int x) { return x - x; }

static void jumps(void)
{
    /* volatile keeps values changed after setjmp defined once longjmp returns to it. */
    volatile int count = 0, phase = 0, r;
    volatile long kept = 1;
    jmp_buf saved;
    /* setjmp as the whole controlling expression of a loop: three returns */
    while (setjmp(env) < 3) {
        kept *= 10;
        if (++count < 6)
            longjmp(env, count);
        break;
    }
    CHECK(count == 3 && kept == 1000);
    r = setjmp(env);
    if (r == 0)
        dive(50, ident);
    CHECK(r == 7 && unwound == 0);
    if ((r = setjmp(env)) == 0)
        dive(3, zero);
    CHECK(r == 1);
    /* The dive returns 7, setting count to 70. The copied buffer then jumps back here with 9, so
       phase becomes 2; phase = -1 is never reached. */
    switch (setjmp(env)) {
    case 0: dive(5, ident); break;
    case 7: count = 70; break;
    case 9: phase = 2; break;
    default: count = -1; break;
    }
    /* a copy of the buffer taken above still leads back into the switch */
    if (phase == 0) {
        CHECK(count == 70);
        memcpy(saved, env, sizeof env);
        if (!setjmp(env)) {
            phase = 1;
            memcpy(env, saved, sizeof env);
            longjmp(env, 9);
        }
        phase = -1;
    }
    CHECK(phase == 2 && count == 70);
    /* A nonzero value, even a negative one, comes back from setjmp unchanged. */
    if (!(r = setjmp(env)))
        longjmp(env, -5);
    CHECK(r == -5);
}

int main(void)
{
    sorting();
    integer_round_trips();
    double_round_trips();
    header_values();
    jumps();
    return conform_done("library_rounds");
}
