/*
 * The match is tested before the terminator, so a c of 0 finds the null.
 */
#include <string.h>
char *strchr(const char *s, int c)
{
    char ch = (char)c;
    for (;; ++s) {
        if (*s == ch)
            return (char *)s;
        if (*s == 0)
            return NULL;
    }
}
