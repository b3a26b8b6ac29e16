#include <qdos.h>

/* Common heap areas (MT.ALCHP, MT.RECHP) owned by this job. */

void *mt_alchp(long size)
{
    struct qdos_regs r = {0x18};
    r.d1 = size;
    r.d2 = -1;
    return qdos_trap(1, &r) == 0 ? r.a0 : (void *)0;
}

long mt_rechp(void *area)
{
    struct qdos_regs r = {0x19};
    r.a0 = area;
    return qdos_trap(1, &r);
}
