/*
 * Compares bytes as unsigned chars; the first difference decides the result, -1 or 1.
 */
#include <string.h>
int memcmp(const void *a, const void *b, size_t n)
{
    const unsigned char *p = a, *q = b;
    for (; n > 0; --n, ++p, ++q)
        if (*p != *q)
            return *p < *q ? -1 : 1;
    return 0;
}
