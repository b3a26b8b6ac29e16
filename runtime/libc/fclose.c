#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "stdio_impl.h"
/* Writes what waits, closes the channel, frees the library's buffer and
   removes a temporary file. The record is then free for fopen. */
int fclose(FILE *f)
{
    int r = 0;
    long k;
    if (!(f->flags & (__F_RD | __F_WR)))
        return EOF;
    if (f->n > 0 && fflush(f))
        r = EOF;
    if ((k = _close((long)f->fd)) < 0) {
        __seterr(k);
        r = EOF;
    }
    if (f->flags & __F_MYBUF)
        free(f->base);
    if (f->tmpname) {
        _delete(f->tmpname);
        free(f->tmpname);
    }
    memset(f, 0, sizeof *f);
    return r;
}
