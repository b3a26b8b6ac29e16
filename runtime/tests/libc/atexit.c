/* exit runs the atexit functions, the last registered first, then flushes
   the streams; the status reaches the caller. */
#include <stdio.h>
#include <stdlib.h>

static void first(void) { printf("first registered\n"); }
static void second(void) { printf("second registered\n"); }

static void leave(int status)
{
    fputs("no newline before exit", stdout);
    exit(status);
}

int main(void)
{
    atexit(first);
    atexit(second);
    printf("main %d\n", 1);
    leave(3);
    printf("not reached\n");
    return 0;
}
