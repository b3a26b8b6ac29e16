/*
 * Divides n by d with C's / and %, so quot * d + rem equals n.
 */
#include <stdlib.h>
ldiv_t ldiv(long n, long d)
{
    ldiv_t r;
    r.quot = n / d;
    r.rem = n % d;
    return r;
}
