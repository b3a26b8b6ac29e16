#include <stdio.h>
#include <string.h>
#include "stdio_impl.h"
/* Copies into the buffer; what does not fit is written straight through
   after the buffer is flushed. Line-buffered streams are flushed when the
   data holds a newline. */
size_t fwrite(const void *p, size_t size, size_t n, FILE *f)
{
    unsigned long total = size * n;
    const char *s = p;
    if (total == 0)
        return 0;
    if (!(f->flags & __F_WRITING) && __towrite(f))
        return 0;
    if ((f->flags & 3) == _IONBF || f->size == 0) {
        if (__write_out(f, s, total))
            return 0;
        return n;
    }
    if (f->n + (long)total > f->size) {
        if (fflush(f))
            return 0;
        if ((long)total >= f->size)
            return __write_out(f, s, total) ? 0 : n;
    }
    memcpy(f->base + f->n, s, total);
    f->n += (long)total;
    if ((f->flags & 3) == _IOLBF && memchr(s, '\n', total) && fflush(f))
        return 0;
    return n;
}
