/*
 * Checks the string and memory functions, the ctype classes, strtol, strtoul, atoi, abs, div and
 * rand against fixed expected results through check, and returns the count of failures from main.
 */
#include "check.h"
#include <ctype.h>
#include <errno.h>
#include <stdlib.h>

int main(void)
{
    char buf[32], *end;
    /* A static array rather than a literal, because strtok writes terminators into the string it
       splits. */
    static char tok[] = ",,a,bc;;d,";
    int c, n;

    check(strlen("") == 0 && strlen("hello") == 5, "strlen");
    check(strcmp("abc", "abc") == 0 && strcmp("ab", "abc") < 0 && strcmp("\xff", "a") > 0, "strcmp");
    check(strncmp("abcx", "abcy", 3) == 0 && strncmp("abcx", "abcy", 4) < 0 && strncmp("a", "b", 0) == 0, "strncmp");
    memset(buf, 'x', sizeof buf);
    strncpy(buf, "ab", 5);
    check(memcmp(buf, "ab\0\0\0x", 6) == 0, "strncpy pads");
    /* Only three bytes are copied, with no terminator; the 0 at buf[3] left by the padding above
       is what memcmp sees. */
    strncpy(buf, "abcdef", 3);
    check(memcmp(buf, "abc\0", 4) == 0, "strncpy truncates");
    strcpy(buf, "ab");
    strcat(buf, "cd");
    strncat(buf, "efgh", 2);
    check(strcmp(buf, "abcdef") == 0, "strcat strncat");
    strcpy(buf, "abca");
    check(strchr(buf, 'a') == buf && strrchr(buf, 'a') == buf + 3 && strchr(buf, 0) == buf + 4 &&
          strchr(buf, 'z') == NULL && strrchr(buf, 0) == buf + 4, "strchr strrchr");
    check(strspn("aabxa", "ab") == 3 && strcspn("xyzab", "ba") == 3 && strspn("", "a") == 0, "strspn strcspn");
    check(strpbrk(buf, "cb") == buf + 1 && strpbrk(buf, "z") == NULL, "strpbrk");
    check(strstr(buf, "ca") == buf + 2 && strstr(buf, "") == buf && strstr(buf, "cab") == NULL &&
          strstr("aaab", "aab") != NULL, "strstr");
    check(strcmp(strtok(tok, ",;"), "a") == 0 && strcmp(strtok(NULL, ",;"), "bc") == 0 &&
          strcmp(strtok(NULL, ",;"), "d") == 0 && strtok(NULL, ",;") == NULL, "strtok");
    strcpy(buf, "0123456789");
    /* The ranges overlap, so memmove must copy from the end; copying byte by byte from the front
       would give "0101010789". */
    memmove(buf + 2, buf, 5);
    check(strcmp(buf, "0101234789") == 0, "memmove up");
    /* buf + 3 is "1234789" at this point, so its first five bytes "12347" land at the start. */
    memmove(buf, buf + 3, 5);
    check(strcmp(buf, "1234734789") == 0, "memmove down");
    check(memchr(buf, '4', 10) == buf + 3 && memchr(buf, '4', 3) == NULL, "memchr");
    check(memcmp("a\x80", "a\x01", 2) > 0, "memcmp unsigned");
    /* strxfrm returns the length 3 even when n is too small; only the call with room for four
       bytes must leave "xyz" in buf. */
    check(strxfrm(buf, "xyz", 2) == 3 && strxfrm(buf, "xyz", 4) == 3 && strcmp(buf, "xyz") == 0, "strxfrm");

    n = 0;
    /* c runs from -1, the value of EOF, to 255, and each class has its own weight, so a wrong
       count in one class changes the sum. */
    for (c = -1; c < 256; ++c)
        n += (isalpha(c) != 0) + 2 * (isdigit(c) != 0) + 4 * (isspace(c) != 0) + 8 * (ispunct(c) != 0) +
             16 * (isxdigit(c) != 0) + 32 * (iscntrl(c) != 0) + 64 * (isprint(c) != 0) + 128 * (isgraph(c) != 0);
    /* 52 letters, 10 digits, 6 spaces, 32 punctuation, 22 hex digits,
       33 controls, 95 printable, 94 graphic */
    check(n == 52 + 2 * 10 + 4 * 6 + 8 * 32 + 16 * 22 + 32 * 33 + 64 * 95 + 128 * 94, "ctype classes");
    check(toupper('a') == 'A' && toupper('1') == '1' && tolower('Z') == 'z' && tolower(-1) == -1 &&
          (isupper)('Q') && !(islower)('Q') && (isalnum)('7'), "ctype functions");

    errno = 0;
    check(strtol("  -2147483648", &end, 10) == -2147483647L - 1 && errno == 0 && *end == 0, "strtol min");
    /* errno is still 0 from the call above; the out-of-range value clamps to the largest long and
       end still passes every digit. */
    check(strtol("2147483648", &end, 10) == 2147483647L && errno == ERANGE && *end == 0, "strtol overflow");
    errno = 0;
    check(strtol("-2147483649x", &end, 10) == -2147483647L - 1 && errno == ERANGE && *end == 'x', "strtol underflow");
    errno = 0;
    check(strtoul("4294967295", NULL, 10) == 4294967295UL && errno == 0, "strtoul max");
    check(strtoul("4294967296", NULL, 10) == 4294967295UL && errno == ERANGE, "strtoul overflow");
    errno = 0;
    /* strtoul accepts a minus sign and negates in unsigned arithmetic, so "-1" gives 4294967295
       with no error. */
    check(strtoul("-1", NULL, 10) == 4294967295UL && errno == 0, "strtoul negated");
    /* In "0x" no hex digit follows the prefix, so only the 0 is read and end stops at the x; "zz"
       in base 36 is 35 * 36 + 35. */
    check(strtol("0x1fZ", &end, 0) == 31 && *end == 'Z' && strtol("0777", NULL, 0) == 511 &&
          strtol("zz", NULL, 36) == 1295 && strtol("0x", &end, 16) == 0 && *end == 'x', "strtol bases");
    strcpy(buf, " +");
    /* With no digits, end goes back to the start of buf, not past the space and sign. */
    check(strtol(buf, &end, 10) == 0 && end == buf, "strtol no digits");
    check(atoi("-123abc") == -123 && atol("  77") == 77, "atoi atol");
    /* div truncates toward zero: -7 / 2 gives quotient -3 and remainder -1. */
    check(abs(-5) == 5 && labs(-70000L) == 70000L && div(-7, 2).quot == -3 && div(-7, 2).rem == -1 &&
          ldiv(70001L, 10L).rem == 1, "abs div");
    srand(1);
    c = rand();
    n = rand();
    /* After srand(1) the first two values are fixed, so any change to the generator or its seeding
       shows here. */
    check(c == 16838 && n == 5758, "rand reference sequence");
    say("done\n");
    return failures;
}
