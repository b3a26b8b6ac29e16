#include <time.h>

/* Fills *tp with the broken-down time of t (seconds since 1970, any
   sign): days split into the proleptic Gregorian calendar by 400-year
   eras, which holds for negative days too. */
void _tm_fill(time_t t, struct tm *tp)
{
    long days = t / 86400L, secs = t % 86400L, z, era, doe, yoe, doy, mp, y, m, d;
    if (secs < 0) {
        secs += 86400L;
        --days;
    }
    tp->tm_hour = (int)(secs / 3600);
    tp->tm_min = (int)(secs / 60 % 60);
    tp->tm_sec = (int)(secs % 60);
    tp->tm_wday = (int)((days % 7 + 11) % 7);   /* 1970-01-01 was a Thursday */
    z = days + 719468L;                          /* days since 0000-03-01 */
    era = (z >= 0 ? z : z - 146096L) / 146097L;
    doe = z - era * 146097L;
    yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
    /* day of the year: doy counts from 1 March; 1 March to 1 January is
       306 days, and January and February have 59 days or 60 */
    if (m <= 2)
        tp->tm_yday = (int)(doy - 306);
    else
        tp->tm_yday = (int)(doy + 59 + ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
    tp->tm_mday = (int)d;
    tp->tm_mon = (int)(m - 1);
    tp->tm_year = (int)(y - 1900);
    tp->tm_isdst = 0;
}

static struct tm broken;

struct tm *gmtime(const time_t *tp)
{
    _tm_fill(*tp, &broken);
    return &broken;
}

/* No time zones: local time is the clock's time. */
struct tm *localtime(const time_t *tp)
{
    _tm_fill(*tp, &broken);
    return &broken;
}
