/* Variables of sibling blocks share their frame places: a pointer that
   lives in a register in one block must not lend that register to a
   structure of the same size declared in another block (the structure's
   initialiser would be copied through the register as if it held its
   address). */
#include "qlprint.h"

struct one {
    long f0;
};

static struct one target = {0};
static long counter = 5;

static long lv(long x) { return x; }

static long siblings(long which)
{
    long total = 0;
    if (which) {
        long *p = &target.f0;
        long k;
        for (k = 0; k < 4; k++)
            total += *p + k + (p != &counter);
    } else {
        const struct one local = {-1};
        total = local.f0;
    }
    return total;
}

static long loop_then_struct(long n)
{
    long i;
    for (i = 0; i < n; i++) {
        long *q = &counter;
        *q += *q > 100 ? 0 : 1;
    }
    if (n > 100) {
        struct one copy = {-7};
        return copy.f0;
    }
    return counter;
}

int main(void)
{
    expect("pointer block", siblings(lv(1)), 10);
    expect("target kept", target.f0, 0);
    expect("structure block", siblings(lv(0)), -1);
    expect("target still kept", target.f0, 0);
    expect("loop then no structure", loop_then_struct(lv(3)), 8);
    expect("loop then structure", loop_then_struct(lv(200)), -7);
    expect("counter", counter, 101);
    expect("target at the end", target.f0, 0);
    return failures;
}
