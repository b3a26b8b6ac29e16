/* stdio.h: buffered streams over the runtime's descriptors. */
#ifndef _STDIO_H
#define _STDIO_H
#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
typedef unsigned long size_t;
#endif
#ifndef _VA_LIST_DEFINED
#define _VA_LIST_DEFINED
typedef char *va_list;
#endif
#ifndef NULL
#define NULL ((void *)0)
#endif
#define EOF (-1)
#define BUFSIZ 512
#define _IOFBF 0
#define _IOLBF 1
#define _IONBF 2
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define FOPEN_MAX 32
#define FILENAME_MAX 256
#define L_tmpnam 16
#define TMP_MAX 10000
/* A stream: its descriptor, its buffer (bytes waiting to be written at base,
   count of them in n; or bytes read ahead, the next at r of rend), its state
   flags, a character pushed back by ungetc, for tmpfile the name to remove
   on closing, and the one-byte buffer of an unbuffered stream's reads. */
typedef struct __file {
    unsigned char *base;
    long size;
    long n;
    int fd;
    int flags;
    long r;
    long rend;
    int ungot;
    char *tmpname;
    unsigned char one;
} FILE;
typedef long fpos_t;
extern FILE __iob[FOPEN_MAX];
#define stdin  (&__iob[0])
#define stdout (&__iob[1])
#define stderr (&__iob[2])
FILE *fopen(const char *name, const char *mode);
FILE *freopen(const char *name, const char *mode, FILE *f);
int fclose(FILE *f);
int fflush(FILE *f);
int remove(const char *name);
int rename(const char *from, const char *to);
FILE *tmpfile(void);
char *tmpnam(char *s);
size_t fread(void *p, size_t size, size_t n, FILE *f);
int fgetc(FILE *f);
int getc(FILE *f);
int getchar(void);
char *fgets(char *s, int n, FILE *f);
char *gets(char *s);
int ungetc(int c, FILE *f);
int fseek(FILE *f, long offset, int whence);
long ftell(FILE *f);
void rewind(FILE *f);
int fgetpos(FILE *f, fpos_t *pos);
int fsetpos(FILE *f, const fpos_t *pos);
int feof(FILE *f);
void perror(const char *s);
#ifdef __LONGDOUBLE12__
/* With the 12-byte long double (zarn -Qlongdouble=yes) the printf and
   scanf families are entry points that read and store %Le (and so on) in
   that format. */
#define printf __ldprintf
#define fprintf __ldfprintf
#define sprintf __ldsprintf
#define vprintf __ldvprintf
#define vfprintf __ldvfprintf
#define vsprintf __ldvsprintf
#define scanf __ldscanf
#define fscanf __ldfscanf
#define sscanf __ldsscanf
#endif
int scanf(const char *fmt, ...);
int fscanf(FILE *f, const char *fmt, ...);
int sscanf(const char *s, const char *fmt, ...);
int setvbuf(FILE *f, char *buf, int mode, size_t size);
void setbuf(FILE *f, char *buf);
int fputc(int c, FILE *f);
int putc(int c, FILE *f);
int putchar(int c);
int fputs(const char *s, FILE *f);
int puts(const char *s);
size_t fwrite(const void *p, size_t size, size_t n, FILE *f);
int ferror(FILE *f);
void clearerr(FILE *f);
int printf(const char *fmt, ...);
int fprintf(FILE *f, const char *fmt, ...);
int sprintf(char *s, const char *fmt, ...);
int vprintf(const char *fmt, va_list ap);
int vfprintf(FILE *f, const char *fmt, va_list ap);
int vsprintf(char *s, const char *fmt, va_list ap);
#endif
