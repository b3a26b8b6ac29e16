/*
 * Prints a line formatting an integer, a string and a double.
 */
#include <stdio.h>

int main(void)
{
    printf("hello, world %d %s %g\n", 42, "text", 2.5);
    return 0;
}
