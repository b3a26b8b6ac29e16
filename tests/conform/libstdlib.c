/* The library: stdlib.h (conversions with bases and overflow, qsort,
   bsearch, div/ldiv, abs/labs, rand, malloc family) and stdio's printf
   and scanf families with flags, widths and precisions. */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "conform.h"

/* Returns -1, 0 or 1 by comparison instead of x - y, which could overflow for ints far apart. */
static int cmp_int(const void *a, const void *b)
{
    int x = *(const int *)a, y = *(const int *)b;
    return x < y ? -1 : x > y;
}
/* qsort hands over pointers to the elements, which are char pointers, so each argument is
   dereferenced once before strcmp. */
static int cmp_str(const void *a, const void *b) { return strcmp(*(char *const *)a, *(char *const *)b); }

/* sprintf into a buffer and compare */
static char out[256];
/* A comma expression: sprintf runs with the whole parenthesised argument list, whose first item
   must be out. The result is 1 on a match; otherwise both strings are printed and the result is 0. */
#define FMT(want, args) (sprintf args, strcmp(out, want) == 0 ? 1 : (printf("  got \"%s\" want \"%s\"\n", out, want), 0))

int main(void)
{
    char *end;
    /* strtol and strtoul */
    errno = 0;
    /* Leading spaces are skipped and conversion stops at the first non-digit, where end is left
       pointing. */
    CHECK(strtol("  -123xyz", &end, 10) == -123 && *end == 'x' && errno == 0);
    CHECK(strtol("0x1F", &end, 16) == 31 && *end == 0);
    /* Base 0 takes the base from the prefix: "0x" means hex, a leading 0 means octal ("017" is
       15), anything else is decimal. */
    CHECK(strtol("0x1F", &end, 0) == 31 && strtol("017", 0, 0) == 15 && strtol("19", 0, 0) == 19);
    /* In base 36 the letters stand for 10..35 in either case, so "Zz" is 35*36+35 = 1295. */
    CHECK(strtol("z", &end, 36) == 35 && strtol("Zz", 0, 36) == 35 * 36 + 35);
    CHECK(strtol("101", 0, 2) == 5 && strtol("777", 0, 8) == 511 && strtol("+42", 0, 10) == 42);
    CHECK(strtol("xyz", &end, 10) == 0 && strcmp(end, "xyz") == 0);
    /* When no digits are found, end is set back to the start of the input, not past the skipped
       spaces. */
    CHECK(strtol("  ", &end, 10) == 0 && end[0] == ' ');
    /* Only the "0" converts, so end points at the 'x'. */
    CHECK(strtol("0x", &end, 16) == 0 && *end == 'x');
    errno = 0;
    /* These expectations assume a 32-bit long. */
    CHECK(strtol("2147483647", 0, 10) == LONG_MAX && errno == 0);
    CHECK(strtol("-2147483648", 0, 10) == LONG_MIN && errno == 0);
    /* On overflow the result clamps to LONG_MAX and errno becomes ERANGE, yet all the digits are
       still consumed. */
    CHECK(strtol("2147483648", &end, 10) == LONG_MAX && errno == ERANGE && *end == 0);
    errno = 0;
    CHECK(strtol("-99999999999", 0, 10) == LONG_MIN && errno == ERANGE);
    errno = 0;
    CHECK(strtoul("4294967295", 0, 10) == ULONG_MAX && errno == 0);
    CHECK(strtoul("4294967296", 0, 10) == ULONG_MAX && errno == ERANGE);
    errno = 0;
    /* A minus sign is applied in unsigned arithmetic, so "-1" becomes ULONG_MAX with no error. */
    CHECK(strtoul("0xffffffff", 0, 16) == 0xffffffffUL && strtoul("-1", 0, 10) == ULONG_MAX && errno == 0);
    CHECK(atoi("  56abc") == 56 && atol("-70000") == -70000L && atoi("") == 0);
    CHECK(strtod("1.5e3xyz", &end) == 1500.0 && *end == 'x' && strtod("-.25", 0) == -0.25);
    CHECK(atof("3.75") == 3.75 && strtod("0x", &end) == 0 && strtod("1e400", 0) > 1e308);

    /* div, ldiv, abs, labs */
    {
        div_t q = div(-7, 2);
        ldiv_t lq = ldiv(100000L, -7L);
        /* Division truncates toward zero: -7/2 gives -3 remainder -1, and 100000/-7 gives -14285
           remainder 5, since -14285*-7 = 99995. */
        CHECK(q.quot == -3 && q.rem == -1 && lq.quot == -14285 && lq.rem == 5);
        /* INT_MIN + 1 is used because abs(INT_MIN) has no representable result. */
        CHECK(abs(-5) == 5 && abs(5) == 5 && labs(-70000L) == 70000L && abs(INT_MIN + 1) == INT_MAX);
    }
    /* rand */
    {
        int k, r1[5], ok = 1;
        srand(1);
        for (k = 0; k < 5; k++)
            r1[k] = rand();
        srand(1);
        for (k = 0; k < 5; k++)
            ok &= rand() == r1[k];
        CHECK(ok && RAND_MAX == 32767);
        for (k = 0; k < 1000; k++) {
            int r = rand();
            ok &= r >= 0 && r <= RAND_MAX;
        }
        CHECK(ok);
        srand(1);
        /* For seed 1 the generator computes 1*1103515245+12345 = 1103527590, and 1103527590/65536
           = 16838, which is below 32768. */
        CHECK(rand() == 16838);                  /* the C89 example generator */
    }
    /* qsort and bsearch */
    {
        int a[100], k, ok = 1, key;
        char *names[] = { "pear", "apple", "fig", "kiwi", "banana" };
        for (k = 0; k < 100; k++)
            a[k] = (k * 37) % 101 - 50;
        qsort(a, 100, sizeof a[0], cmp_int);
        for (k = 1; k < 100; k++)
            ok &= a[k - 1] <= a[k];
        CHECK(ok);
        key = a[42];
        CHECK(bsearch(&key, a, 100, sizeof a[0], cmp_int) == &a[42]);
        key = 1000;
        CHECK(bsearch(&key, a, 100, sizeof a[0], cmp_int) == 0);
        /* With zero elements nothing can match, whatever the key. */
        CHECK(bsearch(&key, a, 0, sizeof a[0], cmp_int) == 0);
        qsort(names, 5, sizeof names[0], cmp_str);
        CHECK(strcmp(names[0], "apple") == 0 && strcmp(names[4], "pear") == 0);
        /* Sorting zero or one element must leave the array untouched and must not call into bad
           memory. */
        qsort(a, 0, sizeof a[0], cmp_int);
        qsort(a, 1, sizeof a[0], cmp_int);
    }
    /* malloc, calloc, realloc, free */
    {
        char *p = malloc(10), *q;
        int *z = calloc(20, sizeof(int)), k, ok = 1;
        CHECK(p != 0 && z != 0);
        for (k = 0; k < 20; k++)
            ok &= z[k] == 0;
        CHECK(ok);
        strcpy(p, "123456789");
        /* realloc keeps the old contents up to the smaller size. After this call only q may be
           used, not p. */
        q = realloc(p, 100000);
        CHECK(q != 0 && strcmp(q, "123456789") == 0);
        free(q);
        free(z);
        free(0);
        CHECK(realloc(0, 5) != 0);
    }

    /* printf family */
    CHECK(FMT("42", (out, "%d", 42)));
    /* %-4d pads 42 on the right to "42  ", %05d puts the zeros after the sign ("-0042"), and % d
       gives a space in place of a plus. */
    CHECK(FMT("-42|42  |  -42|-0042|+42| 42", (out, "%d|%-4d|%5d|%05d|%+d|% d", -42, 42, -42, -42, 42, 42)));
    /* A precision on %d is a minimum digit count: %8.5d gives "00042" right-aligned in 8 columns. */
    CHECK(FMT("00042|   00042|42   ", (out, "%.5d|%8.5d|%-5i", 42, 42, 42)));
    /* Zero printed with precision 0 produces no digits at all. */
    CHECK(FMT("|", (out, "%.0d|", 0)));
    CHECK(FMT("-2147483648|2147483647|4294967295", (out, "%ld|%d|%lu", LONG_MIN, INT_MAX, ULONG_MAX)));
    /* %#x of 0 prints a bare "0" with no prefix, and %#o adds one leading 0. */
    CHECK(FMT("ff|FF|0xff|0XFF|377|0377|0", (out, "%x|%X|%#x|%#X|%o|%#o|%#x", 255, 255, 255, 255, 255, 255, 0)));
    /* The 0 flag pads between the "0x" prefix and the digits, making width 6 "0x001f". */
    CHECK(FMT("  0x1f|0x001f", (out, "%#6x|%#06x", 31, 31)));
    /* %hd converts 65535 to short, giving -1. */
    CHECK(FMT("65535|-1|65535", (out, "%hu|%hd|%u", 65535, 65535, 65535)));
    CHECK(FMT("x|  y|z  |%", (out, "%c|%3c|%-3c|%%", 'x', 'y', 'z')));
    CHECK(FMT("abc|  abc|abc  |ab|   ab|(null)", (out, "%s|%5s|%-5s|%.2s|%5.2s|%s", "abc", "abc", "abc", "abc", "abc", "(null)")));
    /* Each * takes an int argument before the value; %.*d with 3 gives "007". */
    CHECK(FMT("  7|7  |007", (out, "%*d|%-*d|%.*d", 3, 7, 3, 7, 3, 7)));
    /* A negative width from * acts as the - flag with width 3. */
    CHECK(FMT("7  ", (out, "%*d", -3, 7)));
    CHECK(FMT("3.141593|3.14|3|3.|  3.1416|3.1416  |+3.14|003.14", (out, "%f|%.2f|%.0f|%#.0f|%8.4f|%-8.4f|%+.2f|%06.2f",
        3.14159265, 3.14159265, 3.14159265, 3.14159265, 3.14159265, 3.14159265, 3.14159265, 3.14159265)));
    CHECK(FMT("-0.500000|0.000000|1000000.000000", (out, "%f|%f|%f", -0.5, 0.0, 1e6)));
    /* The halfway cases 2.5 and 3.5 round to the even digit. %g switches to exponent form when the
       exponent is below -4 or at least the precision of 6, so 1e6 and 1e-5 take that form but
       123456.7 does not. */
    CHECK(FMT("2|4|0.1|1e+06|1e-05|123457|1.23457e+06", (out, "%.0f|%.0f|%g|%g|%g|%g|%g", 2.5, 3.5, 0.1, 1e6, 1e-5, 123456.7, 1234567.0)));
    CHECK(FMT("1.500000e+00|1.5E+00|-1.234560e-10|1e+100", (out, "%e|%.1E|%e|%.0e", 1.5, 1.5, -1.23456e-10, 1e100)));
    /* For %.1g, 100000 has exponent 5, which is at least 1, so it prints 1e+05. The # flag keeps
       trailing zeros and the point. */
    CHECK(FMT("100000|1e+05|0.0001|1.00000|1.|0.000123", (out, "%g|%.1g|%g|%#g|%#.1g|%.3g", 100000.0, 100000.0, 0.0001, 1.0, 1.0, 0.000123)));
    CHECK(FMT("1.23457e+10", (out, "%g", 12345678901.0)));
    CHECK(FMT("0.3|0.33|9.9e-01", (out, "%.1f|%.2g|%.1e", 0.25 + 0.05, 1.0 / 3, 0.99)));
    CHECK(FMT("2.50", (out, "%.2Lf", (long double)2.5)));
    {
        int n1 = 0, n2 = 0;
        /* %n stores the number of characters written so far: 2 after "ab" and 6 after "abcdef". */
        sprintf(out, "ab%ncdef%n", &n1, &n2);
        CHECK(n1 == 2 && n2 == 6);
        CHECK(sprintf(out, "%s%d", "xy", 123) == 5);
    }
    {
        void *p = &out;
        char pbuf[40];
        sprintf(pbuf, "%p", p);
        /* The form of %p is up to the implementation, so only non-empty output is checked. */
        CHECK(strlen(pbuf) > 0);
    }
    /* scanf family */
    {
        int a, b, n;
        long l;
        unsigned u;
        short h;
        float f;
        double d;
        char s[20], c, set[20];
        CHECK(sscanf("12 -34", "%d %d", &a, &b) == 2 && a == 12 && b == -34);
        /* %i reads prefixes the same way strtol does with base 0. */
        CHECK(sscanf("0x1f 017 99", "%i %i %i", &a, &b, &n) == 3 && a == 31 && b == 15 && n == 99);
        CHECK(sscanf("ff 17 123456789", "%x %o %ld", &a, &b, &l) == 3 && a == 255 && b == 15 && l == 123456789L);
        CHECK(sscanf("4000000000 -5", "%u %hd", &u, &h) == 2 && u == 4000000000u && h == -5);
        CHECK(sscanf("1.5 -2.5e2", "%f %lf", &f, &d) == 2 && f == 1.5f && d == -250.0);
        CHECK(sscanf("hello world", "%s %c", s, &c) == 2 && strcmp(s, "hello") == 0 && c == 'w');
        /* Width 3 stops the first %d after "123", and the second %d takes the rest. */
        CHECK(sscanf("12345", "%3d%d", &a, &b) == 2 && a == 123 && b == 45);
        CHECK(sscanf("abc123", "%[a-c]%d", set, &a) == 2 && strcmp(set, "abc") == 0 && a == 123);
        CHECK(sscanf("xy:z", "%[^:]:%c", set, &c) == 2 && strcmp(set, "xy") == 0 && c == 'z');
        /* %*d converts without storing or counting. %n records the 3 characters used, and neither
           adds to the return value. */
        CHECK(sscanf("5 6", "%*d %d%n", &a, &n) == 1 && a == 6 && n == 3);
        /* Empty input fails before any conversion and gives EOF, while a mismatch on "x" gives 0. */
        CHECK(sscanf("", "%d", &a) == EOF && sscanf("x", "%d", &a) == 0);
        /* %c does not skip white space, and the literal ',' must match exactly. */
        CHECK(sscanf("a,b", "%c,%c", &c, s) == 2 && c == 'a' && s[0] == 'b');
        /* A space in the format skips any run of input spaces, and %% matches one literal '%'. */
        CHECK(sscanf("  42%", " %d%%", &a) == 1 && a == 42);
    }
    return conform_done("libstdlib");
}
