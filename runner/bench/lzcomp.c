/* lzcomp from benchmarks/programs, run 22 times over: a run of more than 100
   million instructions for core_bench.sh. */
#define main lzcomp_main
#include "../../benchmarks/programs/lzcomp.c"
#undef main

int main(void)
{
    int i, status = 0;
    for (i = 0; i < 22; i++)
        status |= lzcomp_main();
    return status;
}
