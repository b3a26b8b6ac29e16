#include <stdio.h>
#include "stdio_impl.h"
/* Renames a file; as on QDOS, a file that has the new name already is not
   replaced (EEXIST). */
int rename(const char *from, const char *to)
{
    long r = _rename(from, to);
    if (r < 0) {
        __seterr(r);
        return -1;
    }
    return 0;
}
