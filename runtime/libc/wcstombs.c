#include <stdlib.h>

/* Copies at most n bytes up to and with the terminating null; returns the
   number stored before it. */
size_t wcstombs(char *s, const wchar_t *pwcs, size_t n)
{
    size_t i;
    for (i = 0; i < n; ++i) {
        s[i] = pwcs[i];
        if (pwcs[i] == 0)
            break;
    }
    return i;
}
