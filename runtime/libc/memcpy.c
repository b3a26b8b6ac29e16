#include <string.h>
/* Copies n bytes; long words at a time when both addresses are even. */
void *memcpy(void *d, const void *s, size_t n)
{
    char *dp = d;
    const char *sp = s;
    if ((((unsigned long)dp | (unsigned long)sp) & 1) == 0) {
        long *dl = (long *)dp;
        const long *sl = (const long *)sp;
        for (; n >= 4; n -= 4)
            *dl++ = *sl++;
        dp = (char *)dl;
        sp = (const char *)sl;
    }
    while (n-- > 0)
        *dp++ = *sp++;
    return d;
}
