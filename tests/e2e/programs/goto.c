/* goto: forward and backward jumps, out of nested loops and blocks, into a
   loop's body, a label reached only by a jump. */
#include "qlprint.h"

/* Both loops run upward and require i < j, so the first matching pair wins. goto leaves both loops
   with i and j intact: 36 gives i 2 and j 18, hence 218. */
static long find_pair(int target)
{
    int i, j;
    for (i = 0; i < 20; ++i)
        for (j = 0; j < 20; ++j)
            if (i * j == target && i < j)
                goto found;
    return -1;
found:
    return i * 100L + j;
}

/* From 10 the values are 7, 4, 1 and -2, which is four steps; 0 takes none. */
static int count_down(int n)
{
    int steps = 0;
again:
    if (n <= 0)
        goto done;
    n -= 3;
    ++steps;
    goto again;
done:
    return steps;
}

/* Counts runs of 'a', not letters. The inner while skips the rest of a run and leaves s on the
   next character, which start then examines. */
static int state_machine(const char *s)
{
    int count = 0;
start:
    if (*s == 0)
        goto end;
    if (*s == 'a')
        goto in_a;
    ++s;
    goto start;
in_a:
    ++count;
    while (*++s == 'a')
        ;
    goto start;
end:
    return count;
}

int main(void)
{
    int i = 0, k = 0;
    long acc = 0;
    expect("find 36", find_pair(36), 218L);
    expect("find 37", find_pair(37), -1L);
    expect("count down", count_down(10), 4);
    expect("count down 0", count_down(0), 0);
    expect("state machine", state_machine("xaayaaazabba"), 4);
    /* Enters the loop body with k still 0 from its declaration, skipping the initialiser. acc
       reaches 66 when i passes 5. */
    goto middle;
    {
    top:
        for (k = 0; k < 3; ++k) {
            acc += k;
        middle:
            acc += 10;
            if (++i > 5)
                goto out;
        }
        goto top;
    }
out:
    expect("into a loop", acc, 66L);
    expect("i", i, 6);
    if (acc == 0)
        goto label_only;
    return failures;
label_only:
    return 99;
}
