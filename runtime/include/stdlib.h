/* stdlib.h: general utilities. */
#ifndef _STDLIB_H
#define _STDLIB_H
#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
/* Guarded by _SIZE_T_DEFINED so stddef.h, stdio.h, string.h and time.h share one definition. */
typedef unsigned long size_t;
#endif
#ifndef _WCHAR_T_DEFINED
#define _WCHAR_T_DEFINED
/* wchar_t is a plain char, matching the single-byte multibyte characters. */
typedef char wchar_t;
#endif
#ifndef NULL
#define NULL ((void *)0)
#endif
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
/* rand yields values from 0 to 32767. */
#define RAND_MAX 32767
#define MB_CUR_MAX 1
/* For div, quot times d plus rem gives back n. */
typedef struct { int quot; int rem; } div_t;
typedef struct { long quot; long rem; } ldiv_t;
int abs(int j);
long labs(long j);
div_t div(int n, int d);
ldiv_t ldiv(long n, long d);
int atoi(const char *s);
long atol(const char *s);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
double strtod(const char *s, char **end);
double atof(const char *s);
char *getenv(const char *name);
int system(const char *command);
int rand(void);
void srand(unsigned int seed);
void qsort(void *base, size_t n, size_t size, int (*cmp)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t n, size_t size,
              int (*cmp)(const void *, const void *));
void *malloc(size_t n);
void *calloc(size_t n, size_t size);
void *realloc(void *p, size_t n);
void free(void *p);
/* exit runs the atexit functions last-registered first, flushes streams through a hook, then calls
   _exit. */
void exit(int status);
/* atexit returns -1 once 32 functions are registered. */
int atexit(void (*f)(void));
void abort(void);
/* Multibyte characters of the C locale: one byte each (MB_CUR_MAX 1). */
int mblen(const char *s, size_t n);
int mbtowc(wchar_t *pwc, const char *s, size_t n);
int wctomb(char *s, wchar_t wc);
size_t mbstowcs(wchar_t *pwcs, const char *s, size_t n);
size_t wcstombs(char *s, const wchar_t *pwcs, size_t n);
#endif
