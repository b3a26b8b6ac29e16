#include <stdio.h>
#include "stdio_impl.h"
static unsigned char outbuf[BUFSIZ];

/* The standard streams, then the ones fopen hands out. Standard output
   chooses its buffering at its first use: line buffering on a console
   channel, full buffering otherwise; standard error is unbuffered. */
FILE __iob[FOPEN_MAX] = {
    {0, 0, 0, 0, __F_RD | __F_PROBE},
    {outbuf, BUFSIZ, 0, 1, __F_WR | __F_PROBE},
    {0, 0, 0, 2, __F_WR | _IONBF},
};

/* Flushes every stream with output waiting; run by exit once a stream has
   been written to. */
void __flush_all(void)
{
    FILE *f;
    for (f = __iob; f < __iob + FOPEN_MAX; ++f)
        if (f->n > 0)
            fflush(f);
}

/* Writes n bytes to f's descriptor (at the end of the file for a stream
   opened to append), marking an error when they do not all go. */
int __write_out(FILE *f, const void *p, unsigned long n)
{
    long k;
    if (n == 0)
        return 0;
    if (f->flags & __F_APP)
        _lseek((long)f->fd, 0L, SEEK_END);
    k = _write((long)f->fd, p, n);
    if (k != (long)n) {
        if (k < 0)
            __seterr(k);
        f->flags |= __F_ERR;
        return EOF;
    }
    return 0;
}

/* Writes what waits in f's buffer; for a stream being read, gives back the
   bytes read ahead so that the channel's position is the stream's. With a
   null pointer, flushes every stream. */
int fflush(FILE *f)
{
    long n;
    if (f == NULL) {
        int r = 0;
        for (f = __iob; f < __iob + FOPEN_MAX; ++f)
            if (f->n > 0 && fflush(f))
                r = EOF;
        return r;
    }
    if (f->flags & __F_READING) {
        n = f->rend - f->r + ((f->flags & __F_UNGOT) ? 1 : 0);
        if (n > 0)
            _lseek((long)f->fd, -n, SEEK_CUR);
        f->r = f->rend = 0;
        f->flags &= ~(__F_READING | __F_UNGOT);
        return 0;
    }
    n = f->n;
    f->n = 0;
    return __write_out(f, f->base, (unsigned long)n);
}
