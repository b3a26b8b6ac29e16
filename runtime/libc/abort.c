#include <stdlib.h>
#include <signal.h>
void _exit(int status);
/* Raises SIGABRT; unless its handler leaves by a jump, the program then
   ends at once, without flushing streams or running atexit functions. */
void abort(void)
{
    raise(SIGABRT);
    _exit(-1);
}
