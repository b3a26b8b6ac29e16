#include <stdio.h>
#include <errno.h>
#include "stdio_impl.h"
/* Moves to an absolute position worked out from whence. A QDOS file
   cannot be positioned past its end, so a target there fails. Clears end
   of file and forgets a pushed-back character. */
int fseek(FILE *f, long offset, int whence)
{
    long base = 0, p;
    if (whence == SEEK_CUR) {
        if ((base = ftell(f)) < 0)
            return -1;
    } else if (whence != SEEK_SET && whence != SEEK_END) {
        errno = EINVAL;
        return -1;
    }
    if (fflush(f))
        return -1;
    if (whence == SEEK_END && (base = _lseek((long)f->fd, 0L, SEEK_END)) < 0) {
        __seterr(base);
        return -1;
    }
    f->flags &= ~(__F_EOF | __F_READING | __F_WRITING | __F_UNGOT);
    f->r = f->rend = 0;
    offset += base;
    if (offset < 0) {
        errno = EINVAL;
        return -1;
    }
    p = _lseek((long)f->fd, offset, SEEK_SET);
    if (p < 0) {
        __seterr(p);
        return -1;
    }
    if (p != offset) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}
