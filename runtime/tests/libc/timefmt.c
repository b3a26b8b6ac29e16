/* gmtime, strftime (every C89 conversion), asctime and mktime over a table
   of times from 1901 to 2038, and mktime's normalising of fields out of
   range; run on the host too (in UTC) and compared byte for byte. */
#include <stdio.h>
#include <string.h>
#include <time.h>

static const long fixed[] = {
    0L, 1L, -1L, 59L, 86399L, 86400L, -86400L, -86401L, 951782400L, 951868800L, 946684799L,
    946684800L, 978307199L, 978307200L, 68169600L, 1234567890L, 1700000000L, 2147483647L,
    -2147483647L - 1L, -2000000000L, 1000000000L, 1719792000L, 1735689599L, 1735689600L,
    -315619200L, -283996800L, 4107542L, 1104537600L, 1230768000L
};

static const char all[] = "%a|%A|%b|%B|%c|%d|%H|%I|%j|%m|%M|%p|%S|%U|%w|%W|%x|%X|%y|%Y|%%";

static void show(const struct tm *p)
{
    char buf[200];
    printf("%d %d %d %d %d %d %d %d %d\n", p->tm_sec, p->tm_min, p->tm_hour, p->tm_mday, p->tm_mon,
           p->tm_year, p->tm_wday, p->tm_yday, p->tm_isdst);
    printf("%d [%s]\n", (int)strftime(buf, sizeof buf, all, p), buf);
    fputs(asctime(p), stdout);
}

static void one(long v)
{
    time_t t = (time_t)v;
    struct tm copy;
    printf("%ld: ", v);
    copy = *gmtime(&t);
    show(&copy);
    printf("mktime %ld\n", (long)mktime(&copy));
}

int main(void)
{
    unsigned long x = 12345UL;
    int i;
    struct tm tm;
    char buf[8];
    static const int fields[][6] = {
        /* sec, min, hour, mday, mon, year */
        {0, 0, 0, 1, 0, 70},     {61, 59, 23, 31, 11, 99}, {0, 0, 0, 0, 0, 100},
        {-1, 0, 0, 1, 0, 100},   {0, 0, 0, 32, 0, 101},    {0, 0, 0, 1, 14, 95},
        {0, 0, 0, 1, -1, 95},    {0, 0, 0, -30, -13, 95},  {3600, 3600, 48, 29, 1, 104},
        {0, -1440, 0, 1, 2, 100}, {0, 0, 0, 366, 0, 96},   {59, 59, 23, 28, 1, 100},
        {0, 0, 0, 1, 24, 60},    {100000, 0, 0, 1, 0, 50}, {0, 0, -25, 1, 0, 138}
    };
    for (i = 0; i < (int)(sizeof fixed / sizeof fixed[0]); ++i)
        one(fixed[i]);
    for (i = 0; i < 300; ++i) {
        unsigned long y;
        x = (x * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
        y = x ^ (x >> 13);
        /* the 32 bits as a signed long, the same on a 64-bit host */
        one((y & 0x80000000UL ? -2147483647L - 1L : 0L) + (long)(y & 0x7FFFFFFFUL));
    }
    for (i = 0; i < (int)(sizeof fields / sizeof fields[0]); ++i) {
        memset(&tm, 0, sizeof tm);
        tm.tm_sec = fields[i][0];
        tm.tm_min = fields[i][1];
        tm.tm_hour = fields[i][2];
        tm.tm_mday = fields[i][3];
        tm.tm_mon = fields[i][4];
        tm.tm_year = fields[i][5];
        tm.tm_isdst = 0;
        printf("normalised %ld: ", (long)mktime(&tm));
        show(&tm);
    }
    /* too small a buffer: 0 */
    printf("%d %d\n", (int)strftime(buf, 5, "%Y-%m", &tm), (int)strftime(buf, 8, "%Y-%m", &tm));
    printf("%d\n", (int)strftime(buf, 1, "", &tm));
    return 0;
}
