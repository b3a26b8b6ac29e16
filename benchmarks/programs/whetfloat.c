/* Whetstone-like floating-point kernels in double precision: array
   arithmetic, procedure calls with array parameters, conditional jumps,
   integer arithmetic, trigonometric, exponential and square-root functions
   (written here, so both compilers run the same code). Prints a checksum
   of each module's results; the loop counts are fixed. */
#include <stdio.h>

#define LOOPS 3

static const double pi = 3.14159265358979323846;
static double e1[4];
static double t = 0.499975, t2 = 2.0;

/* Square root by Newton's iteration from a power-of-four scaled guess. */
static double my_sqrt(double x)
{
    double scale = 1.0, g;
    int i;
    if (x <= 0.0)
        return 0.0;
    while (x > 4.0) {
        x /= 4.0;
        scale *= 2.0;
    }
    while (x < 0.25) {
        x *= 4.0;
        scale /= 2.0;
    }
    g = (x + 1.0) / 2.0;
    for (i = 0; i < 6; i++)
        g = (g + x / g) / 2.0;
    return g * scale;
}

/* Sine and cosine on [-pi/4, pi/4] by their Taylor series. */
static double series_sin(double x)
{
    double x2 = x * x;
    return x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0 * (1.0 - x2 / 72.0 * (1.0 - x2 / 110.0)))));
}

static double series_cos(double x)
{
    double x2 = x * x;
    return 1.0 - x2 / 2.0 * (1.0 - x2 / 12.0 * (1.0 - x2 / 30.0 * (1.0 - x2 / 56.0 * (1.0 - x2 / 90.0))));
}

/* Sine by reduction to the nearest multiple of pi/2. */
static double my_sin(double x)
{
    long q = (long)(x / (pi / 2.0) + (x < 0.0 ? -0.5 : 0.5));
    double r = x - (double)q * (pi / 2.0);
    switch ((int)(q & 3)) {
    case 0: return series_sin(r);
    case 1: return series_cos(r);
    case 2: return -series_sin(r);
    default: return -series_cos(r);
    }
}

static double my_cos(double x)
{
    return my_sin(x + pi / 2.0);
}

/* Arc tangent: the argument brought below 1, halved twice with the
   half-angle formula, then the series. */
static double my_atan(double x)
{
    double sum, term, x2;
    int k, neg = x < 0.0, inverted = 0;
    if (neg)
        x = -x;
    if (x > 1.0) {
        x = 1.0 / x;
        inverted = 1;
    }
    x = x / (1.0 + my_sqrt(1.0 + x * x));
    x = x / (1.0 + my_sqrt(1.0 + x * x));
    x2 = x * x;
    term = x;
    sum = x;
    for (k = 1; k < 10; k++) {
        term = -term * x2;
        sum += term / (double)(2 * k + 1);
    }
    sum *= 4.0;
    if (inverted)
        sum = pi / 2.0 - sum;
    return neg ? -sum : sum;
}

/* Exponential: e^x = (e^(x/16))^16 with the series for the small part. */
static double my_exp(double x)
{
    double y = x / 16.0, sum = 1.0, term = 1.0;
    int k;
    for (k = 1; k < 12; k++) {
        term *= y / (double)k;
        sum += term;
    }
    for (k = 0; k < 4; k++)
        sum *= sum;
    return sum;
}

/* Natural logarithm: scaled to [0.5, 2) by powers of two, then the series
   of atanh((x-1)/(x+1)). */
static double my_log(double x)
{
    static const double ln2 = 0.69314718055994530942;
    double s, s2, term, sum = 0.0;
    int k, e = 0;
    if (x <= 0.0)
        return 0.0;
    while (x >= 2.0) {
        x /= 2.0;
        e++;
    }
    while (x < 0.5) {
        x *= 2.0;
        e--;
    }
    s = (x - 1.0) / (x + 1.0);
    s2 = s * s;
    term = s;
    for (k = 0; k < 14; k++) {
        sum += term / (double)(2 * k + 1);
        term *= s2;
    }
    return 2.0 * sum + (double)e * ln2;
}

static void pa(double e[4])
{
    int j;
    for (j = 0; j < 6; j++) {
        e[0] = (e[0] + e[1] + e[2] - e[3]) * t;
        e[1] = (e[0] + e[1] - e[2] + e[3]) * t;
        e[2] = (e[0] - e[1] + e[2] + e[3]) * t;
        e[3] = (-e[0] + e[1] + e[2] + e[3]) / t2;
    }
}

static void p3(double x, double y, double *z)
{
    x = t * (x + y);
    y = t * (x + y);
    *z = (x + y) / t2;
}

static void report(const char *module, double a, double b, double c)
{
    printf("%-8s %.9e %.9e %.9e\n", module, a, b, c);
}

int main(void)
{
    double x1, x2, x3, x4, x, y, z;
    int i, j, k, l, loop;
    int n1 = 12 * LOOPS, n2 = 14 * LOOPS, n3 = 345 * LOOPS, n4 = 210 * LOOPS, n6 = 32 * LOOPS;
    int n7 = 8 * LOOPS, n8 = 93 * LOOPS, n9 = 80 * LOOPS;

    /* Simple identifiers. */
    x1 = 1.0;
    x2 = x3 = x4 = -1.0;
    for (i = 0; i < n1; i++) {
        x1 = (x1 + x2 + x3 - x4) * t;
        x2 = (x1 + x2 - x3 + x4) * t;
        x3 = (x1 - x2 + x3 + x4) * t;
        x4 = (-x1 + x2 + x3 + x4) * t;
    }
    report("simple", x1, x2, x3 + x4);

    /* Array elements. */
    e1[0] = 1.0;
    e1[1] = e1[2] = e1[3] = -1.0;
    for (i = 0; i < n2; i++) {
        e1[0] = (e1[0] + e1[1] + e1[2] - e1[3]) * t;
        e1[1] = (e1[0] + e1[1] - e1[2] + e1[3]) * t;
        e1[2] = (e1[0] - e1[1] + e1[2] + e1[3]) * t;
        e1[3] = (-e1[0] + e1[1] + e1[2] + e1[3]) * t;
    }
    report("array", e1[0], e1[1], e1[2] + e1[3]);

    /* Array as a parameter. */
    for (i = 0; i < n3; i++)
        pa(e1);
    report("param", e1[0], e1[1], e1[2] + e1[3]);

    /* Conditional jumps. */
    j = 1;
    for (i = 0; i < n4 * 10; i++) {
        j = j == 1 ? 2 : 3;
        j = j > 2 ? 0 : 1;
        j = j < 1 ? 1 : 0;
    }
    /* Integer arithmetic. */
    j = 1;
    k = 2;
    l = 3;
    for (i = 0; i < n6 * 10; i++) {
        j = j * (k - j) * (l - k);
        k = l * k - (l - j) * k;
        l = (l - k) * (k + j);
        e1[l - 2 < 0 ? 0 : (l - 2) & 3] = (double)(j + k + l);
        e1[k - 2 < 0 ? 0 : (k - 2) & 3] = (double)(j * k * l);
    }
    report("integer", (double)j, (double)k, e1[0] + e1[1]);

    /* Trigonometric functions. */
    x = y = 0.5;
    for (i = 1; i <= n7; i++) {
        x = t * my_atan(t2 * my_sin(x) * my_cos(x) / (my_cos(x + y) + my_cos(x - y) - 1.0));
        y = t * my_atan(t2 * my_sin(y) * my_cos(y) / (my_cos(x + y) + my_cos(x - y) - 1.0));
    }
    report("trig", x, y, x - y);

    /* Procedure calls. */
    x = y = z = 1.0;
    for (i = 0; i < n8; i++)
        p3(x, y, &z);
    report("calls", x, y, z);

    /* Standard functions. */
    x = 0.75;
    for (loop = 0; loop < n9; loop++)
        x = my_sqrt(my_exp(my_log(x) / t2));
    report("std", x, my_exp(1.0), my_log(10.0));
    return 0;
}
