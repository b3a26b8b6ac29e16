/* Recursion: Ackermann, deep recursion (thousands of frames), mutual
   recursion, recursion with structures and arrays in the frame. */
#include "qlprint.h"

long _stack = 256000L;   /* the deep recursion needs more than the default */

/* Grows fast: ack(3, n) is 2^(n+3) - 3, so ack(3, 5) is 253. */
static long ack(long m, long n)
{
    if (m == 0)
        return n + 1;
    if (n == 0)
        return ack(m - 1, 1);
    return ack(m - 1, ack(m, n - 1));
}

/* One frame per value of n, so depth 5000 sums to 5000 * 5001 / 2. */
static long depth_sum(long n)
{
    if (n == 0)
        return 0;
    return n + depth_sum(n - 1);
}

/* Declared ahead because is_even calls it. Each call steps n down by one, alternating between the
   two functions. */
static int is_odd(unsigned n);
static int is_even(unsigned n) { return n == 0 ? 1 : is_odd(n - 1); }
static int is_odd(unsigned n) { return n == 0 ? 0 : is_even(n - 1); }

static long fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

struct frame {
    long a[4];
    short s;
};

/* f arrives by value, and each level passes its own copy. Over 100 levels a[i] grows by 100 * i
   and s by 100, giving 10 + 600 + 100. */
static long with_frame(int n, struct frame f)
{
    struct frame local;
    int i;
    if (n == 0)
        return f.a[0] + f.a[1] + f.a[2] + f.a[3] + f.s;
    for (i = 0; i < 4; ++i)
        local.a[i] = f.a[i] + i;
    local.s = (short)(f.s + 1);
    return with_frame(n - 1, local);
}

/* Makes 2^n - 1 moves. check folds each move's pegs in order, so it also changes if moves happen
   in the wrong order. */
static void hanoi(int n, int from, int to, int via, long *moves, long *check)
{
    if (n == 0)
        return;
    hanoi(n - 1, from, via, to, moves, check);
    ++*moves;
    *check = (*check * 7 + from * 3 + to) % 100003L;
    hanoi(n - 1, via, to, from, moves, check);
}

int main(void)
{
    struct frame f;
    long moves = 0, check = 0;
    expect("ack(2,3)", ack(2, 3), 9L);
    expect("ack(3,3)", ack(3, 3), 61L);
    expect("ack(3,5)", ack(3, 5), 253L);
    expect("depth 5000", depth_sum(5000L), 12502500L);
    expect("even 1001", is_even(1001), 0);
    expect("odd 777", is_odd(777), 1);
    expect("fib 20", fib(20), 6765L);
    f.a[0] = 1;
    f.a[1] = 2;
    f.a[2] = 3;
    f.a[3] = 4;
    f.s = 0;
    expect("frames", with_frame(100, f), 10L + 600 + 100);
    hanoi(12, 1, 3, 2, &moves, &check);
    expect("hanoi moves", moves, 4095L);
    expect("hanoi check", check, 88001L);
    return failures;
}
