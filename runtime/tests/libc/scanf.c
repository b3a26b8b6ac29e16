/* The scanf family against the host's: a table of formats and inputs for
   each kind of destination, printing the count returned, the values stored
   and the %n positions; then fscanf and scanf on files, where a mismatch
   leaves the stream at the character that did not match. Built for the
   host and the QL, the outputs must be byte for byte the same. (Where the
   host takes an incomplete number such as "1e" as a match, or counts a %c
   cut short by the end of input, it departs from C; those cases are in
   scanstd.c.) */
#include <stdio.h>
#include <string.h>

/* One case: a format and its input. Each table ends with a null fmt, which stops its loop in main. */
struct scase {
    const char *fmt;
    const char *in;
};

/* Covers empty and blank input, partial matches, widths that split digits (%2d%d on "12345" gives
   12 and 345), base detection by %i, suppression, literal % and both int limits. */
static const struct scase ints[] = {
    {"%d", "42"}, {"%d", "  -17xyz"}, {"%d", "+8"}, {"%d", ""}, {"%d", "   "}, {"%d", "abc"},
    {"%d%d", "1 2"}, {"%d %d", "1\n\t 2"}, {"%d,%d", "3,4"}, {"%d,%d", "3;4"}, {"%d%n", "123 rest"},
    {"%2d%d", "12345"}, {"%3d%n%d", "-1234"}, {"%i", "0x1F"}, {"%i", "017"}, {"%i", "-0X10"},
    {"%i", "09"}, {"%i%d", "0x"}, {"%*d%d", "5 6"}, {"%*d%n", "77 "}, {"%d%%%d", "5%6"},
    {"%d %% %d", "5 % 6"}, {"x%dy", "x9y"}, {"x%dy%d", "x9z3"}, {"%d", "2147483647"},
    {"%d", "-2147483648"}, {"%n%d", "  5"}, {"a%n", "abc"}, {"%d %n", "1    "}, {"%1d%1d%1d", "987"},
    {"%d", "-"}, {"%d%d", "1 -"}, {"%4i", "0x12345"}, {"%d", "1e5"}, {"%dabc%n", "1ab"},
    {0, 0}
};

/* "%o%d" on "789" stops octal at 8, storing 7 and then 89 by %d. */
static const struct scase uns[] = {
    {"%u", "4294967295"}, {"%o", "777"}, {"%o%d", "789"}, {"%x", "ff"}, {"%X", "0XAb"},
    {"%x", "0x"}, {"%x%n", "1g"}, {"%3x%x", "abcdef"}, {"%u", "-1"}, {"%o %x %u", "10 10 10"},
    {0, 0}
};

static const struct scase shorts[] = {
    {"%hd", "-300"}, {"%hu%hx", "65535 7fff"}, {"%hi%hn", "0x7f"}, {0, 0}
};

static const struct scase longs[] = {
    {"%ld", "-123456789"}, {"%lu%lx", "2000000000 7eadbeef"}, {"%li%ln", "-0x10 "}, {"%lo", "17777777777"},
    {0, 0}
};

/* Printed at %.17g, so any rounding difference from the host shows. Overflowing, subnormal and
   very long inputs are included. */
static const struct scase doubles[] = {
    {"%lf", "3.25"}, {"%le", "-1e-3"}, {"%lg", "  .5"}, {"%lE", "6.02214076e23"}, {"%lG", "1."},
    {"%lf", "-.e1"}, {"%lf%lf", "1.5 2.5"}, {"%3lf%lf", "1.2345"},
    {"%lf", "1e400"}, {"%lf", "4.9406564584124654e-324"}, {"%lf", "0.1"}, {"%lf", "+123456789012345678901234567890"},
    {"%lf", "e5"}, {"%*lf%lf", "1 2"}, {"%lf", "."}, {"%lf", "-"}, {"%6lf", "-1.5e10"},
    {"%lf", "1.7976931348623157e308"}, {"%lf", "2.2250738585072014e-308"}, {"%lf,%lf", "1,2"},
    {0, 0}
};

/* The %n after each conversion shows how far the number reached: "2.5e-3x" stops at 6. */
static const struct scase dn[] = {
    {"%lf%n", "2.5e-3x"}, {"%lf%n", "7 "}, {"%le%n", "-1.25E+2,"}, {0, 0}
};

static const struct scase sn[] = {
    {"%[a-c]%n", "abcd"}, {"%s%n", "word  "}, {"%[^\n]%n", "a line\nnext"}, {"%s %n", "a  b"}, {0, 0}
};

/* 16777217 is 2^24+1, which no float holds, so it rounds to 16777216. */
static const struct scase floats[] = {
    {"%f", "3.14159"}, {"%e", "1e-40"}, {"%g", "3.4028235e38"}, {"%f", "16777217"}, {"%f%f", "0.1 -0.2"},
    {0, 0}
};

static const struct scase ldoubles[] = {
    {"%Lf", "1.5"}, {"%Le", "-2.25e3"}, {"%Lg", "0.125"}, {0, 0}
};

/* %c neither skips blanks nor stores a terminator, so "%3c" leaves "abc" followed by the '#' fill.
   A ']' right after '[' or '^' belongs to the set. */
static const struct scase strs[] = {
    {"%s", "hello world"}, {"%s%s", "  a  b  "}, {"%3s%s", "abcdef"}, {"%s", ""}, {"%s", "   "},
    {"%c", "xyz"}, {"%c%c", " a"}, {"%3c", "abcd"}, {" %c", "   q"}, {"%[abc]", "abcabd"},
    {"%[^,],%s", "one,two"}, {"%[]a]", "]a]b"}, {"%[^]x]", "abc]x"}, 
    {"%2[0-9]%s", "12345"}, {"%[x]", "abc"}, {"%[x]", ""}, {"%*s%s", "skip keep"}, {"%*c%c", "ab"},
    {"%*[a-z]%[0-9]", "abc123def"}, {"%c%s", "  x"},
    {0, 0}
};

/* Starts the output line for one case; the caller appends the stored values. */
static void head(const char *fmt, const char *in, int r)
{
    printf("[%s] [%s] -> %d:", fmt, in, r);
}

int main(void)
{
    int i, k, r, iv[4];
    unsigned uv[4];
    short sv[4];
    long lv[4];
    double dv[4];
    float fv[4];
    long double ldv[2];
    char s1[16], s2[16];
    FILE *f;
    void *pv;
    for (i = 0; ints[i].fmt; ++i) {
        /* The sentinel tells untouched destinations apart from stored ones. */
        for (k = 0; k < 4; ++k)
            iv[k] = -777;
        /* Four pointers are passed every time; the standard ignores those the format does not use. */
        r = sscanf(ints[i].in, ints[i].fmt, &iv[0], &iv[1], &iv[2], &iv[3]);
        head(ints[i].fmt, ints[i].in, r);
        printf(" %d %d %d %d\n", iv[0], iv[1], iv[2], iv[3]);
    }
    for (i = 0; uns[i].fmt; ++i) {
        for (k = 0; k < 4; ++k)
            uv[k] = 777;
        r = sscanf(uns[i].in, uns[i].fmt, &uv[0], &uv[1], &uv[2], &uv[3]);
        head(uns[i].fmt, uns[i].in, r);
        printf(" %u %u %u %u\n", uv[0], uv[1], uv[2], uv[3]);
    }
    for (i = 0; shorts[i].fmt; ++i) {
        for (k = 0; k < 4; ++k)
            sv[k] = -7;
        r = sscanf(shorts[i].in, shorts[i].fmt, &sv[0], &sv[1], &sv[2], &sv[3]);
        head(shorts[i].fmt, shorts[i].in, r);
        printf(" %d %d %d %d\n", sv[0], sv[1], sv[2], sv[3]);
    }
    for (i = 0; longs[i].fmt; ++i) {
        for (k = 0; k < 4; ++k)
            lv[k] = -7;
        r = sscanf(longs[i].in, longs[i].fmt, &lv[0], &lv[1], &lv[2], &lv[3]);
        head(longs[i].fmt, longs[i].in, r);
        printf(" %ld %ld %ld %ld\n", lv[0], lv[1], lv[2], lv[3]);
    }
    for (i = 0; doubles[i].fmt; ++i) {
        for (k = 0; k < 4; ++k)
            dv[k] = -7.0;
        /* iv[0] is the %n target for doubles, reached only when the format has one after two
           conversions. */
        iv[0] = -1;
        r = sscanf(doubles[i].in, doubles[i].fmt, &dv[0], &dv[1], &iv[0]);
        head(doubles[i].fmt, doubles[i].in, r);
        printf(" %.17g %.17g %d\n", dv[0], dv[1], iv[0]);
    }
    for (i = 0; dn[i].fmt; ++i) {
        dv[0] = -7.0;
        iv[0] = -1;
        r = sscanf(dn[i].in, dn[i].fmt, &dv[0], &iv[0]);
        head(dn[i].fmt, dn[i].in, r);
        printf(" %.17g %d\n", dv[0], iv[0]);
    }
    for (i = 0; floats[i].fmt; ++i) {
        for (k = 0; k < 4; ++k)
            fv[k] = -7.0f;
        r = sscanf(floats[i].in, floats[i].fmt, &fv[0], &fv[1]);
        head(floats[i].fmt, floats[i].in, r);
        printf(" %.9g %.9g\n", (double)fv[0], (double)fv[1]);
    }
    for (i = 0; ldoubles[i].fmt; ++i) {
        ldv[0] = -7.0;
        r = sscanf(ldoubles[i].in, ldoubles[i].fmt, &ldv[0]);
        head(ldoubles[i].fmt, ldoubles[i].in, r);
        printf(" %.17g\n", (double)ldv[0]);
    }
    for (i = 0; strs[i].fmt; ++i) {
        /* The '#' fill shows exactly which bytes were written, terminator included; s1[15] is then
           forced to 0 so the result always prints. */
        memset(s1, '#', sizeof s1);
        memset(s2, '#', sizeof s2);
        iv[0] = -1;
        r = sscanf(strs[i].in, strs[i].fmt, s1, s2, &iv[0]);
        s1[15] = s2[15] = 0;
        /* Turns any stored newline into '|' so each case stays on one output line. */
        for (k = 0; k < 15; ++k) {
            if (s1[k] == '\n')
                s1[k] = '|';
            if (s2[k] == '\n')
                s2[k] = '|';
        }
        head(strs[i].fmt, strs[i].in, r);
        printf(" %s %s %d\n", s1, s2, iv[0]);
    }
    for (i = 0; sn[i].fmt; ++i) {
        memset(s1, '#', sizeof s1);
        iv[0] = -1;
        r = sscanf(sn[i].in, sn[i].fmt, s1, &iv[0]);
        s1[15] = 0;
        head(sn[i].fmt, sn[i].in, r);
        printf(" %s %d\n", s1, iv[0]);
    }
    pv = 0;
    r = sscanf("0x1234", "%p", &pv);
    printf("%%p -> %d: %lx\n", r, (unsigned long)pv);
    /* streams: a mismatch leaves the stream at the character that did not
       match, and end of input gives EOF */
    f = fopen("scan_in", "w");
    fputs("12 abc 3.5 x:7\n-4 tail", f);
    fclose(f);
    f = fopen("scan_in", "r");
    /* Reads 12, "abc" and 3.5, returning 3. */
    r = fscanf(f, "%d%s%lf", &iv[0], s1, &dv[0]);
    printf("fscanf %d %d %s %.17g\n", r, iv[0], s1, dv[0]);
    /* The blank is skipped, 'x' fails %d and stays unread, so fgetc returns it. */
    r = fscanf(f, "%d", &iv[1]);
    printf("fscanf %d, next %c\n", r, fgetc(f));
    /* ':' matches literally, then 7, then -4 across the newline, and "tail" fits %4s: 3 items. */
    r = fscanf(f, ":%d%d %4s", &iv[1], &iv[2], s2);
    printf("fscanf %d %d %d %s\n", r, iv[1], iv[2], s2);
    /* Only the end of the file remains, so fscanf gives EOF and the end-of-file flag is set. */
    r = fscanf(f, "%d", &iv[3]);
    printf("fscanf at end %d %d\n", r, feof(f) != 0);
    fclose(f);
    /* Reattaches stdin to the same file, so scanf reads from its start: 12 and "abc". */
    if (freopen("scan_in", "r", stdin) == NULL)
        return 1;
    r = scanf("%d %s", &iv[0], s1);
    printf("scanf %d %d %s\n", r, iv[0], s1);
    remove("scan_in");
    return 0;
}
