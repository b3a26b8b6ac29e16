/* time.h: date and time over the QL's clock. time_t counts seconds since
   1970-01-01 00:00:00 of the QL's clock, which keeps local time: there are
   no time zones, localtime is gmtime and tm_isdst is 0. The range is that
   of a 32-bit long (1901 to 2038). clock_t counts 1/50 s (the QL's frame),
   but the clock only has whole seconds. */
#ifndef _TIME_H
#define _TIME_H
#ifndef NULL
#define NULL ((void *)0)
#endif
#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
typedef unsigned long size_t;
#endif
#define CLOCKS_PER_SEC 50
typedef long time_t;
typedef long clock_t;
struct tm {
    int tm_sec;     /* seconds after the minute, 0-60 */
    int tm_min;     /* 0-59 */
    int tm_hour;    /* 0-23 */
    int tm_mday;    /* 1-31 */
    int tm_mon;     /* months since January, 0-11 */
    int tm_year;    /* years since 1900 */
    int tm_wday;    /* days since Sunday, 0-6 */
    int tm_yday;    /* days since 1 January, 0-365 */
    int tm_isdst;   /* always 0 */
};
clock_t clock(void);
double difftime(time_t t1, time_t t0);
time_t mktime(struct tm *tp);
time_t time(time_t *tp);
char *asctime(const struct tm *tp);
char *ctime(const time_t *tp);
struct tm *gmtime(const time_t *tp);
struct tm *localtime(const time_t *tp);
size_t strftime(char *s, size_t maxsize, const char *format, const struct tm *tp);
#endif
