/* The example the README's first command compiles and runs. */
#include <stdio.h>

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

int main(void)
{
    printf("hello, QL\n");
    printf("fib(%d) = %d\n", 20, fib(20));
    return 0;
}
