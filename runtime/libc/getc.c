/*
 * Reads one character by calling fgetc, with the same results.
 */
#include <stdio.h>
int getc(FILE *f)
{
    return fgetc(f);
}
