/*
 * Each wrapper puts a function code first in a register block, sets any arguments, issues the
 * trap, and returns the trap's result or a register it filled.
 */
#include <qdos.h>

/* The job and clock calls of TRAP #1. */

jobid_t mt_inf(char **sysvars)
{
    struct qdos_regs r = {0x00};
    qdos_trap(1, &r);
    /* sysvars may be null when only the returned jobid_t is wanted. */
    if (sysvars)
        *sysvars = (char *)r.a0;
    return r.d1;
}

long mt_frjob(jobid_t job, long error)
{
    struct qdos_regs r = {0x05};
    r.d1 = job;
    r.d3 = error;
    return qdos_trap(1, &r);
}

long mt_susjb(jobid_t job, int frames)
{
    struct qdos_regs r = {0x08};
    r.d1 = job;
    r.d3 = frames;
    return qdos_trap(1, &r);
}

unsigned long mt_rclck(void)
{
    struct qdos_regs r = {0x13};
    qdos_trap(1, &r);
    return (unsigned long)r.d1;
}
