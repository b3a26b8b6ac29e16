#include <stdio.h>
#include <stdlib.h>
/* Sets the buffering of f before its first use: _IONBF writes at once,
   _IOLBF flushes at each newline, _IOFBF when the buffer is full. Without
   a buffer of the caller's one of size bytes is allocated. */
int setvbuf(FILE *f, char *buf, int mode, size_t size)
{
    if (mode != _IOFBF && mode != _IOLBF && mode != _IONBF)
        return -1;
    if (mode != _IONBF) {
        if (size == 0)
            size = BUFSIZ;
        if (buf == NULL && (buf = malloc(size)) == NULL)
            return -1;
        f->base = (unsigned char *)buf;
        f->size = (long)size;
    }
    f->n = 0;
    f->flags = (f->flags & ~3) | mode;
    return 0;
}
