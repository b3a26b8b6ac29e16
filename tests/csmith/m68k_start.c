/* Start-up, _write and the memory routines gcc may call, for a freestanding
   m68k Linux build of a csmith program (the reference run under qemu-m68k):
   main is called as from a command line with no arguments. */
int main(int argc, char *argv[]);

long _write(long fd, const void *buf, unsigned long n)
{
    register long d0 __asm__("d0") = 4; /* write */
    register long d1 __asm__("d1") = fd;
    register long d2 __asm__("d2") = (long)buf;
    register long d3 __asm__("d3") = (long)n;
    __asm__ volatile("trap #0" : "+d"(d0) : "d"(d1), "d"(d2), "d"(d3) : "memory");
    return d0;
}

void *memcpy(void *dest, const void *src, __SIZE_TYPE__ n)
{
    char *d = dest;
    const char *s = src;
    while (n--)
        *d++ = *s++;
    return dest;
}

void *memset(void *dest, int c, __SIZE_TYPE__ n)
{
    char *d = dest;
    while (n--)
        *d++ = (char)c;
    return dest;
}

void _start(void)
{
    static char name[] = "prog";
    static char *argv[] = {name, 0};
    long status = main(1, argv) & 255;
    register long d0 __asm__("d0") = 1; /* exit */
    register long d1 __asm__("d1") = status;
    __asm__ volatile("trap #0" : : "d"(d0), "d"(d1));
    for (;;)
        ;
}
