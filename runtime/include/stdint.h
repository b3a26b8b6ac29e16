/* stdint.h: integer types of given widths on the QL's 68000 target. There
   is no 64-bit type: intmax_t is long. int is 32 bits, or 16 with
   __INT16__ (zarn -Qint=16); char is signed unless __CHAR_UNSIGNED__. */
#ifndef _STDINT_H
#define _STDINT_H

/* The exact-width types map onto char, short and long, which are 8, 16 and 32 bits whether int has
   16 or 32 bits. */
typedef signed char int8_t;
typedef short int16_t;
typedef long int32_t;
typedef unsigned char uint8_t;
typedef unsigned short uint16_t;
typedef unsigned long uint32_t;

typedef signed char int_least8_t;
typedef short int_least16_t;
typedef long int_least32_t;
typedef unsigned char uint_least8_t;
typedef unsigned short uint_least16_t;
typedef unsigned long uint_least32_t;

/* the 68000 works fastest on words and bytes */
typedef signed char int_fast8_t;
/* int_fast32_t is long rather than int, so it keeps 32 bits when int has only 16. */
typedef short int_fast16_t;
typedef long int_fast32_t;
typedef unsigned char uint_fast8_t;
typedef unsigned short uint_fast16_t;
typedef unsigned long uint_fast32_t;

/* Pointers are 32 bits, so long holds them. */
typedef long intptr_t;
typedef unsigned long uintptr_t;
typedef long intmax_t;
typedef unsigned long uintmax_t;

#define INT8_MIN    (-128)
#define INT8_MAX    127
#define UINT8_MAX   255
#define INT16_MIN   (-32767 - 1)
#define INT16_MAX   32767
/* Written as -2147483647L - 1L because 2147483648L would not fit in a long; the subtraction gives
   the minimum with type long. */
#define INT32_MIN   (-2147483647L - 1L)
#define INT32_MAX   2147483647L
#define UINT32_MAX  4294967295UL
#ifdef __INT16__
/* With 16-bit int, uint16_t promotes to unsigned int, so the maximum carries U; with 32-bit int it
   promotes to int. */
#define UINT16_MAX  65535U
#else
#define UINT16_MAX  65535
#endif

#define INT_LEAST8_MIN   INT8_MIN
#define INT_LEAST8_MAX   INT8_MAX
#define UINT_LEAST8_MAX  UINT8_MAX
#define INT_LEAST16_MIN  INT16_MIN
#define INT_LEAST16_MAX  INT16_MAX
#define UINT_LEAST16_MAX UINT16_MAX
#define INT_LEAST32_MIN  INT32_MIN
#define INT_LEAST32_MAX  INT32_MAX
#define UINT_LEAST32_MAX UINT32_MAX
#define INT_FAST8_MIN    INT8_MIN
#define INT_FAST8_MAX    INT8_MAX
#define UINT_FAST8_MAX   UINT8_MAX
#define INT_FAST16_MIN   INT16_MIN
#define INT_FAST16_MAX   INT16_MAX
#define UINT_FAST16_MAX  UINT16_MAX
#define INT_FAST32_MIN   INT32_MIN
#define INT_FAST32_MAX   INT32_MAX
#define UINT_FAST32_MAX  UINT32_MAX

#define INTPTR_MIN   INT32_MIN
#define INTPTR_MAX   INT32_MAX
#define UINTPTR_MAX  UINT32_MAX
#define INTMAX_MIN   INT32_MIN
#define INTMAX_MAX   INT32_MAX
#define UINTMAX_MAX  UINT32_MAX
#define PTRDIFF_MIN  INT32_MIN
#define PTRDIFF_MAX  INT32_MAX
#define SIZE_MAX     UINT32_MAX
#ifdef __INT16__
#define SIG_ATOMIC_MIN INT16_MIN
#define SIG_ATOMIC_MAX INT16_MAX
#else
/* This has no L suffix, so the limit has type int, matching sig_atomic_t. */
#define SIG_ATOMIC_MIN (-2147483647 - 1)
#define SIG_ATOMIC_MAX 2147483647
#endif
#ifdef __CHAR_UNSIGNED__
/* wchar_t is plain char, so these limits follow whether char is signed. */
#define WCHAR_MIN 0
#define WCHAR_MAX 255
#else
#define WCHAR_MIN (-128)
#define WCHAR_MAX 127
#endif

/* Types narrower than int promote to int, so their constants need no suffix. */
#define INT8_C(c)    c
#define INT16_C(c)   c
/* The L suffix makes INT32_C(40000) a long even when int has 16 bits. */
#define INT32_C(c)   c ## L
#define UINT8_C(c)   c
#ifdef __INT16__
#define UINT16_C(c)  c ## U
#else
#define UINT16_C(c)  c
#endif
#define UINT32_C(c)  c ## UL
#define INTMAX_C(c)  c ## L
#define UINTMAX_C(c) c ## UL
#endif
