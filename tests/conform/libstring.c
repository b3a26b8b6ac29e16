/* The library: string.h and ctype.h (every character 0..255 and EOF). */
#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include "conform.h"

/* The C locale's classes, spelled out by ranges. */
static int in(int c, int lo, int hi) { return c >= lo && c <= hi; }
/* Each want_ function gives the expected C-locale answer from plain ASCII ranges. */
static int want_upper(int c) { return in(c, 'A', 'Z'); }
static int want_lower(int c) { return in(c, 'a', 'z'); }
static int want_digit(int c) { return in(c, '0', '9'); }
/* Codes 9..13 are tab, newline, vertical tab, form feed and carriage return. */
static int want_space(int c) { return c == ' ' || in(c, 9, 13); }
static int want_cntrl(int c) { return in(c, 0, 31) || c == 127; }
static int want_print(int c) { return in(c, 32, 126); }
/* Punctuation is any printable character that is neither a space nor alphanumeric. */
static int want_punct(int c) { return want_print(c) && c != ' ' && !want_upper(c) && !want_lower(c) && !want_digit(c); }
static int want_xdigit(int c) { return want_digit(c) || in(c, 'a', 'f') || in(c, 'A', 'F'); }

/* The classification functions may return any nonzero value for true, so it is turned into 0 or 1
   before comparing. */
static int truth(int v) { return v != 0; }

int main(void)
{
    int c;
    /* ctype: macros and functions agree with the C locale for every value */
    for (c = -1; c <= 255; c++) {
        /* Failures collect into one flag so each wrong value is printed once. */
        int bad = 0;
        bad |= truth(isupper(c)) != want_upper(c);
        bad |= truth(islower(c)) != want_lower(c);
        bad |= truth(isalpha(c)) != (want_upper(c) || want_lower(c));
        bad |= truth(isdigit(c)) != want_digit(c);
        bad |= truth(isalnum(c)) != (want_upper(c) || want_lower(c) || want_digit(c));
        bad |= truth(isspace(c)) != want_space(c);
        bad |= truth(iscntrl(c)) != want_cntrl(c);
        bad |= truth(isprint(c)) != want_print(c);
        bad |= truth(isgraph(c)) != (want_print(c) && c != ' ');
        bad |= truth(ispunct(c)) != want_punct(c);
        bad |= truth(isxdigit(c)) != want_xdigit(c);
        /* In ASCII the cases differ by 32. Everything outside a-z, EOF included, must come back
           unchanged. */
        bad |= toupper(c) != (want_lower(c) ? c - 32 : c);
        bad |= tolower(c) != (want_upper(c) ? c + 32 : c);
        /* the functions, not the macros */
        bad |= truth((isalpha)(c)) != (want_upper(c) || want_lower(c));
        bad |= truth((isspace)(c)) != want_space(c);
        bad |= (toupper)(c) != (want_lower(c) ? c - 32 : c);
        if (bad) {
            printf("ctype wrong for %d\n", c);
            /* A string literal is nonzero, so its negation always fails the check. */
            CHECK(!"ctype");
        }
    }
    CHECK(EOF == -1 && !isalpha(EOF) && toupper(EOF) == EOF);
    {
        /* argument evaluated once by the macros */
        const char *s = "aB";
        int n = 0;
        n += truth(isupper(*s++));
        n += truth(isupper(*s++));
        /* 'a' is not upper and 'B' is, giving 1. If a macro evaluated its argument twice, s would
           move past the terminator. */
        CHECK(n == 1 && *s == 0);
        s = "x";
        CHECK(toupper(*s++) == 'X' && *s == 0);
    }

    /* string.h */
    {
        char buf[32], buf2[32];
        const char *hay = "hello, world";
        CHECK(strlen("") == 0 && strlen("abc") == 3);
        CHECK(strcpy(buf, "abc") == buf && strcmp(buf, "abc") == 0);
        CHECK(strcat(buf, "def") == buf && strcmp(buf, "abcdef") == 0);
        /* strncpy fills with nulls up to n, so bytes 2 to 4 are all zero. */
        CHECK(strncpy(buf2, "xy", 5) == buf2 && buf2[0] == 'x' && buf2[2] == 0 && buf2[4] == 0);
        memset(buf2, 'z', sizeof buf2);
        strncpy(buf2, "abcdef", 3);
        /* With n smaller than the source, strncpy writes no terminator, so byte 3 keeps its 'z'. */
        CHECK(buf2[2] == 'c' && buf2[3] == 'z');
        strcpy(buf, "ab");
        /* strncat appends at most 2 characters and then always adds a terminator. */
        CHECK(strncat(buf, "cdef", 2) == buf && strcmp(buf, "abcd") == 0);
        CHECK(strcmp("a", "b") < 0 && strcmp("b", "a") > 0 && strcmp("abc", "abc") == 0);
        /* The bytes are compared as unsigned char: 0xff is 255, which is greater than 'a' at 97. */
        CHECK(strcmp("ab", "abc") < 0 && strcmp("\xff", "a") > 0);   /* compared as unsigned char */
        CHECK(strncmp("abcx", "abcy", 3) == 0 && strncmp("abcx", "abcy", 4) < 0 && strncmp("a", "b", 0) == 0);
        CHECK(memcmp("\x80", "\x01", 1) > 0 && memcmp("abc", "abd", 2) == 0 && memcmp("abc", "abd", 3) < 0);
        /* "hello, world" is 12 long, so searching for 0 finds the terminator at offset 12. */
        CHECK(strchr(hay, 'o') == hay + 4 && strchr(hay, 'z') == 0 && strchr(hay, 0) == hay + 12);
        /* In "hello, world" the 'w' is at 7 and the last 'o' at 8. */
        CHECK(strrchr(hay, 'o') == hay + 8 && strrchr(hay, 'h') == hay && strrchr(hay, 0) == hay + 12);
        CHECK(strstr(hay, "wor") == hay + 7 && strstr(hay, "") == hay && strstr(hay, "worlds") == 0);
        /* strspn counts "aabb" as 4. strcspn stops at 'c' after 2, and an empty reject set spans
           the whole string. */
        CHECK(strspn("aabbcd", "ab") == 4 && strcspn("abcd", "dc") == 2 && strcspn("abc", "") == 3);
        CHECK(strpbrk(hay, "wd") == hay + 7 && strpbrk(hay, "XYZ") == 0);
        /* A 7-byte limit stops just short of the 'w' at offset 7. memchr does not stop at an
           embedded null, so it finds the 'b'. */
        CHECK(memchr(hay, 'w', 12) == hay + 7 && memchr(hay, 'w', 7) == 0 && memchr("a\0b", 'b', 3) != 0);
        {
            char text[] = "  one, two;;three ";
            /* strtok skips leading separators, writes a null after each token and keeps its place
               internally. Later calls pass null to go on, and ";;" counts as one gap. */
            char *t = strtok(text, " ,;");
            CHECK(t && strcmp(t, "one") == 0);
            t = strtok(0, " ,;");
            CHECK(t && strcmp(t, "two") == 0);
            t = strtok(0, " ,;");
            CHECK(t && strcmp(t, "three") == 0);
            /* Only a trailing separator remains, so no token is returned. */
            CHECK(strtok(0, " ,;") == 0);
        }
        {
            char m[16] = "0123456789";
            /* Overlapping copy forward: "01234" lands at offset 2, leaving "01" + "01234" + "789". */
            CHECK(memmove(m + 2, m, 5) == m + 2 && memcmp(m, "0101234789", 10) == 0);
            strcpy(m, "0123456789");
            /* Overlapping copy backward: "34567" lands at offset 0, and offsets 5..9 keep "56789". */
            memmove(m, m + 3, 5);
            CHECK(memcmp(m, "3456756789", 10) == 0);
            CHECK(memcpy(buf, "xyz", 4) == buf && strcmp(buf, "xyz") == 0);
            CHECK(memset(buf, 0x41, 3) == buf && memcmp(buf, "AAA", 3) == 0);
            /* memset converts its value to unsigned char, so 0x141 stores 0x41. */
            memset(buf, 0x141, 1);
            CHECK(buf[0] == 0x41);
        }
        {
            /* large and odd-aligned block operations */
            static char big1[1001], big2[1001];
            int k, ok = 1;
            for (k = 0; k < 1001; k++)
                big1[k] = (char)(k * 7);
            /* The destination is offset by one byte, so the copy runs on an odd address. */
            memcpy(big2 + 1, big1, 999);
            for (k = 0; k < 999; k++)
                ok &= big2[k + 1] == big1[k];
            CHECK(ok && memcmp(big2 + 1, big1, 999) == 0);
            /* Afterwards big1[3..992] holds the old big1[0..989], which big2[1..990] already
               copied. */
            memmove(big1 + 3, big1, 990);
            CHECK(memcmp(big1 + 3, big2 + 1, 990) == 0);
        }
        /* In the C locale strcoll orders like strcmp. strxfrm returns the length 3 and, with room
           for 10, copies the string. */
        CHECK(strcoll("a", "b") < 0 && strxfrm(buf, "abc", 10) == 3 && strcmp(buf, "abc") == 0);
        CHECK(strerror(0) != 0 && strlen(strerror(1)) > 0);
    }
    return conform_done("libstring");
}
