#include <stdlib.h>

/* One byte is one wide character. */
int mbtowc(wchar_t *pwc, const char *s, size_t n)
{
    if (s == NULL)
        return 0;
    if (n == 0)
        return -1;
    if (pwc)
        *pwc = *s;
    return *s != 0;
}
