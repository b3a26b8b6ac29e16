/* limits.h: sizes of the integer types on the QL's 68000 target.
   char is 8 bits, signed unless __CHAR_UNSIGNED__ is defined (zarn -uchar);
   short is 16 bits; int is 32 bits, or 16 when __INT16__ is defined
   (zarn -Qint=16); long is 32 bits. */
#ifndef _LIMITS_H
#define _LIMITS_H

#define CHAR_BIT   8
#define MB_LEN_MAX 1

#define SCHAR_MIN  (-128)
#define SCHAR_MAX  127
#define UCHAR_MAX  255

#ifdef __CHAR_UNSIGNED__
#define CHAR_MIN   0
#define CHAR_MAX   255
#else
#define CHAR_MIN   (-128)
#define CHAR_MAX   127
#endif

#define SHRT_MIN   (-32767 - 1)
#define SHRT_MAX   32767

#ifdef __INT16__
/* unsigned short promotes to unsigned int when int has 16 bits */
#define USHRT_MAX  65535U
#define INT_MIN    (-32767 - 1)
#define INT_MAX    32767
#define UINT_MAX   65535U
#else
#define USHRT_MAX  65535
#define INT_MIN    (-2147483647 - 1)
#define INT_MAX    2147483647
#define UINT_MAX   4294967295U
#endif

#define LONG_MIN   (-2147483647L - 1L)
#define LONG_MAX   2147483647L
#define ULONG_MAX  4294967295UL

#endif
