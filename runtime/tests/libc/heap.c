/*
 * Stress-tests the heap, then qsort and bsearch. Two rounds allocate 2000 blocks with sizes drawn
 * from the fixed-seed generator next(), so every run is the same. Each block is filled with a byte
 * pattern keyed on block index and offset, and blocks are freed in shuffled order, with fill_ok
 * verifying each pattern just before its free. The emptied heap is then probed for reuse, realloc
 * growth, calloc zeroing and refusal of impossible sizes.
 */
#include "check.h"
#include <stdlib.h>

#define N 2000
static unsigned char *blocks[N];
static unsigned long sizes[N];
static unsigned long seed = 12345;

static unsigned long next(void)
{
    /* Linear congruential step that wraps modulo the width of unsigned long: from 12345 it gives
       852656806, so the first next() returns 3330690. The low 8 bits are dropped because such
       generators repeat their low bits with short periods. */
    seed = seed * 69069UL + 1;
    return seed >> 8;
}

static int fill_ok(int i)
{
    unsigned long k;
    for (k = 0; k < sizes[i]; ++k)
        if (blocks[i][k] != (unsigned char)(i + k))
            return 0;
    return 1;
}

static int cmp_long(const void *a, const void *b)
{
    long x = *(const long *)a, y = *(const long *)b;
    /* Yields -1, 0 or 1 by comparing rather than subtracting, so large opposite-signed values
       cannot overflow. */
    return x < y ? -1 : x > y;
}

int main(void)
{
    static long v[1000], ref[1000];
    static int order[N];
    unsigned char *first, *again, *big;
    unsigned long k;
    int i, j, t, bad, round;
    long key;

    /* thousands of blocks of random sizes, freed in random order, twice
       over, contents checked before each free */
    for (round = 0; round < 2; ++round) {
        bad = 0;
        for (i = 0; i < N; ++i) {
            sizes[i] = next() % (next() % 8 == 0 ? 3000 : 100);
            blocks[i] = malloc(sizes[i]);
            /* A null or odd address counts as a failure, and that block is left unfilled. */
            if (!blocks[i] || ((unsigned long)blocks[i] & 1))
                ++bad;
            else
                for (k = 0; k < sizes[i]; ++k)
                    blocks[i][k] = (unsigned char)(i + k);
            order[i] = i;
        }
        for (i = N - 1; i > 0; --i) {
            j = (int)(next() % (unsigned long)(i + 1));
            t = order[i];
            order[i] = order[j];
            order[j] = t;
        }
        for (i = 0; i < N; ++i) {
            /* Null blocks skip the pattern check; free of a null pointer does nothing. */
            if (blocks[order[i]] && !fill_ok(order[i]))
                ++bad;
            free(blocks[order[i]]);
        }
        check(bad == 0, "malloc stress");
    }
    /* all freed space merged: a block as large as everything before fits
       where the first block was */
    first = malloc(16);
    free(first);
    big = malloc(60000UL);
    check(big != NULL, "large block");
    free(big);
    again = malloc(16);
    /* Passes only if the allocator hands back the same spot after the 60000-byte block came and
       went. */
    check(again == first, "freed space reused");
    again = realloc(again, 5000);
    for (k = 0; k < 5000; ++k)
        again[k] = (unsigned char)k;
    again = realloc(again, 20000);
    for (k = 0; k < 5000 && again[k] == (unsigned char)k; ++k)
        ;
    check(k == 5000, "realloc keeps contents");
    free(again);
    big = calloc(1000, 7);
    for (k = 0; k < 7000 && big[k] == 0; ++k)
        ;
    check(k == 7000, "calloc zeroes");
    /* Where size_t is 32 bits the product 2^32 wraps to 0, so calloc must detect the overflow
       rather than return a tiny block. */
    check(calloc(0x10000UL, 0x10000UL) == NULL, "calloc overflow");
    check(malloc(0xFFFFFFF0UL) == NULL, "malloc too large");

    /* qsort against an insertion sort of the same values */
    for (i = 0; i < 1000; ++i)
        v[i] = ref[i] = (long)(next() % 500) - 250;
    qsort(v, 1000, sizeof v[0], cmp_long);
    for (i = 1; i < 1000; ++i) {
        key = ref[i];
        for (j = i; j > 0 && ref[j - 1] > key; --j)
            ref[j] = ref[j - 1];
        ref[j] = key;
    }
    check(memcmp(v, ref, sizeof v) == 0, "qsort order");
    key = v[500];
    check(*(long *)bsearch(&key, v, 1000, sizeof v[0], cmp_long) == key, "bsearch found");
    key = 1000;
    check(bsearch(&key, v, 1000, sizeof v[0], cmp_long) == NULL, "bsearch missing");
    say("done\n");
    return failures;
}
