#include <string.h>
/* Copies n bytes between blocks that may overlap. */
void *memmove(void *d, const void *s, size_t n)
{
    char *dp = d;
    const char *sp = s;
    if (dp <= sp || dp >= sp + n)
        return memcpy(d, s, n);
    dp += n;
    sp += n;
    while (n-- > 0)
        *--dp = *--sp;
    return d;
}
