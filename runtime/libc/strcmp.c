/*
 * Compares as unsigned characters and returns -1, 0 or 1, not the difference.
 */
#include <string.h>
int strcmp(const char *a, const char *b)
{
    const unsigned char *p = (const unsigned char *)a, *q = (const unsigned char *)b;
    while (*p && *p == *q)
        ++p, ++q;
    return *p < *q ? -1 : *p > *q;
}
