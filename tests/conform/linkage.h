/* What the three files of the linkage program share. */
struct pair { short a; long b; };
extern int shared_counter;
/* The size is left open here; only linkage_b.c's initialiser completes it, so other files learn it
   through b_table_size. */
extern int b_table[];
extern int *c_points_to_b, *b_points_to_counter;
extern int a_really_long_external_name_number_one, a_really_long_external_name_number_two;
/* One constant sizes c_big in both the declaration and the definition, so the two must agree. */
#define C_BIG 3000
extern char c_big[C_BIG];
int b_level(void), c_level(void), b_calls(void), b_table_size(void), sum_b_table(int n), b_hidden(void);
/* A function of no arguments that returns a pointer to a function of no arguments returning int. */
int (*b_whoami_ptr(void))(void);
int (*c_whoami_ptr(void))(void);
void b_bump(int by), c_bump(int by);
/* Returns a pointer to a function that takes an int and returns nothing. */
void (*c_points_to_func(void))(int);
long c_sum(int n, ...);
struct pair b_make_pair(int a, long b);
struct pair c_swap(struct pair p);
int c_fill(int v);
