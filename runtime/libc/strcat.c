/*
 * Finds the end of d, then copies s there together with its null.
 */
#include <string.h>
char *strcat(char *d, const char *s)
{
    char *p = d;
    while (*p)
        ++p;
    while ((*p++ = *s++) != 0)
        ;
    return d;
}
