/*
 * Writes the string without its terminator as one fwrite item; an empty string succeeds without
 * writing.
 */
#include <stdio.h>
#include <string.h>
int fputs(const char *s, FILE *f)
{
    size_t n = strlen(s);
    return n == 0 || fwrite(s, n, 1, f) == 1 ? 0 : EOF;
}
