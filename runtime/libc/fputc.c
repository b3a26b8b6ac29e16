/*
 * Writes c as an unsigned char and returns that value, or EOF when fwrite fails.
 */
#include <stdio.h>
int fputc(int c, FILE *f)
{
    unsigned char ch = (unsigned char)c;
    return fwrite(&ch, 1, 1, f) == 1 ? ch : EOF;
}
