/*
 * Returns the first character of s that is found in set; the null of s is never looked up.
 */
#include <string.h>
char *strpbrk(const char *s, const char *set)
{
    for (; *s; ++s)
        if (strchr(set, *s))
            return (char *)s;
    return NULL;
}
