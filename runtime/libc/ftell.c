#include <stdio.h>
#include "stdio_impl.h"
/* The channel's position less what was read ahead (or pushed back), plus
   what waits to be written. */
long ftell(FILE *f)
{
    long p;
    if (!(f->flags & (__F_RD | __F_WR)))
        return -1L;
    p = _lseek((long)f->fd, 0L, (f->flags & __F_APP) && f->n > 0 ? SEEK_END : SEEK_CUR);
    if (p < 0) {
        __seterr(p);
        return -1L;
    }
    if (f->flags & __F_READING)
        p -= f->rend - f->r;
    if (f->flags & __F_UNGOT)
        --p;
    return p + f->n;
}
