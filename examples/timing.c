/* A benchmark that reports its own time: counts the primes below 200,000
   with a sieve of Eratosthenes several times over and prints the count and
   the processor time taken, from clock(), and the elapsed time, from
   time(). */
#include <stdio.h>
#include <time.h>

#define LIMIT 200000L
#define ROUNDS 3

static char composite[LIMIT];

static long count_primes(void)
{
    long i, j, count = 0;
    for (i = 0; i < LIMIT; i++)
        composite[i] = 0;
    for (i = 2; i < LIMIT; i++) {
        if (composite[i])
            continue;
        count++;
        for (j = i + i; j < LIMIT; j += i)
            composite[j] = 1;
    }
    return count;
}

int main(void)
{
    clock_t start = clock();
    time_t began = time(NULL);
    long count = 0;
    int round;
    double seconds;

    for (round = 0; round < ROUNDS; round++)
        count = count_primes();
    seconds = (double)(clock() - start) / CLOCKS_PER_SEC;
    printf("%ld primes below %ld\n", count, LIMIT);
    printf("%d rounds took %.2f s of processor time, %ld s elapsed\n", ROUNDS, seconds,
           (long)(time(NULL) - began));
    return 0;
}
