/* Second file of the linkage program. */
#include "linkage.h"

/* Internal linkage: this 'level' and 'whoami' are separate from the same names in the other files. */
static int level = 2;
static int whoami(void) { return 'b'; }
static int calls;
static int hidden = -1;           /* not main's 'hidden' */
int b_table[] = { 2, 4, 8, 16, 32 };
/* Takes the address of an object defined in another file, inside a static initialiser. */
int *b_points_to_counter = &shared_counter;
int a_really_long_external_name_number_one = 1;

int b_level(void) { return level; }
int (*b_whoami_ptr(void))(void) { return whoami; }
void b_bump(int by) { shared_counter += by; calls++; }
int b_calls(void) { return calls; }
/* The initialiser fixes the size here, at 5 elements. */
int b_table_size(void) { return (int)(sizeof b_table / sizeof b_table[0]); }
int sum_b_table(int n)
{
    int s = 0;
    /* Adds from index n-1 down to 0; n must not exceed 5. */
    while (n-- > 0)
        s += b_table[n];
    return s;
}
int b_hidden(void) { return hidden; }
struct pair b_make_pair(int a, long b) { struct pair p; p.a = (short)a; p.b = b; return p; }

/* Without a prototype, callers promote char and short to int and float to double, and the
   definition converts them back. For ('x', 300, 2.5, 40000L) that is 120 + 300 + 2 + 0 = 422. */
int old_style(c, s, f, l)
char c;
short s;
float f;
long l;
{
    return c + s + (int)f + (int)(l % 1000);
}
