/* Where the scanf family reads from: a stream or a string; n counts the
   characters taken, for %n. */
struct __src {
    FILE *f;
    const unsigned char *s;
    long n;
};
int __scan(struct __src *k, const char *fmt, va_list ap);
