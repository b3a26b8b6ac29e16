/*
 * The function form of islower, folding its result to 0 or 1.
 */
#include <ctype.h>
int (islower)(int c)
{
    return islower(c) != 0;
}
