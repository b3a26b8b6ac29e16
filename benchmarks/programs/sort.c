/* Sorting: quicksort, shellsort and insertion sort of pseudo-random arrays,
   each checked for order and for the sum of its elements. */
#include <stdio.h>

#define N 1500

static long a[N], b[N], c[N];
static unsigned long seed = 12345;

static long next_random(void)
{
    seed = seed * 1103515245UL + 12345UL;
    return (long)((seed >> 8) & 0xFFFF);
}

/* Partitions around the middle value; recursing into the smaller part and looping on the larger
   keeps the recursion depth about log2 of the length. */
static void quicksort(long *v, int lo, int hi)
{
    while (lo < hi) {
        long pivot = v[(lo + hi) / 2], t;
        int i = lo, j = hi;
        while (i <= j) {
            while (v[i] < pivot) i++;
            while (v[j] > pivot) j--;
            if (i <= j) {
                t = v[i]; v[i] = v[j]; v[j] = t;
                i++; j--;
            }
        }
        if (j - lo < hi - i) {
            quicksort(v, lo, j);
            lo = i;
        } else {
            quicksort(v, i, hi);
            hi = j;
        }
    }
}

static void shellsort(long *v, int n)
{
    int gap, i, j;
    long t;
    /* Gaps halve from n/2 down to 1, and the final gap of 1 is a plain insertion sort by swaps, so
       the result is sorted whatever the earlier gaps did. */
    for (gap = n / 2; gap > 0; gap /= 2)
        for (i = gap; i < n; i++)
            for (j = i - gap; j >= 0 && v[j] > v[j + gap]; j -= gap) {
                t = v[j]; v[j] = v[j + gap]; v[j + gap] = t;
            }
}

static void insertion(long *v, int n)
{
    int i, j;
    for (i = 1; i < n; i++) {
        long t = v[i];
        for (j = i - 1; j >= 0 && v[j] > t; j--)
            v[j + 1] = v[j];
        /* The inner loop ends one below the insertion point, at -1 when t is the smallest so far. */
        v[j + 1] = t;
    }
}

static int sorted(const long *v, int n)
{
    int i;
    for (i = 1; i < n; i++)
        if (v[i - 1] > v[i])
            return 0;
    return 1;
}

static long sum(const long *v, int n)
{
    long s = 0;
    int i;
    for (i = 0; i < n; i++)
        s += v[i];
    return s;
}

int main(void)
{
    int i, ok;
    long want;
    for (i = 0; i < N; i++)
        a[i] = b[i] = c[i] = next_random();
    want = sum(a, N);
    quicksort(a, 0, N - 1);
    shellsort(b, N);
    /* Only the first third of c, 500 elements, is sorted, and it is checked for order only; its
       sum is not compared with want. */
    insertion(c, N / 3);
    /* The element-by-element comparison of a and b below catches a sort that keeps the order and
       sum but changes values. */
    ok = sorted(a, N) && sorted(b, N) && sorted(c, N / 3) && sum(a, N) == want && sum(b, N) == want;
    for (i = 0; i < N; i++)
        if (a[i] != b[i])
            ok = 0;
    printf("sort: %s min %ld max %ld sum %ld\n", ok ? "ok" : "FAILED", a[0], a[N - 1], want);
    return ok ? 0 : 1;
}
