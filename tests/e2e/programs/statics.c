/* Static locals and file-scope data: values kept between calls, statics of
   the same name in different functions, initialised and zeroed data,
   static arrays and pointers to statics handed out. */
#include "qlprint.h"

static long counter(void)
{
    static long n = 100;
    return n++;
}

static long other_counter(void)
{
    static long n;
    n += 2;
    return n;
}

static long *cell(int i)
{
    static long cells[4] = {10, 20};
    return &cells[i & 3];
}

static const char *name_of(int i)
{
    static const char *const names[] = {"a", "bb", "ccc"};
    static char fallback[8];
    if (i >= 0 && i < 3)
        return names[i];
    fallback[0] = (char)('0' + i % 10);
    return fallback;
}

static int zeroed[100];
static short shorts[3] = {-1, 2, -3};
static char chars[] = {'x', 'y', 0};
static long with_addr = 5;
static long *addr_of = &with_addr;
static struct {
    short s;
    char c;
    long l;
} srec = {7, 'q', 123456789L};

static long accumulate(long x)
{
    static long total;
    static int calls = 0;
    ++calls;
    total += x * calls;
    return total;
}

int main(void)
{
    long i, z = 0, c;
    /* separate statements: the order of calls within one expression is
       unspecified */
    c = counter();
    c += counter() * 10;
    c += counter() * 100;
    expect("counter", c, 100L + 1010 + 10200);
    expect("other counter", other_counter() + other_counter(), 6L);
    expect("counter again", counter(), 103L);
    *cell(1) += 5;
    *cell(5) += 5;
    expect("cells", *cell(0) + *cell(1) + *cell(2) + *cell(3), 40L);
    expect_str("name 2", name_of(2), "ccc");
    expect_str("name 7", name_of(7), "7");
    for (i = 0; i < 100; ++i)
        z += zeroed[i];
    expect("zeroed", z, 0L);
    expect("shorts", shorts[0] + shorts[1] * 10 + shorts[2] * 100, -281);
    expect_str("chars", chars, "xy");
    *addr_of += 1;
    expect("via address", with_addr, 6L);
    expect("srec", srec.s + srec.c + srec.l, 7L + 'q' + 123456789L);
    accumulate(1);
    accumulate(10);
    expect("accumulate", accumulate(100), 1L + 20 + 300);
    return failures;
}
