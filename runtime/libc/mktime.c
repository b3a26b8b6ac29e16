#include <time.h>

void _tm_fill(time_t t, struct tm *tp);

/* Days from 1970-01-01 to y-m-1 (m 1-12) in the proleptic Gregorian
   calendar, for any year. */
static long days_from_civil(long y, long m)
{
    long era, yoe, doy, doe;
    y -= m <= 2;
    era = (y >= 0 ? y : y - 399) / 400;
    yoe = y - era * 400;
    doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + doe - 719468L;
}

/* The time_t of a broken-down local time whose fields may lie outside
   their ranges (61 seconds, month 14, day -3...): the fields are summed
   as they stand, then *tp is rewritten with the normalised values and the
   week and year days. (time_t)-1 when the time is outside time_t's range. */
time_t mktime(struct tm *tp)
{
    long year = tp->tm_year, mon = tp->tm_mon;
    double t;
    year += mon / 12;
    mon %= 12;
    if (mon < 0) {
        mon += 12;
        --year;
    }
    if (year < -2000 || year > 2000)
        return (time_t)-1;
    t = (double)days_from_civil(year + 1900, mon + 1) * 86400.0 + ((double)tp->tm_mday - 1) * 86400.0 +
        (double)tp->tm_hour * 3600.0 + (double)tp->tm_min * 60.0 + (double)tp->tm_sec;
    if (t < -2147483648.0 || t > 2147483647.0)
        return (time_t)-1;
    _tm_fill((time_t)t, tp);
    return (time_t)t;
}
