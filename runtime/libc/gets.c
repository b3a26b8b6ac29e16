#include <stdio.h>
/* Reads a line from standard input without its newline. */
char *gets(char *s)
{
    int c, had_error = ferror(stdin);
    char *p = s;
    while ((c = fgetc(stdin)) != EOF && c != '\n')
        *p++ = (char)c;
    if (c == EOF && (p == s || (ferror(stdin) && !had_error)))
        return NULL;
    *p = 0;
    return s;
}
