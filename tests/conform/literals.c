/* String and character literals: concatenation (escapes end at a literal's
   end), sizes, every simple, octal and hex escape, embedded NULs, arrays
   initialised from literals (exactly filling, padded, sized by them),
   literals as arrays (indexed, offset, in conditional expressions, in
   static pointer initialisers), tables of strings, long literals, wide
   literals (wchar_t is char here) and multi-character constants. */
#include <stddef.h>
#include <string.h>
#include "conform.h"

/* Adjacent literals are joined into one array "hello" before parsing, with a single terminating
   NUL, so the joined literal is six bytes. */
static const char *const greeting = "hel" "lo";
/* Since exact has no terminator, it can't go to strlen or strcmp; the checks read its elements one
   at a time. */
static char exact[3] = "abc";            /* no room for the NUL: none stored */
/* Elements past the literal's three bytes are zero, so padded[2] through padded[7] all read 0. */
static char padded[8] = "ab";
/* The length comes from the literal: 'a', NUL, 'b' and the final NUL make 4, though strlen stops
   at 1. */
static char sized[] = "a\0b";
static const char *names[] = { "zero", "one", "two", "" };
/* Each row is six chars, enough for "green" and its NUL; shorter names are zero-padded, so grid is
   3 * 6 = 18 bytes. */
static const char grid[][6] = { "red", "green", "blue" };
/* tag receives 'x', 'y' and zeros up to its four bytes, so tag[3] is 0. */
static struct { char tag[4]; int n; } rec = { "xy", 3 };
/* A literal plus a constant is an address constant, allowed in a static initialiser; past points
   at 'c', so past[-2] reaches 'a' inside the same array. */
static const char *past = "abcdef" + 2;

static void concatenation(void)
{
    CHECK(strcmp(greeting, "hello") == 0 && sizeof("hel" "lo") == 6);
    /* An escape ends with its literal: "\x1" "2" is byte 1 then '2', three bytes with the NUL,
       whereas the single literal "\x12" would be one byte. */
    CHECK(sizeof("\x1" "2") == 3 && "\x1" "2"[0] == 1 && "\x1" "2"[1] == '2');
    /* In the same way "\0" "1" keeps the NUL and '1' apart, and "\1" "23" does not become the
       octal escape \123. */
    CHECK(sizeof("\0" "1") == 3 && "\0" "1"[1] == '1' && "\1" "23"[1] == '2');
    /* Empty pieces contribute nothing but the one final NUL. */
    CHECK(sizeof("" "" "") == 1 && sizeof("a" "" "b") == 3);
    /* Each piece is nine characters including its newline: 9 + 9 = 18. */
    CHECK(strlen("line one\n" "line two\n") == 18);
}

static void escapes(void)
{
    CHECK('\a' == 7 && '\b' == 8 && '\f' == 12 && '\n' == 10 && '\r' == 13 && '\t' == 9 && '\v' == 11);
    CHECK('\?' == '?' && '\'' == 39 && '\"' == 34 && '\\' == 92 && "\'"[0] == 39 && "\""[0] == 34);
    CHECK('\0' == 0 && '\12' == 10 && '\101' == 'A' && '\x41' == 'A' && '\x7f' == 127);
    /* The cast is needed because plain char may be signed, which would make '\377' negative. */
    CHECK((unsigned char)'\377' == 255 && (unsigned char)'\xff' == 255 && (unsigned char)"\377"[0] == 255);
    /* Octal \123 is 83, the code of 'S'; the '4' after it stays a separate character. */
    CHECK(sizeof("\1234") == 3 && "\1234"[0] == 'S' && "\1234"[1] == '4');   /* at most three octal digits */
    CHECK(sizeof("\x41" "B") == 3 && "\x4""1"[1] == '1' && "\x4""1"[0] == 4);
    /* The seven characters are a, tab, b, backslash, c, quote and d. */
    CHECK(strlen("a\tb\\c\"d") == 7 && sizeof "\n" == 2 && sizeof "" == 1);
}

static void arrays_from_literals(void)
{
    char local[5] = "hi";
    char whole[] = "whole";
    /* sizeof "copy" is 5, room for the four letters and the NUL that strcpy writes. */
    char copy[sizeof "copy"];
    CHECK(exact[0] == 'a' && exact[2] == 'c' && sizeof exact == 3);
    CHECK(sizeof padded == 8 && padded[1] == 'b' && padded[2] == 0 && padded[7] == 0);
    CHECK(sizeof sized == 4 && sized[0] == 'a' && sized[1] == 0 && sized[2] == 'b' && sized[3] == 0);
    CHECK(local[2] == 0 && local[4] == 0 && sizeof whole == 6 && whole[5] == 0);
    /* local and whole are arrays holding their own copy of the literal, so writing to them is
       allowed. */
    local[0] = 'H';
    whole[0] = 'W';
    CHECK(strcmp(local, "Hi") == 0 && strcmp(whole, "Whole") == 0);
    strcpy(copy, "copy");
    CHECK(sizeof copy == 5 && strcmp(copy, "copy") == 0);
    CHECK(strcmp(rec.tag, "xy") == 0 && rec.tag[3] == 0 && rec.n == 3);
    CHECK(sizeof grid == 18 && strcmp(grid[1], "green") == 0 && grid[0][5] == 0 && grid[2][4] == 0);
    /* The empty string is still an element, so the table counts 4. */
    CHECK(strcmp(names[2], "two") == 0 && names[3][0] == 0 && sizeof names / sizeof names[0] == 4);
}

static void literals_as_arrays(void)
{
    /* volatile stops the compiler from knowing these values, so the conditional expressions are
       evaluated at run time. */
    volatile int one = 1, zero = 0;
    const char *p;
    /* Index 3 of "abc" is its terminating NUL. */
    CHECK("abc"[1] == 'b' && *"xyz" == 'x' && *("xyz" + 2) == 'z' && "abc"[3] == 0);
    CHECK(strcmp(past, "cdef") == 0 && past[-2] == 'a');
    p = one ? "yes" : "no";
    CHECK(strcmp(p, "yes") == 0 && strcmp(zero ? "yes" : "no", "no") == 0);
    CHECK((one ? "left" : "right")[1] == 'e' && sizeof("abc") == 4 && sizeof(&"abc"[0]) == sizeof(char *));
    /* one * 10 + 5 is 15, the index of 'f'. */
    CHECK("0123456789abcdef"[one * 10 + 5] == 'f');
    p = "abc";
    CHECK(p != 0 && p[0] == 'a');
}

static void long_literals(void)
{
    /* Eight 70-digit pieces make 560 characters, and the NUL makes 561. */
    static const char big[] =
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789"
        "0123456789012345678901234567890123456789012345678901234567890123456789";
    int i, ok = 1;
    CHECK(sizeof big == 561 && strlen(big) == 560);
    for (i = 0; i < 560; i++)
        ok &= big[i] == '0' + i % 70 % 10;
    CHECK(ok);
}

static void wide_and_multichar(void)
{
    wchar_t w[] = L"ab";
    CHECK(sizeof(wchar_t) == 1 && sizeof w == 3 && w[0] == 'a' && w[2] == 0 && L'a' == 'a');
    CHECK(sizeof(L"x" L"y") == 3 && L"xy"[1] == 'y');
    /* Each later character goes into a lower byte, so 'A' (0x41) and 'B' (0x42) give 0x4142. */
    CHECK('AB' == 0x4142 && 'ABCD' == 0x41424344L && sizeof('AB') == sizeof(int));
}

int main(void)
{
    concatenation();
    escapes();
    arrays_from_literals();
    literals_as_arrays();
    long_literals();
    wide_and_multichar();
    return conform_done("literals");
}
