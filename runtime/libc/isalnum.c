/*
 * The function form of isalnum, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isalnum)(int c)
{
    return isalnum(c) != 0;
}
