/*
 * Narrows __strtox's magnitude and sign to a 32-bit long: a magnitude up to 2147483648 fits when
 * negative; otherwise it sets ERANGE and returns the nearer limit.
 */
#include <stdlib.h>
#include <errno.h>
unsigned long __strtox(const char *s, char **end, int base, int *neg, int *over);
long strtol(const char *s, char **end, int base)
{
    int neg, over;
    unsigned long v = __strtox(s, end, base, &neg, &over);
    if (neg) {
        if (over || v > 2147483648UL) {
            errno = ERANGE;
            return -2147483647L - 1;
        }
        return (long)(0UL - v);
    }
    if (over || v > 2147483647UL) {
        errno = ERANGE;
        return 2147483647L;
    }
    return (long)v;
}
