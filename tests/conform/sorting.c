/* Sorting as a benchmark suite does it: generic sorts over void pointers and
   an element size (insertion, Shell, heap, merge with a buffer, and an
   introspective quicksort with median of three), each run on arrays of
   signed char, unsigned short, long, double, strings and odd-sized
   structures compared by several keys, then checked against the library's
   qsort and for order and stability where the sort promises it; a radix
   sort of unsigned longs; bsearch and a hand-written lower bound over the
   results. */
#include <stdlib.h>
#include <string.h>
#include "conform.h"

/* Comparators return negative, zero or positive in the manner qsort expects, so the same functions
   drive both the library's qsort (which builds the references) and the sorts here. */
typedef int (*cmp_fn)(const void *, const void *);

/* A fixed starting seed makes every run produce the same data, so a failing case repeats exactly. */
static unsigned long seed = 2024;

static unsigned long rnd(void)
{
    /* Linear congruential step; the mask keeps the state within 31 bits whatever the width of
       unsigned long. */
    seed = (seed * 1103515245UL + 12345UL) & 0x7FFFFFFFUL;
    /* Returns the upper 27 of the 31 state bits, leaving out the low bits, which in a generator of
       this kind repeat with short periods. */
    return seed >> 4;
}

/* Exchanges byte by byte, so one routine serves every element size without needing a buffer of
   that size. */
static void swap(void *a, void *b, size_t size)
{
    unsigned char *p = a, *q = b, t;
    while (size--) {
        t = *p;
        *p++ = *q;
        *q++ = t;
    }
}

static void insertion(void *base, size_t n, size_t size, cmp_fn cmp)
{
    /* tmp holds one element, so size must not exceed 64 bytes; predecessors move up only while
       strictly greater than tmp, so equal elements keep their order, which is why this sort is
       marked stable. */
    unsigned char *a = base, tmp[64];
    size_t i, j;
    for (i = 1; i < n; i++) {
        memcpy(tmp, a + i * size, size);
        for (j = i; j > 0 && cmp(a + (j - 1) * size, tmp) > 0; j--)
            memcpy(a + j * size, a + (j - 1) * size, size);
        memcpy(a + j * size, tmp, size);
    }
}

static void shell(void *base, size_t n, size_t size, cmp_fn cmp)
{
    /* The gaps decrease to 1, and that final pass is a plain insertion sort, so the result is
       sorted whatever the earlier gaps did; a gap not below n does nothing because its i loop
       never starts. */
    static const size_t gaps[] = { 701, 301, 132, 57, 23, 10, 4, 1 };
    unsigned char *a = base, tmp[64];
    size_t g, i, j;
    for (g = 0; g < sizeof gaps / sizeof gaps[0]; g++) {
        size_t gap = gaps[g];
        for (i = gap; i < n; i++) {
            memcpy(tmp, a + i * size, size);
            /* Testing j >= gap before j -= gap keeps the unsigned index from wrapping below zero. */
            for (j = i; j >= gap && cmp(a + (j - gap) * size, tmp) > 0; j -= gap)
                memcpy(a + j * size, a + (j - gap) * size, size);
            memcpy(a + j * size, tmp, size);
        }
    }
}

/* Moves a[root] down a max-heap of n elements whose children sit at 2r+1 and 2r+2, swapping with
   the larger child until neither child is greater; root 0 has children 1 and 2. */
static void sift(unsigned char *a, size_t root, size_t n, size_t size, cmp_fn cmp)
{
    for (;;) {
        size_t child = 2 * root + 1;
        if (child >= n)
            return;
        if (child + 1 < n && cmp(a + child * size, a + (child + 1) * size) < 0)
            child++;
        if (cmp(a + root * size, a + child * size) >= 0)
            return;
        swap(a + root * size, a + child * size, size);
        root = child;
    }
}

/* Builds a max-heap, then repeatedly swaps the largest element to the end and shrinks the heap by
   one. */
static void heap(void *base, size_t n, size_t size, cmp_fn cmp)
{
    unsigned char *a = base;
    size_t i;
    if (n < 2)
        return;
    /* The i-- > 0 form visits n/2-1 down to 0 without unsigned wrap; for n = 5 it sifts from 1,
       then 0. */
    for (i = n / 2; i-- > 0;)
        sift(a, i, n, size, cmp);
    for (i = n - 1; i > 0; i--) {
        swap(a, a + i * size, size);
        sift(a, 0, i, size, cmp);
    }
}

/* Shared by every level of merge: a level writes it only after both of its halves have returned
   and copies it back before returning itself, so nested calls never overlap in it; n * size must
   fit in its 16384 bytes. */
static unsigned char merge_buffer[64 * 256];

/* Stable. */
static void merge(void *base, size_t n, size_t size, cmp_fn cmp)
{
    unsigned char *a = base;
    size_t half = n / 2, i = 0, j = half, k = 0;
    if (n < 2)
        return;
    merge(a, half, size, cmp);
    merge(a + half * size, n - half, size, cmp);
    while (i < half && j < n) {
        /* The right element is taken only when strictly smaller, so among equals the left half's
           element comes first, which keeps the sort stable. */
        if (cmp(a + j * size, a + i * size) < 0)
            memcpy(merge_buffer + k++ * size, a + j++ * size, size);
        else
            memcpy(merge_buffer + k++ * size, a + i++ * size, size);
    }
    while (i < half)
        memcpy(merge_buffer + k++ * size, a + i++ * size, size);
    while (j < n)
        memcpy(merge_buffer + k++ * size, a + j++ * size, size);
    memcpy(a, merge_buffer, n * size);
}

static void quick(void *base, size_t n, size_t size, cmp_fn cmp, int depth)
{
    unsigned char *a = base;
    /* Ranges of 12 or fewer elements leave the loop and are finished by the insertion sort at the
       end. */
    while (n > 12) {
        size_t lo = 0, hi = n - 1, mid = n / 2, i, j;
        /* Every partition, whether reached by recursion or by the loop, spends one level; once
           depth runs out, heap sort takes over the range, bounding the worst case, and quick_sort
           starts with 40 levels. */
        if (depth-- == 0) {
            heap(a, n, size, cmp);
            return;
        }
        /* median of three to the front */
        if (cmp(a + mid * size, a + lo * size) < 0)
            swap(a + mid * size, a + lo * size, size);
        if (cmp(a + hi * size, a + lo * size) < 0)
            swap(a + hi * size, a + lo * size, size);
        if (cmp(a + hi * size, a + mid * size) < 0)
            swap(a + hi * size, a + mid * size, size);
        /* After the three compares a[0] <= a[mid] <= a[n-1]; for 9, 5, 1 at those places the
           compares give 1, 5, 9, and this swap puts the median 5 at a[0] as the pivot. */
        swap(a, a + mid * size, size);
        i = 0;
        j = n;
        for (;;) {
            /* The i scan stops at the first element not less than the pivot; i < n bounds it if
               none is found. */
            do
                i++;
            while (i < n && cmp(a + i * size, a) < 0);
            /* The j scan needs no bound: a[0] is the pivot and compares equal to itself, so j
               stops at 0 at the latest. */
            do
                j--;
            while (cmp(a + j * size, a) > 0);
            if (i >= j)
                break;
            swap(a + i * size, a + j * size, size);
        }
        /* Puts the pivot in its final place j: a[0..j) holds nothing greater than it and a[j+1..n)
           nothing less. */
        swap(a, a + j * size, size);
        /* the smaller side by recursion, the larger by the loop */
        if (j < n - j - 1) {
            quick(a, j, size, cmp, depth);
            a += (j + 1) * size;
            n -= j + 1;
        } else {
            quick(a + (j + 1) * size, n - j - 1, size, cmp, depth);
            n = j;
        }
    }
    insertion(a, n, size, cmp);
}

static void quick_sort(void *base, size_t n, size_t size, cmp_fn cmp)
{
    quick(base, n, size, cmp, 40);
}

/* Items are ordered by key, then by tag, then by order. */
struct item {
    char tag[3];
    short key;
    long order; /* the original position, for stability */
};

static int cmp_schar(const void *a, const void *b)
{
    /* The difference of two signed chars lies within -255..255, so the subtraction always fits an
       int. */
    return *(const signed char *)a - *(const signed char *)b;
}

static int cmp_ushort(const void *a, const void *b)
{
    unsigned short x = *(const unsigned short *)a, y = *(const unsigned short *)b;
    /* Comparisons instead of a subtraction, since two unsigned shorts can differ by more than a
       16-bit int holds. */
    return x < y ? -1 : x > y;
}

static int cmp_long(const void *a, const void *b)
{
    long x = *(const long *)a, y = *(const long *)b;
    return x < y ? -1 : x > y;
}

static int cmp_double_desc(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    /* Reversed tests give descending order. */
    return x > y ? -1 : x < y;
}

static int cmp_string(const void *a, const void *b)
{
    /* The elements are char pointers, so each argument points to a pointer to the text. */
    return strcmp(*(const char *const *)a, *(const char *const *)b);
}

static int cmp_item_key(const void *a, const void *b)
{
    const struct item *x = a, *y = b;
    /* Keys lie in -20..19, so their difference always fits an int. */
    return x->key - y->key;
}

static int cmp_item_full(const void *a, const void *b)
{
    const struct item *x = a, *y = b;
    int c = cmp_item_key(a, b);
    if (c)
        return c;
    c = memcmp(x->tag, y->tag, sizeof x->tag);
    if (c)
        return c;
    /* Ending with order makes any two items compare unequal, so the sorted order is unique, and
       qsort's result can be compared byte for byte with each sort's. */
    return x->order < y->order ? -1 : x->order > y->order;
}

typedef void (*sorter)(void *, size_t, size_t, cmp_fn);

static const struct {
    const char *name;
    sorter sort;
    /* Nonzero when equal elements keep their input order; only those sorters get the key-only
       check below. */
    int stable;
} sorters[] = {
    { "insertion", insertion, 1 }, { "shell", shell, 0 }, { "heap", heap, 0 }, { "merge", merge, 1 },
    { "quick", quick_sort, 0 },
};

#define N 250

static signed char sc[N], sc_ref[N];
static unsigned short us[N], us_ref[N];
static long ln[N], ln_ref[N];
static double db[N], db_ref[N];
static const char *st[N], *st_ref[N];
static struct item it[N], it_ref[N];
static char words[N][8];

/* Reports whether no adjacent pair is out of order; for n below 2 this is always true. */
static int sorted(const void *base, size_t n, size_t size, cmp_fn cmp)
{
    const unsigned char *a = base;
    size_t i;
    for (i = 1; i < n; i++)
        if (cmp(a + (i - 1) * size, a + i * size) > 0)
            return 0;
    return 1;
}

static void run(int s, void *data, const void *original, void *ref, size_t n, size_t size, cmp_fn cmp)
{
    /* Each sort starts from a fresh copy of the unsorted data, so results from different sorters
       never feed into each other. */
    memcpy(data, original, n * size);
    sorters[s].sort(data, n, size, cmp);
    if (!sorted(data, n, size, cmp) || memcmp(data, ref, n * size) != 0) {
        printf("%s sort of %lu elements of %lu bytes\n", sorters[s].name, (unsigned long)n, (unsigned long)size);
        CHECK(0);
    }
}

int main(void)
{
    static signed char sc0[N];
    static unsigned short us0[N];
    static long ln0[N];
    static double db0[N];
    static const char *st0[N];
    static struct item it0[N];
    static unsigned long rx[N], rx_tmp[N];
    /* 0 and 1 test the empty and single-element paths; 13 is the smallest size that makes quick
       partition before its insertion sort. */
    size_t sizes[] = { 0, 1, 2, 13, 100, N };
    int s, k;
    size_t i;

    for (i = 0; i < N; i++) {
        sc0[i] = (signed char)(rnd() % 256 - 128);
        /* Every seventh value is the maximum 65535, so duplicates of the largest value always
           appear. */
        us0[i] = (unsigned short)(i % 7 == 0 ? 65535 : rnd() % 65536);
        ln0[i] = (long)(rnd() % 2000001) - 1000000L;
        /* Multiples of 1/64 from -50 up to 9999/64 - 50 = 106.234375; each is exact in a double,
           so the byte comparison of results cannot be upset by rounding. */
        db0[i] = (double)(long)(rnd() % 10000) / 64 - 50;
        /* The first two letters come from only a, b and c, so many words share prefixes or are
           equal. */
        for (k = 0; k < 7; k++)
            words[i][k] = (char)('a' + (k < 2 ? rnd() % 3 : rnd() % 26));
        /* Lengths run 1 to 6: word 0 has one letter, word 5 six. */
        words[i][(i % 6) + 1] = 0;
        st0[i] = words[i];
        it0[i].tag[0] = (char)('A' + i % 3);
        it0[i].tag[1] = (char)('a' + (i / 3) % 5);
        it0[i].tag[2] = 0;
        /* 40 possible keys across 250 items give many equal keys for the stability check. */
        it0[i].key = (short)(rnd() % 40 - 20);
        it0[i].order = (long)i;
    }
    /* A sorted stretch and a reversed one, the cases that trouble quicksorts. */
    for (i = 100; i < 150; i++)
        ln0[i] = (long)i;
    for (i = 150; i < 200; i++)
        ln0[i] = (long)(1000 - i);

    for (k = 0; k < (int)(sizeof sizes / sizeof sizes[0]); k++) {
        size_t n = sizes[k];
        memcpy(sc_ref, sc0, n);
        qsort(sc_ref, n, 1, cmp_schar);
        memcpy(us_ref, us0, n * sizeof us0[0]);
        qsort(us_ref, n, sizeof us0[0], cmp_ushort);
        memcpy(ln_ref, ln0, n * sizeof ln0[0]);
        qsort(ln_ref, n, sizeof ln0[0], cmp_long);
        memcpy(db_ref, db0, n * sizeof db0[0]);
        qsort(db_ref, n, sizeof db0[0], cmp_double_desc);
        memcpy(st_ref, st0, n * sizeof st0[0]);
        qsort(st_ref, n, sizeof st0[0], cmp_string);
        memcpy(it_ref, it0, n * sizeof it0[0]);
        qsort(it_ref, n, sizeof it0[0], cmp_item_full);
        for (s = 0; s < (int)(sizeof sorters / sizeof sorters[0]); s++) {
            run(s, sc, sc0, sc_ref, n, 1, cmp_schar);
            run(s, us, us0, us_ref, n, sizeof us0[0], cmp_ushort);
            run(s, ln, ln0, ln_ref, n, sizeof ln0[0], cmp_long);
            run(s, db, db0, db_ref, n, sizeof db0[0], cmp_double_desc);
            /* equal strings are the same text: any order of them matches */
            memcpy(st, st0, n * sizeof st0[0]);
            sorters[s].sort(st, n, sizeof st0[0], cmp_string);
            CHECK(sorted(st, n, sizeof st0[0], cmp_string));
            for (i = 0; i < n; i++)
                CHECK(strcmp(st[i], st_ref[i]) == 0);
            run(s, it, it0, it_ref, n, sizeof it0[0], cmp_item_full);
            /* a stable sort by key alone keeps the original order of equal keys */
            if (sorters[s].stable) {
                memcpy(it, it0, n * sizeof it0[0]);
                sorters[s].sort(it, n, sizeof it0[0], cmp_item_key);
                /* Equal neighbours must keep rising order values, which is exactly their input
                   order. */
                for (i = 1; i < n; i++)
                    CHECK(it[i - 1].key < it[i].key || (it[i - 1].key == it[i].key && it[i - 1].order < it[i].order));
            }
        }
    }

    /* LSD radix sort, a byte at a time. */
    for (i = 0; i < N; i++)
        rx[i] = (rnd() << 8 ^ rnd()) & 0xFFFFFFFFUL;
    /* Four passes of eight bits each cover the 32 bits kept by the mask. */
    for (k = 0; k < 4; k++) {
        /* count[b + 1] tallies byte value b; after the prefix sums count[b] is the first output
           slot for b: for bytes 2, 0, 2 the byte 0 goes to slot 0 and the two 2s to slots 1 and 2. */
        size_t count[257];
        memset(count, 0, sizeof count);
        for (i = 0; i < N; i++)
            count[((rx[i] >> (8 * k)) & 255) + 1]++;
        for (i = 1; i < 257; i++)
            count[i] += count[i - 1];
        /* Scanning in input order and post-incrementing the slot keeps equal bytes in their
           previous order; later passes rely on that stability to preserve the order set by earlier
           ones. */
        for (i = 0; i < N; i++)
            rx_tmp[count[(rx[i] >> (8 * k)) & 255]++] = rx[i];
        memcpy(rx, rx_tmp, sizeof rx);
    }
    for (i = 1; i < N; i++)
        CHECK(rx[i - 1] <= rx[i]);

    /* Searching the sorted longs: bsearch finds what is there, a lower
       bound agrees with it, and values between are not found. */
    for (i = 0; i < N; i++) {
        /* ln_ref holds all N longs sorted here, because the last entry of sizes is N. */
        long want = ln_ref[i], miss = ln_ref[i] + 1;
        const long *hit = bsearch(&want, ln_ref, N, sizeof ln_ref[0], cmp_long);
        size_t lo = 0, hi = N;
        CHECK(hit && *hit == want);
        /* Narrows to the first index whose value is not less than want. */
        while (lo < hi) {
            size_t mid = lo + (hi - lo) / 2;
            if (ln_ref[mid] < want)
                lo = mid + 1;
            else
                hi = mid;
        }
        CHECK(ln_ref[lo] == want && (lo == 0 || ln_ref[lo - 1] < want));
        /* miss is looked for only when it falls strictly between two neighbours, so it cannot be
           in the array. */
        if (i + 1 < N && ln_ref[i + 1] > miss)
            CHECK(bsearch(&miss, ln_ref, N, sizeof ln_ref[0], cmp_long) == 0);
    }
    return conform_done("sorting");
}
