/* Function pointers and variable argument lists: tables of pointers
   indexed at run time, pointers in structures, functions taking and
   returning pointers to functions, calls through conditional expressions,
   recursion through a pointer; stdarg functions reading every promoted type
   in mixed orders, structures of odd sizes among them, va_list handed on to
   other functions and to vsprintf, and long argument lists. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "conform.h"

typedef long (*binop)(long, long);
static long add(long a, long b) { return a + b; }
static long sub(long a, long b) { return a - b; }
static long mul(long a, long b) { return a * b; }
static long quo(long a, long b) { return a / b; }
static long rem(long a, long b) { return a % b; }
static const binop ops[] = { add, sub, mul, quo, rem };
static const char opnames[] = "+-*/%";

static binop lookup(int c)
{
    const char *p = strchr(opnames, c);
    return p ? ops[p - opnames] : 0;
}
/* a function returning a pointer to a function, declared without a typedef */
static long (*lookup2(int c))(long, long) { return lookup(c); }

/* evaluates a postfix string of digits and operators */
static long postfix(const char *s)
{
    long stack[16];
    int sp = 0;
    for (; *s; s++) {
        if (*s >= '0' && *s <= '9')
            stack[sp++] = *s - '0';
        else {
            long b = stack[--sp], a = stack[--sp];
            stack[sp++] = (*lookup(*s))(a, b);
        }
    }
    return stack[0];
}

struct handler { const char *name; int (*fn)(int); struct handler *next; };
static int twice(int x) { return 2 * x; }
static int negate(int x) { return -x; }
static int square(int x) { return x * x; }
static int apply_all(const struct handler *h, int x)
{
    for (; h; h = h->next)
        x = h->fn(x);
    return x;
}
static int apply_n(int (*f)(int), int n, int x)
{
    while (n-- > 0)
        x = (*f)(x);
    return x;
}
static int (*compose_pick(int k))(int) { return k == 0 ? twice : k == 1 ? negate : square; }

static long fact_through(long (*self)(long, void *), long n, void *arg);
static long fact_step(long n, void *arg) { return fact_through(fact_step, n, arg); }
static long fact_through(long (*self)(long, void *), long n, void *arg)
{
    ++*(int *)arg;
    return n <= 1 ? 1 : n * self(n - 1, arg);
}

static void function_pointers(void)
{
    volatile int pick = 2;
    int depth = 0;
    struct handler h3 = { "square", square, 0 }, h2 = { "negate", negate, 0 }, h1 = { "twice", twice, 0 };
    int (*table[3][2])(int);
    int i, j, ok = 1;
    h1.next = &h2;
    h2.next = &h3;
    CHECK(postfix("34+5*") == 35 && postfix("92-3%") == 1 && postfix("82/3-") == 1 && postfix("7") == 7);
    CHECK(lookup('?') == 0 && lookup('*') == mul && lookup2('-') == sub && lookup2('/')(-9, 2) == -4);
    CHECK(ops[pick](6, 7) == 42 && (*ops[pick + 1])(-7, 2) == -3 && (pick ? add : sub)(1, 2) == 3);
    CHECK(apply_all(&h1, 3) == 36 && apply_all(&h2, -5) == 25 && apply_all(0, 9) == 9);
    CHECK(apply_n(twice, 10, 1) == 1024 && apply_n(negate, 3, 8) == -8 && apply_n(compose_pick(2), 2, 3) == 81);
    CHECK(compose_pick(0) == twice && compose_pick(1) != twice && compose_pick(1)(5) == -5);
    CHECK(fact_step(10, &depth) == 3628800L && depth == 10);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 2; j++)
            table[i][j] = compose_pick((i + j) % 3);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 2; j++)
            ok &= table[i][j](i - j + 3) == compose_pick((i + j) % 3)(i - j + 3);
    CHECK(ok && table[2][1](4) == 8 && (**table[1])(4) == -4 && (*table[1][1])(4) == 16);
    CHECK(strcmp(h1.next->next->name, "square") == 0 && h1.next->fn(h1.fn(4)) == -8);
}

struct s3 { char c[3]; };
struct s6 { short a; char b[4]; };

/* reads a list described by a format: c char, h short, i int, l long,
   u unsigned, f float, d double, D long double, p pointer, 3 and 6 the two
   structures; each value is folded into a checksum in a fixed way */
static double fold(const char *fmt, ...)
{
    va_list ap;
    double acc = 0;
    va_start(ap, fmt);
    for (; *fmt; fmt++) {
        double v = 0;
        switch (*fmt) {
        case 'c': v = (char)va_arg(ap, int); break;
        case 'h': v = (short)va_arg(ap, int); break;
        case 'i': v = va_arg(ap, int); break;
        case 'l': v = va_arg(ap, long); break;
        case 'u': v = va_arg(ap, unsigned); break;
        case 'f': v = va_arg(ap, double); break;
        case 'd': v = va_arg(ap, double); break;
        case 'D': v = (double)va_arg(ap, long double); break;
        case 'p': v = *va_arg(ap, const short *); break;
        case '3': { struct s3 s = va_arg(ap, struct s3); v = s.c[0] * 10000 + s.c[1] * 100 + s.c[2]; } break;
        case '6': { struct s6 s = va_arg(ap, struct s6); v = s.a * 10.0 + s.b[3]; } break;
        }
        acc = acc * 2 + v;
    }
    va_end(ap);
    return acc;
}

static int vcount(const char *fmt, va_list ap)
{
    int n = 0;
    for (; *fmt; fmt++)
        n += va_arg(ap, int);
    return n;
}
static int count_twice(const char *fmt, ...)
{
    va_list ap;
    int a, b;
    va_start(ap, fmt);
    a = vcount(fmt, ap);
    va_end(ap);
    va_start(ap, fmt);            /* a second pass over the same arguments */
    b = vcount(fmt, ap);
    va_end(ap);
    return a == b ? a : -1;
}
static int format(char *buf, const char *fmt, ...)
{
    va_list ap;
    int n;
    va_start(ap, fmt);
    n = vsprintf(buf, fmt, ap);
    va_end(ap);
    return n;
}
/* the named parameters before ... are a char and a double */
static long after_odd(char c, double d, ...)
{
    va_list ap;
    long s;
    va_start(ap, d);
    s = c + (long)d + va_arg(ap, long);
    s += va_arg(ap, int);
    va_end(ap);
    return s;
}
static long many(int n, ...)
{
    va_list ap;
    long s = 0;
    int i;
    va_start(ap, n);
    for (i = 1; i <= n; i++)
        s += i * va_arg(ap, long);
    va_end(ap);
    return s;
}

static void variable_arguments(void)
{
    struct s3 a3;
    struct s6 a6;
    short sh = -321;
    char cc = -5;
    float ff = 2.5f;
    char buf[80];
    a3.c[0] = 1; a3.c[1] = 2; a3.c[2] = 3;
    a6.a = -7; memset(a6.b, 0, 4); a6.b[3] = 9;
    CHECK(fold("") == 0 && fold("c", cc) == -5 && fold("h", sh) == -321 && fold("f", ff) == 2.5);
    CHECK(fold("ci", 'x', 7) == 2 * 'x' + 7 && fold("lc", -100000L, cc) == -200005.0);
    CHECK(fold("3", a3) == 10203 && fold("6", a6) == -61 && fold("c3c", 1, a3, 2) == 4 + 2 * 10203 + 2);
    CHECK(fold("6d3", a6, 0.25, a3) == -61 * 4 + 0.5 + 10203);
    CHECK(fold("uD", 40000u, (long double)1.5) == 80001.5 && fold("p", &sh) == -321);
    CHECK(fold("hfcldi", sh, ff, cc, 3L, -1.0, 100) == ((((-321 * 2 + 2.5) * 2 - 5) * 2 + 3) * 2 - 1) * 2 + 100);
    CHECK(fold("3636", a3, a6, a3, a6) == ((10203 * 2 - 61.0) * 2 + 10203) * 2 - 61);
    CHECK(count_twice("iiii", 1, 2, 3, 4) == 10 && count_twice("", 99) == 0);
    CHECK(format(buf, "%d|%ld|%c|%s|%5.2f|%x", -3, 70000L, 'q', "str", 3.14159, 255u) == 23);
    CHECK(strcmp(buf, "-3|70000|q|str| 3.14|ff") == 0);
    CHECK(after_odd('\3', 2.75, 1000L, -4) == 1001 && after_odd(-1, -2.5, 0L, 0) == -3);
    CHECK(many(0) == 0 && many(3, 1L, 2L, 3L) == 14);
    CHECK(many(20, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 1L, 100000L) == 190 + 2000000L);
}

int main(void)
{
    function_pointers();
    variable_arguments();
    return conform_done("calls");
}
