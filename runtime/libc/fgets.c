#include <stdio.h>
/* Reads up to n - 1 characters, stopping after a newline; null at end of
   file before any character, or when reading fails now (an error flag
   left from before does not count). */
char *fgets(char *s, int n, FILE *f)
{
    int i = 0, c = 0, had_error = ferror(f);
    if (n <= 0)
        return NULL;
    while (i < n - 1 && (c = fgetc(f)) != EOF) {
        s[i++] = (char)c;
        if (c == '\n')
            break;
    }
    if (i == 0 && n > 1)
        return NULL;
    if (c == EOF && ferror(f) && !had_error)
        return NULL;
    s[i] = 0;
    return s;
}
