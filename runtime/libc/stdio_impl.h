/* The library's own stream helpers. */
#define __F_ERR 16
#define __F_EOF 32
int __write_out(FILE *f, const void *p, unsigned long n);
void __flush_all(void);
extern void (*__exit_flush)(void);
