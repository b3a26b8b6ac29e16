/* Start-up and _write for checking the test programs on an x86 host with
   gcc -m32 (int and long of 32 bits as on the target), without a C library. */
int main(void);

long _write(long fd, const void *buf, unsigned long n)
{
    long r;
    __asm__ volatile("int $0x80" : "=a"(r) : "a"(4L), "b"(fd), "c"(buf), "d"(n) : "memory");
    return r;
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
    long status = main() & 255;
    __asm__ volatile("int $0x80" : : "a"(1L), "b"(status));
    for (;;)
        ;
}
