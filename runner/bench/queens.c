/* queens from benchmarks/programs, run 240 times over: a run of more than 100
   million instructions for core_bench.sh. */
#define main queens_main
#include "../../benchmarks/programs/queens.c"
#undef main

int main(void)
{
    int i, status = 0;
    for (i = 0; i < 240; i++)
        status |= queens_main();
    return status;
}
