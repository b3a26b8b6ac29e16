/*
 * The function form of isspace, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isspace)(int c)
{
    return isspace(c) != 0;
}
