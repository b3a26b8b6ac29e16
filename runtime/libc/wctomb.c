#include <stdlib.h>

/* One wide character is one byte. */
int wctomb(char *s, wchar_t wc)
{
    if (s == NULL)
        return 0;
    *s = wc;
    return 1;
}
