#include <stdio.h>
#include "stdio_impl.h"
long _write(long fd, const void *buf, unsigned long n);
static unsigned char outbuf[BUFSIZ];

/* Standard output is fully buffered (whether its channel is a terminal
   cannot be told), standard error unbuffered. */
FILE __iob[3] = {
    {0, 0, 0, 0, 0},
    {outbuf, BUFSIZ, 0, 1, 0},
    {0, 0, 0, 2, _IONBF},
};

/* Flushes every stream with output waiting; run by exit once a stream has
   been written to. */
void __flush_all(void)
{
    fflush(stdout);
    fflush(stderr);
}

/* Writes n bytes to f's descriptor, marking an error when they do not all
   go. */
int __write_out(FILE *f, const void *p, unsigned long n)
{
    if (n > 0 && _write((long)f->fd, p, n) != (long)n) {
        f->flags |= __F_ERR;
        return EOF;
    }
    return 0;
}

int fflush(FILE *f)
{
    long n;
    if (f == NULL) {
        __flush_all();
        return 0;
    }
    n = f->n;
    f->n = 0;
    return __write_out(f, f->base, (unsigned long)n);
}
