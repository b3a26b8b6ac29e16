/*
 * Fills n bytes with c converted to unsigned char and returns d.
 */
#include <string.h>
void *memset(void *d, int c, size_t n)
{
    unsigned char *p = d;
    while (n-- > 0)
        *p++ = (unsigned char)c;
    return d;
}
