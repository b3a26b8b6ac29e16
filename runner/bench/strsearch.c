/* strsearch from benchmarks/programs, run 70 times over: a run of more than 100
   million instructions for core_bench.sh. */
#define main strsearch_main
#include "../../benchmarks/programs/strsearch.c"
#undef main

int main(void)
{
    int i, status = 0;
    for (i = 0; i < 70; i++)
        status |= strsearch_main();
    return status;
}
