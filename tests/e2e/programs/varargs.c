/* Variable argument functions through <stdarg.h>: ints, longs, pointers and
   structures after named arguments of every size, va_list passed on. */
#include "qlprint.h"
#include <stdarg.h>

struct pair {
    long a, b;
};

struct small {
    short x, y;
};

struct three {
    char a, b, c;
};

/* count gives how many int arguments follow; with 0 the loop never runs and nothing is read. */
static long sum_ints(int count, ...)
{
    va_list ap;
    long s = 0;
    va_start(ap, count);
    while (count-- > 0)
        s += va_arg(ap, int);
    va_end(ap);
    return s;
}

/* Reads longs until one equals 0, so the caller must end the list with a long 0 (0L); first is
   included in the sum. */
static long sum_longs(long first, ...)
{
    va_list ap;
    long s = first, v;
    va_start(ap, first);
    while ((v = va_arg(ap, long)) != 0)
        s += v;
    va_end(ap);
    return s;
}

/* A char and a short as the last named argument. */
static long after_char(char c, ...)
{
    va_list ap;
    long r;
    /* va_start follows the named char c, which was promoted to int at the call; then a long and an
       int are read: 3·1000 + 123456 + 2·10000. */
    va_start(ap, c);
    r = c * 1000L + va_arg(ap, long);
    r += va_arg(ap, int) * 10000L;
    va_end(ap);
    return r;
}

static long after_short(int n, short s, ...)
{
    va_list ap;
    /* n + s is 1 + (−2) = −1; adding 70000·10 gives 699999. */
    long r = n + s;
    va_start(ap, s);
    r += va_arg(ap, long) * 10;
    va_end(ap);
    return r;
}

/* Each letter of fmt reads one argument of the matching type, shifts r by one decimal place (two
   for p and q, three for t) and adds the value; the arguments must follow fmt exactly. */
static long mixed(const char *fmt, ...)
{
    va_list ap;
    long r = 0;
    va_start(ap, fmt);
    for (; *fmt; ++fmt) {
        switch (*fmt) {
        case 'i':
            r = r * 10 + va_arg(ap, int);
            break;
        case 'l':
            r = r * 10 + va_arg(ap, long);
            break;
        case 'u':
            r = r * 10 + (long)va_arg(ap, unsigned);
            break;
        case 's': {
            const char *s = va_arg(ap, const char *);
            r = r * 10 + (s[0] - '0');
            break;
        }
        case 'p': {
            struct pair p = va_arg(ap, struct pair);
            r = r * 100 + p.a * 10 + p.b;
            break;
        }
        case 'q': {
            struct small q = va_arg(ap, struct small);
            r = r * 100 + q.x * 10 + q.y;
            break;
        }
        /* A char argument arrives promoted to int, so it is read as int; 'd' − 'a' is 3. */
        case 'c':
            r = r * 10 + (va_arg(ap, int) - 'a');
            break;
        case 't': {
            struct three t = va_arg(ap, struct three);
            r = r * 1000 + t.a * 100 + t.b * 10 + t.c;
            break;
        }
        }
    }
    va_end(ap);
    return r;
}

/* Reads n longs from a va_list started by the caller, which keeps ownership and calls va_end
   afterwards. */
static long vsum(int n, va_list ap)
{
    long s = 0;
    while (n-- > 0)
        s += va_arg(ap, long);
    return s;
}

static long forward(int n, ...)
{
    va_list ap;
    long r;
    va_start(ap, n);
    r = vsum(n, ap);
    va_end(ap);
    return r;
}

int main(void)
{
    struct pair p;
    struct small q;
    struct three t;
    char c = 'd';
    short sh = 3;
    p.a = 4;
    p.b = 5;
    q.x = 6;
    q.y = 7;
    t.a = 1;
    t.b = 2;
    t.c = 3;
    expect("ints", sum_ints(5, 1, 2, 3, 4, -5), 5L);
    expect("no ints", sum_ints(0), 0L);
    expect("longs", sum_longs(100000L, 200000L, -50000L, 7L, 0L), 250007L);
    expect("after char", after_char((char)3, 123456L, 2), 3000L + 123456 + 20000);
    expect("after short", after_short(1, (short)-2, 70000L), 699999L);
    expect("mixed", mixed("ilus", 1, 2L, 3u, "4"), 1234L);
    /* p = (4, 5) gives 45, q = (6, 7) makes it 4567, and 9 makes it 45679. */
    expect("mixed structs", mixed("pqi", p, q, 9), 45679L);
    expect("mixed char", mixed("cic", c, 5, 'b'), 351L);
    expect("odd structs", mixed("titi", t, 4, t, 5), 12341235L);
    /* c − 'a' is an int 3 and the short sh is promoted to int, so both read as int: 33. */
    expect("promoted", mixed("ii", c - 'a', sh), 33L);
    expect("forward", forward(3, 10L, 20L, 30L), 60L);
    return failures;
}
