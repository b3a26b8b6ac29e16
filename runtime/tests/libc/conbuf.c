/* A console channel is line buffered: its complete lines are out when the
   program aborts, the unfinished one is lost. Reading standard input first
   writes what waits for standard output (here fully buffered). A console
   opened for reading gives a line. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    FILE *con = fopen("con_", "w"), *in;
    char line[40];
    int c;
    if (!con)
        return 1;
    fputs("console line\n", con);
    printf("prompt: ");
    c = getchar();
    in = fopen("con_", "r");
    if (!in || !fgets(line, sizeof line, in))
        return 2;
    fprintf(con, "read %c and %s", c, line);
    fputs("console unfinished", con);
    printf("lost\n");
    abort();
    return 0;
}
