/*
 * Writes s and then a newline; the || skips the newline once fputs fails, and either failure gives
 * EOF.
 */
#include <stdio.h>
int puts(const char *s)
{
    return fputs(s, stdout) == EOF || fputc('\n', stdout) == EOF ? EOF : 0;
}
