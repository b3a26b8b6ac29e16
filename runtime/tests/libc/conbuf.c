/* A console channel is line buffered: its complete line is out when the
   program aborts, the unfinished one is lost. Reading standard input first
   writes what waits for standard output (here fully buffered). */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    FILE *con = fopen("con_", "w");
    int c;
    if (!con)
        return 1;
    fputs("console line\n", con);
    fputs("console unfinished", con);
    printf("prompt: ");
    c = getchar();
    printf("got %c\n", c);
    abort();
    return 0;
}
