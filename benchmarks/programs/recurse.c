/* Recursion: Fibonacci numbers by double recursion, Ackermann's function
   and Takeuchi's function, each printed. */
#include <stdio.h>

static long fib(int n)
{
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

static int ack(int m, int n)
{
    if (m == 0)
        return n + 1;
    if (n == 0)
        return ack(m - 1, 1);
    return ack(m - 1, ack(m, n - 1));
}

static int tak(int x, int y, int z)
{
    if (y >= x)
        return z;
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y));
}

int main(void)
{
    printf("recurse: fib(22) = %ld, ack(2,9) = %d, ack(3,5) = %d, tak(18,12,6) = %d\n", fib(22), ack(2, 9),
           ack(3, 5), tak(18, 12, 6));
    return 0;
}
