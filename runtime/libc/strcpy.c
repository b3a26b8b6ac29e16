/*
 * Copies s and its null into d, then returns d.
 */
#include <string.h>
char *strcpy(char *d, const char *s)
{
    char *p = d;
    while ((*p++ = *s++) != 0)
        ;
    return d;
}
