/* Scopes and name spaces: typedef names hidden by parameters and inner
   objects, a tag, member and object of one name, inner tags hiding outer
   ones, labels apart from objects, enumeration constants (negative ones
   and those following them), sizeof not evaluating its operand,
   structures with bit fields and unions passed and returned by value,
   pointers to arrays and arrays of function pointers. */
#include "conform.h"
typedef int T;
struct s { int s; } s;                       /* tag, member and object share a name */
enum colour { red, green = 5, blue, black = -3, white };
static int f(int T) { return T * 2; }         /* a parameter hides the typedef */
static int g(void)
{
    T x = 1;
    {
        int T = 3;                           /* an object hides the typedef */
        x += T;
    }
    {
        T T2 = 4;
        x += T2;
    }
    return x;
}
static int labels(int n)
{
    int n2 = 0;
    goto n2_label;
n2_label:
    {
        int labels = n;                      /* an object named like the function */
        n2 = labels + 1;
    }
    return n2;
}
struct bf { unsigned a : 3; signed b : 5; unsigned c : 12; char tail; };
static struct bf bump_bf(struct bf v) { v.a++; v.b--; v.c += 50; v.tail++; return v; }
union u { long l; char c[4]; short h[2]; };
static union u flip(union u v) { char t = v.c[0]; v.c[0] = v.c[3]; v.c[3] = t; return v; }
int main(void)
{
    int i = 5, k;
    struct bf b, r;
    union u x, y;
    s.s = 7;
    CHECK(s.s == 7 && f(4) == 8 && g() == 8 && labels(9) == 10);
    CHECK(red == 0 && green == 5 && blue == 6 && black == -3 && white == -2 && sizeof(enum colour) == sizeof(int));
    {
        enum colour c = blue;
        switch (c) { case blue: k = 1; break; case black: k = 2; break; default: k = 3; }
        CHECK(k == 1);
        c = white;
        CHECK(c < 0 && c == -2);
    }
    CHECK(sizeof(i++) == sizeof(int) && i == 5 && sizeof i++ == sizeof(int) && i == 5);
    b.a = 7; b.b = -16; b.c = 4000; b.tail = 'a';
    r = bump_bf(b);
    CHECK(r.a == 0 && r.b == 15 && r.c == 4050 && r.tail == 'b');      /* a and b wrap */
    CHECK(b.a == 7 && b.b == -16 && b.c == 4000 && b.tail == 'a');
    x.l = 0x11223344L;
    y = flip(x);
    CHECK(y.l == 0x44223311L && x.c[0] == 0x11 && y.h[0] == 0x4422);
    {
        struct s { char s[3]; } inner;       /* an inner tag hides the outer */
        inner.s[0] = 'q';
        CHECK(sizeof inner == 3 || sizeof inner == 4);
        CHECK(inner.s[0] == 'q' && s.s == 7);
    }
    {
        int (*ap)[3];
        int a2[2][3] = { {1, 2, 3}, {4, 5, 6} };
        int *(*fpa[2])(int *);
        ap = a2;
        CHECK((*(ap + 1))[2] == 6 && ap[1][0] == 4 && sizeof *ap == 3 * sizeof(int));
        fpa[0] = 0; fpa[1] = 0;
        CHECK(sizeof fpa == 2 * sizeof(void (*)(void)));
    }
    return conform_done("scopes");
}
