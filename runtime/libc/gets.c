#include <stdio.h>
/* Reads a line from standard input without its newline. */
char *gets(char *s)
{
    int c;
    char *p = s;
    while ((c = fgetc(stdin)) != EOF && c != '\n')
        *p++ = (char)c;
    if ((c == EOF && p == s) || ferror(stdin))
        return NULL;
    *p = 0;
    return s;
}
