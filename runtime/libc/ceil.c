#include "mathimpl.h"

/* ceil x = -floor(-x), which also keeps the sign of a zero result. */
double ceil(double x)
{
    return -floor(-x);
}
