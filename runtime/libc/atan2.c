#include "mathimpl.h"

/* atan2 with the IEEE results for zeros and infinities (no domain error
   for atan2(0, 0)): the quotient |y/x| is formed in extended precision,
   which neither overflows nor underflows. */
double atan2(double y, double x)
{
    dbits uy, ux;
    long double a;
    int xinf, yinf;
    if (x != x || y != y)
        return x + y;
    uy.d = y;
    ux.d = x;
    xinf = (ux.w[0] & 0x7FFFFFFFUL) == 0x7FF00000UL && ux.w[1] == 0;
    yinf = (uy.w[0] & 0x7FFFFFFFUL) == 0x7FF00000UL && uy.w[1] == 0;
    if (y == 0) {
        if (!(ux.w[0] & 0x80000000UL))
            return y;
        a = _m_pi.x;
    } else if (x == 0 || (yinf && !xinf))
        a = _m_pio2.x;
    else if (xinf) {
        if (yinf)
            a = ux.w[0] & 0x80000000UL ? 3 * _m_pio2.x * 0.5L : _m_pio2.x * 0.5L;
        else
            a = ux.w[0] & 0x80000000UL ? _m_pi.x : 0;
    } else {
        a = (long double)y / (long double)x;
        a = _m_atanl(a < 0 ? -a : a);
        if (x < 0)
            a = _m_pi.x - a;
    }
    if (uy.w[0] & 0x80000000UL)
        a = -a;
    return _m_result(a);
}
