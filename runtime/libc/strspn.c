/*
 * Returns the length of the leading run of s made only of characters from set.
 */
#include <string.h>
size_t strspn(const char *s, const char *set)
{
    const char *p = s;
    while (*p && strchr(set, *p))
        ++p;
    return (size_t)(p - s);
}
