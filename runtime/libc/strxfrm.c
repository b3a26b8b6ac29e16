#include <string.h>
/* The C locale's transformation is the identity; returns the length of s. */
size_t strxfrm(char *d, const char *s, size_t n)
{
    size_t len = strlen(s);
    if (len < n)
        memcpy(d, s, len + 1);
    return len;
}
