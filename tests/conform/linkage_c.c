/* Third file of the linkage program. */
#include <stdarg.h>
#include "linkage.h"

static int level = 3;
static int whoami(void) { return 'c'; }
/* Points at the third element, which holds 8. */
int *c_points_to_b = b_table + 2;
int a_really_long_external_name_number_two = 2;
/* It has no initialiser, so it starts zero-filled. */
char c_big[C_BIG];
const char c_greeting[] = "hello";

int c_level(void) { return level; }
int (*c_whoami_ptr(void))(void) { return whoami; }
void c_bump(int by) { shared_counter += by; }
void (*c_points_to_func(void))(int) { return b_bump; }
long c_sum(int n, ...)
{
    va_list ap;
    long s = 0;
    va_start(ap, n);
    while (n-- > 0)
        s += va_arg(ap, long);
    va_end(ap);
    return s;
}
/* Swaps the two fields, narrowing the long to short. */
struct pair c_swap(struct pair p) { struct pair q; q.a = (short)p.b; q.b = p.a; return q; }
int c_fill(int v)
{
    int i;
    for (i = 0; i < C_BIG; i++)
        c_big[i] = (char)v;
    return i;
}
