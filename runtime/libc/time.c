#include <time.h>
#include <qdos.h>

#define EPOCH_1970 283996800UL   /* seconds from 1961-01-01 to 1970-01-01 */

/* The QL's clock as seconds since 1970; (time_t)-1 past 2038. */
time_t time(time_t *tp)
{
    unsigned long q = mt_rclck();
    time_t t = -1;
    if (q < EPOCH_1970 + 2147483648UL)
        t = (time_t)(q - EPOCH_1970);   /* before 1970: negative */
    if (tp)
        *tp = t;
    return t;
}
