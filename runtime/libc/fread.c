#include <stdio.h>
#include <string.h>
#include "stdio_impl.h"
/* Takes what the buffer holds, then reads large remainders straight into
   the caller's memory and small ones through the buffer. */
size_t fread(void *p, size_t size, size_t n, FILE *f)
{
    unsigned long total = size * n, got = 0, avail, want;
    unsigned char *d = p;
    long k;
    if (total == 0)
        return 0;
    if (!(f->flags & __F_READING) && __toread(f))
        return 0;
    if (f->flags & __F_UNGOT) {
        f->flags &= ~__F_UNGOT;
        d[got++] = (unsigned char)f->ungot;
    }
    while (got < total) {
        avail = (unsigned long)(f->rend - f->r);
        want = total - got;
        if (avail > 0) {
            if (avail > want)
                avail = want;
            memcpy(d + got, f->base + f->r, avail);
            f->r += (long)avail;
            got += avail;
        } else if (want >= (unsigned long)f->size) {
            if ((k = __readsome(f, d + got, (long)want)) == EOF)
                break;
            got += (unsigned long)k;
        } else if (__fill(f) == EOF)
            break;
    }
    return got / size;
}
