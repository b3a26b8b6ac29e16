/* Frames above 32 KB: locals beyond the reach of a 16-bit displacement,
   a large frame holding register candidates and calls, arguments of a
   function with a large frame, and a large structure on the stack. */
#include "qlprint.h"

long _stack = 400000L;   /* several frames of 40 KB and more */

struct huge {
    long v[9000];
};

static long fill_and_sum(long seed, long n)
{
    char buf[40000];
    long i, s = 0;
    short last = (short)seed;
    for (i = 0; i < 40000L; ++i)
        buf[i] = (char)((i * 7 + seed) & 0x7F);
    for (i = 0; i < 40000L; i += n)
        s += buf[i];
    return s + last;
}

static long far_locals(long a, long b)
{
    long before = a;
    long arr[10000];
    long after = b;
    long i;
    for (i = 0; i < 10000L; ++i)
        arr[i] = i ^ a;
    arr[9999] += before + after;
    return arr[0] + arr[5000] + arr[9999];
}

static long huge_copy(struct huge h, long k)
{
    return h.v[0] + h.v[k] + h.v[8999];
}

static long nested_big(int depth)
{
    long local[9000];
    long i;
    if (depth == 0)
        return 1;
    for (i = 0; i < 9000L; ++i)
        local[i] = depth;
    return local[0] + local[8999] + nested_big(depth - 1);
}

static struct huge h;

int main(void)
{
    long i;
    for (i = 0; i < 9000L; ++i)
        h.v[i] = i * 3;
    expect("fill", fill_and_sum(5L, 1L), 2539749L);
    expect("fill step", fill_and_sum(1L, 97L), 26168L);
    expect("far locals", far_locals(3L, 4L), 3L + (5000L ^ 3) + (9999L ^ 3) + 7);
    expect("huge copy", huge_copy(h, 4500L), 0L + 13500 + 26997);
    expect("nested big", nested_big(3), 1L + 2 * (3 + 2 + 1));
    expect("sizeof huge", (long)sizeof(struct huge), 36000L);
    return failures;
}
