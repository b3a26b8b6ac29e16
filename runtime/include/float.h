/* float.h: the floating types of the QL's 68000 target. float is IEEE
   single precision, double IEEE double precision; long double is double
   unless __LONGDOUBLE12__ is defined (zarn -Qlongdouble=yes), when it is
   the 12-byte extended format of the 68881. Each decimal value below reads
   as the exact binary value. */
#ifndef _FLOAT_H
#define _FLOAT_H

#define FLT_RADIX       2
#define FLT_ROUNDS      1

#define FLT_MANT_DIG    24
#define FLT_EPSILON     1.1920928955078125E-07F
#define FLT_DIG         6
#define FLT_MIN_EXP     (-125)
#define FLT_MIN         1.1754943508222875E-38F
#define FLT_MIN_10_EXP  (-37)
#define FLT_MAX_EXP     128
#define FLT_MAX         3.4028234663852886E+38F
#define FLT_MAX_10_EXP  38

#define DBL_MANT_DIG    53
#define DBL_EPSILON     2.2204460492503131E-16
#define DBL_DIG         15
#define DBL_MIN_EXP     (-1021)
#define DBL_MIN         2.2250738585072014E-308
#define DBL_MIN_10_EXP  (-307)
#define DBL_MAX_EXP     1024
#define DBL_MAX         1.7976931348623157E+308
#define DBL_MAX_10_EXP  308

#ifdef __LONGDOUBLE12__
#define LDBL_MANT_DIG   64
#define LDBL_EPSILON    1.0842021724855044340E-19L
#define LDBL_DIG        18
#define LDBL_MIN_EXP    (-16382)
#define LDBL_MIN        1.68105157155604675313E-4932L
#define LDBL_MIN_10_EXP (-4931)
#define LDBL_MAX_EXP    16384
#define LDBL_MAX        1.18973149535723176502E+4932L
#define LDBL_MAX_10_EXP 4932
#else
#define LDBL_MANT_DIG   DBL_MANT_DIG
#define LDBL_EPSILON    2.2204460492503131E-16L
#define LDBL_DIG        DBL_DIG
#define LDBL_MIN_EXP    DBL_MIN_EXP
#define LDBL_MIN        2.2250738585072014E-308L
#define LDBL_MIN_10_EXP DBL_MIN_10_EXP
#define LDBL_MAX_EXP    DBL_MAX_EXP
#define LDBL_MAX        1.7976931348623157E+308L
#define LDBL_MAX_10_EXP DBL_MAX_10_EXP
#endif

#endif
