/*
 * The function form of putc, which passes straight to fputc.
 */
#include <stdio.h>
int putc(int c, FILE *f)
{
    return fputc(c, f);
}
