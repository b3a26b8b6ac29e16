/*
 * The function form of ispunct, folding its result to 0 or 1.
 */
#include <ctype.h>
int (ispunct)(int c)
{
    return ispunct(c) != 0;
}
