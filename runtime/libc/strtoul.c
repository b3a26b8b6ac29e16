#include <stdlib.h>
#include <errno.h>
unsigned long __strtox(const char *s, char **end, int base, int *neg, int *over);
/* A minus sign negates the value in unsigned arithmetic. */
unsigned long strtoul(const char *s, char **end, int base)
{
    int neg, over;
    unsigned long v = __strtox(s, end, base, &neg, &over);
    if (over) {
        errno = ERANGE;
        return 4294967295UL;
    }
    return neg ? 0UL - v : v;
}
