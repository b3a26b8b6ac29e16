/* A line-buffered stdout has written each complete line when the program
   aborts (abort flushes nothing); the unfinished line is lost. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    static char buf[16];
    setvbuf(stdout, buf, _IOLBF, sizeof buf);
    printf("line %d\n", 1);
    printf("a line longer than the buffer\n");
    printf("unfinished");
    abort();
    return 0;
}
