/* string.h: operations on strings and memory blocks. */
#ifndef _STRING_H
#define _STRING_H
#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
/* This is the same guarded typedef as in stdlib.h and stdio.h, so including several headers
   declares size_t once. */
typedef unsigned long size_t;
#endif
#ifndef NULL
#define NULL ((void *)0)
#endif
void *memcpy(void *d, const void *s, size_t n);
/* memmove allows overlapping blocks; memcpy needs them not to overlap. */
void *memmove(void *d, const void *s, size_t n);
void *memset(void *d, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
void *memchr(const void *s, int c, size_t n);
char *strcpy(char *d, const char *s);
/* strncpy pads with zeros up to n and adds no terminator when s has n or more characters. */
char *strncpy(char *d, const char *s, size_t n);
char *strcat(char *d, const char *s);
char *strncat(char *d, const char *s, size_t n);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
int strcoll(const char *a, const char *b);
size_t strxfrm(char *d, const char *s, size_t n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
size_t strspn(const char *s, const char *set);
size_t strcspn(const char *s, const char *set);
char *strpbrk(const char *s, const char *set);
char *strstr(const char *s, const char *w);
/* strtok keeps its place between calls; pass NULL to continue with the same string. */
char *strtok(char *s, const char *sep);
size_t strlen(const char *s);
char *strerror(int n);
#endif
