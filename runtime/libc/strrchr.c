/*
 * Remembers each match up to the end, so a c of 0 finds the terminator.
 */
#include <string.h>
char *strrchr(const char *s, int c)
{
    char ch = (char)c;
    const char *last = NULL;
    for (;; ++s) {
        if (*s == ch)
            last = s;
        if (*s == 0)
            return (char *)last;
    }
}
