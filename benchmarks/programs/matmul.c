/* Matrix multiply: integer matrices of 48 x 48 filled from a linear
   congruential generator, multiplied several times (the product fed back,
   reduced modulo a prime), and a checksum of the result printed. */
#include <stdio.h>

#define N 48
#define ROUNDS 4
#define PRIME 32749L

static long a[N][N], b[N][N], c[N][N];

static unsigned long seed = 12345;

static long next_value(void)
{
    seed = seed * 1103515245UL + 12345UL;
    return (long)((seed >> 16) & 0x7FFF) % 100;
}

static void multiply(long x[N][N], long y[N][N], long z[N][N])
{
    int i, j, k;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            long sum = 0;
            for (k = 0; k < N; k++)
                sum += x[i][k] * y[k][j];
            z[i][j] = sum;
        }
}

int main(void)
{
    int i, j, r;
    unsigned long check = 0;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            a[i][j] = next_value();
            b[i][j] = next_value();
        }
    for (r = 0; r < ROUNDS; r++) {
        multiply(a, b, c);
        for (i = 0; i < N; i++)
            for (j = 0; j < N; j++)
                a[i][j] = c[i][j] % PRIME;
    }
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            check = (check * 33 + (unsigned long)a[i][j]) & 0xFFFFFFFFUL;
    printf("matmul: trace term %ld, checksum %08lx\n", a[N / 2][N / 3], check);
    return 0;
}
