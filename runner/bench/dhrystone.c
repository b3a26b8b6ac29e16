/* dhrystone from benchmarks/programs, run 80 times over: a run of more than 100
   million instructions for core_bench.sh. */
#define main dhrystone_main
#include "../../benchmarks/programs/dhrystone.c"
#undef main

int main(void)
{
    int i, status = 0;
    for (i = 0; i < 80; i++)
        status |= dhrystone_main();
    return status;
}
