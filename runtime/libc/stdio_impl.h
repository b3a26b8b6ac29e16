/* The library's own stream helpers. The low two bits of a stream's flags
   are its buffering mode (_IOFBF, _IOLBF, _IONBF). */
#define __F_MYBUF 4      /* the buffer was allocated here: freed on closing */
#define __F_PROBE 8      /* buffering still to be chosen from the channel */
#define __F_ERR 16
#define __F_EOF 32
#define __F_RD 64        /* open for reading */
#define __F_WR 128       /* open for writing */
#define __F_APP 256      /* every write goes to the end */
#define __F_READING 512  /* the buffer holds bytes read ahead */
#define __F_WRITING 1024 /* the buffer holds bytes to write */
#define __F_UNGOT 2048   /* ungot holds a pushed-back character */
int __write_out(FILE *f, const void *p, unsigned long n);
void __flush_all(void);
int __towrite(FILE *f);
int __toread(FILE *f);
int __fill(FILE *f);
long __readsome(FILE *f, void *p, long n);
FILE *__openf(FILE *f, const char *name, const char *mode);
void __close_tmp(void);
void __seterr(long qdos_error);
extern void (*__exit_flush)(void);
long _write(long fd, const void *buf, unsigned long n);
long _read(long fd, void *buf, unsigned long n);
long _readln(long fd, void *buf, unsigned long n);
long _open(const char *name, long key);
long _close(long fd);
long _lseek(long fd, long offset, long whence);
long _iscon(long fd);
long _delete(const char *name);
long _rename(const char *from, const char *to);
