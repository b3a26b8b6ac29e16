/*
 * Quotient and remainder of n by d, from C's / and % operators.
 */
#include <stdlib.h>
div_t div(int n, int d)
{
    div_t r;
    r.quot = n / d;
    r.rem = n % d;
    return r;
}
