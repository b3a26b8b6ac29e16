/*
 * The function form of isxdigit, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isxdigit)(int c)
{
    return isxdigit(c) != 0;
}
