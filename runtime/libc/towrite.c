#include <stdio.h>
#include "stdio_impl.h"
/* Readies f for writing: bytes read ahead are given back, the buffering of
   a standard stream is chosen on its first use, and exit will flush. */
int __towrite(FILE *f)
{
    if (!(f->flags & __F_WR)) {
        f->flags |= __F_ERR;
        return EOF;
    }
    if (f->flags & __F_READING)
        fflush(f);
    if (f->flags & __F_PROBE)
        f->flags = (f->flags & ~(__F_PROBE | 3)) | (_iscon((long)f->fd) > 0 ? _IOLBF : _IOFBF);
    f->flags |= __F_WRITING;
    if (!__exit_flush)
        __exit_flush = __flush_all;
    return 0;
}
