/* A benchmark that reports its own time: counts the primes below 200,000
   with a sieve of Eratosthenes over and over for at least two seconds of
   clock() and prints the count, the rounds run, the time they took and the
   rounds per second; time() gives the elapsed time beside it. The QL's
   clock counts whole seconds, so timing starts as a new second begins. */
#include <stdio.h>
#include <time.h>

#define LIMIT 200000L
#define SECONDS 2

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
    clock_t start, now;
    time_t began;
    long count = 0, rounds = 0;
    double seconds;

    start = clock();
    while ((now = clock()) == start)
        ;
    start = now;
    began = time(NULL);
    do {
        count = count_primes();
        rounds++;
        now = clock();
    } while (now - start < SECONDS * CLOCKS_PER_SEC);
    seconds = (double)(now - start) / CLOCKS_PER_SEC;
    printf("%ld primes below %ld\n", count, LIMIT);
    printf("%ld rounds took %.2f s of processor time (%.1f rounds a second), %ld s elapsed\n", rounds, seconds,
           rounds / seconds, (long)(time(NULL) - began));
    return 0;
}
