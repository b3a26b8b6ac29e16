/*
 * Lowers letters isupper accepts; every other value returns unchanged.
 */
#include <ctype.h>
int tolower(int c)
{
    return isupper(c) ? c - 'A' + 'a' : c;
}
