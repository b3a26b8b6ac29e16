/* Structures passed, returned and assigned by value, of odd and even sizes,
   nested, in arrays, through pointers; the callee's copy is its own. */
#include "qlprint.h"

struct point {
    long x, y;
};

struct odd {
    char a, b, c;
};

struct big {
    short tag;
    long vals[20];
    char name[5];
};

struct outer {
    char c;
    struct point p;
    struct odd o;
    short s;
};

static struct point make_point(long x, long y)
{
    struct point p;
    p.x = x;
    p.y = y;
    return p;
}

static struct point add(struct point a, struct point b)
{
    a.x += b.x;
    a.y += b.y;
    return a;
}

static struct odd rotate(struct odd o)
{
    struct odd r;
    r.a = o.b;
    r.b = o.c;
    r.c = o.a;
    return r;
}

/* Returns tag plus every vals entry; for make_big(3), vals[i] is 3·i, so the total is 3 + 3·(0 + …
   + 19) = 3 + 3·190. */
static long big_sum(struct big b)
{
    long s = b.tag;
    int i;
    for (i = 0; i < 20; ++i)
        s += b.vals[i];
    b.vals[0] = 9999;   /* changes only the copy */
    return s;
}

static struct big make_big(short tag)
{
    struct big b;
    int i;
    b.tag = tag;
    for (i = 0; i < 20; ++i)
        b.vals[i] = (long)i * tag;
    b.name[0] = 'b';
    b.name[1] = 'i';
    b.name[2] = 'g';
    b.name[3] = 0;
    return b;
}

/* Each argument lands in its own decimal place, so a misplaced or mis-sized argument shows in the
   digits: ('\1', {1, 2, 3}, 7, {3, 4}, 100000) gives 1 + 10 + 200 + 3000 + 70000 + 7 + 100000. */
static long mixed(char c, struct odd o, short s, struct point p, long l)
{
    return c + o.a * 10L + o.b * 100L + o.c * 1000L + s * 10000L + p.x + p.y + l;
}

static struct outer pass_outer(struct outer o)
{
    o.c++;
    o.p = add(o.p, o.p);
    o.o = rotate(o.o);
    o.s = (short)(o.s * 2);
    return o;
}

int main(void)
{
    struct point a, b, c;
    struct odd o, r;
    struct big bg, bg2;
    struct outer ou, ou2;
    struct point pts[3];
    struct point *pp;

    a = make_point(3, 4);
    b = make_point(-10, 20);
    c = add(a, b);
    expect("add x", c.x, -7L);
    expect("add y", c.y, 24L);
    expect("a unchanged", a.x * 10 + a.y, 34L);
    /* add(a, a) is (6, 8); adding (1, 1) gives (7, 9), encoded as 709. */
    c = add(add(a, a), make_point(1, 1));
    expect("nested call", c.x * 100 + c.y, 709L);
    expect("member of call", make_point(5, 6).y, 6L);

    o.a = 1;
    o.b = 2;
    o.c = 3;
    r = rotate(o);
    expect("rotate", r.a * 100 + r.b * 10 + r.c, 231);
    /* rotate of (2, 3, 1) gives (3, 1, 2), and again (1, 2, 3): three rotations in all return the
       original order. */
    r = rotate(rotate(r));
    expect("rotate twice", r.a * 100 + r.b * 10 + r.c, 123);

    bg = make_big(3);
    expect("big tag", bg.tag, 3);
    expect("big sum", big_sum(bg), 3L + 3L * 190);
    /* make_big stored 0·3 in vals[0]; the 9999 written in big_sum went only into the callee's
       copy. */
    expect("big copy untouched", bg.vals[0], 0L);
    bg2 = bg;
    bg2.vals[19] = -1;
    /* bg.vals[19] is 19·3 = 57 and must survive the store into the copy bg2, so the result is
       57·10 − 1. */
    expect("big assign", bg.vals[19] * 10 + bg2.vals[19], 57L * 10 - 1);
    expect_str("big name", bg2.name, "big");

    expect("mixed args", mixed('\1', o, (short)7, a, 100000L), 1L + 10 + 200 + 3000 + 70000 + 7 + 100000);

    ou.c = 'x';
    ou.p = a;
    ou.o = o;
    ou.s = 21;
    ou2 = pass_outer(ou);
    expect("outer c", ou2.c, 'y');
    expect("outer p", ou2.p.x * 100 + ou2.p.y, 608L);
    expect("outer o", ou2.o.a * 100 + ou2.o.b * 10 + ou2.o.c, 231);
    expect("outer s", ou2.s, 42);
    expect("outer orig", ou.c + ou.s, 'x' + 21);

    pts[0] = a;
    pts[1] = b;
    pts[2] = pts[0];
    pp = &pts[1];
    *pp = add(*pp, pts[2]);
    /* pts[1] held b = (−10, 20); adding pts[2] = a = (3, 4) through the pointer gives (−7, 24). */
    expect("array of structs", pts[1].x * 100 + pts[1].y, -7L * 100 + 24);
    pp->x = 0;
    expect("arrow", pts[1].x, 0L);
    /* Assignment yields the assigned value, so both take pts[2] = (3, 4) and a.x + b.y is 3 + 4. */
    a = b = pts[2];
    expect("chained assign", a.x + b.y, 7L);
    return failures;
}
