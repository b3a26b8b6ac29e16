/* interp from benchmarks/programs, run 45 times over: a run of more than 100
   million instructions for core_bench.sh. */
#define main interp_main
#include "../../benchmarks/programs/interp.c"
#undef main

int main(void)
{
    int i, status = 0;
    for (i = 0; i < 45; i++)
        status |= interp_main();
    return status;
}
