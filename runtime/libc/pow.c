#include "mathimpl.h"

/* 0 when y is not an integer, 1 when it is an odd one, 2 when even. */
static int integer_kind(double y)
{
    double h;
    if (floor(y) != y)
        return 0;
    h = y * 0.5;
    return floor(h) == h ? 2 : 1;
}

/* x^y with the IEEE special cases; C89's domain errors for a negative x
   with a non-integer y and for a zero x with a negative y. The general
   case is e^(y ln|x|), ln|x| to about 70 bits and the product y ln|x|
   kept exactly as a pair, so that e^ keeps its full precision even for
   results near the ends of the double range. */
double pow(double x, double y)
{
    dbits ux;
    long double hi, lo, th, tl, v;
    int kind, neg = 0;
    if (y == 0 || x == 1)
        return 1;
    if (x != x || y != y)
        return x + y;
    ux.d = x;
    if (y - y != 0) {           /* y infinite */
        double a = x < 0 ? -x : x;
        if (a == 1)
            return 1;
        if (x == 0 && y < 0)
            errno = EDOM;
        return (a < 1) == (y < 0) ? HUGE_VAL : 0;
    }
    kind = integer_kind(y);
    if (x == 0) {
        if (y < 0) {
            errno = EDOM;
            return kind == 1 && (ux.w[0] & 0x80000000UL) ? -HUGE_VAL : HUGE_VAL;
        }
        return kind == 1 ? x : 0;
    }
    if (x - x != 0) {           /* x infinite */
        if (x < 0 && kind == 1) {
            if (y > 0)
                return x;
            ux.w[0] = 0x80000000UL;     /* -0 */
            ux.w[1] = 0;
            return ux.d;
        }
        return y < 0 ? 0 : HUGE_VAL;
    }
    if (x < 0) {
        if (kind == 0)
            return _m_edom();
        neg = kind == 1;
        x = -x;
    }
    hi = _m_logl(x, &lo);
    th = _m_mul2((long double)y, hi, &tl);
    tl += (long double)y * lo;
    if (th > 11000)
        v = _m_scalel((long double)1, 15000L);
    else if (th < -11000)
        v = _m_scalel((long double)1, -15000L);
    else
        v = _m_expl(th, tl);
    return _m_result(neg ? -v : v);
}
