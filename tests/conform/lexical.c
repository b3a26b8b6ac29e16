/* Lexical elements: trigraphs, escapes, integer, floating and character
   constants with their types, string literals and their concatenation. */
#include <string.h>
#include "conform.h"

/* The type of a constant, told apart by size and signedness. */
#define IS_UNSIGNED(x) ((x) * 0 - 1 > 0)

int main(void)
{

    /* escapes */
    CHECK('\a' == 7 && '\b' == 8 && '\f' == 12 && '\n' == 10);
    CHECK('\r' == 13 && '\t' == 9 && '\v' == 11);
    CHECK('\\' == 92 && '\'' == 39 && '\"' == 34 && '\?' == 63 && '"' == 34);
    CHECK('\0' == 0 && '\7' == 7 && '\101' == 65);
    CHECK("\1010"[0] == 'A' && "\1010"[1] == '0');
    CHECK("\x41g"[0] == 'A' && "\x41g"[1] == 'g');
    CHECK('\x7f' == 127);
    CHECK('\377' == -1);            /* plain char is signed */
    CHECK('\xff' == -1);
    CHECK((unsigned char)'\377' == 255);
    CHECK(sizeof("\0\0") == 3);
    CHECK(strlen("a\0b") == 1);
    CHECK("\x000041"[0] == 'A');
    CHECK("\0101"[0] == 8 && "\0101"[1] == '1');

    /* wide constants: the wide character type is plain char here */
    CHECK(L'a' == 97 && sizeof(L"ab") == 3 && L"ab"[1] == 'b' && sizeof L'x' == 1);   /* wchar_t */

    /* character constants are int */
    CHECK(sizeof('a') == sizeof(int));
    CHECK('a' == 97 && 'A' == 65 && '0' == 48 && ' ' == 32);

    /* integer constants and their types */
    CHECK(sizeof(0) == 4 && sizeof(0L) == 4 && sizeof(0U) == 4 && sizeof(0UL) == 4);
    CHECK(!IS_UNSIGNED(2147483647));
    CHECK(IS_UNSIGNED(2147483648));      /* C89: unsigned long */
    CHECK(IS_UNSIGNED(0x80000000));      /* unsigned int */
    CHECK(!IS_UNSIGNED(0x7fffffff));
    CHECK(IS_UNSIGNED(0xffffffff));
    CHECK(IS_UNSIGNED(037777777777));
    CHECK(!IS_UNSIGNED(017777777777));
    CHECK(IS_UNSIGNED(1u) && IS_UNSIGNED(1U) && IS_UNSIGNED(1ul) && IS_UNSIGNED(1LU));
    CHECK(IS_UNSIGNED(1uL) && IS_UNSIGNED(1Ul));
    CHECK(!IS_UNSIGNED(1l) && !IS_UNSIGNED(1L));
    CHECK(IS_UNSIGNED(0x80000000L));
    CHECK(!IS_UNSIGNED(-2147483647 - 1));
    CHECK(-2147483648 > 0);              /* negation of an unsigned long */
    CHECK(-0x80000000 == 0x80000000);
    CHECK(0x10 == 16 && 0X1f == 31 && 0xABCDEF == 11259375 && 0xabcdef == 0XABCDEF);
    CHECK(010 == 8 && 0777 == 511 && 00 == 0 && 0 == 0x0);
    CHECK(4294967295 == 0xffffffff && 4294967295 == -1);
    CHECK(0xFFFFFFFFu / 2 == 2147483647);
    CHECK(2147483648 / 2 == 1073741824);
    CHECK(-1 < 0 && -1 > 0u && -1L > 0UL && !(-1 > 0L));

    /* floating constants */
    CHECK(sizeof(1.0) == 8 && sizeof(1.0f) == 4 && sizeof(1.0F) == 4);
    CHECK(1.5 == 3.0 / 2 && .5 == 0.5 && 5. == 5.0 && 1e2 == 100.0 && 1E-2 == 0.01);
    CHECK(2.5e+1 == 25.0 && 250e-1 == 25.0 && 0.0 == 0);
    CHECK(1.5f == 1.5 && 0.1f != 0.1 && (float)0.1 == 0.1f);
    CHECK(1.0L == 1.0 && 123.456e3 == 123456.0);
    CHECK(1e300 * 10 > 1e300);
    CHECK(3.4028234e38f > 3.4e38f);

    /* strings */
    CHECK(sizeof("abc") == 4);
    CHECK(sizeof("ab" "cd") == 5);
    CHECK(strcmp("ab" "cd" "" "e", "abcde") == 0);
    CHECK(sizeof("" "") == 1);
    CHECK("\x4" "1"[0] == 4 && "\x4" "1"[1] == '1');
    CHECK("\1" "23"[0] == 1);
    CHECK("abc"[3] == 0 && *"xyz" == 'x');
    {
        char *p = "hello", *q = "hello";
        CHECK(strcmp(p, q) == 0);
        CHECK(p[4] == 'o');
    }
    /* identifiers: 31 significant characters, case matters */
    {
        int abcdefghijklmnopqrstuvwxyz12345a = 1, abcdefghijklmnopqrstuvwxyz12345b = 2;
        int Name = 3, name = 4, _x = 5, x_ = 6;
        CHECK(abcdefghijklmnopqrstuvwxyz12345a + abcdefghijklmnopqrstuvwxyz12345b == 3);
        CHECK(Name == 3 && name == 4 && _x == 5 && x_ == 6);
    }
    /* comments: none nest, and a comment is a space */
    CHECK(1 /* /* */ == 1);
    CHECK(2/**/*3 == 6);
    /* maximal munch */
    {
        int a = 5, b = 2, c;
        c = a+++b;          /* (a++) + b */
        CHECK(c == 7 && a == 6);
        c = a---b;
        CHECK(c == 4 && a == 5);
        c = a - -b;
        CHECK(c == 7);
        c = a&&b;
        CHECK(c == 1);
    }
    return conform_done("lexical");
}
