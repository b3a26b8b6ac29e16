/*
 * Deletes a file; a negative QDOS code becomes errno, and -1 is returned.
 */
#include <stdio.h>
#include "stdio_impl.h"
int remove(const char *name)
{
    long r = _delete(name);
    if (r < 0) {
        __seterr(r);
        return -1;
    }
    return 0;
}
