/* The math library's private helpers. The transcendental functions compute
   in the 12-byte extended format (64-bit significand) and round once to
   double at the end, which keeps their error well under one unit in the
   last place; the exact functions work on the bits of the double. This
   module set is compiled with long double as the extended format. */
#include <math.h>
#include <errno.h>

/* A double seen as its two 32-bit halves, the sign and exponent first. */
typedef union { double d; unsigned long w[2]; } dbits;
/* An extended value as its three long words: sign and exponent in the
   upper half of the first, then the significand with its integer bit. */
typedef union { unsigned long w[3]; long double x; } ldbits;

extern const ldbits _m_ln2_hi, _m_ln2_lo, _m_inv_ln2, _m_inv_ln10, _m_pi, _m_pio2;
extern const ldbits _m_atan_tab[9], _m_exp_c[16], _m_sin_c[10], _m_cos_c[11];
extern const ldbits _m_log_c[14], _m_atan_c[9];
extern const unsigned short _m_two_over_pi[80];

double _m_nan(void);
double _m_edom(void);
double _m_result(long double v);
long double _m_scalel(long double x, long n);
long double _m_expl(long double x, long double lo);
long double _m_logl(double x, long double *lo);
long double _m_sqrtl(long double a);
long double _m_atanl(long double x);
long double _m_sinl(long double r);
long double _m_cosl(long double r);
int _m_rem_pio2(double x, long double *r);
long double _m_mul2(long double a, long double b, long double *err);
long double _m_sinhl(long double x);
