/*
 * Difference of two times in seconds, subtracted as doubles so a long subtraction cannot overflow.
 */
#include <time.h>

double difftime(time_t t1, time_t t0)
{
    return (double)t1 - (double)t0;
}
