#include <stdio.h>
#include <stdlib.h>
#include "stdio_impl.h"
/* Sets the buffering of f before its first use: _IONBF writes at once,
   _IOLBF flushes at each newline, _IOFBF when the buffer is full. Without
   a buffer of the caller's one of size bytes is allocated; a buffer the
   library allocated before is freed. */
int setvbuf(FILE *f, char *buf, int mode, size_t size)
{
    int mine = 0;
    if (mode != _IOFBF && mode != _IOLBF && mode != _IONBF)
        return -1;
    if (mode != _IONBF) {
        if (size == 0)
            size = BUFSIZ;
        if (buf == NULL) {
            if ((buf = malloc(size)) == NULL)
                return -1;
            mine = __F_MYBUF;
        }
    } else {
        buf = NULL;
        size = 0;
    }
    if (f->flags & __F_MYBUF)
        free(f->base);
    f->base = (unsigned char *)buf;
    f->size = (long)size;
    f->n = 0;
    f->flags = (f->flags & ~(3 | __F_MYBUF | __F_PROBE)) | mode | mine;
    return 0;
}
