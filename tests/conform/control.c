/* Statements and sequencing: goto into and out of nested blocks (past
   initialised declarations, out of loops and switches), switch with sparse,
   negative, wide-ranging and dense case sets, default first or in the
   middle, nested switches, fall through, Duff's device; the comma and
   conditional operators and && || with side effects in every position;
   volatile objects read and written exactly as often as written. */
#include <limits.h>
#include "conform.h"

/* Exercises goto, switch, the comma, conditional and logical operators, and volatile access, with
   one group function per topic called in turn from main, which returns the result of conform_done.
   Each result is compared with CHECK. Evaluation order is observed through note, which appends its
   argument to the shared trace array and returns it unchanged, so it can wrap any operand. A test
   resets ntrace to zero, evaluates an expression, then asks trace_is whether the recorded sequence
   matches an expected list. Small helpers return a number that encodes the path taken, so one
   comparison shows which labels and arms ran. */
static int trace[64], ntrace;
/* Past 64 entries a value is dropped and ntrace stays at 64, but v is still returned, so the
   surrounding expression is unaffected. */
static int note(int v) { if (ntrace < 64) trace[ntrace++] = v; return v; }
/* Matches only when both the count and every entry agree, so an extra or missing evaluation fails
   as surely as a wrong order. */
static int trace_is(const int *want, int n)
{
    int i;
    if (n != ntrace)
        return 0;
    for (i = 0; i < n; i++)
        if (trace[i] != want[i])
            return 0;
    return 1;
}

/* With k zero the block runs from the top: r = 10 + 5 = 15. With k nonzero the jump lands past the
   initialiser, x gets 5 and r is 5. */
static int jump_into_block(int k)
{
    int r = 0;
    if (k)
        goto inside;
    {
        int x = 10;             /* skipped on the jump: x is then assigned before use */
        r += x;
    inside:
        x = 5;
        r += x;
    }
    return r;
}
/* Steps are counted before the test, so a limit from 1 to 100 stops where i*10+j is limit-1 (37
   stops at i=3, j=6, giving 36). A larger limit lets both loops finish and gives -1. */
static int jump_out_of_loops(int limit)
{
    int i, j, steps = 0;
    for (i = 0; i < 10; i++)
        for (j = 0; j < 10; j++) {
            if (++steps == limit)
                goto done;
        }
    return -1;
done:
    return i * 10 + j;
}
/* Adds n, n-1, ..., 1 by jumping back to a label above; 100 gives 5050, and zero or negative n
   gives 0. */
static int jump_backwards(int n)
{
    int sum = 0;
again:
    if (n > 0) {
        sum += n--;
        goto again;
    }
    return sum;
}
/* The result shows which exits ran. For 1 the goto skips the += 1000 and gives 1. For 2 the goto
   leaves the inner block with r still 100. Anything else leaves the switch normally and gives 0 +
   1000. */
static int jump_out_of_switch(int v)
{
    int r = 100;
    switch (v) {
    case 1:
        r = 1;
        goto out;
    case 2:
        {
            int inner = 20;
            if (inner == 20)
                goto out;
        }
        r = -2;
        break;
    default:
        r = 0;
    }
    r += 1000;
out:
    return r;
}
static int jump_into_loop(int n)
{
    int count = 0;
    /* Entering at middle skips the first loop test and the first += 10, so the body runs at least
       once: n of 1 gives 1, n of 3 gives 1 + 11 + 11 = 23, and n of 0 still gives 1. */
    goto middle;
    while (n > 0) {
        count += 10;
    middle:
        count++;
        n--;
    }
    return count;
}

static void gotos(void)
{
    CHECK(jump_into_block(0) == 15 && jump_into_block(1) == 5);
    CHECK(jump_out_of_loops(1) == 0 && jump_out_of_loops(37) == 36 && jump_out_of_loops(100) == 99);
    CHECK(jump_out_of_loops(101) == -1);
    CHECK(jump_backwards(0) == 0 && jump_backwards(100) == 5050);
    CHECK(jump_out_of_switch(1) == 1 && jump_out_of_switch(2) == 100 && jump_out_of_switch(3) == 1000);
    CHECK(jump_into_loop(1) == 1 && jump_into_loop(3) == 23 && jump_into_loop(0) == 1);
}

/* v is long, so the case values, up to 0x7ffffffe, need not fit a 16-bit int. Neighbours of the
   cases, such as 1, -6 and 0x7fffffff, fall through to 0. */
static int sparse(long v)
{
    switch (v) {
    case -1000000L: return 1;
    case -7: return 2;
    case 0: return 3;
    case 3: return 4;
    case 1000: return 5;
    case 65536L: return 6;
    case 0x7ffffffeL: return 7;
    }
    return 0;
}
/* Every path returns, default included, so nothing follows the switch. The default comes first yet
   is taken only when no case from -5 to 6 matches. */
static int dense_negative(int v)
{
    switch (v) {
    default: return -1;
    case -5: return 50;
    case -4: return 40;
    case -3: return 30;
    case -2: return 20;
    case -1: return 10;
    case 0: return 0;
    case 1: return 11;
    case 2: return 22;
    case 3: return 33;
    case 4: return 44;
    case 5: return 55;
    case 6: return 66;
    }
}
/* Fall through runs in source order, not label order: 1 collects 1 + 10 + 100 = 111, an unmatched
   value enters at default for 110, 2 gives 100 and 3 gives 1000. */
static int default_in_middle(int v)
{
    int r = 0;
    switch (v) {
    case 1: r += 1;
    default: r += 10;
    case 2: r += 100;
        break;
    case 3: r += 1000;
    }
    return r;
}
/* (0,1) breaks out of the inner switch and returns 1. In case 1 the inner switch changes a only
   when b is 0, so (1,0) gives 101 and (1,5) gives 2. Any a other than 0 or 1 matches no case and
   gives -1. */
static int nested_switch(int a, int b)
{
    switch (a) {
    case 0:
        switch (b) {
        case 0: return 0;
        case 1: break;
        default: return 9;
        }
        return 1;
    case 1:
        switch (b) {
        case 0: a = 100;
        }
        /* the break ends only the inner switch */
        return a + 1;
    }
    return -1;
}
/* INT_MIN and INT_MAX as cases span the whole int range; INT_MIN + 1 and -1 must be taken for
   neither. */
static int extremes(int v)
{
    switch (v) {
    case INT_MIN: return 1;
    case INT_MAX: return 2;
    case 0: return 3;
    }
    return 0;
}
/* c is promoted to int before matching. (char)-1 matches nothing whether char is signed or not,
   and '\0' is a case of its own. */
static int char_cases(char c)
{
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return 1;
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': return 2;
    case '\n': case '\t': case ' ': return 3;
    case '\0': return 4;
    }
    return 0;
}
/* Three switch bodies without braces or without any statement: a lone labelled statement, an empty
   block and a null statement. Only v == 1 changes r from 7. */
static int no_case_taken(int v)
{
    int r = 7;
    switch (v)
        case 1: r = 1;
    switch (v) { }
    switch (v)
        ;
    return r;
}
/* Copies count bytes in (count + 7) / 8 passes, entering the unrolled body at the case for the
   remainder. For count 10, n is 2: entry at case 2 copies 2 bytes, then one full pass copies 8.
   count must be positive, because with 0 the case 0 entry copies eight bytes before the loop test. */
static void duff(char *to, const char *from, int count)
{
    int n = (count + 7) / 8;
    switch (count % 8) {
    case 0: do { *to++ = *from++;
    case 7:      *to++ = *from++;
    case 6:      *to++ = *from++;
    case 5:      *to++ = *from++;
    case 4:      *to++ = *from++;
    case 3:      *to++ = *from++;
    case 2:      *to++ = *from++;
    case 1:      *to++ = *from++;
            } while (--n > 0);
    }
}
/* a loop whose body is a switch: continue belongs to the loop, break to the switch */
static int loop_switch(int n)
{
    int i, r = 0;
    /* In each group of four i values, 0 adds nothing, 1 adds 1 + 1000, 2 falls into 3 for 110 +
       1000, and 3 adds 100 + 1000. n of 8 is two such groups. */
    for (i = 0; i < n; i++) {
        switch (i % 4) {
        case 0: continue;
        case 1: r += 1; break;
        case 2: r += 10;
        case 3: r += 100; break;
        }
        r += 1000;
    }
    return r;
}

static void switches(void)
{
    CHECK(sparse(-1000000L) == 1 && sparse(-7) == 2 && sparse(0) == 3 && sparse(3) == 4 && sparse(1000) == 5);
    CHECK(sparse(65536L) == 6 && sparse(0x7ffffffeL) == 7 && sparse(1) == 0 && sparse(-6) == 0 && sparse(0x7fffffffL) == 0);
    CHECK(dense_negative(-5) == 50 && dense_negative(-1) == 10 && dense_negative(0) == 0 && dense_negative(6) == 66);
    CHECK(dense_negative(-6) == -1 && dense_negative(7) == -1 && dense_negative(INT_MIN) == -1 && dense_negative(INT_MAX) == -1);
    CHECK(default_in_middle(1) == 111 && default_in_middle(2) == 100 && default_in_middle(3) == 1000 && default_in_middle(4) == 110);
    CHECK(nested_switch(0, 0) == 0 && nested_switch(0, 1) == 1 && nested_switch(0, 2) == 9);
    CHECK(nested_switch(1, 0) == 101 && nested_switch(1, 5) == 2 && nested_switch(2, 0) == -1);
    CHECK(extremes(INT_MIN) == 1 && extremes(INT_MAX) == 2 && extremes(0) == 3 && extremes(-1) == 0 && extremes(INT_MIN + 1) == 0);
    CHECK(char_cases('e') == 1 && char_cases('7') == 2 && char_cases('\t') == 3 && char_cases(0) == 4 && char_cases('z') == 0);
    CHECK(char_cases((char)-1) == 0 && char_cases((char)('a' + 256)) == 1);
    CHECK(no_case_taken(1) == 1 && no_case_taken(2) == 7);
    CHECK(loop_switch(8) == 2 * (1 + 110 + 100) + 6000);
    {
        char src[40], dst[40];
        int n, i, ok = 1;
        for (i = 0; i < 40; i++)
            src[i] = (char)('A' + i);
        for (n = 1; n <= 20; n++) {
            for (i = 0; i < 40; i++)
                dst[i] = '.';
            /* Copying to dst + 1 leaves dst[0] and dst[n + 1] as '.' guards, so a write before or
               past the n bytes is caught. n from 1 to 20 covers every remainder and one to three
               passes. */
            duff(dst + 1, src, n);
            ok &= dst[0] == '.' && dst[n + 1] == '.';
            for (i = 0; i < n; i++)
                ok &= dst[i + 1] == src[i];
        }
        CHECK(ok);
    }
}

static void sequencing(void)
{
    int a = 0, b = 0, c;
    /* volatile keeps one and zero from being known at compile time, so each condition is decided
       while running. */
    volatile int one = 1, zero = 0;
    /* comma: left to right, value of the right */
    ntrace = 0;
    c = (note(1), note(2), note(3));
    {
        static const int want[] = { 1, 2, 3 };
        CHECK(c == 3 && trace_is(want, 3));
    }
    c = (a = 5, b = a * 2, a + b);
    CHECK(c == 15 && a == 5 && b == 10);
    /* conditional: exactly one arm evaluated, after the condition */
    ntrace = 0;
    /* note(one) records 1 and picks 10; note(zero) records 0 and picks 40. So 20 and 30 never
       appear and c is 50. */
    c = note(one) ? note(10) : note(20);
    c += note(zero) ? note(30) : note(40);
    {
        static const int want[] = { 1, 10, 0, 40 };
        CHECK(c == 50 && trace_is(want, 4));
    }
    /* nested conditionals associate to the right */
    c = zero ? 1 : one ? 2 : 3;
    CHECK(c == 2 && (one ? zero ? 4 : 5 : 6) == 5);
    /* && and || stop as soon as the result is known */
    ntrace = 0;
    /* Each line adds 0 or 1. 0 && skips note(1); 2 || skips note(3); 4 && 0 is false, so note(5)
       runs; the last line needs every operand. That gives the trace 0 2 4 0 5 0 6 7 and a c of 3. */
    c = note(0) && note(1);
    c += note(2) || note(3);
    c += (note(4) && note(0)) || note(5);
    c += note(0) || (note(6), 0) || note(7);
    {
        static const int want[] = { 0, 2, 4, 0, 5, 0, 6, 7 };
        CHECK(c == 3 && trace_is(want, 8));
    }
    /* side effects complete at each sequence point */
    a = 1;
    /* The sequence point after the left operand of && makes a equal 2 when the right side reads
       it. */
    c = a++ && a == 2;
    CHECK(c == 1 && a == 2);
    c = (a++, a++, a);
    CHECK(c == 4 && a == 4);
    /* a-- yields 4, which is true, and the decrement is complete before the chosen arm reads a, so
       c is 3. */
    c = a-- ? a : -1;
    CHECK(c == 3);
    /* a comma expression in every place an expression can stand */
    for (a = 0, b = 10; a < b; a++, b--)
        ;
    CHECK(a == 5 && b == 5);
    {
        int arr[3];
        arr[(a = 1, a + 1)] = 9;
        /* The unchosen arm (b = 8, b) never runs, so b keeps the 5 left by the for loop. */
        CHECK(arr[2] == 9 && (one ? (a = 7, a) : (b = 8, b)) == 7 && b == 5);
    }
    /* conditional as an lvalue through a pointer */
    *(one ? &a : &b) = 42;
    *(zero ? &a : &b) = 43;
    CHECK(a == 42 && b == 43);
}

static volatile int vcount;
static volatile unsigned char vbyte;
static void volatiles(void)
{
    /* Each read and write of a volatile must happen as written, so *p + *p reads v twice. */
    volatile int v = 0;
    volatile int *p = &v;
    int i, x;
    for (i = 0; i < 10; i++)
        v += i;
    CHECK(v == 45);
    x = *p + *p;
    CHECK(x == 90);
    vcount = 0;
    vcount++;
    ++vcount;
    vcount += 2;
    /* vcount goes 1, 2, 4, and then 4 * 2 = 8. */
    vcount = vcount * 2;
    CHECK(vcount == 8);
    /* vbyte wraps modulo 256: 250 plus ten increments is 260, stored as 4. */
    vbyte = 250;
    for (i = 0; i < 10; i++)
        vbyte++;
    CHECK(vbyte == 4);
    {
        volatile struct { int a; char b; } s;
        s.a = 1;
        s.b = 2;
        s.a += s.b;
        CHECK(s.a == 3 && s.b == 2);
    }
}

int main(void)
{
    gotos();
    switches();
    sequencing();
    volatiles();
    return conform_done("control");
}
