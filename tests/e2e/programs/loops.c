/* Every loop form with break and continue: for, while, do-while, nested
   loops, empty bodies, loops that never run, comma expressions. */
#include "qlprint.h"

static int lim(int x) { return x; }

int main(void)
{
    int i, j, n;
    long sum;

    sum = 0;
    /* Multiples of 3 are skipped before the break test, so 51 is skipped and 52 breaks. The sum of
       1..50 without multiples of 3 is 1275 - 408 = 867. */
    for (i = 0; i < lim(100); ++i) {
        if (i % 3 == 0)
            continue;
        if (i > 50)
            break;
        sum += i;
    }
    expect("for", sum, 867L);

    sum = 0;
    i = 0;
    /* Odd i is skipped, so the even numbers 2..20 sum to 110. 21 is skipped and 22 breaks. */
    while (1) {
        ++i;
        if (i & 1)
            continue;
        if (i > 20)
            break;
        sum += i;
    }
    expect("while", sum, 110L);
    expect("while exit i", i, 22);

    sum = 0;
    i = 10;
    do {
        --i;
        /* In a do-while, continue jumps to the condition, so skipping 5 still counts down to 0.
           The sum is 45 - 5 = 40. */
        if (i == 5)
            continue;
        sum += i;
    } while (i > 0);
    expect("do", sum, 40L);

    n = 0;
    do
        ++n;
    while (lim(0));
    expect("do runs once", n, 1);

    n = 0;
    for (i = lim(5); i < 5; ++i)
        ++n;
    while (lim(0))
        ++n;
    expect("never runs", n, 0);

    sum = 0;
    for (i = 0; i < 10; ++i) {
        for (j = 0; j < 10; ++j) {
            if (j > i)
                break;
            if ((i + j) % 2)
                continue;
            sum += i * j;
        }
    }
    expect("nested", sum, 655L);

    /* After t steps i is 3t and j is 100 - 2t. They meet at t = 20, both at 60. */
    for (i = 0, j = 100; i < j; i += 3, j -= 2)
        ;
    expect("comma for", i * 1000L + j, 60060L);

    n = 0;
    for (;;) {
        if (++n == 7)
            break;
    }
    expect("for ever", n, 7);

    sum = 0;
    i = 0;
    while (i < 5) {
        j = 0;
        do {
            sum += j;
            /* The inner loop stops at j == 2, adding 0 + 1 + 2 in each of five outer passes. */
            if (j == 2)
                break;
        } while (++j < 10);
        ++i;
    }
    expect("while do", sum, 15L);

    sum = 0;
    for (i = 1; i <= 1000; i <<= 1)
        sum += i;
    expect("doubling", sum, 1023L);

    sum = 0;
    /* Runs 2858 times; the last pass has i equal to 1. */
    for (i = 20000; i > 0; i -= 7)
        sum += i & 3;
    expect("long loop", sum, 4285L);
    return failures;
}
