/*
 * Returns a pushed-back character first; otherwise switches the stream to reading and takes the
 * next buffered byte, refilling the buffer when it is empty.
 */
#include <stdio.h>
#include "stdio_impl.h"
int fgetc(FILE *f)
{
    if (f->flags & __F_UNGOT) {
        f->flags &= ~__F_UNGOT;
        return f->ungot;
    }
    if (!(f->flags & __F_READING) && __toread(f))
        return EOF;
    if (f->r >= f->rend && __fill(f) == EOF)
        return EOF;
    return f->base[f->r++];
}
