#include <stdio.h>
#include "stdio_impl.h"
static unsigned char inbuf[BUFSIZ];

/* Readies f for reading: output waiting is written first; on first use
   the buffering is chosen from the channel (line buffering for a console)
   and standard input gets its buffer. */
int __toread(FILE *f)
{
    if (!(f->flags & __F_RD)) {
        f->flags |= __F_ERR;
        return EOF;
    }
    if (f->flags & __F_WRITING) {
        if (fflush(f))
            return EOF;
        f->flags &= ~__F_WRITING;
    }
    if (f->flags & __F_PROBE) {
        f->flags = (f->flags & ~(__F_PROBE | 3)) | (_iscon((long)f->fd) > 0 ? _IOLBF : _IOFBF);
        if (f->base == NULL && (f->flags & 3) != _IONBF) {
            f->base = inbuf;
            f->size = BUFSIZ;
        }
    }
    if ((f->flags & 3) == _IONBF || f->base == NULL) {
        f->base = &f->one;
        f->size = 1;
    }
    f->flags |= __F_READING;
    return 0;
}

/* Reads at most n bytes from f's channel into p, a line at a time from a
   console. Standard output is flushed first when the input may be a person
   answering it. Returns the
   count, or EOF with the end-of-file (sticky until cleared) or error flag
   set. */
long __readsome(FILE *f, void *p, long n)
{
    long k;
    if (f->flags & __F_EOF)
        return EOF;
    if ((f == stdin || (f->flags & 3) != _IOFBF) && stdout->n > 0)
        fflush(stdout);
    if ((f->flags & 3) == _IOLBF)
        k = _readln((long)f->fd, p, (unsigned long)n);
    else
        k = _read((long)f->fd, p, (unsigned long)n);
    if (k > 0)
        return k;
    if (k == 0)
        f->flags |= __F_EOF;
    else {
        __seterr(k);
        f->flags |= __F_ERR;
    }
    return EOF;
}

/* Refills f's buffer once all of it has been read. */
int __fill(FILE *f)
{
    long k = __readsome(f, f->base, f->size);
    if (k == EOF)
        return EOF;
    f->r = 0;
    f->rend = k;
    return (int)k;
}
