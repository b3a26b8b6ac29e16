/*
 * Seeks to the start, then clears the stream's error and end-of-file indicators.
 */
#include <stdio.h>
void rewind(FILE *f)
{
    fseek(f, 0L, SEEK_SET);
    clearerr(f);
}
