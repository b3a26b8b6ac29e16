/*
 * Reports whether the stream's end-of-file flag is set, as 1 or 0.
 */
#include <stdio.h>
#include "stdio_impl.h"
int feof(FILE *f)
{
    return (f->flags & __F_EOF) != 0;
}
