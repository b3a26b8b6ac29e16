/* Where the printf family's output goes: a string, or a stream through a
   buffer of the caller's. */
struct __sink {
    char *str;
    FILE *f;
    long n;
    long count;
    char buf[128];
};
long __format(struct __sink *k, const char *fmt, va_list ap);
