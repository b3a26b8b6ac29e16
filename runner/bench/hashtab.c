/* hashtab from benchmarks/programs, run 10 times over: a run of more than 100
   million instructions for core_bench.sh. */
#define main hashtab_main
#include "../../benchmarks/programs/hashtab.c"
#undef main

int main(void)
{
    int i, status = 0;
    for (i = 0; i < 10; i++)
        status |= hashtab_main();
    return status;
}
