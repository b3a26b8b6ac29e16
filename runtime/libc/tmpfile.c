#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "stdio_impl.h"
/* At exit: flushes every stream and closes the temporary files, which
   removes them. */
void __close_tmp(void)
{
    FILE *f;
    __flush_all();
    for (f = __iob; f < __iob + FOPEN_MAX; ++f)
        if (f->tmpname)
            fclose(f);
}

/* A new file opened "wb+", removed when closed or at exit. */
FILE *tmpfile(void)
{
    char name[L_tmpnam], *keep;
    FILE *f;
    if (tmpnam(name) == NULL || (keep = malloc(strlen(name) + 1)) == NULL)
        return NULL;
    strcpy(keep, name);
    if ((f = fopen(keep, "wb+")) == NULL) {
        free(keep);
        return NULL;
    }
    f->tmpname = keep;
    __exit_flush = __close_tmp;
    return f;
}
