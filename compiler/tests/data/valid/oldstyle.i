# 0 "/work/wt/fuzz/compiler/tests/data/valid/oldstyle.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "/work/wt/fuzz/compiler/tests/data/valid/oldstyle.c"



struct record { int key; double weight; };
typedef struct record record;

int old_plain();
int old_plain(a, b) int a; long b; { return a + (int)b; }

void clear(int *);
void clear(p) int *p; { *p = 0; }

int first_char(char *);
int first_char(s) char *s; { return *s; }

int row_total(int *);
int row_total(row) int row[]; { return row[0] + row[1]; }

void store(short **, int);
void store(slot, value) short **slot; int value; { **slot = (short)value; }

double half(double);
double half(x) float x; { return x / 2; }

int widen(int, int);
int widen(c, s) char c; short s; { return c + s; }

unsigned uwiden(int);
unsigned uwiden(c) unsigned char c; { return c; }

long key_of(const record *);
long key_of(r) const record *r; { return r->key; }

double weigh(record *, double (*)(double));
double weigh(r, fn) record *r; double (*fn)(); { return (*fn)(r->weight); }

int count_args(int, char **);
int count_args(argc, argv) int argc; char *argv[]; { return argc + (argv[0] != 0); }

int no_params(void);
int no_params() { return 7; }

static int untyped(n) { return n + 1; }

int registers(a, b) register int a; register char *b; { return a + *b; }

int mixed_order(x, y, z) double y; int z; char *x; { return *x + (int)y + z; }

int modern(const char *text, int n)
{
    record r;
    short s = 4, *sp = &s;
    int local[2];
    char word[3];
    r.key = n;
    r.weight = 2.0;
    local[0] = 1;
    local[1] = 2;
    word[0] = 'w';
    clear(&n);
    store(&sp, 9);
    return old_plain(1, 2L) + first_char(word) + row_total(local) + (int)half(3.0) + widen('a', s) +
           (int)uwiden(200u) + (int)key_of(&r) + (int)weigh(&r, half) + no_params() + untyped(2) +
           registers(1, word) + mixed_order(word, 1.5, 2) + *text + n;
}

int caller_of_old()
{
    char *args[2];
    args[0] = "name";
    args[1] = 0;
    return count_args(1, args) + modern("x", 3);
}
