/* time, clock, difftime, ctime and localtime over the QL's clock, and
   strftime's %Z (no zone known) and a conversion it does not know. */
#include "check.h"
#include <time.h>

int main(void)
{
    time_t t, u;
    clock_t c;
    struct tm *p;
    char buf[40];
    t = time(&u);
    check(t == u && t != (time_t)-1, "time");
    check(t > 1600000000L, "time after 2020");
    p = localtime(&t);
    check(p->tm_year >= 120 && p->tm_isdst == 0, "localtime");
    check(strcmp(ctime(&t), asctime(gmtime(&t))) == 0 && strlen(ctime(&t)) == 25, "ctime");
    check(difftime(t + 90, t) == 90.0 && difftime((time_t)-5, (time_t)5) == -10.0, "difftime");
    c = clock();
    check(c >= 0 && CLOCKS_PER_SEC == 50, "clock");
    check(strftime(buf, sizeof buf, "[%Z]%q", p) == 4 && strcmp(buf, "[]%q") == 0, "%Z and unknown");
    say("done\n");
    return failures;
}
