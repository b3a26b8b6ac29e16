/* Pointers and pointer arithmetic: element sizes, differences, comparisons,
   pointers to pointers, void pointers, walking arrays both ways. */
#include "qlprint.h"
#include <stddef.h>

struct rec {
    short s;
    long l;
    char c;
};

/* The test comes before the decrement, so the loop runs n times. A zero or negative n gives 0. */
static long sum_longs(const long *p, long n)
{
    long s = 0;
    while (n-- > 0)
        s += *p++;
    return s;
}

static void swap(long *a, long *b)
{
    long t = *a;
    *a = *b;
    *b = t;
}

/* Stops at the terminator without testing it, so searching for 0 also gives NULL. */
static char *find(char *s, int c)
{
    for (; *s; ++s)
        if (*s == c)
            return s;
    return NULL;
}

int main(void)
{
    long arr[10];
    short sh[6];
    struct rec recs[4];
    long *p, *q;
    long **pp;
    void *v;
    char text[16];
    char *cp;
    int i;

    for (i = 0; i < 10; ++i)
        arr[i] = (long)i * i;
    p = arr;
    q = &arr[9];
    expect("diff", (long)(q - p), 9L);
    expect("diff back", (long)(p - q), -9L);
    expect("*(p+3)", *(p + 3), 9L);
    expect("p[7]", p[7], 49L);
    expect("3[p]", 3[p], 9L);
    /* The predecrement moves q to arr[8] for good, so q[-2] below reads arr[6]. */
    expect("*--q", *--q, 64L);
    expect("q[-2]", q[-2], 36L);
    /* All four relations hold, giving 1 + 2 + 4 + 8. */
    expect("compare", (p < q) + (q > p) * 2 + (p != q) * 4 + (p == arr) * 8, 15);
    expect("sum", sum_longs(arr + 2, 5L), 4L + 9 + 16 + 25 + 36);
    swap(&arr[0], &arr[9]);
    /* Before the swap, arr[0] was 0 and arr[9] was 81. */
    expect("swap", arr[0] * 100 + arr[9], 8100L);
    pp = &p;
    **pp = 5;
    expect("via pp", arr[0], 5L);
    *pp += 4;
    expect("pp moved", *p, 16L);

    /* Only the address is taken here. The step of sizeof(short) bytes lands on sh[2], which is
       read after the array is filled. */
    v = &sh[1];
    v = (char *)v + sizeof(short);
    for (i = 0; i < 6; ++i)
        sh[i] = (short)(i * 3);
    expect("void ptr", *(short *)v, 6);
    expect("short diff bytes", (long)((char *)&sh[5] - (char *)&sh[0]), 10L);

    recs[2].l = 77;
    recs[3].c = 'z';
    expect("struct ptr arith", (recs + 2)->l, 77L);
    expect("struct elem diff", (long)(&recs[3] - &recs[0]), 3L);
    /* Element differences count whole structures, padding included. */
    expect("struct byte diff", (char *)&recs[3] - (char *)&recs[0] == 3 * (long)sizeof(struct rec), 1);
    expect("member offsets", (long)offsetof(struct rec, c) > (long)offsetof(struct rec, l), 1);
    expect("offsetof s", (long)offsetof(struct rec, s), 0L);

    for (i = 0; i < 15; ++i)
        text[i] = (char)('a' + i);
    text[15] = 0;
    cp = find(text, 'k');
    expect("find", cp ? (long)(cp - text) : -1L, 10L);
    expect("find none", find(text, 'Z') == NULL, 1);
    cp = text + 15;
    i = 0;
    /* Predecrement from the terminator counts 'o' back through 'f', which is 10 characters, and
       'e' stops the loop. cp > text guards the start of the array. */
    while (cp > text && *--cp != 'e')
        ++i;
    expect("walk back", i, 10);
    expect("char via ptr", *(text + 3) - 'a', 3);
    expect("null compare", (long *)0 == NULL, 1);
    p = NULL;
    expect("null is false", !p, 1);
    return failures;
}
