#include <stdio.h>
#include "stdio_impl.h"
/* Closes f (failures ignored) and opens name in its place. */
FILE *freopen(const char *name, const char *mode, FILE *f)
{
    fclose(f);
    return __openf(f, name, mode);
}
