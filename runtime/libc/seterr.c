#include <errno.h>
/* errno for a failed QDOS call: its error code negated (errno.h names
   them). */
void __seterr(long qdos_error)
{
    errno = (int)-qdos_error;
}
