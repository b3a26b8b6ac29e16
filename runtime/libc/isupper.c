/*
 * The function form of isupper, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isupper)(int c)
{
    return isupper(c) != 0;
}
