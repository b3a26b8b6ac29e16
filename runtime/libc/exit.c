#include <stdlib.h>
void _exit(int status);
void (*__exit_flush)(void);
static void (*handlers[32])(void);
static int count;

/* Registers f to run at exit, the last registered first. */
int atexit(void (*f)(void))
{
    if (count >= 32)
        return -1;
    handlers[count++] = f;
    return 0;
}

/* Runs the atexit functions, flushes the streams and ends the program. */
void exit(int status)
{
    while (count > 0)
        handlers[--count]();
    if (__exit_flush)
        __exit_flush();
    _exit(status);
}
