#include <stdio.h>
#include "stdio_impl.h"
/* Pushes c back onto f: into the buffer just before the next byte while
   there is room, else into the stream's own slot; the slot's character is
   read first, so one more push after it would come out of order and fails.
   At least one character can always be pushed back. */
int ungetc(int c, FILE *f)
{
    if (c == EOF || (f->flags & __F_UNGOT))
        return EOF;
    if (!(f->flags & __F_READING) && __toread(f))
        return EOF;
    if (f->r > 0)
        f->base[--f->r] = (unsigned char)c;
    else {
        f->ungot = (unsigned char)c;
        f->flags |= __F_UNGOT;
    }
    f->flags &= ~__F_EOF;
    return (unsigned char)c;
}
