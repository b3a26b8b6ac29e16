/* Where the printf family's output goes: a string, or a stream through a
   buffer of the caller's. */
struct __sink {
    char *str;
    FILE *f;
    long n;
    long count;
    char buf[128];
    /* Reads a long double argument (%Le and so on) as a double: 0 when the
       caller's long double is a double, else __ldarg (12-byte callers). */
    double (*ldarg)(va_list *ap);
};
double __ldarg(va_list *ap);
int __vfprintf(FILE *f, const char *fmt, va_list ap, double (*ldarg)(va_list *));
int __vsprintf(char *s, const char *fmt, va_list ap, double (*ldarg)(va_list *));
long __format(struct __sink *k, const char *fmt, va_list ap);
