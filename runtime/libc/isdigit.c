/*
 * The function form of isdigit, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isdigit)(int c)
{
    return isdigit(c) != 0;
}
