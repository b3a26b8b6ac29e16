/* Output and checks for the end-to-end test programs. There is no C library
   yet: everything goes through the runtime's _write, which takes three long
   words (descriptor, buffer, count) whatever the size of int. Each check
   prints one line, "what = value", followed by " want N" when the value is
   not the expected one; main returns the number of failed checks. */
#ifndef QLPRINT_H
#define QLPRINT_H

long _write(long fd, const void *buf, unsigned long n);

static int failures;

static unsigned long str_len(const char *s)
{
    const char *p = s;
    while (*p)
        ++p;
    return (unsigned long)(p - s);
}

static void put_str(const char *s) { _write(1L, s, str_len(s)); }

static void put_nl(void) { _write(1L, "\n", 1UL); }

static void put_ulong(unsigned long v)
{
    char buf[12];
    int i = 11;
    buf[i] = 0;
    do {
        buf[--i] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    put_str(buf + i);
}

static void put_long(long v)
{
    if (v < 0) {
        put_str("-");
        put_ulong(0UL - (unsigned long)v);
    } else {
        put_ulong((unsigned long)v);
    }
}

static void put_hex(unsigned long v)
{
    char buf[9];
    int i;
    for (i = 7; i >= 0; --i) {
        buf[i] = "0123456789abcdef"[v & 15];
        v >>= 4;
    }
    buf[8] = 0;
    put_str(buf);
}

/* A signed result. */
static void expect(const char *what, long got, long want)
{
    put_str(what);
    put_str(" = ");
    put_long(got);
    if (got != want) {
        put_str(" want ");
        put_long(want);
        ++failures;
    }
    put_nl();
}

/* An unsigned result, printed in hexadecimal. */
static void expect_hex(const char *what, unsigned long got, unsigned long want)
{
    put_str(what);
    put_str(" = $");
    put_hex(got);
    if (got != want) {
        put_str(" want $");
        put_hex(want);
        ++failures;
    }
    put_nl();
}

/* A string result. */
static void expect_str(const char *what, const char *got, const char *want)
{
    const char *g = got, *w = want;
    while (*g && *g == *w) {
        ++g;
        ++w;
    }
    put_str(what);
    put_str(" = \"");
    put_str(got);
    put_str("\"");
    if (*g != *w) {
        put_str(" want \"");
        put_str(want);
        put_str("\"");
        ++failures;
    }
    put_nl();
}

#endif
