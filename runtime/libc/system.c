#include <stdlib.h>
#include <errno.h>
/* QDOS has no command processor a job could hand a command to: system(NULL)
   says so with 0, and a command is not run (-1, errno ENOSYS). */
int system(const char *command)
{
    if (command == NULL)
        return 0;
    errno = ENOSYS;
    return -1;
}
