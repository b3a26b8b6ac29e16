/* Structures as values: nested structures passed and returned, structures
   of odd sizes beside other arguments, recursion that passes and returns
   structures, members of returned structures, assignment chains, structures
   in conditional expressions and through function pointers, arrays of
   structures (copied, searched, passed by element), structures holding
   arrays, unions and pointers to their own type. Written for either size
   of int (no library function here takes an int). */
#include <string.h>
#include "conform.h"

/* Sizes of three and five bytes, plus a mix of members with padding that depends on the target, to
   test argument passing of uneven sizes. */
struct odd3 { char c[3]; };
struct odd5 { char c[5]; };
struct odd7 { char a; short b; char d[3]; };
struct point { short x, y; };
struct rect { struct point lo, hi; };
struct shape { char kind; struct rect box; long area; struct point pts[3]; };
struct node { int value; struct node *next; };
/* tag says which union member is live: 1 for l, 2 for s, 3 for p. */
struct tagged { int tag; union { long l; char s[6]; struct point p; } u; };
struct fibpair { long a, b; };

static struct point pt(int x, int y) { struct point p; p.x = (short)x; p.y = (short)y; return p; }
static struct rect mkrect(struct point lo, struct point hi) { struct rect r; r.lo = lo; r.hi = hi; return r; }
/* The cast makes the multiply happen in long, so the area stays exact where int is 16 bits;
   (1,2)-(11,7) gives 10 * 5 = 50. */
static long rect_area(struct rect r) { return (long)(r.hi.x - r.lo.x) * (r.hi.y - r.lo.y); }
static struct rect grow(struct rect r, int by)
{
    /* r is the caller's copy, so the original is untouched; growing (1,2)-(11,7) by 3 gives
       (-2,-1)-(14,10), area 16 * 11 = 176. */
    r.lo.x -= by; r.lo.y -= by; r.hi.x += by; r.hi.y += by;
    return r;
}
static struct shape mkshape(char kind, struct rect box)
{
    static const struct shape empty;
    struct shape s;
    int i;
    s = empty;
    s.kind = kind;
    s.box = box;
    s.area = rect_area(box);
    for (i = 0; i < 3; i++)
        s.pts[i] = pt(box.lo.x + i, box.lo.y - i);
    return s;
}
static struct shape shape_id(struct shape s) { return s; }

/* odd sizes between other arguments: each must arrive in its own slot */
static long mix(char a, struct odd3 b, short c, struct odd5 d, long e, struct odd7 f, char g)
{
    /* Adding one member from each argument shows whether every argument landed in its own slot; a
       shifted slot changes the total. */
    return a + b.c[0] + b.c[2] + c + d.c[0] + d.c[4] + e + f.a + f.b + f.d[2] + g;
}
static struct odd3 rev3(struct odd3 s)
{
    char t = s.c[0];
    s.c[0] = s.c[2];
    s.c[2] = t;
    return s;
}
static struct odd7 bump7(struct odd7 s, int k) { s.a += (char)k; s.b += (short)k; s.d[2] += (char)k; return s; }

/* Returns F(n) in a and F(n+1) in b, returning a structure through n levels of recursion;
   fib(10).a is 55. */
static struct fibpair fib(int n)
{
    struct fibpair p, q;
    if (n == 0) {
        p.a = 0; p.b = 1;
        return p;
    }
    q = fib(n - 1);
    p.a = q.b;
    p.b = q.a + q.b;
    return p;
}
/* the list is built on the stack of recursive calls and summed at the bottom */
static long sum_chain(struct node *head, int n)
{
    struct node here;
    long s = 0;
    if (n == 0) {
        for (; head; head = head->next)
            s += head->value;
        return s;
    }
    /* Each node lives in its own call's frame and stays valid while the deeper calls run; for n =
       3 the list at the bottom is 1, 2, 3 and sums to 6. */
    here.value = n;
    here.next = head;
    return sum_chain(&here, n - 1);
}
static struct tagged tag_long(long v) { struct tagged t; t.tag = 1; t.u.l = v; return t; }
/* u.s holds six bytes, so the text must have at most five characters; "hello" fills it exactly. */
static struct tagged tag_str(const char *s) { struct tagged t; t.tag = 2; strcpy(t.u.s, s); return t; }
static struct tagged tag_point(struct point p) { struct tagged t; t.tag = 3; t.u.p = p; return t; }
static long tagged_value(struct tagged t)
{
    switch (t.tag) {
    case 1: return t.u.l;
    case 2: return (long)strlen(t.u.s);
    /* pt(-3, 4) gives -300 + 4 = -296. */
    case 3: return t.u.p.x * 100L + t.u.p.y;
    }
    /* Any tag other than 1, 2 or 3 yields -1. */
    return -1;
}

static void nested_by_value(void)
{
    struct rect r = mkrect(pt(1, 2), pt(11, 7));
    struct rect g = grow(r, 3);
    struct shape s, t;
    CHECK(r.lo.x == 1 && r.lo.y == 2 && r.hi.x == 11 && r.hi.y == 7 && rect_area(r) == 50);
    CHECK(g.lo.x == -2 && g.lo.y == -1 && g.hi.x == 14 && g.hi.y == 10 && rect_area(g) == 176);
    CHECK(rect_area(grow(grow(r, 1), -1)) == 50);
    CHECK(grow(r, 2).hi.y == 9 && mkrect(pt(5, 6), pt(7, 8)).hi.x == 7);
    s = mkshape('r', g);
    CHECK(s.kind == 'r' && s.area == 176 && s.box.hi.x == 14 && s.pts[2].x == 0 && s.pts[2].y == -3);
    t = shape_id(shape_id(s));
    CHECK(memcmp(&s, &t, sizeof s) == 0 && shape_id(s).pts[1].y == -2 && shape_id(t).box.lo.x == -2);
}

static void odd_sizes(void)
{
    struct odd3 b;
    static const struct odd5 d0;
    static const struct odd7 f0;
    struct odd5 d = d0;
    struct odd7 f = f0, f2;
    b.c[0] = 1; b.c[1] = 2; b.c[2] = 3;
    d.c[0] = 10; d.c[4] = 20;
    f.a = 5; f.b = 1000; f.d[2] = 7;
    CHECK(mix(1, b, 300, d, 100000L, f, -1) == 1 + 1 + 3 + 300 + 10 + 20 + 100000L + 5 + 1000 + 7 - 1);
    CHECK(rev3(b).c[0] == 3 && rev3(b).c[2] == 1 && rev3(rev3(b)).c[0] == 1 && b.c[0] == 1);
    f2 = bump7(f, -3);
    CHECK(f2.a == 2 && f2.b == 997 && f2.d[2] == 4 && f.a == 5 && f.b == 1000);
    /* rev3 swaps b to 3,_,1 and bump7 raises f's members by one, so the sum is 3 + 1 + 30 + 6 +
       1001 + 8. */
    CHECK(mix(0, rev3(b), 0, d, 0, bump7(f, 1), 0) == 3 + 1 + 30 + 6 + 1001 + 8);
}

static void recursion_by_value(void)
{
    CHECK(fib(0).a == 0 && fib(1).a == 1 && fib(10).a == 55 && fib(30).a == 832040L && fib(30).b == 1346269L);
    CHECK(sum_chain(0, 0) == 0 && sum_chain(0, 1) == 1 && sum_chain(0, 100) == 5050);
}

static void unions_inside(void)
{
    CHECK(tagged_value(tag_long(-123456L)) == -123456L);
    CHECK(tagged_value(tag_str("hello")) == 5 && tag_str("abc").u.s[1] == 'b');
    CHECK(tagged_value(tag_point(pt(-3, 4))) == -296 && tag_point(pt(9, 8)).u.p.y == 8);
}

static void assignment_and_conditional(void)
{
    struct point a, b, c;
    struct rect r1, r2;
    /* volatile keeps the conditionals from being settled at compile time, so the structure-valued
       ?: really runs. */
    volatile int which = 0;
    struct point (*make)(int, int) = pt;
    a = b = c = pt(4, -4);
    CHECK(a.x == 4 && b.y == -4 && c.x == 4);
    r1 = r2 = mkrect(a, make(8, 9));
    CHECK(r1.hi.y == 9 && r2.lo.y == -4);
    c = which ? a : make(1, 2);
    CHECK(c.x == 1 && c.y == 2);
    c = !which ? r1.hi : r1.lo;
    CHECK(c.x == 8 && c.y == 9);
    /* which is 0, so the grown r2 is chosen; its lo.x is 4 - 1 = 3. */
    CHECK((which ? r1 : grow(r2, 1)).lo.x == 3);
    /* a structure assigned to itself through a pointer is unchanged */
    {
        struct shape s = mkshape('q', r1), *p = &s;
        *p = s;
        /* pts[1].x is r1.lo.x + 1 = 5. */
        CHECK(s.kind == 'q' && s.area == rect_area(r1) && p->pts[1].x == 5);
    }
}

/* Midpoint with int division, rounding toward zero. */
static struct point centre(const struct rect *r) { return pt((r->lo.x + r->hi.x) / 2, (r->lo.y + r->hi.y) / 2); }

static void arrays_of_structures(void)
{
    struct rect rs[6], copy[6];
    struct shape shapes[3];
    struct { struct point p[4]; int n; } poly, poly2;
    int i, ok = 1;
    long total = 0;
    for (i = 0; i < 6; i++)
        rs[i] = mkrect(pt(i, -i), pt(2 * i + 1, i + 1));
    memcpy(copy, rs, sizeof rs);
    for (i = 0; i < 6; i++) {
        total += rect_area(rs[i]);
        /* The centre is ((i + 2i + 1) / 2, (-i + i + 1) / 2), that is ((3i + 1) / 2, 0). */
        ok &= centre(&rs[i]).x == (3 * i + 1) / 2 && centre(rs + i).y == (1) / 2;
        ok &= memcmp(&copy[i], &rs[i], sizeof rs[i]) == 0;
    }
    /* Each area is (i + 1) * (2i + 1): 1, 6, 15, 28, 45, 66. */
    CHECK(ok && total == 1 + 6 + 15 + 28 + 45 + 66);
    /* The difference counts shorts: five rects of four shorts each, then three more to reach hi.y,
       so it requires struct rect to be exactly four shorts. */
    CHECK(sizeof rs == 6 * sizeof(struct rect) && &rs[5].hi.y - &rs[0].lo.x == 5 * 4 + 3);
    rs[0] = rs[5];
    rs[5] = copy[0];
    /* rs[0] now holds the old rs[5] (hi.x 11) and rs[5] the saved copy[0] (hi.x 1); rs[3] is
       untouched. */
    CHECK(rs[0].hi.x == 11 && rs[5].hi.x == 1 && (rs + 3)->lo.y == -3);
    for (i = 0; i < 3; i++)
        shapes[i] = mkshape((char)('a' + i), rs[i]);
    shapes[1] = shape_id(shapes[2]);
    /* shapes[1] was overwritten by a copy of shapes[2], built from rs[2] with lo.x 2;
       shapes[2].pts[2].y is lo.y - 2 = -4. */
    CHECK(shapes[0].kind == 'a' && shapes[1].kind == 'c' && shapes[1].box.lo.x == 2 && shapes[2].pts[2].y == -4);
    for (i = 0; i < 4; i++)
        poly.p[i] = pt(i * i, -i);
    poly.n = 4;
    /* The whole array inside the structure is copied, so the later change to poly leaves poly2
       with p[3] = (9,-3). */
    poly2 = poly;
    poly.p[3].x = 0;
    CHECK(poly2.p[3].x == 9 && poly2.p[3].y == -3 && poly2.n == 4 && poly.p[3].x == 0);
}

/* element counts between pointers into arrays of every power-of-two
   element size and one that is not, both ways and across more than 32767
   elements */
struct e1 { char c; };
struct e8 { long a, b; };
struct e16 { long a[4]; };
struct e32 { char c[32]; };
struct e12 { short s[6]; };
static long spread[40000];
/* The pointers are volatile, so each subtraction and its division by the element size is done at
   run time; lo and hi are N - 3 elements apart. */
#define DIFFS(T, N)                                                             \
    do {                                                                        \
        static T arr[N];                                                        \
        T *volatile lo = arr + 1, *volatile hi = arr + N - 2;                   \
        CHECK(hi - lo == N - 3 && lo - hi == -(N - 3) && hi - hi == 0);         \
        CHECK(&arr[N - 1] - arr == N - 1 && arr - &arr[N - 1] == 1 - N);        \
    } while (0)

static void pointer_differences(void)
{
    /* 39999 elements apart, more than a 16-bit int can hold, so the difference must be kept in a
       wider type. */
    long *volatile a = spread, *volatile b = spread + 39999;
    long i;
    int ok = 1;
    DIFFS(struct e1, 301);
    DIFFS(short, 33);
    DIFFS(long, 7);
    DIFFS(struct e8, 5);
    DIFFS(struct e16, 9);
    DIFFS(struct e32, 3);
    DIFFS(struct e12, 11);
    CHECK(b - a == 39999L && a - b == -39999L && (b - a) / 2 == 19999L);
    /* constant differences of addresses in one object, in bytes */
    CHECK((char *)&spread[9] - (char *)spread == 9 * sizeof(long) && (char *)spread - (char *)&spread[9] == -36);
    /* The byte counts are 9 and 7 longs of four bytes each, a long size that the final check on
       struct e8 also requires. */
    CHECK((char *)&spread[9] - (char *)&spread[2] == 28 && &spread[2] - &spread[9] == -7);
    /* Steps of 997 sample offsets 0, 997, ... up to 39880 across the whole array. */
    for (i = 0; i < 40000; i += 997)
        ok &= (spread + i) - a == i && a - (spread + i) == -i;
    CHECK(ok && sizeof(struct e8) == 8 && sizeof(struct e16) == 16 && sizeof(struct e32) == 32);
}

int main(void)
{
    nested_by_value();
    odd_sizes();
    recursion_by_value();
    unions_inside();
    assignment_and_conditional();
    arrays_of_structures();
    pointer_differences();
    /* The sections are independent and run in a fixed order; the program exits with conform_done's
       result. */
    return conform_done("struct_values");
}
