/* math.h: the C89 mathematical functions. Results are within one unit in
   the last place of the exact value (sqrt, fabs, floor, ceil, fmod, frexp,
   ldexp and modf exactly); errno becomes EDOM for an argument outside a
   function's domain and ERANGE for a result that overflows, or underflows
   to zero. */
#ifndef _MATH_H
#define _MATH_H
extern const double _huge_val;
#define HUGE_VAL _huge_val
double acos(double x);
double asin(double x);
double atan(double x);
double atan2(double y, double x);
double cos(double x);
double sin(double x);
double tan(double x);
double cosh(double x);
double sinh(double x);
double tanh(double x);
double exp(double x);
double frexp(double value, int *exp);
double ldexp(double x, int exp);
double log(double x);
double log10(double x);
double modf(double value, double *iptr);
double pow(double x, double y);
double sqrt(double x);
double ceil(double x);
double fabs(double x);
double floor(double x);
double fmod(double x, double y);
#endif
