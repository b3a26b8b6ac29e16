/*
 * Writes c to standard output through fputc.
 */
#include <stdio.h>
int putchar(int c)
{
    return fputc(c, stdout);
}
