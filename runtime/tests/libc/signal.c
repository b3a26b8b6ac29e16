/* signal and raise: handlers get the signal number and are reset to
   SIG_DFL, SIG_IGN ignores, bad numbers give SIG_ERR with errno set,
   and abort raises SIGABRT, whose handler may leave by longjmp. */
#include "check.h"
#include <errno.h>
#include <setjmp.h>
#include <signal.h>
#include <stdlib.h>

static volatile sig_atomic_t seen;
static jmp_buf env;

static void handler(int sig) { seen = sig; }
static void on_abort(int sig) { longjmp(env, sig); }

int main(void)
{
    int r;
    check(signal(SIGINT, handler) == SIG_DFL, "first signal returns SIG_DFL");
    check(raise(SIGINT) == 0 && seen == SIGINT, "handler called with its signal");
    check(signal(SIGINT, SIG_IGN) == SIG_DFL, "handler reset to SIG_DFL");
    seen = 0;
    check(raise(SIGINT) == 0 && seen == 0, "SIG_IGN ignores");
    check(signal(SIGTERM, handler) == SIG_DFL && signal(SIGTERM, handler) == handler, "previous handler");
    errno = 0;
    check(signal(0, handler) == SIG_ERR && errno == EINVAL, "signal 0");
    check(signal(99, handler) == SIG_ERR && raise(99) != 0, "signal 99");
    signal(SIGABRT, on_abort);
    if ((r = setjmp(env)) == 0) {
        abort();
        check(0, "abort returned");
    }
    check(r == SIGABRT, "abort raises SIGABRT");
    say("done\n");
    signal(SIGFPE, SIG_DFL);
    raise(SIGFPE);
    say("not reached\n");
    return failures;
}
