/* Preprocessor-heavy code as libraries write it: X-macro tables that make
   an enumeration, its names, a structure's members, a switch and a
   dispatch table from one list; token pasting that builds identifiers,
   numbers and wider tokens; stringising of arguments with quotes,
   backslashes and spacing; the order of expansion (arguments expanded
   before substitution unless next to # or ##, the rescan, a macro not
   expanded inside itself); the examples of the C standard's macro section,
   compared as the text their expansions stringise to; conditional
   compilation driven by macros. */
#include <string.h>
#include "conform.h"

#define str(s) #s
#define xstr(s) str(s)
#define cat(a, b) a##b
#define xcat(a, b) cat(a, b)

static int same(const char *got, const char *want, int line)
{
    if (strcmp(got, want) == 0)
        return 1;
    printf("line %d: got \"%s\" want \"%s\"\n", line, got, want);
    return 0;
}
#define SAME(got, want) CHECK(same(got, want, __LINE__))

/* One list, many uses ------------------------------------------------------- */

#define SHAPES(X)              \
    X(circle, 1, "round")      \
    X(square, 4, "boxy")       \
    X(triangle, 3, "pointy")   \
    X(hexagon, 6, "honeycomb")

#define AS_ENUM(name, sides, text) SHAPE_##name,
enum shape { SHAPES(AS_ENUM) SHAPE_COUNT };

#define AS_NAME(name, sides, text) #name,
static const char *const shape_names[] = { SHAPES(AS_NAME) 0 };

#define AS_MEMBER(name, sides, text) int name##_count;
struct tally {
    SHAPES(AS_MEMBER)
    int total;
};

#define AS_CASE(name, sides, text) case SHAPE_##name: return sides;
static int sides_of(enum shape s)
{
    switch (s) {
        SHAPES(AS_CASE)
    default:
        return -1;
    }
}

#define AS_FUNCTION(name, sides, text) \
    static const char *describe_##name(void) { return text " " #name " of " #sides; }
SHAPES(AS_FUNCTION)

#define AS_POINTER(name, sides, text) describe_##name,
static const char *(*const describers[])(void) = { SHAPES(AS_POINTER) 0 };

#define AS_COUNT(name, sides, text) t->name##_count += s == SHAPE_##name;
static void count(struct tally *t, enum shape s)
{
    SHAPES(AS_COUNT)
    t->total++;
}

#define AS_SUM(name, sides, text) +sides
enum { ALL_SIDES = 0 SHAPES(AS_SUM) };

static void tables(void)
{
    struct tally t;
    int i;
    CHECK(SHAPE_COUNT == 4 && SHAPE_square == 1 && SHAPE_hexagon == 3);
    CHECK(strcmp(shape_names[2], "triangle") == 0 && shape_names[4] == 0);
    for (i = 0; i < SHAPE_COUNT; i++)
        CHECK(sides_of((enum shape)i) == (i == 0 ? 1 : i == 1 ? 4 : i == 2 ? 3 : 6));
    CHECK(sides_of(SHAPE_COUNT) == -1);
    SAME(describers[0](), "round circle of 1");
    SAME(describers[3](), "honeycomb hexagon of 6");
    CHECK(describers[4] == 0);
    memset(&t, 0, sizeof t);
    for (i = 0; i < 10; i++)
        count(&t, (enum shape)(i % 3));
    CHECK(t.circle_count == 4 && t.square_count == 3 && t.triangle_count == 3 && t.hexagon_count == 0 && t.total == 10);
    CHECK(ALL_SIDES == 14 && sizeof(struct tally) == 5 * sizeof(int));
}

/* Pasting and stringising ------------------------------------------------ */

#define HEX(n) 0x##n
#define EXP(m, e) m##e##5
#define LONG_OF(n) n##L
#define MEMBER(s, m) s.m
#define FIELD(n) field_##n
#define ARROW -##>
#define SHIFT(x) x <##< 2
#define NOTHING
#define EMPTY_ARG(a, b) [a|b]
#define COUNT_ARGS(a, b, c) #a "," #b "," #c

static void pasting(void)
{
    struct { int field_1, field_2; } s, *p = &s;
    long l = LONG_OF(123456);
    int FIELD(x) = 7;
    s.field_1 = 10;
    s.field_2 = 20;
    CHECK(HEX(1F) == 31 && HEX(ff) + 1 == 256);
    CHECK(EXP(1e, -) == 1e-5 && EXP(2.5E, +) == 2.5e5);
    CHECK(l == 123456L && sizeof(LONG_OF(1)) == sizeof(long));
    CHECK(MEMBER(s, FIELD(2)) == 20 && field_x == 7);
    CHECK(p ARROW field_1 == 10 && SHIFT(3) == 12);
    CHECK(cat(12, 34) == 1234 && xcat(cat(1, 2), 3) == 123);
    SAME(str(EMPTY_ARG(, )), "EMPTY_ARG(, )");
    SAME(xstr(EMPTY_ARG(, x)), "[|x]");
    SAME(xstr(EMPTY_ARG(NOTHING, NOTHING)), "[|]");
    SAME(str( a  +   b ), "a + b");
    SAME(str(  "quoted \"inner\"\n" ), "\"quoted \\\"inner\\\"\\n\"");
    SAME(str('\'' '"' "\\"), "'\\'' '\"' \"\\\\\"");
    SAME(COUNT_ARGS((1, 2), [3], {5}), "(1, 2),[3],{5}");
    SAME(str(cat(a, b)), "cat(a, b)");
    SAME(xstr(cat(a, b)), "ab");
    {
        char line[8];
        sprintf(line, "%d", __LINE__); SAME(xstr(__LINE__), line); /* one line */
    }
    SAME(xstr(HEX(10) LONG_OF(2)), "0x10 2L");
}

/* Order of expansion: the standard's examples ------------------------------ */

#undef f
#define x 3
#define f(a) f(x * (a))
#undef x
#define x 2
#define g f
#define z z[0]
#define h g(~
#define m(a) a(w)
#define w 0,1
#define t(a) a
#define p() int
#define q(x) x
#define r(x, y) x##y

/* Unbalanced as it stands: a macro's body holds it for stringising. */
#define EXAMPLE_2 g(x+(3,4)-w) | h 5) & m(f)^m(m);

#define hash_hash # ## #
#define mkstr(a) # a
#define in_between(a) mkstr(a)
#define join(c, d) in_between(c hash_hash d)

#define OBJ_LIKE (1-1)
#define OBJ_LIKE /* white space */ (1-1) /* other */
#define FUNC_LIKE(a) ( a )
#define FUNC_LIKE( a )( /* note the white space */ \
                        a /* other stuff on this line
                        */ )

#define INCFILE(n) vers##n
#define glue(a, b) a ## b
#define xglue(a, b) glue(a, b)
#define HIGHLOW "hello"
#define LOW LOW ", world"

#define SELF SELF + 1
#define A_ B_ + 1
#define B_ A_ * 2

static void order(void)
{
    SAME(xstr(f(y+1) + f(f(z)) % t(t(g)(0) + t)(1);),
         "f(2 * (y+1)) + f(2 * (f(2 * (z[0])))) % f(2 * (0)) + t(1);");
    SAME(xstr(EXAMPLE_2), "f(2 * (2+(3,4)-0,1)) | f(2 * (~ 5)) & f(2 * (0,1))^m(0,1);");
    {
        /* int i[] = { 1, 23, 4, 5, }; */
        p() i[q()] = { q(1), r(2,3), r(4,), r(,5), r(,) };
        CHECK(sizeof i / sizeof i[0] == 4 && i[0] == 1 && i[1] == 23 && i[2] == 4 && i[3] == 5);
    }
    SAME(join(u, v), "u ## v");
    SAME(join(x, y), "2 ## y");
    SAME(xstr(INCFILE(2).hdr), "vers2.hdr");
    SAME(glue(HIGH, LOW), "hello");
    SAME(xglue(HIGH, LOW), "hello, world");
    SAME(xstr(SELF), "SELF + 1");
    SAME(xstr(A_), "A_ * 2 + 1");
    SAME(xstr(B_), "B_ + 1 * 2");
    CHECK(OBJ_LIKE == 0 && FUNC_LIKE(3) == 3);
    SAME(str(f), "f");
    SAME(xstr(f), "f");
    SAME(xstr(f (1)), "f(2 * (1))");
}

#undef x
#undef f
#undef g
#undef z
#undef h
#undef m
#undef w
#undef t
#undef p
#undef q
#undef r

/* Conditional compilation by macros ---------------------------------------- */

#define VERSION_MAJOR 3
#define VERSION_MINOR 14
#define VERSION_CODE (VERSION_MAJOR * 100 + VERSION_MINOR)
#define FEATURE_COUNT (sizeof_feature_table)
#if VERSION_CODE >= 314 && defined(VERSION_MAJOR) && !defined(NO_SUCH_MACRO)
#define MODERN 1
#elif VERSION_CODE >= 200
#define MODERN 0
#else
#error "too old"
#endif

#if -1 < 0u
#define UNSIGNED_PROMOTED 0
#else
#define UNSIGNED_PROMOTED 1
#endif

#if (0x7FFFFFFF + 0 > 0) && (0xFFFFFFFF > 0) && (1 ? 2 : 3) == 2 && 'A' == 65
#define IF_ARITHMETIC_OK 1
#endif

#define LEVEL 2
#if LEVEL == 1
static const int level_text = 1;
#elif LEVEL == 2
#  if defined LEVEL && LEVEL * 2 == 4
static const int level_text = 22;
#  else
static const int level_text = 21;
#  endif
#else
static const int level_text = 3;
#endif

static void conditions(void)
{
    CHECK(MODERN == 1 && VERSION_CODE == 314);
    CHECK(UNSIGNED_PROMOTED == 1);
    CHECK(IF_ARITHMETIC_OK == 1);
    CHECK(level_text == 22);
#ifdef __STDC__
    CHECK(__STDC__ == 1);
#endif
    CHECK(strlen(__DATE__) == 11 && strlen(__TIME__) == 8 && __DATE__[3] == ' ' && __TIME__[2] == ':');
    SAME(__FILE__ + strlen(__FILE__) - 8, "macros.c");
}

int main(void)
{
    tables();
    pasting();
    order();
    conditions();
    return conform_done("macros");
}
