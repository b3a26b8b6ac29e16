/* Functions and statements: structures assigned, passed and returned
   (small and large), varargs, recursion, setjmp/longjmp, switch with odd
   cases, goto into blocks, loops with break/continue, long argument lists,
   prototypes and old-style calls (float and char arguments). */
#include <stdarg.h>
#include <setjmp.h>
#include <string.h>
#include "conform.h"

/* A one-char structure; main expects sizeof to be 2. */
struct small { char c; };
struct pair { short a, b; };
struct big { int v[50]; char tag; };
struct mixed { char c; double d; short s; float f; };

static struct small make_small(char c) { struct small s; s.c = c; return s; }
static struct pair make_pair(int a, int b) { struct pair p; p.a = (short)a; p.b = (short)b; return p; }
static struct big make_big(int seed)
{
    struct big b;
    int i;
    for (i = 0; i < 50; i++)
        b.v[i] = seed + i;
    b.tag = 't';
    return b;
}
static int sum_big(struct big b)
{
    int i, s = 0;
    for (i = 0; i < 50; i++)
        s += b.v[i];
    b.v[0] = -1;                    /* a copy: the caller's is unchanged */
    return s;
}
static struct mixed pass_mixed(struct mixed m, int k)
{
    /* m is a copy, and main checks that its m.c is still 'a' afterwards. */
    m.c += (char)k;
    m.d *= k;
    m.s -= (short)k;
    m.f /= k;
    return m;
}
static struct pair swap_pair(struct pair p) { short t = p.a; p.a = p.b; p.b = t; return p; }

static int sum_ints(int count, ...)
{
    va_list ap;
    int s = 0;
    va_start(ap, count);
    while (count-- > 0)
        s += va_arg(ap, int);
    va_end(ap);
    return s;
}
/* every promoted type through one variable list */
static double sum_mixed(const char *kinds, ...)
{
    va_list ap;
    double s = 0;
    va_start(ap, kinds);
    for (; *kinds; kinds++) {
        switch (*kinds) {
        case 'i': s += va_arg(ap, int); break;
        case 'l': s += va_arg(ap, long); break;
        case 'u': s += va_arg(ap, unsigned); break;
        case 'd': s += va_arg(ap, double); break;
        case 'p': s += *va_arg(ap, int *); break;
        /* A structure passed by value through the variable list; only its b member is added. */
        case 's': s += va_arg(ap, struct pair).b; break;
        case 'L': s += va_arg(ap, long double); break;
        }
    }
    va_end(ap);
    return s;
}
/* Reads from a va_list started in outer_sum, which calls va_end after this returns. */
static int vsum(int n, va_list ap)
{
    int s = 0;
    while (n--)
        s += va_arg(ap, int);
    return s;
}
static int outer_sum(int n, ...)
{
    va_list ap;
    int s;
    va_start(ap, n);
    s = vsum(n, ap);
    va_end(ap);
    return s;
}

/* fact(12) = 479001600 still fits a 32-bit long. */
static long fact(int n) { return n <= 1 ? 1 : n * fact(n - 1); }
static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
/* For m = 2 the result is 2n + 3, so ackermann(2, 3) = 9. */
static int ackermann(int m, int n)
{
    if (m == 0) return n + 1;
    if (n == 0) return ackermann(m - 1, 1);
    return ackermann(m - 1, ackermann(m, n - 1));
}
static int is_even(int n);
static int is_odd(int n) { return n == 0 ? 0 : is_even(n - 1); }
static int is_even(int n) { return n == 0 ? 1 : is_odd(n - 1); }

static jmp_buf env;
static int depth_reached;
/* Each level holds a 100-byte pad. At depth 20, longjmp unwinds all 21 frames back to main's
   setjmp with the value 20. depth_reached comes back to depth through pad[0]. */
static void dive(int depth)
{
    char pad[100];
    pad[0] = (char)depth;
    depth_reached = depth + pad[0] - depth;
    if (depth == 20)
        longjmp(env, depth);
    dive(depth + 1);
}

static int classify(int v)
{
    switch (v) {
    /* INT_MIN is spelt as -2147483647 - 1 because 2147483648 does not fit an int. */
    case -2147483647 - 1: return 1;
    case -1: return 2;
    case 0: return 3;
    case 'a': return 4;
    case 1000000: return 5;
    case 2147483647: return 6;
    case 7: case 8: case 9: return 7;
    default: return 0;
    }
}
/* The switch jumps into the middle of the do-while. The first pass adds count % 8, or 8 when that
   is 0, and each later pass adds 8, for n = (count + 7) / 8 passes. For 13: n = 2, giving 5 + 8.
   For 0: case 0 adds 8 once, since --n ends the loop. */
static int duff(int count)
{
    int n = (count + 7) / 8, total = 0;
    switch (count % 8) {
    case 0: do { total++;
    case 7: total++;
    case 6: total++;
    case 5: total++;
    case 4: total++;
    case 3: total++;
    case 2: total++;
    case 1: total++;
            } while (--n > 0);
    }
    return total;
}
static int switch_char(char c)
{
    switch (c) {
    case 'x': return 1;
    /* (char)0xff is -1 or 255 depending on char's signedness, and the caller uses the same cast. */
    case (char)0xff: return 2;
    }
    return 0;
}
static int switch_unsigned(unsigned u)
{
    switch (u) {
    case 0xffffffffu: return 1;
    case 0x80000000u: return 2;
    default: return 3;
    }
}

/* Each floating argument is truncated: 5.5 gives 5, 6.5f gives 6 and 11.9 gives 11, so 1..16 sum
   to 136. */
static int many(int a, char b, short c, long d, double e, float f, int g, char h, int i, int j,
                double k, int l, int m, short n, int o, int p)
{
    return a + b + c + (int)d + (int)e + (int)f + g + h + i + j + (int)k + l + m + n + o + p;
}

/* old-style definitions: arguments undergo the default promotions */
static double old_style(f, c, s)
float f;
char c;
short s;
{
    return f + c + s;
}
/* The prototype converts 300 to char, which main expects to be 300 - 256 = 44. */
static int takes_char(char c) { return c; }
static float takes_float(float f) { return f * 2; }
static int no_proto();
/* No prototype is in scope at the call, so 3.75 passes as a double to match b. 2 + 3 gives 5. */
static int no_proto(a, b) int a; double b; { return a + (int)b; }

int main(void)
{
    /* structures */
    {
        struct small s = make_small('q');
        struct pair p = make_pair(3, -4), q;
        struct big b = make_big(10), c;
        struct mixed m, r;
        CHECK(s.c == 'q' && sizeof s == 2);
        CHECK(p.a == 3 && p.b == -4);
        q = swap_pair(p);
        CHECK(q.a == -4 && q.b == 3 && p.a == 3);
        c = b;
        CHECK(c.v[0] == 10 && c.v[49] == 59 && c.tag == 't');
        /* 50 * 10 + (0 + ... + 49) = 500 + 1225. */
        CHECK(sum_big(b) == 50 * 10 + 49 * 50 / 2 && b.v[0] == 10);
        CHECK(sum_big(make_big(0)) == 1225);
        CHECK(make_big(5).v[3] == 8 && make_pair(1, 2).b == 2);
        m.c = 'a'; m.d = 1.5; m.s = 100; m.f = 9.0f;
        r = pass_mixed(m, 3);
        CHECK(r.c == 'd' && r.d == 4.5 && r.s == 97 && r.f == 3.0f && m.c == 'a');
        {
            struct pair arr[3], *pp = arr;
            arr[0] = make_pair(1, 1);
            arr[1] = arr[0];
            *++pp = make_pair(7, 8);
            arr[2] = *pp;
            CHECK(arr[1].a == 7 && arr[2].b == 8 && arr[0].b == 1);
        }
        {
            struct big x, y, z;
            /* The assignments run right to left, each copying the whole 50-int structure. */
            x = y = z = make_big(1);
            CHECK(x.v[49] == 50 && y.v[0] == 1 && z.tag == 't');
        }
    }
    /* varargs */
    {
        int seven = 7;
        struct pair p;
        p.a = 1; p.b = 20;
        CHECK(sum_ints(0) == 0 && sum_ints(3, 1, 2, 3) == 6 && sum_ints(5, -1, -2, -3, -4, -5) == -15);
        CHECK(sum_mixed("iludpsL", 'a', 100000L, 40000u, 0.5, &seven, p, (long double)2.5) ==
              97 + 100000 + 40000 + 0.5 + 7 + 20 + 2.5);
        {
            char c = 3;
            short sh = 4;
            float f = 0.25f;
            CHECK(sum_mixed("iid", c, sh, f) == 7.25);
        }
        CHECK(outer_sum(4, 10, 20, 30, 40) == 100);
    }
    /* recursion */
    CHECK(fact(12) == 479001600L && fib(20) == 6765 && ackermann(2, 3) == 9);
    CHECK(is_even(100) && is_odd(77) && !is_odd(50));
    /* setjmp and longjmp */
    {
        volatile int count = 0;
        /* count is volatile so its increment survives the longjmp. setjmp returns 0 and then 20,
           so the body runs twice. */
        int r = setjmp(env);
        count++;
        if (r == 0)
            dive(0);
        CHECK(r == 20 && count == 2 && depth_reached == 20);
        if (count == 2) {
            r = setjmp(env);
            if (r == 0)
                longjmp(env, 0);             /* 0 comes back as 1 */
            CHECK(r == 1);
        }
    }
    /* switch */
    CHECK(classify(-2147483647 - 1) == 1 && classify(-1) == 2 && classify(0) == 3 && classify(97) == 4);
    CHECK(classify(1000000) == 5 && classify(2147483647) == 6 && classify(8) == 7 && classify(10) == 0);
    CHECK(duff(0) == 8 && duff(1) == 1 && duff(8) == 8 && duff(13) == 13 && duff(17) == 17);
    CHECK(switch_char('x') == 1 && switch_char((char)0xff) == 2 && switch_char(1) == 0);
    CHECK(switch_unsigned(0xffffffffu) == 1 && switch_unsigned(0x80000000u) == 2 && switch_unsigned(5) == 3);
    {
        int i, hits = 0;
        for (i = 0; i < 10; i++) {
            /* The statement before the first label is skipped. Each i other than 3 reaches
               default. For 0..7 it adds 1 and continues past the 1000. For 8 and 9 it breaks out
               of the switch. i = 3 adds 10, and 3, 8 and 9 each add 1000. */
            switch (i) {
                hits += 100;                 /* never reached */
            default:
                if (i > 7)
                    break;
                hits++;
                continue;
            case 3:
                hits += 10;
            }
            hits += 1000;
        }
        CHECK(hits == 7 + 10 + 1000 * 3);
    }
    {
        int n = 0;
        switch (n) { }
        /* A switch whose whole body is a default-labelled statement, so it always runs. */
        switch (n) default: n = 5;
        CHECK(n == 5);
    }
    /* goto, including into a block */
    {
        int i = 0, total = 0;
        /* This jumps into the block. total becomes 5, then "again" adds 10 three times as i goes 0
           to 3, ending at 35. */
        goto middle;
        {
            int j;
        again:
            total += 10;
            if (++i < 3)
                goto again;
            goto out;
        middle:
            j = 5;
            total = j;
            goto again;
        }
    out:
        CHECK(total == 35 && i == 3);
    }
    /* loops */
    {
        int i, j, n = 0;
        for (i = 0; i < 5; i++) {
            if (i == 1)
                continue;
            for (j = 0; ; j++) {
                if (j == 3)
                    break;
                n++;
            }
        }
        /* i = 1 is skipped, so 4 outer passes each count 3. */
        CHECK(n == 12);
        i = 0;
        while (i < 100) if (++i == 50) break;
        CHECK(i == 50);
        i = 10;
        do i--; while (i > 5);
        CHECK(i == 5);
        for (;;) { if (++i > 8) break; }
        CHECK(i == 9);
        i = 0;
        /* continue in a do-while goes to the condition. i counts up through 3 and reaches 4 when
           the test i++ < 3 first fails. */
        do { if (i++ < 3) continue; break; } while (1);
        CHECK(i == 4);
    }
    /* arguments */
    CHECK(many(1, 2, 3, 4, 5.5, 6.5f, 7, 8, 9, 10, 11.9, 12, 13, 14, 15, 16) == 136);
    CHECK(old_style(1.5f, 2, 3) == 6.5);
    CHECK(takes_char(300) == 44 && takes_float(1.25) == 2.5f);
    CHECK(no_proto(2, 3.75) == 5);
    return conform_done("functions");
}
