/* Structures and unions in expressions: results of calls used as
   arguments of other calls, members of returned structures, nested
   aggregates copied whole, unions holding bit fields, arrays inside
   structures assigned through pointers, structures in conditionals. */
#include <string.h>
#include "conform.h"

struct v2 { int x, y; };
struct odd { char a, b, c; };                 /* 3 bytes plus padding */
struct words { short w[5]; };
struct inner { char tag; struct v2 p; };
/* The union checks below assume a big-endian long, whose c[0] is the top byte, 0x12. */
struct outer { struct inner in[2]; union { long l; struct { unsigned hi : 16, lo : 16; } half; char c[4]; } u; };

static struct v2 mk(int x, int y) { struct v2 v; v.x = x; v.y = y; return v; }
static struct v2 add(struct v2 a, struct v2 b) { return mk(a.x + b.x, a.y + b.y); }
static struct v2 scale(struct v2 a, int k) { a.x *= k; a.y *= k; return a; }
static int dot(struct v2 a, struct v2 b) { return a.x * b.x + a.y * b.y; }
static struct odd mk_odd(char a) { struct odd o; o.a = a; o.b = a + 1; o.c = a + 2; return o; }
static struct odd pass_odd(struct odd o, int d) { o.c += d; return o; }
static struct words rev(struct words w)
{
    struct words r;
    int i;
    for (i = 0; i < 5; i++)
        r.w[i] = w.w[4 - i];
    return r;
}
static struct outer fill_outer(int k)
{
    struct outer o;
    memset(&o, 0, sizeof o);
    o.in[0].tag = 'a';
    o.in[1].p = mk(k, -k);
    o.u.l = 0x12345678L;
    return o;
}
/* Each recursive call passes a structure by value and adds (1, 1), so from (0, 0) ten calls reach
   (10, 10), sum 20. */
static int depth_sum(struct v2 v, int n) { return n == 0 ? v.x + v.y : depth_sum(add(v, mk(1, 1)), n - 1); }

int main(void)
{
    struct v2 a = mk(1, 2), b = mk(3, 4), c;
    /* add(a, b) is (4, 6) and add(a, mk(0, 1)) scaled by 3 is (3, 9), so c is (7, 15). */
    c = add(add(a, b), scale(add(a, mk(0, 1)), 3));
    CHECK(c.x == 1 + 3 + 3 && c.y == 2 + 4 + 9);
    /* (4, 6) dot (6, 8) is 24 + 48 = 72. */
    CHECK(dot(add(a, b), scale(b, 2)) == 4 * 6 + 6 * 8);
    CHECK(add(a, b).y == 6 && mk(7, 8).x == 7 && scale(mk(2, 3), 4).y == 12);
    CHECK(depth_sum(mk(0, 0), 10) == 20);
    {
        struct odd o = mk_odd('a'), p;
        struct odd arr[4];
        p = pass_odd(o, 3);
        /* pass_odd gets a copy, so o.c stays 'c' while p.c becomes 'c' + 3, 'f'. */
        CHECK(sizeof o <= 4 && p.a == 'a' && p.c == 'f' && o.c == 'c');
        arr[3] = pass_odd(mk_odd('x'), 1);
        arr[0] = arr[3];
        /* arr[3] holds 'x', 'y', 'z' + 1, copied whole into arr[0]. */
        CHECK(arr[0].b == 'y' && arr[0].c == 'z' + 1);
    }
    {
        struct words w, r;
        int i;
        for (i = 0; i < 5; i++)
            w.w[i] = (short)(i * 1000 - 2000);
        r = rev(w);
        /* w holds -2000, -1000, 0, 1000, 2000; reversing twice restores it. */
        CHECK(r.w[0] == 2000 && r.w[4] == -2000 && rev(r).w[1] == -1000);
    }
    {
        struct outer o = fill_outer(9), o2, *op = &o2;
        *op = o;
        CHECK(o2.in[0].tag == 'a' && o2.in[1].p.y == -9 && op->u.l == 0x12345678L);
        /* the first field is at the least significant end (the other with -Qrevbit=yes) */
        CHECK(o2.u.c[0] == 0x12 && (o2.u.half.hi == 0x5678 && o2.u.half.lo == 0x1234 ||
                                    o2.u.half.hi == 0x1234 && o2.u.half.lo == 0x5678));
        op->u.half.lo = 0xffff;
        /* lo was set to 0xffff, so the expected long depends on which half lo occupies. */
        CHECK(op->u.l == (o2.u.half.hi == 0x5678 ? 0xffff5678L : 0x1234ffffL));
        op->in[0] = op->in[1];
        CHECK(o2.in[0].p.x == 9 && memcmp(&o2.in[0], &o2.in[1], sizeof o2.in[0]) == 0);
        /* fill_outer(4) stores 0x12345678 in u.l, whose last byte is 0x78. */
        CHECK(fill_outer(3).in[1].p.x == 3 && fill_outer(4).u.c[3] == 0x78);
    }
    {
        int k = 1;
        /* The conditional operator yields whole structures here. */
        struct v2 pick = k ? a : b, other = !k ? a : b;
        CHECK(pick.x == 1 && other.x == 3 && (k > 0 ? mk(5, 6) : b).y == 6);
        /* Chained assignment: both take c, which is (7, 15). */
        pick = other = c;
        CHECK(pick.y == 15 && other.x == 7);
    }
    {
        /* a structure holding an array, assigned through pointers */
        struct buf { char text[16]; int len; } x, y, *px = &x, *py = &y;
        strcpy(x.text, "hello");
        x.len = 5;
        *py = *px;
        py->text[0] = 'j';
        /* Assigning the whole structure copies its array, so changing y.text leaves x.text alone. */
        CHECK(strcmp(y.text, "jello") == 0 && strcmp(x.text, "hello") == 0 && y.len == 5);
    }
    return conform_done("aggregates");
}
