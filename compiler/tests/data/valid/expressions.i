# 0 "/work/wt/fuzz/compiler/tests/data/valid/expressions.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "/work/wt/fuzz/compiler/tests/data/valid/expressions.c"




typedef char *va_list;

typedef struct pair { int a; long b; } pair;
struct bits { unsigned low : 4; unsigned high : 4; int sign : 3; };

int printf(const char *format, ...);

static const char escapes[] = "\a\b\f\n\r\t\v\\\'\"\?\101\x42";
static const int letters[] = { 'a', '\n', '\0', '\377', '\?', '\x7f' };

long sum_all(int count, ...)
{
    va_list ap;
    long total = 0;
    ap = (va_list)&count + ((sizeof(int) + 3) & ~3);
    while (count-- > 0) {
        total += *(const int *)ap;
        ap += ((sizeof(const int) + 3) & ~3);
    }
    return total;
}

const char *nth_text(int n, ...)
{
    va_list ap = (char *)&n + sizeof(int);
    const char *s = 0;
    while (n-- >= 0)
        s = (ap += sizeof(const char *), *(const char **)(ap - sizeof(const char *)));
    return s;
}

unsigned long sizes(void)
{
    return sizeof(char) + sizeof(const char) + sizeof(volatile short) + sizeof(const volatile long) +
           sizeof(int *) + sizeof(const int *) + sizeof(int *const) + sizeof(int[4]) + sizeof(const int[2][3]) +
           sizeof(int (*)(void)) + sizeof(char *(*)[5]) + sizeof(pair) + sizeof(const pair *) +
           sizeof(struct bits) + sizeof(unsigned) + sizeof(signed) + sizeof(long double) + sizeof 'a' +
           sizeof "text" + sizeof escapes + sizeof(letters) / sizeof(letters[0]);
}

int casts(void *p, double d, long l)
{
    const char *cp = (const char *)p;
    volatile int *vp = (volatile int *)p;
    const volatile short *cvp = (const volatile short *)p;
    int (*fn)(const char *, ...) = (int (*)(const char *, ...))printf;
    unsigned char uc = (unsigned char)l;
    signed char sc = (signed char)-5;
    short s = (short)d;
    float f = (float)d;
    return *cp + *vp + *cvp + (fn != 0) + uc + sc + s + (int)f + (int)(const long)l + (int)(unsigned)d;
}

int comparisons(unsigned u, unsigned char uc, unsigned short us, struct bits *b, int i)
{
    int n = 0;
    n += 0 < u;
    n += u == -1;
    n += u != ~0;
    n += u > 0;
    n += u <= 0;
    n += uc == 255;
    n += us != 65535;
    n += b->low == 15;
    n += 0 < b->high;
    n += b->sign == -1;
    n += i < 0;
    n += (u & ~1) != 0;
    n += (u | -2) == -1;
    n += (b->low & ~7) != 0;
    n += ((unsigned short)i ^ (signed char)-103) > 0;
    n += (us & -2) != 0;
    return n;
}

long arithmetic(int i, long l, unsigned u, float f, double d, char *p, int *q)
{
    long r = 0;
    int a[4];
    r += i * 3 / 2 % 5 + (l << 2) - (l >> 1) + (u >> 3);
    r += (long)(f * d + d / 2.0 - f);
    r += (p + 3) - p;
    r += q[1] + *(q + 2) + 2[q];
    r += &a[3] - a;
    r += i ? l : (long)u;
    r += (i, l);
    r += !i + ~i + -i + +i;
    r += i++ + ++l;
    i <<= 2; i >>= 1; i &= 0xff; i |= 0x100; i ^= 3; i %= 7; i /= 2; i *= 3; i -= 1; i += 2;
    l = i > 0 && l < 10 || u != 0;
    return r + l + i + 'ab' + 'QLCC';
}

int use(void)
{
    pair p;
    struct bits b;
    int values[3];
    p.a = 1;
    p.b = 2;
    b.low = 1;
    b.high = 2;
    b.sign = -1;
    values[0] = values[1] = values[2] = 0;
    return (int)sum_all(2, 3, 4) + *nth_text(0, "x") + (int)sizes() + casts(&p, 1.5, 2L) +
           comparisons(1u, (unsigned char)2, (unsigned short)3, &b, 4) +
           (int)arithmetic(1, 2L, 3u, 1.0f, 2.0, "abc", values) + escapes[0] + letters[0];
}
