/*
 * A null buffer makes f unbuffered; otherwise f is fully buffered with BUFSIZ bytes.
 */
#include <stdio.h>
void setbuf(FILE *f, char *buf)
{
    setvbuf(f, buf, buf ? _IOFBF : _IONBF, BUFSIZ);
}
