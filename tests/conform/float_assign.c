/* Compound assignment of floating objects by a wider floating operand:
   x op= y is x = x op y, worked out in the type of the usual conversions
   and rounded once to x's type (converting y to x's type first gives other
   results). Every operator, for float by double and, where long double is
   wider than double, float and double by long double; the object a plain
   variable, a register candidate in a loop, an array element whose index
   has a side effect, a member through a pointer; the value of the
   assignment expression is the stored value. */
#include <float.h>
#include "conform.h"

static const double ys[] = { 0.1, -0.3, 1e-8, 3.0000000001, 1.0 / 3, 16777217.0, 1e30, -2.5e-40 };
static const float xs[] = { 0.1f, 1.0f, -7.25f, 16777216.0f, 3e-39f, 1e20f };
#define NX ((int)(sizeof xs / sizeof xs[0]))
#define NY ((int)(sizeof ys / sizeof ys[0]))

/* the reference: the binary operator in double, then one rounding */
static float ref(float x, double y, int op)
{
    double r = op == 0 ? x + y : op == 1 ? x - y : op == 2 ? x * y : x / y;
    return (float)r;
}
static int same(float a, float b) { return a == b || (a != a && b != b); }

static void float_by_double(void)
{
    int i, j, ok = 1;
    for (i = 0; i < NX; i++)
        for (j = 0; j < NY; j++) {
            float f, v;
            f = xs[i]; v = (f += ys[j]); ok &= same(f, ref(xs[i], ys[j], 0)) && same(v, f);
            f = xs[i]; v = (f -= ys[j]); ok &= same(f, ref(xs[i], ys[j], 1)) && same(v, f);
            f = xs[i]; v = (f *= ys[j]); ok &= same(f, ref(xs[i], ys[j], 2)) && same(v, f);
            f = xs[i]; v = (f /= ys[j]); ok &= same(f, ref(xs[i], ys[j], 3)) && same(v, f);
        }
    CHECK(ok);
    /* values where narrowing the right operand first would differ */
    {
        float f = 0.1f;
        f -= 0.1;
        CHECK(f != 0 && f == (float)(0.1f - 0.1));
        f = 16777216.0f;
        f += 1.0000001;
        CHECK(f == 16777218.0f);
        f = 1.0f;
        f *= 1.0 + 1e-9;
        f /= 1.0 - 1e-9;
        CHECK(f == 1.0f);
        f = 1e-45f;                       /* the smallest subnormal */
        f *= 0.75;
        CHECK(f == 1e-45f);
        f = 3.0f;
        f /= 3.0000001;
        CHECK(f == (float)(3.0 / 3.0000001) && f < 1.0f);
    }
}

static void other_destinations(void)
{
    float a[6];
    struct { char tag; float f; } s, *p = &s;
    float *q;
    volatile double y = 0.1;
    int i, ok = 1;
    float acc = 0;
    double dacc = 0;
    for (i = 0; i < 6; i++)
        a[i] = (float)i;
    i = 1;
    a[i++] -= y;
    a[i++] *= y;
    a[i++] /= y;
    CHECK(i == 4 && a[0] == 0 && a[1] == (float)(1 - 0.1) && a[2] == (float)(2 * 0.1) && a[3] == (float)(3 / 0.1));
    q = a + 4;
    *q++ += y;
    CHECK(q == a + 5 && a[4] == (float)(4 + 0.1) && a[5] == 5);
    p->tag = 'x';
    p->f = 0.5f;
    p->f -= y;
    CHECK(s.f == (float)(0.5 - 0.1) && s.tag == 'x');
    /* a loop the optimiser may keep in registers */
    for (i = 0; i < 100; i++) {
        acc += y;
        dacc = (float)(dacc + y);
        ok &= acc == dacc;
    }
    CHECK(ok && acc == (float)dacc);
}

static void by_long_double(void)
{
    long double big = 1.0L + LDBL_EPSILON;
    long double third = 1.0L / 3;
    volatile long double tiny = LDBL_EPSILON / 16;     /* an ulp of 0.1 */
    double d = 1.0;
    float f = 1.0f;
    d *= third;
    CHECK(d == (double)(1.0L / 3));
    d = 1.0;
    d *= big;
    CHECK(d == (double)big);
    d = 0.1;
    d -= d + tiny;
    CHECK(d == -(LDBL_EPSILON / 16));
    f += third;
    CHECK(f == (float)(1 + 1.0L / 3));
    f = 0.1f;
    f /= third;
    CHECK(f == (float)(0.1f / third));
}

int main(void)
{
    float_by_double();
    other_destinations();
    by_long_double();
    return conform_done("float_assign");
}
