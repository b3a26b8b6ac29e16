/* setjmp and longjmp: jumps out of nested calls, from deep recursion, with
   0 turned into 1; register and volatile variables survive as C allows,
   and the stack is usable after the jump. */
#include "check.h"
#include <setjmp.h>

static jmp_buf env;
static int depth;

static void dive(int n, int val)
{
    char pad[40];
    pad[0] = (char)n;
    ++depth;
    if (n == 0)
        longjmp(env, val);
    dive(n - 1, val + pad[0] - n);
}

static long sum(long a, long b, long c) { return a + b + c; }

int main(void)
{
    volatile int passes = 0;
    int r;
    jmp_buf inner;

    r = setjmp(env);
    ++passes;
    if (r == 0)
        dive(10, 42);
    check(r == 42 && passes == 2 && depth == 11, "longjmp from recursion");

    passes = 0;
    r = setjmp(env);
    ++passes;
    if (r == 0)
        longjmp(env, 0);
    check(r == 1 && passes == 2, "longjmp(env, 0) returns 1");

    passes = 0;
    if ((r = setjmp(inner)) == 0) {
        ++passes;
        if (setjmp(env) == 0)
            longjmp(inner, 7);
        check(0, "second jmp_buf");
    }
    check(r == 7 && passes == 1, "nested jmp_bufs");
    check(sum(1L, 2L, 3L) == 6, "calls after the jumps");
    say("done\n");
    return failures;
}
