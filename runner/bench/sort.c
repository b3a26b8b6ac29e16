/* Memory-heavy: shell sort of pseudo-random longs, repeated. */
#include <stdio.h>

#define N 6000
static long a[N];

int main(void)
{
    unsigned long seed = 12345, sum = 0;
    int round, i, j, gap;
    for (round = 0; round < 40; round++) {
        for (i = 0; i < N; i++) {
            /* The seed carries over between rounds, so each round sorts different values. */
            seed = seed * 1103515245UL + 12345UL;
            a[i] = (long)(seed >> 8);
        }
        /* Gaps halve from 3000 down to 1; the last pass is a plain insertion sort, which leaves
           the array fully sorted. */
        for (gap = N / 2; gap > 0; gap /= 2)
            for (i = gap; i < N; i++) {
                long v = a[i];
                for (j = i; j >= gap && a[j - gap] > v; j -= gap)
                    a[j] = a[j - gap];
                a[j] = v;
            }
        for (i = 1; i < N; i++)
            if (a[i - 1] > a[i]) {
                printf("not sorted\n");
                return 1;
            }
        /* Adds the middle element of each sorted round, so the checksum depends on the sort's
           result. */
        sum += (unsigned long)a[N / 2];
    }
    printf("sorted; checksum %lu\n", sum);
    return 0;
}
