/* Floating point through the 68040's unit: loads and stores of every
   format, the four operations, negation, conversions to and from integers,
   comparisons, and values kept in registers across calls. */
#include "qlprint.h"

static double sq(double x) { return x * x; }
static float half(float f) { return f / 2.0f; }
static double sum3(double a, float b, long c) { return a + b + c; }

int main(void)
{
    double a = 3.5, b = 1.25, r;
    float f = 7.0f;
    signed char c = -3;
    short s = 300;
    long l;
    int i;
    double acc = 0.0, k = 1.0;

    r = a * b + a / b - b;
    expect("mixed * / + -", (long)(r * 1000.0), 5925L);
    expect("square", (long)(sq(a) * 100.0), 1225L);
    expect("float half", (long)(half(f) * 10.0f), 35L);
    expect("negate", (long)(-a * 10.0), -35L);
    expect("char to double", (long)((double)c * 2.5 * 10.0), -75L);
    expect("short to double", (long)((double)s / 8.0 * 100.0), 3750L);
    expect("three formats", (long)(sum3(a, f, 100L) * 2.0), 221L);
    expect("less", (long)(a < b), 0L);
    expect("greater", (long)(a > b), 1L);
    expect("equal", (long)(a == 3.5), 1L);
    for (i = 1; i <= 10; ++i) {
        acc += sq(k) / 2.0;
        k += 1.0;
    }
    expect("loop kept in registers", (long)(acc * 10.0), 1925L);
    l = (long)(0.1f * 1.0e6f);
    expect("float constant", l, 100000L);
    return failures;
}
