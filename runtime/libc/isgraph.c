/*
 * The function form of isgraph, folding its result to 0 or 1.
 */
#include <ctype.h>
int (isgraph)(int c)
{
    return isgraph(c) != 0;
}
