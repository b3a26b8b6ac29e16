#include <stdlib.h>
/* QDOS keeps no environment for a job: no name has a value. */
char *getenv(const char *name)
{
    (void)name;
    return NULL;
}
