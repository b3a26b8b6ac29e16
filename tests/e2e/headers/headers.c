/*
 * Includes four standard headers, then tags each limit, float bound, NULL, offsetof and va macro
 * use to show its expansion.
 */
#include <limits.h>
#include <stddef.h>
#include <float.h>
#include <stdarg.h>
@char_min CHAR_MIN
@char_max CHAR_MAX
@int_min INT_MIN
@int_max INT_MAX
@uint_max UINT_MAX
@ushrt_max USHRT_MAX
@long_min LONG_MIN
@ulong_max ULONG_MAX
@ldbl_mant_dig LDBL_MANT_DIG
@ldbl_max LDBL_MAX
@flt_max FLT_MAX
@dbl_min DBL_MIN
@null NULL
@offsetof offsetof(struct s, m)
@va_start va_start(ap, last)
@va_arg va_arg(ap, int)
