/* Function pointers: calls through pointers and tables of them, pointers
   as arguments and results, comparison, a dispatch table in static data. */
#include "qlprint.h"

typedef long (*binop)(long, long);

static long add(long a, long b) { return a + b; }
static long sub(long a, long b) { return a - b; }
static long mul(long a, long b) { return a * b; }
/* A zero divisor gives 0 instead of dividing, so every table entry can be called with any
   operands. */
static long divide(long a, long b) { return b ? a / b : 0; }

/* main's "table" check relies on this order: with 20 and 4 the results are 24, 16, 80 and 5. */
static const binop ops[4] = {add, sub, mul, divide};

static struct {
    char name;
    binop fn;
} named[] = {{'+', add}, {'-', sub}, {'*', mul}, {'/', divide}};

/* A left fold: each element is combined with the running value, so sub from 100 over 1..5 gives
   85. With n zero, init comes back unchanged. */
static long fold(const long *v, int n, binop f, long init)
{
    int i;
    for (i = 0; i < n; ++i)
        init = f(init, v[i]);
    return init;
}

/* Linear search of named. A character with no entry, such as '%', gives a null pointer, which
   callers test before calling. */
static binop pick(char c)
{
    unsigned i;
    for (i = 0; i < sizeof named / sizeof named[0]; ++i)
        if (named[i].name == c)
            return named[i].fn;
    return 0;
}

static int calls;
static void count(void) { ++calls; }
/* The plain call and the explicit dereference call the same function, so each call of twice adds
   two to calls. */
static void twice(void (*f)(void)) { f(); (*f)(); }

static short half(short x) { return (short)(x / 2); }
static char upper(char c) { return (char)(c - 'a' + 'A'); }

int main(void)
{
    long v[5];
    int i;
    long r = 0;
    binop f;
    short (*hp)(short) = half;
    char (*up)(char) = &upper;

    for (i = 0; i < 5; ++i)
        v[i] = i + 1;
    for (i = 0; i < 4; ++i)
        r = r * 100 + ops[i](20, 4);
    expect("table", r, 24L * 1000000 + 16L * 10000 + 80 * 100 + 5);
    expect("fold add", fold(v, 5, add, 0), 15L);
    expect("fold mul", fold(v, 5, mul, 1), 120L);
    expect("fold sub", fold(v, 5, sub, 100), 85L);
    f = pick('*');
    expect("pick", f ? f(6, 7) : -1, 42L);
    expect("pick none", pick('%') == 0, 1);
    expect("compare", (pick('+') == add) + (pick('-') != add) * 2, 3);
    twice(count);
    twice(&count);
    expect("calls", calls, 4);
    /* Division truncates toward zero, so half(-9) is -4. */
    expect("short result", hp(-9), -4);
    expect("char arg", (*up)('q'), 'Q');
    expect("immediate call", (*ops[2])(ops[0](1, 2), 5), 15L);
    return failures;
}
