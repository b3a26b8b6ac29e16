/* The library: signal and raise, time conversions (gmtime, mktime,
   strftime, difftime), locale, errno, getenv, assert with NDEBUG. */
#include <errno.h>
#include <locale.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#define NDEBUG
#include <assert.h>
#include "conform.h"

/* Written by the handler and read after raise returns. */
static volatile int got;
static void handler(int s) { got = s; }

int main(void)
{
    time_t t;
    struct tm *tm, x;
    char buf[80];
    /* The handler stores the signal number. raise returns 0 once the handler has returned. */
    CHECK(signal(SIGINT, handler) != SIG_ERR && raise(SIGINT) == 0 && got == SIGINT);
    got = 0;
    /* An ignored signal never reaches the handler, so got stays 0. */
    CHECK(signal(SIGINT, SIG_IGN) != SIG_ERR && raise(SIGINT) == 0 && got == 0);
    CHECK(clock() != (clock_t)-1 && time(0) != (time_t)-1);
    /* 1970 is not a leap year, so 365 days lands on 1 January 1971, a Friday (tm_wday 5). */
    t = 86400L * 365;
    tm = gmtime(&t);
    CHECK(tm && tm->tm_year == 71 && tm->tm_mon == 0 && tm->tm_mday == 1 && tm->tm_wday == 5);
    /* 33 characters, not counting the null. */
    CHECK(strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %a %b %j %%", tm) == 33);
    CHECK(strcmp(buf, "1971-01-01 00:00:00 Fri Jan 001 %") == 0);
    t = 951782400L + 3661;                      /* 2000-02-29 01:01:01 */
    tm = gmtime(&t);
    CHECK(tm->tm_mon == 1 && tm->tm_mday == 29 && tm->tm_hour == 1 && tm->tm_yday == 59);
    strcpy(buf, asctime(tm));
    CHECK(strcmp(buf, "Tue Feb 29 01:01:01 2000\n") == 0);
    memset(&x, 0, sizeof x);
    x.tm_year = 100; x.tm_mon = 1; x.tm_mday = 29; x.tm_isdst = -1;
    /* The check expects mktime's local time to match gmtime's UTC. February 2000 has 29 days, so
       day 31 below carries over into March. */
    CHECK(mktime(&x) == 951782400L && x.tm_wday == 2 && x.tm_yday == 59);
    x.tm_mday = 31;                             /* normalised: March 2nd */
    CHECK(mktime(&x) == 951782400L + 2 * 86400L && x.tm_mon == 2 && x.tm_mday == 2);
    CHECK(difftime((time_t)100, (time_t)40) == 60.0);
    CHECK(strcmp(setlocale(LC_ALL, 0), "C") == 0 && strcmp(localeconv()->decimal_point, ".") == 0);
    CHECK(setlocale(LC_ALL, "C") != 0);
    errno = 0;
    /* The value exceeds the range of long, so strtol sets errno. */
    strtol("99999999999", 0, 10);
    CHECK(errno == ERANGE);
    CHECK(getenv("NO_SUCH_VARIABLE_HERE") == 0);
    assert(0);                                  /* NDEBUG: no effect */
    return conform_done("libmisc");
}
