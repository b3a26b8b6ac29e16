/* Text processing as report writers and parsers do it: a table laid out
   with widths and precisions taken from arguments (negative ones too), a
   printf wrapper passing its va_list to vsprintf, %n, the h modifier, the
   floating conversions at their rounding edges; parsing back with sscanf
   (scan sets, suppressed fields, widths, %n, %i's bases, what the return
   value says when input runs out), strtol and strtoul with their end
   pointers, strtod; splitting with strtok, strspn and strcspn; word
   wrapping a paragraph to a width. */
#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include "conform.h"

/* Shared output of format(). vsprintf writes into it with no bound, so every format() call must
   produce fewer than 512 characters, and each call replaces the previous text. */
static char buf[512];

/* Returns 1 on a match. Otherwise it prints both strings with the caller's line and returns 0,
   which CHECK then receives. */
static int same(const char *got, const char *want, int line)
{
    if (strcmp(got, want) == 0)
        return 1;
    printf("line %d: got \"%s\" want \"%s\"\n", line, got, want);
    return 0;
}

/* __LINE__ expands where SAME is used, so a mismatch report names the line of the failing check. */
#define SAME(got, want) CHECK(same(got, want, __LINE__))

/* Hands its variable arguments on to vsprintf through a va_list. It returns vsprintf's count of
   characters written, not counting the terminating NUL. */
static int format(const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vsprintf(buf, fmt, ap);
    va_end(ap);
    return n;
}

/* One table row. The name is cut or padded to the column width, and qty and price are
   right-aligned. */
struct item {
    const char *name;
    long qty;
    double price;
};

static void report(void)
{
    static const struct item items[] = {
        { "widget", 12, 3.5 }, { "gadget with a long name", 3, 1234.125 }, { "nut", 1000, 0.015 },
        { "", -4, -2.675 },
    };
    static const char *const want[] = {
        "|widget    |    12|     3.50|",
        "|gadget wit|     3|  1234.12|",
        "|nut       |  1000|     0.01|",
        "|          |    -4|    -2.67|",
    };
    char line[80];
    /* w is both the width and the precision of the name column, so longer names are truncated. The
       price column is w - 1 = 9 wide with p = 2 decimals. */
    int i, w = 10, p = 2;
    double total = 0;
    for (i = 0; i < 4; i++) {
        /* Example, second row: %-*.*s takes 10 as width and precision, giving "gadget wit". -(-6)
           is a positive width of 6, right-aligning 3. 1234.125 is an exact binary tie and the
           expected text wants 1234.12. 0.015 and -2.675 are stored just below those decimals, so
           they round down to 0.01 and -2.67. */
        int n = sprintf(line, "|%-*.*s|%*ld|%*.*f|", w, w, items[i].name, -(-6), items[i].qty, w - 1, p,
                        items[i].price);
        /* sprintf's return must equal the number of characters actually written. */
        CHECK(n == (int)strlen(line));
        SAME(line, want[i]);
        /* total = 42 + 3702.375 + 15 + 10.7 = 3770.075 within rounding, and the floating checks
           below reuse it. */
        total += items[i].qty * items[i].price;
    }
    /* A negative * width means left-justify with width 5, so 42 becomes "42   ". A negative *
       precision counts as none, so 5 prints as "5". */
    format("%s=%*d|%-*d|%.*d|", "neg", -5, 42, 4, 7, -3, 5);
    SAME(buf, "neg=42   |7   |5|");
    /* %.3g switches to e style because the exponent 3 is not below the precision 3, and # keeps
       the trailing zeros of 1.00. %g uses e style for 1e-5 (exponent below -4) and for 123456789
       (exponent 8, not below 6). */
    format("[%10.4f][%-10.2e][%+.3g][%#.3g][%g][%g][%G]", total, total, total, 1.0, 1e-5, 123456789.0, 1.5e-10);
    SAME(buf, "[ 3770.0750][3.77e+03  ][+3.77e+03][1.00][1e-05][1.23457e+08][1.5E-10]");
    /* Exact ties round to even: 0.5 to 0, 1.5 and 2.5 to 2, 0.25 to 0.2, and 1234.5 to 1.234e+03.
       -0.5 keeps its sign as -0. 1.005 is stored below 1.005 and gives 1.00. */
    format("%.0f %.0f %.0f %.0f %.1f %.2f %.3e", 0.5, 1.5, 2.5, -0.5, 0.25, 1.005, 1234.5);
    SAME(buf, "0 2 2 -0 0.2 1.00 1.234e+03");
    /* # keeps the decimal point even with zero precision (2.e+00, 3.), and -0.0 prints its sign.
       %g prints 100000 plainly since its exponent 5 is below 6, and 0.0001 plainly since exponent
       -4 is not below -4. */
    format("%e|%f|%g|%.0e|%#.0e|%#.0f|%g|%g", 0.0, -0.0, 100000.0, 5e-300, 2.0, 3.0, 1e100, 0.0001);
    SAME(buf, "0.000000e+00|-0.000000|100000|5e-300|2.e+00|3.|1e+100|0.0001");
    {
        int a = -1;
        short h = -1;
        long l = -1;
        /* %n, %hn and %ln store the count so far (2, 4 and 4) into an int, a short and a long, and
           print nothing. h converts each argument to short width: 70000 - 65536 = 4464, 65537
           becomes 1, and 0x12345 prints as 2345. */
        format("ab%ncd%hn%ln|%hd|%hu|%hx", &a, &h, &l, (int)70000L, (unsigned)65537L, 0x12345);
        CHECK(a == 2 && h == 4 && l == 4);
        SAME(buf, "abcd|4464|1|2345");
    }
    /* %#o and %#x add nothing to zero. %5c pads a char on the left and %-3c pads it on the right. */
    format("%5c|%-3c|%c%c|%%|%o|%#o|%#x|%#X|%x", 'x', 'y', 'a', 'b', 0, 0, 255, 255, 0);
    SAME(buf, "    x|y  |ab|%|0|0|0xff|0XFF|0");
    /* The 0 flag pads after the sign, giving -003.142 and +0000042, with a space for the blank
       flag. With - the 0 flag is ignored and padding goes on the right. */
    format("%08.3f|%-8.3f|%+08d|% 08d|%08x|%-08x|", -3.14159, 2.71828, 42, 42, 0xbeef, 0xbeef);
    SAME(buf, "-003.142|2.718   |+0000042| 0000042|0000beef|beef    |");
    /* The expected text holds only where long is 32 bits: LONG_MAX is 2147483647, and 0x7fffffff
       is 17777777777 in octal. */
    format("%ld|%ld|%lx|%lo|%lu", LONG_MAX, LONG_MIN, 0x7fffffffL, 0x7fffffffL, 4000000000UL);
    SAME(buf, "2147483647|-2147483648|7fffffff|17777777777|4000000000");
    /* Precision caps how many characters of a string are taken, so %.0s prints none. Width then
       pads what is left. */
    format("%.3s|%-6.2s|%6s|%.0s|%s", "abcdef", "abcdef", "ab", "gone", "");
    SAME(buf, "abc|ab    |    ab||");
}

/* Each sscanf return counts only assigned conversions; %n and suppressed %* fields never count. */
static void scanning(void)
{
    char word[16], rest[32], set[16];
    int a = 0, b = 0, n = 0, m = 0, r;
    long l = 0;
    unsigned long u = 0, u2 = 0;
    double d = 0;
    float f = 0;
    char c3[4] = "***";

    /* Blanks in the format match any run of whitespace, including none. %n reports 16, the full
       length of the input, and is not counted in r. */
    r = sscanf("key = value ; 42", "%15[a-z] = %15[^; ] ; %d%n", word, rest, &a, &n);
    CHECK(r == 3 && a == 42 && n == 16);
    SAME(word, "key");
    SAME(rest, "value");
    /* A ] right after [ is a member and a trailing - is literal, so the set is ], x and -. The
       scan stops at y, which %[^ ] then takes. */
    r = sscanf("]]x-y abc", "%15[]x-]%15[^ ]", set, rest);
    CHECK(r == 2);
    SAME(set, "]]x-");
    SAME(rest, "y");
    /* Widths split one run of digits: 3 digits give 123, 2 give 45, and %ld takes the remaining
       678. */
    r = sscanf("12345678", "%3d%2d%ld", &a, &b, &l);
    CHECK(r == 3 && a == 123 && b == 45 && l == 678);
    /* %i picks the base from the prefix: 0x1f is 31, 017 is octal 15, -0X10 is -16, and 19 is
       decimal. */
    r = sscanf("0x1f 017 -0X10 19", "%i %i %i %i", &a, &b, &n, &m);
    CHECK(r == 4 && a == 31 && b == 15 && n == -16 && m == 19);
    r = sscanf("skip 99 take 7", "%*s %*d %s %d", word, &a);
    CHECK(r == 2 && a == 7);
    SAME(word, "take");
    /* %3c stores exactly 3 chars and adds no NUL, so c3[3] keeps the 0 from its initializer. */
    r = sscanf("abcdef", "%3c%n", c3, &n);
    CHECK(r == 1 && n == 3 && c3[0] == 'a' && c3[2] == 'c' && c3[3] == 0);
    /* Input that ends before any conversion, even after blanks, returns EOF. A non-matching
       character returns 0 instead. */
    r = sscanf("   ", "%d", &a);
    CHECK(r == EOF);
    r = sscanf("", "%d", &a);
    CHECK(r == EOF);
    r = sscanf("x", "%d", &a);
    CHECK(r == 0);
    /* a is reset so the check proves that 5 was stored. The second %d fails at x, which leaves b
       alone and r at 1. */
    a = -1;
    r = sscanf("5 x", "%d %d", &a, &b);
    CHECK(r == 1 && a == 5);
    /* The third conversion overwrites d with 7e-2 and stops at x, which %s then reads. */
    r = sscanf("1.5e3 -.25 7e-2x", "%lf %f %lf%s", &d, &f, &d, word);
    CHECK(r == 4 && d == 0.07 && f == -0.25f);
    SAME(word, "x");
    /* %lo accepts a leading +, and octal 077 is 63. */
    r = sscanf("4000000000 -1 +077", "%lu %ld %lo", &u, &l, &u2);
    CHECK(r == 3 && u == 4000000000UL && l == -1 && u2 == 63);
    r = sscanf("100%done", "%d%%%s", &a, word);
    CHECK(r == 2 && a == 100);
    SAME(word, "done");
    /* %c does not skip whitespace, so the blank before each %c is what skips the leading blanks
       and the tab. */
    r = sscanf("  a\tb\n", " %c %c", &word[0], &word[1]);
    CHECK(r == 2 && word[0] == 'a' && word[1] == 'b');
    /* Both %n directives run but neither is counted, so r is 0 while a and b get the offsets 1 and
       2. */
    r = sscanf("ab", "a%nb%n", &a, &b);
    CHECK(r == 0 && a == 1 && b == 2);
    /* A literal mismatch at the first character stops before %d, so the result is 0, not EOF. */
    r = sscanf("x12", "y%d", &a);
    CHECK(r == 0);
}

/* Each table row gives the input text, the base, the expected value, the characters consumed (end
   - text) and whether ERANGE is expected. */
static void conversions(void)
{
    static const struct {
        const char *text;
        int base;
        long value;
        int used;
        int range;
    } longs[] = {
        { "  -123abc", 10, -123, 6, 0 }, { "0x", 16, 0, 1, 0 }, { "0x", 0, 0, 1, 0 }, { "0xg", 0, 0, 1, 0 },
        { "  +0x7FffFFff", 0, LONG_MAX, 13, 0 }, { "-2147483648", 10, LONG_MIN, 11, 0 },
        { "2147483648", 10, LONG_MAX, 10, 1 }, { "-99999999999999", 10, LONG_MIN, 15, 1 },
        { "zz", 36, 1295, 2, 0 }, { "Zz", 36, 1295, 2, 0 }, { "012", 0, 10, 3, 0 }, { "019", 0, 1, 2, 0 },
        { "   ", 10, 0, 0, 0 }, { "-", 10, 0, 0, 0 }, { "+ 1", 10, 0, 0, 0 }, { "111", 2, 7, 3, 0 },
        { "1012", 2, 5, 3, 0 }, { "0x10", 16, 16, 4, 0 }, { "0X", 0, 0, 1, 0 },
    };
    static const struct {
        const char *text;
        int base;
        unsigned long value;
        int used;
        int range;
    } ulongs[] = {
        { "4294967295", 10, ULONG_MAX, 10, 0 }, { "4294967296", 10, ULONG_MAX, 10, 1 },
        { "-1", 10, ULONG_MAX, 2, 0 }, { "ffffffff", 16, 0xffffffffUL, 8, 0 }, { " 0x", 0, 0, 2, 0 },
        { "37777777777", 8, 0xffffffffUL, 11, 0 }, { "-0", 0, 0, 2, 0 },
    };
    static const struct {
        const char *text;
        double value;
        int used;
    } doubles[] = {
        { "  1.25e+2xyz", 125.0, 9 }, { ".5", 0.5, 2 }, { "5.", 5.0, 2 }, { "-0.0", -0.0, 4 }, { "1e", 1.0, 1 },
        { "1e+", 1.0, 1 }, { ".", 0.0, 0 }, { "e5", 0.0, 0 }, { "0x10", 0.0, 1 }, { "+.1E1", 1.0, 5 },
        { "123456789012345678901234567890", 123456789012345678901234567890.0, 30 },
    };
    unsigned i;
    char *end;
    /* Rows to note: "0x" with no hex digit after it consumes only the 0 (used 1), and "019" in
       base 0 is octal and stops at 9, giving 1. Text with no digits, such as "   " or "+ 1",
       consumes nothing. Overflow clamps to LONG_MAX or LONG_MIN yet still consumes every digit. */
    for (i = 0; i < sizeof longs / sizeof longs[0]; i++) {
        long v;
        /* errno is cleared before each call because strtol sets it only on overflow and never
           clears it. */
        errno = 0;
        v = strtol(longs[i].text, &end, longs[i].base);
        if (v != longs[i].value || end - longs[i].text != longs[i].used || (errno == ERANGE) != longs[i].range) {
            printf("strtol(\"%s\", %d): %ld used %ld errno %d\n", longs[i].text, longs[i].base, v,
                   (long)(end - longs[i].text), errno);
            CHECK(0);
        }
    }
    for (i = 0; i < sizeof ulongs / sizeof ulongs[0]; i++) {
        unsigned long v;
        errno = 0;
        /* Among the ulongs rows, "-1" negates 1 in unsigned arithmetic to ULONG_MAX without
           ERANGE, and " 0x" consumes " 0", 2 characters. */
        v = strtoul(ulongs[i].text, &end, ulongs[i].base);
        if (v != ulongs[i].value || end - ulongs[i].text != ulongs[i].used || (errno == ERANGE) != ulongs[i].range) {
            printf("strtoul(\"%s\", %d): %lu used %ld errno %d\n", ulongs[i].text, ulongs[i].base, v,
                   (long)(end - ulongs[i].text), errno);
            CHECK(0);
        }
    }
    for (i = 0; i < sizeof doubles / sizeof doubles[0]; i++) {
        /* Among the doubles rows, an incomplete exponent ("1e", "1e+") is not consumed, so only
           "1" is used. "0x10" is expected to stop after its 0. */
        double v = strtod(doubles[i].text, &end);
        if (v != doubles[i].value || end - doubles[i].text != doubles[i].used) {
            printf("strtod(\"%s\"): %.17g used %ld\n", doubles[i].text, v, (long)(end - doubles[i].text));
            CHECK(0);
        }
    }
    errno = 0;
    /* 1e400 exceeds double's range, so the result is HUGE_VAL with ERANGE, and the whole text is
       still consumed. */
    CHECK(strtod("1e400", &end) == HUGE_VAL && errno == ERANGE && *end == 0);
    errno = 0;
    /* A null end pointer is accepted, and nothing is stored through it. */
    CHECK(strtod("-1e400", 0) == -HUGE_VAL && errno == ERANGE);
    CHECK(atoi("  -17x") == -17 && atol("+2147483647") == LONG_MAX && atof("2.5e-1") == 0.25);
}

static void splitting(void)
{
    char csv[] = "name,,age;city ,;zip";
    static const char *const want[] = { "name", "age", "city ", "zip" };
    char *tok;
    int n = 0;
    /* strtok treats each run of , and ; as one separator, so the empty field in ",," yields no
       token. n steps in the loop's third clause, reaching 4 after the last token. */
    for (tok = strtok(csv, ",;"); tok; tok = strtok(0, ",;"), n++)
        CHECK(n < 4 && strcmp(tok, want[n]) == 0);
    /* Once the string is used up, further strtok(0, ...) calls keep returning null. */
    CHECK(n == 4 && strtok(0, ",") == 0);
    /* csv now has NULs where the separators ending tokens were. */
    CHECK(memcmp(csv, "name\0,age\0city \0;zip", 21) == 0);
    /* strspn counts the leading run of blanks and a tab (4). An empty reject set lets strcspn take
       the whole string (3). */
    CHECK(strspn("  \t x", " \t") == 4 && strcspn("abc;def", ";,") == 3 && strcspn("abc", "") == 3);
    CHECK(strspn("", "abc") == 0 && strspn("abc", "") == 0 && strcspn("", "x") == 0);
    {
        static const char hello[] = "hello, world", hay[] = "abababac";
        /* strpbrk finds the comma at index 5; an empty set matches nothing. */
        CHECK(strpbrk(hello, "w!,") == hello + 5 && strpbrk(hello, "xyz") == 0 && strpbrk(hello, "") == 0);
        /* In "abababac", "ababac" first matches at 2 after a false start at 0. An empty needle
           matches at the start. */
        CHECK(strstr(hay, "ababac") == hay + 2 && strstr(hay, "") == hay && strstr(hay, "abac") == hay + 4);
        CHECK(strstr(hay, "abacx") == 0 && strstr(hay, "c") == hay + 7 && strstr("", "a") == 0);
    }
}

/* Fills lines of at most width characters, breaking at blanks; a word
   longer than a line gets a line of its own. */
static int wrap(const char *text, int width, char *out)
{
    /* col is the length of the current output line, and lines counts lines begun, so blank input
       returns 0. */
    int lines = 0, col = 0;
    while (*text) {
        size_t len;
        /* Newlines in the input count as blanks, so runs of spaces and line breaks collapse into
           one separator. */
        text += strspn(text, " \n");
        len = strcspn(text, " \n");
        /* Only trailing blanks were left. */
        if (!len)
            break;
        /* A word goes on a new line when it plus one space would pass width. Requiring col to be
           nonzero means a word longer than width still lands on an empty line of its own. */
        if (col && col + 1 + (int)len > width) {
            *out++ = '\n';
            col = 0;
        }
        if (col) {
            *out++ = ' ';
            col++;
        } else
            lines++;
        /* Output is never longer than the input, since each blank run becomes one character, so
           out needs strlen(text) + 1 bytes. */
        memcpy(out, text, len);
        out += len;
        col += (int)len;
        text += len;
    }
    *out = 0;
    return lines;
}

static void wrapping(void)
{
    static const char para[] =
        "The quick brown fox   jumps over\nthe lazy dog; pneumonoultramicroscopicsilicovolcanoconiosis is a long word.";
    char out[200];
    /* At width 20, "The quick brown fox" and "jumps over the lazy" are 19 characters each, and
       adding " dog;" would pass 20. The 45-letter word exceeds any line, so the paragraph takes 5
       lines. */
    CHECK(wrap(para, 20, out) == 5);
    SAME(out, "The quick brown fox\njumps over the lazy\ndog;\npneumonoultramicroscopicsilicovolcanoconiosis\nis a long word.");
    CHECK(wrap("  ", 10, out) == 0 && out[0] == 0);
    /* With room to spare the whole paragraph fits on one line, its blank runs and the newline
       collapsed to single spaces. */
    CHECK(wrap(para, 200, out) == 1 && strlen(out) == 106);
}

/* Runs each group in turn and returns conform_done's result as the exit status. */
int main(void)
{
    report();
    scanning();
    conversions();
    splitting();
    wrapping();
    return conform_done("textfmt");
}
