#include "mathimpl.h"

/* Splits a into a high part of 32 significant bits and the rest (Dekker). */
static long double split_hi(long double a)
{
    long double c = a * 4294967297.0L;   /* 2^32 + 1 */
    return c - (c - a);
}

/* The exact product a * b as the rounded product plus its error *err. */
long double _m_mul2(long double a, long double b, long double *err)
{
    long double p = a * b, ah, al, bh, bl;
    ah = split_hi(a);
    al = a - ah;
    bh = split_hi(b);
    bl = b - bh;
    *err = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return p;
}
