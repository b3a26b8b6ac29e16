/* Conversions between long and double for the GCC side of the benchmark.
   libgcc for m68k-linux builds these from C compiled for the floating-point
   unit, so they return a double in fp0, where soft-float callers never
   look; compiled with -msoft-float these return it in d0/d1 as callers
   expect. __fixdfsi is here because it shares libgcc's module with the
   others. (The float conversions of that module are refused by the
   benchmark script: no benchmark needs them.) */

typedef unsigned long u32;

union dbits {
    double d;
    u32 w[2]; /* big-endian: w[0] holds the sign, exponent and top of the fraction */
};

double __floatunsidf(u32 v);
double __floatsidf(long v);
long __fixdfsi(double d);

double __floatunsidf(u32 v)
{
    union dbits r;
    int e = 31;
    if (v == 0) {
        r.w[0] = r.w[1] = 0;
        return r.d;
    }
    while (!(v & 0x80000000UL)) {
        v <<= 1;
        e--;
    }
    /* The leading one is bit 31 now and is not stored: 20 fraction bits go
       into the high word, the 11 left at the top of the low word. */
    r.w[0] = ((u32)(e + 1023) << 20) | ((v >> 11) & 0xFFFFFUL);
    r.w[1] = v << 21;
    return r.d;
}

double __floatsidf(long v)
{
    union dbits r;
    if (v >= 0)
        return __floatunsidf((u32)v);
    r.d = __floatunsidf(0UL - (u32)v);
    r.w[0] |= 0x80000000UL;
    return r.d;
}

/* Truncates toward zero; out-of-range values and NaNs saturate. */
long __fixdfsi(double d)
{
    union dbits s;
    u32 hi, lo, mag;
    int shift;
    s.d = d;
    hi = s.w[0];
    lo = s.w[1];
    shift = (int)((hi >> 20) & 0x7FF) - 1023;
    if (shift < 0)
        return 0;
    if (shift >= 31) {
        if ((hi & 0x80000000UL) && shift == 31 && (hi & 0xFFFFFUL) == 0 && lo == 0)
            return -2147483647L - 1;
        return (hi & 0x80000000UL) && !(shift == 1024 && ((hi & 0xFFFFFUL) || lo)) ? -2147483647L - 1
                                                                                 : 2147483647L;
    }
    hi = (hi & 0xFFFFFUL) | 0x100000UL;
    if (shift <= 20)
        mag = hi >> (20 - shift);
    else
        mag = hi << (shift - 20) | lo >> (52 - shift);
    return (s.w[0] & 0x80000000UL) ? -(long)mag : (long)mag;
}
