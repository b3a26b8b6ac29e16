#include <stdlib.h>

/* Copies at most n characters up to and with the terminating null; returns
   the number stored before it. */
size_t mbstowcs(wchar_t *pwcs, const char *s, size_t n)
{
    size_t i;
    for (i = 0; i < n; ++i) {
        pwcs[i] = s[i];
        if (s[i] == 0)
            break;
    }
    return i;
}
