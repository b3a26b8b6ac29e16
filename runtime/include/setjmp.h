/* setjmp.h: non-local jumps. A jmp_buf holds the return address and the
   registers a called function keeps (D2-D7, A2-A7). */
#ifndef _SETJMP_H
#define _SETJMP_H
typedef long jmp_buf[13];
int setjmp(jmp_buf env);
void longjmp(jmp_buf env, int val);
#define setjmp(env) setjmp(env)
#endif
