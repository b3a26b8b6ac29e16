/* %e %f %g against the host's C library: every flag, some widths and
   precisions, over values of every class. The values are made at run time
   by exact or correctly rounded IEEE operations, so both sides print the
   same bits. */
#include <stdio.h>

static const char *flags[] = {"", "+ ", "#", "-0", "0"};
static const char *widths[] = {"", "13"};
static const char *precs[] = {"", ".0", ".3", ".17"};
static const char convs[] = "eEfgG";
static double v[40];
static int cheap;   /* the values after these (slow to convert) take one format each */

static int make_values(void)
{
    double x, zero = 0.0;
    int n = 0, i;
    v[n++] = zero;
    v[n++] = -zero;
    v[n++] = 1.0;
    v[n++] = 0.5;
    v[n++] = 2.5;          /* halfway at %.0f */
    v[n++] = 0.125;        /* halfway at %.2f and %.1e */
    v[n++] = -0.375;
    v[n++] = 1.0 / 3.0;
    v[n++] = -2.0 / 3.0;
    v[n++] = 123456789.0 / 1000.0;
    v[n++] = 9.5;          /* rounds up across a power of ten */
    v[n++] = 0.00001234;
    v[n++] = 1.0 / zero;
    v[n++] = -1.0 / zero;
    v[n++] = 9007199254740993.0 / 1024.0;            /* rounded on entry */
    cheap = n;
    for (x = 1.0, i = 0; i < 300; ++i)
        x *= 10.0;
    v[n++] = x;            /* near 1e300 */
    for (x = 1.0, i = 0; i < 300; ++i)
        x /= 10.0;
    v[n++] = -x;           /* near 1e-300 */
    for (x = 1.0, i = 0; i < 1074; ++i)
        x /= 2.0;
    v[n++] = x;            /* the smallest subnormal */
    v[n++] = x * 4503599627370495.0;   /* the largest subnormal */
    for (x = 1.0, i = 0; i < 1023; ++i)
        x *= 2.0;
    v[n++] = x * (2.0 - 1.0 / 4503599627370496.0);   /* the largest finite */
    return n;
}

int main(void)
{
    char fmt[32], out[1500];
    unsigned f, w, p, c;
    int i, n, count = make_values();

    for (f = 0; f < sizeof flags / sizeof flags[0]; ++f)
        for (w = 0; w < sizeof widths / sizeof widths[0]; ++w)
            for (p = 0; p < sizeof precs / sizeof precs[0]; ++p)
                for (c = 0; convs[c]; ++c) {
                    sprintf(fmt, "[%%%s%s%s%c]", flags[f], widths[w], precs[p], convs[c]);
                    for (i = 0; i < (f + w + p == 0 ? count : cheap); ++i) {
                        n = sprintf(out, fmt, v[i]);
                        printf("%s %s %d\n", fmt, out, n);
                    }
                }
    for (i = 0; i < cheap; ++i)
        printf("%Le %.3Lf %LG\n", (long double)v[i], (long double)v[i], (long double)v[i]);
    printf("[%.400f]\n[%.60e]\n[%#.0g] [%-+*.*G]\n", v[17], v[19], 100.0, 12, 4, 0.0001);
    return 0;
}
