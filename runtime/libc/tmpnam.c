#include <stdio.h>
#include "stdio_impl.h"
#define OLD_SHARED 1L

/* Names "ram1_tmpNNNN" (the RAM disc) not naming a file now, a new one
   each call. */
char *tmpnam(char *s)
{
    static char name[L_tmpnam];
    static unsigned int next;
    static const char prefix[] = "ram1_tmp";
    unsigned int tries, v;
    long fd;
    int i;
    if (s == NULL)
        s = name;
    for (tries = 0; tries < TMP_MAX; ++tries) {
        v = next++ % TMP_MAX;
        for (i = 0; prefix[i]; ++i)
            s[i] = prefix[i];
        for (i = 11; i >= 8; --i, v /= 10)
            s[i] = (char)('0' + v % 10);
        s[12] = 0;
        if ((fd = _open(s, OLD_SHARED)) < 0)
            return s;
        _close(fd);
    }
    return NULL;
}
