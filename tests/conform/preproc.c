/* The preprocessor through zarn: object and function-like macros, # and ##,
   rescanning and the no-recursion rule, #if arithmetic, conditional
   inclusion, predefined macros and the #include forms. */
#include <string.h>
#include <stdlib.h>
#include "conform.h"
#include "conform.h"            /* guarded: a second inclusion adds nothing */
#define HDR "conform.h"
#include HDR
#define SYSHDR <limits.h>
#include SYSHDR

static int SELF = 10;

#define EMPTY
#define ONE 1
#define TWO (ONE + ONE)
#define SQ(x) ((x) * (x))
#define STR(x) #x
#define XSTR(x) STR(x)
#define CAT(a, b) a ## b
#define XCAT(a, b) CAT(a, b)
#define f(a) a*g
#define g(a) f(a)
#define SELF SELF + 1
#define LPAREN (
#define ID(x) x
#define ARGS2(a, b) (a) - (b)
#define NOARGS() 42
#define COMMA ,
#define q(x) x
#define r(x,y) x ## y
#define str(s) # s
#define xstr(s) str(s)
#define hash_hash # ## #
#define mkstr(a) # a
#define in_between(a) mkstr(a)
#define join(c, d) in_between(c hash_hash d)

static int fn(int x) { return x + 100; }
#define fn(x) fn((x) * 2)

int main(void)
{
    int CAT(var, 1) = 5, xy = 9;
    int ab = 3;
    CHECK(TWO == 2 && SQ(3) == 9 && SQ(1 + 2) == 9);
    CHECK(strcmp(STR(a + b), "a + b") == 0);
    CHECK(strcmp(STR(  a   +    b  ), "a + b") == 0);
    CHECK(strcmp(STR("x\n"), "\"x\\n\"") == 0);
    CHECK(strcmp(STR('"'), "'\"'") == 0);
    CHECK(strcmp(STR(ONE), "ONE") == 0);
    CHECK(strcmp(XSTR(ONE), "1") == 0);
    CHECK(strcmp(XSTR(TWO), "(1 + 1)") == 0);
    CHECK(strcmp(XSTR(EMPTY), "") == 0);
    CHECK(var1 == 5);
    CHECK(CAT(x, y) == 9 && CAT(a, b) == 3);
    CHECK(CAT(1, 2) == 12 && XCAT(ONE, 0) == 10 && CAT(0x, 1F) == 31);
    CHECK(SELF == 11);                   /* SELF is not expanded again */
    CHECK(fn(1) == 102);                 /* the macro's own name inside is the function */
    CHECK((fn)(1) == 101);               /* not followed by ( : no expansion */
    CHECK(ID(ID(ID(7))) == 7);
    CHECK(ARGS2(10, 3) == 7);
    CHECK(ARGS2((1, 10), 3) == 7);
    CHECK(NOARGS() == 42);
    CHECK(ID(1 COMMA 2) == 2);
    CHECK(q() 1 == 1);                   /* an empty argument */
    CHECK(r(, 4) == 4 && r(4,) == 4);
    CHECK(strcmp(xstr(ab), "ab") == 0 && strcmp(str(ab), "ab") == 0);
    CHECK(strcmp(join(x, y), "x ## y") == 0);
    CHECK(strcmp(str( \n ), "\n") == 0);
    {
        /* the f/g example: f(2)(9) becomes 2*9*g */
        int g = 1;
        CHECK(f(2)(9) == 18);
        (void)g;
    }

    /* #if arithmetic: long or unsigned long, undefined names are 0 */
#if 1 + 2 * 3 != 7 || (8 / 3) != 2 || -7 / 2 != -3 || -7 % 2 != -1
    CHECK(!"#if arithmetic");
#endif
#if UNDEFINED_NAME != 0 || defined UNDEFINED_NAME || !defined(ONE) || !defined ONE
    CHECK(!"#if defined");
#endif
#if -1 > 0u
    CHECK(1);
#else
    CHECK(!"#if unsigned comparison");
#endif
#if 0x7fffffff + 0 != 2147483647 || (1 ? 2 : 3) != 2 || (0 || 5) != 1 || (3 && 0) != 0
    CHECK(!"#if operators");
#endif
#if 'A' != 65 || '\n' != 10 || (~0 & 0xff) != 255 || (1 << 4) != 16 || (256 >> 4) != 16
    CHECK(!"#if characters and bits");
#endif
#if defined(__STDC__) && __STDC__ == 1
    CHECK(__STDC__ == 1);
#else
    CHECK(!"__STDC__ is 1");
#endif
#ifdef QDOS
    CHECK(QDOS == 1 && __QDOS__ == 1 && MC68000 == 1 && __MC68000__ == 1 && VONK == 1 && __VONK__ == 1);
#else
    CHECK(!"QDOS defined");
#endif
#ifndef __LINE__
    CHECK(!"__LINE__ defined");
#endif
#if 0
    this is never compiled
#elif 1
    CHECK(1);
#else
    CHECK(!"#elif");
#endif
#if 0
#if 1
    CHECK(!"nested group inside a skipped one");
#endif
#endif
#undef ONE
#ifdef ONE
    CHECK(!"#undef");
#endif
#define ONE 1   /* an identical redefinition is allowed */
#define ONE 1
    CHECK(ONE == 1);

    /* predefined macros */
    {
        int first = __LINE__;
        int second = __LINE__;
        CHECK(second == first + 1);
    }
    CHECK(strlen(__DATE__) == 11 && __DATE__[3] == ' ' && __DATE__[6] == ' ');
    CHECK(strlen(__TIME__) == 8 && __TIME__[2] == ':' && __TIME__[5] == ':');
    CHECK(strchr("JFMASOND", __DATE__[0]) != 0);
    CHECK(INT_MAX == 2147483647 && CHAR_BIT == 8);

    /* a macro call across lines, and a directive-like text in an argument */
    CHECK(SQ(
        4
    ) == 16);
    /* the null directive */
#
    /* #line last: the lines after it are numbered anew */
#line 1000
    CHECK(__LINE__ == 1000);
#line 2000 "renamed.c"
    CHECK(strcmp(__FILE__, "renamed.c") == 0);
#line 10 "preproc.c"
    CHECK(strcmp(__FILE__, "preproc.c") == 0);
    return conform_done("preproc");
}
