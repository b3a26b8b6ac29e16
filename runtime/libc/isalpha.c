/*
 * The function form of isalpha, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isalpha)(int c)
{
    return isalpha(c) != 0;
}
