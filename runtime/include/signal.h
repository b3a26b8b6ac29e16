/* signal.h: signals. QDOS delivers none to a program: a signal arises only
   from raise (and abort, which raises SIGABRT). The default action of
   every signal ends the program with status -1; a handler is reset to
   SIG_DFL before it is called. */
#ifndef _SIGNAL_H
#define _SIGNAL_H
typedef int sig_atomic_t;
#define SIG_DFL ((void (*)(int))0)
#define SIG_IGN ((void (*)(int))1)
#define SIG_ERR ((void (*)(int))-1)
#define SIGINT  2
#define SIGILL  4
#define SIGABRT 6
#define SIGFPE  8
#define SIGSEGV 11
#define SIGTERM 15
#define _NSIG   16
void (*signal(int sig, void (*func)(int)))(int);
int raise(int sig);
#endif
