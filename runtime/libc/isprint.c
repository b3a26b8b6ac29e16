/*
 * The function form of isprint, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isprint)(int c)
{
    return isprint(c) != 0;
}
