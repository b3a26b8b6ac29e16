/* Where the scanf family reads from: a stream or a string; n counts the
   characters taken, for %n. */
struct __src {
    FILE *f;
    const unsigned char *s;
    long n;
    /* Stores a %Le (and so on) result in a long double: 0 when the
       caller's long double is a double, else __ldstore (12-byte callers). */
    void (*ldstore)(void *p, double d);
};
void __ldstore(void *p, double d);
int __scan(struct __src *k, const char *fmt, va_list ap);
/* The scanf family's one entry: from the stream f, or the string s when f
   is null; ldstore as in struct __src. */
int __vscan(FILE *f, const char *s, const char *fmt, va_list ap, void (*ldstore)(void *p, double d));
