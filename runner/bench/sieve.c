/* Memory-heavy: the sieve of Eratosthenes over a byte array, many rounds. */
#include <stdio.h>

#define SIZE 40000
static char flags[SIZE];

int main(void)
{
    long rounds, count = 0, total = 0;
    long i, k;
    for (rounds = 0; rounds < 120; rounds++) {
        count = 0;
        for (i = 0; i < SIZE; i++)
            flags[i] = 1;
        /* Only numbers left unmarked by a smaller prime reach the count, so count ends as the
           number of primes in 2 to SIZE - 1. */
        for (i = 2; i < SIZE; i++) {
            if (flags[i]) {
                for (k = i + i; k < SIZE; k += i)
                    flags[k] = 0;
                count++;
            }
        }
        total += count;
    }
    /* count is the last round's result; total is 120 times it. */
    printf("%ld primes below %d, %ld in all\n", count, SIZE, total);
    return 0;
}
