/*
 * Reads one character from standard input through fgetc.
 */
#include <stdio.h>
int getchar(void)
{
    return fgetc(stdin);
}
