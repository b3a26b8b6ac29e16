#include <string.h>
/* Appends at most n characters and always a NUL. */
char *strncat(char *d, const char *s, size_t n)
{
    char *p = d;
    while (*p)
        ++p;
    for (; n > 0 && *s; --n)
        *p++ = *s++;
    *p = 0;
    return d;
}
