#include <stdlib.h>
void _exit(int status);
/* Ends the program at once, without flushing streams or running atexit
   functions. */
void abort(void)
{
    _exit(-1);
}
