#include <signal.h>
#include <errno.h>

void _exit(int status);

static void (*handlers[_NSIG])(int);

/* Installs func for sig and returns the previous handler. */
void (*signal(int sig, void (*func)(int)))(int)
{
    void (*old)(int);
    if (sig <= 0 || sig >= _NSIG || func == SIG_ERR) {
        errno = EINVAL;
        return SIG_ERR;
    }
    old = handlers[sig];
    handlers[sig] = func;
    return old;
}

/* Delivers sig: ignored, the default action (the program ends with status
   -1), or the handler, which is first reset to SIG_DFL. */
int raise(int sig)
{
    void (*h)(int);
    if (sig <= 0 || sig >= _NSIG)
        return -1;
    h = handlers[sig];
    if (h == SIG_IGN)
        return 0;
    if (h == SIG_DFL)
        _exit(-1);
    handlers[sig] = SIG_DFL;
    h(sig);
    return 0;
}
