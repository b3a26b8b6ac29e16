/* A floating value converted for printing: digits with the point, zeros to
   follow them, then the exponent part. */
struct __flt {
    int neg;
    long zeros;
    char tail[8];
    char head[1200];
};
void __fltcvt(double v, int conv, int prec, int alt, struct __flt *out);
