/*
 * Compares at most n unsigned characters and stops at the first difference or a shared null. An n
 * of 0 gives 0.
 */
#include <string.h>
int strncmp(const char *a, const char *b, size_t n)
{
    const unsigned char *p = (const unsigned char *)a, *q = (const unsigned char *)b;
    for (; n > 0; --n, ++p, ++q) {
        if (*p != *q)
            return *p < *q ? -1 : 1;
        if (*p == 0)
            break;
    }
    return 0;
}
