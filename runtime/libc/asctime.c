#include <time.h>

static char text[64];

/* "Sun Sep 16 01:03:52 1973\n", as C89's asctime prints it. */
char *asctime(const struct tm *tp)
{
    strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y\n", tp);
    return text;
}

char *ctime(const time_t *tp)
{
    return asctime(localtime(tp));
}
