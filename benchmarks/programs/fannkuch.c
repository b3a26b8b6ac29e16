/* Fannkuch: for every permutation of 1..8 counts the flips of its prefix
   needed to bring 1 to the front; prints the maximum and a checksum of the
   counts, signs alternating with the permutation's parity. */
#include <stdio.h>

#define N 8

int main(void)
{
    int perm[N], perm1[N], count[N];
    int max_flips = 0, r, i, k, sign = 1;
    long checksum = 0, permutations = 0;

    for (i = 0; i < N; i++)
        perm1[i] = i;
    r = N;
    for (;;) {
        int flips = 0;
        while (r != 1) {
            count[r - 1] = r;
            r--;
        }
        for (i = 0; i < N; i++)
            perm[i] = perm1[i];
        k = perm[0];
        while (k != 0) {
            int lo = 0, hi = k;
            while (lo < hi) {
                int t = perm[lo];
                perm[lo] = perm[hi];
                perm[hi] = t;
                lo++;
                hi--;
            }
            flips++;
            k = perm[0];
        }
        if (flips > max_flips)
            max_flips = flips;
        checksum += sign * flips;
        sign = -sign;
        permutations++;
        /* Next permutation by rotating prefixes of growing length. */
        for (;;) {
            int first;
            if (r == N) {
                printf("fannkuch(%d): %ld permutations, checksum %ld, max flips %d\n", N, permutations,
                       checksum, max_flips);
                return 0;
            }
            first = perm1[0];
            for (i = 0; i < r; i++)
                perm1[i] = perm1[i + 1];
            perm1[r] = first;
            if (--count[r] > 0)
                break;
            r++;
        }
    }
}
