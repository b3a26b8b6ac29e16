#include <string.h>
/* Copies at most n characters and pads with NULs to n. */
char *strncpy(char *d, const char *s, size_t n)
{
    char *p = d;
    for (; n > 0 && *s; --n)
        *p++ = *s++;
    for (; n > 0; --n)
        *p++ = 0;
    return d;
}
