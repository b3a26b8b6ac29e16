/* Linkage across three files (with linkage_b.c and linkage_c.c): objects
   and functions with external linkage defined in one file and used in the
   others, statics of the same name in each file kept apart, an array of
   unknown size completed elsewhere, addresses of another file's objects in
   static initialisers, function pointers to static functions handed out,
   old-style definitions called without a prototype (argument promotions),
   variadic and structure-returning functions across files, long names that
   differ only at the end, and block-scope extern declarations. */
#include "conform.h"
#include "linkage.h"

static int level = 1;            /* each file has its own 'level' and 'whoami' */
static int whoami(void) { return 'a'; }
int shared_counter;              /* defined here, counted up by the other files */
static int hidden;
extern int hidden;               /* refers to the static above */

int old_style();                 /* defined without a prototype in linkage_b.c */

int main(void)
{
    struct pair p;
    int (*fb)(void), (*fc)(void);
    CHECK(level == 1 && b_level() == 2 && c_level() == 3 && whoami() == 'a');
    fb = b_whoami_ptr();
    fc = c_whoami_ptr();
    CHECK(fb() == 'b' && fc() == 'c' && fb != fc);
    shared_counter = 10;
    b_bump(5);
    c_bump(7);
    CHECK(shared_counter == 22 && b_calls() == 1);
    b_bump(1);
    CHECK(shared_counter == 23 && b_calls() == 2);
    /* an array whose size only linkage_b.c knows */
    CHECK(b_table_size() == 5 && b_table[0] == 2 && b_table[4] == 32 && sum_b_table(5) == 62);
    /* addresses of objects in other files, taken by static initialisers */
    CHECK(c_points_to_b == &b_table[2] && *c_points_to_b == 8 && b_points_to_counter == &shared_counter);
    CHECK(*b_points_to_counter == 23 && c_points_to_func() == b_bump);
    c_points_to_func()(100);
    CHECK(shared_counter == 123);
    /* old-style definition: char, short and float parameters arrive promoted */
    CHECK(old_style('x', 300, 2.5, 40000L) == 'x' + 300 + 2 + 40000L % 1000);
    CHECK(c_sum(4, 1L, 2L, 3L, 4L) == 10 && c_sum(0) == 0);
    p = b_make_pair(3, -4);
    CHECK(p.a == 3 && p.b == -4 && c_swap(p).a == -4 && c_swap(b_make_pair(1, 2)).b == 1);
    CHECK(a_really_long_external_name_number_one == 1 && a_really_long_external_name_number_two == 2);
    CHECK(c_big[0] == 0 && c_big[C_BIG - 1] == 0 && c_fill(9) == C_BIG && c_big[C_BIG - 1] == 9);
    {
        extern const char c_greeting[];
        extern int hidden;
        hidden = 4;
        CHECK(c_greeting[0] == 'h' && c_greeting[5] == 0 && hidden == 4 && b_hidden() == -1);
    }
    return conform_done("linkage");
}
