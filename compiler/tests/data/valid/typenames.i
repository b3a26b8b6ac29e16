# 0 "/work/wt/fuzz/compiler/tests/data/valid/typenames.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "/work/wt/fuzz/compiler/tests/data/valid/typenames.c"



typedef struct point { int x, y; } point;
typedef const struct point cpoint;
typedef volatile point vpoint;
enum colour { red, green };

int proto_forms(const int[], char *const *, const char **, int (*)(const void *, const void *), void (*[2])(void),
                volatile unsigned short int *, long unsigned int, short unsigned, char signed, int long unsigned);
const char *named_const_result(void);
const volatile int *const *pointer_chain(int const volatile *const *p);
int (*pick(int which))[3];
char *(*lookup(const char *name))(int);

int proto_forms(const int a[], char *const *b, const char **c, int (*cmp)(const void *, const void *),
                void (*fns[2])(void), volatile unsigned short int *d, long unsigned int e, short unsigned f,
                char signed g, int long unsigned h)
{
    return a[0] + (b != 0) + (c != 0) + (cmp != 0) + (fns != 0) + *d + (int)e + f + g + (int)h;
}

static const char label[] = "label";
const char *named_const_result(void) { return label; }

const volatile int *const *pointer_chain(int const volatile *const *p) { return p; }

static int rows[2][3];
int (*pick(int which))[3] { return which ? &rows[1] : &rows[0]; }

static char buffer[8];
static char *fill(int c) { buffer[0] = (char)c; return buffer; }
char *(*lookup(const char *name))(int) { return *name ? fill : 0; }

unsigned long type_sizes(void)
{
    return sizeof(const volatile unsigned long int) + sizeof(unsigned char const) + sizeof(long int const *) +
           sizeof(struct point) + sizeof(cpoint) + sizeof(vpoint *) + sizeof(enum colour) +
           sizeof(const enum colour *) + sizeof(int (*)[3]) + sizeof(char *(*)(int)) + sizeof(int *[4]) +
           sizeof(const char *const[2]) + sizeof(void (*)(void)) + sizeof(double (*const)(double)) +
           sizeof(struct tagged { char c; long l; }) + sizeof(union { short s; char c[3]; }) +
           sizeof(enum { one = 1, two });
}

long conversions(void *p, long l, double d)
{
    point pt;
    const point *cp;
    int (*row)[3];
    char *(*fn)(int);
    pt.x = (int)(short)(unsigned char)l;
    pt.y = (const int)d;
    cp = (const point *)p;
    row = (int (*)[3])p;
    fn = (char *(*)(int))lookup("x");
    (void)cp;
    (void)(const void *)p;
    return pt.x + pt.y + (long)(unsigned long)(volatile long)l + (long)(const volatile double)d + (long)(enum colour)l +
           (long)(row != 0) + (long)(fn != 0) + (long)(struct point *)p + (long)(cpoint *)p + (long)(signed char)l +
           (long)(const unsigned)l + (long)(volatile char *)p;
}
