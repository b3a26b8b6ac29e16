/*
 * Saves ftell's position as the fpos_t and restores it by seeking from the start; a negative ftell
 * result fails with -1.
 */
#include <stdio.h>
int fgetpos(FILE *f, fpos_t *pos)
{
    long p = ftell(f);
    if (p < 0)
        return -1;
    *pos = p;
    return 0;
}
int fsetpos(FILE *f, const fpos_t *pos)
{
    return fseek(f, *pos, SEEK_SET);
}
