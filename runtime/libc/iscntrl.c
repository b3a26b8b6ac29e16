/*
 * The function form of iscntrl, folding its result to 0 or 1.
 */
#include <ctype.h>
int (iscntrl)(int c)
{
    return iscntrl(c) != 0;
}
