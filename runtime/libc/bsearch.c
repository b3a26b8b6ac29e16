/*
 * Binary search of n sorted elements of size bytes, returning a matching element or NULL.
 */
#include <stdlib.h>
void *bsearch(const void *key, const void *base, size_t n, size_t size,
              int (*cmp)(const void *, const void *))
{
    const char *b = base;
    size_t lo = 0, hi = n, mid;
    int r;
    while (lo < hi) {
        /* Taking lo + (hi - lo) / 2 keeps the sum lo + hi from overflowing. */
        mid = lo + (hi - lo) / 2;
        r = cmp(key, b + mid * size);
        if (r == 0)
            return (void *)(b + mid * size);
        if (r < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return NULL;
}
