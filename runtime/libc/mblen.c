#include <stdlib.h>

/* The C locale's multibyte characters are single bytes (wchar_t is char);
   no encoding has a shift state. */
int mblen(const char *s, size_t n)
{
    if (s == NULL)
        return 0;
    if (n == 0)
        return -1;
    return *s != 0;
}
