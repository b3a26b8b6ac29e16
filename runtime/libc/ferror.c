/*
 * Tests or clears a stream's error flag; clearerr clears the end-of-file flag as well.
 */
#include <stdio.h>
#include "stdio_impl.h"
int ferror(FILE *f)
{
    return (f->flags & __F_ERR) != 0;
}
void clearerr(FILE *f)
{
    f->flags &= ~(__F_ERR | __F_EOF);
}
