/* Computed doubles compared and passed through data registers, compiled
   for the floating-point unit (run under -Qtarget=68040 -Qfpu=yes): the
   value moves from an FPU register to a register pair through memory. */
#include "conform.h"

static double d = 1.5, d2 = -2.0;
static float f = 0.25f;
static int i = 3;

static double pick(int which) { return which ? -d : d * d2; }

int main(void)
{
    CHECK(d * d2 != 0.0 && d * d2 == -3.0 && d * i == 4.5 && (double)i != 0.0);
    CHECK(-d != 0.0 && -d < 0 && (double)f != 0.0 && (double)f == 0.25);
    CHECK(d + 1.0 > 2.0 && !(d - 1.5 != 0.0) && d / d2 == -0.75);
    CHECK(pick(1) == -1.5 && pick(0) == -3.0);
    {
        double a = d * 3, b = a / 2;
        CHECK(a == 4.5 && b == 2.25 && (a > b ? a : b) == 4.5);
    }
    return conform_done("fpu_compare");
}
