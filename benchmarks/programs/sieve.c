/* Sieve of Eratosthenes: counts the primes below 8190, several times over. */
#include <stdio.h>

#define SIZE 8190

static char flags[SIZE + 1];

static int sieve(void)
{
    int i, k, count = 0;
    for (i = 0; i <= SIZE; i++)
        flags[i] = 1;
    for (i = 2; i <= SIZE; i++) {
        if (flags[i]) {
            /* Crossing starts at 2i, so flags 0 and 1 are never read and each i still set when
               reached has no smaller factor; count ends as the primes from 2 to SIZE. */
            for (k = i + i; k <= SIZE; k += i)
                flags[k] = 0;
            count++;
        }
    }
    return count;
}

int main(void)
{
    int iter, count = 0;
    for (iter = 0; iter < 10; iter++)
        count = sieve();
    printf("sieve: %d primes\n", count);
    return count == 1027 ? 0 : 1;
}
