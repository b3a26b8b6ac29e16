# 0 "/work/wt/fuzz/compiler/tests/data/valid/declarations.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "/work/wt/fuzz/compiler/tests/data/valid/declarations.c"



typedef unsigned long size_t;
typedef int count_t, *count_ptr, count_array[4];
typedef const char *text;
typedef char *const fixed_text;
typedef volatile unsigned short device_reg;
typedef int (*handler)(int, char **);
typedef void (*signal_fn)(int);
typedef signal_fn (*signal_setter)(int, signal_fn);
typedef double matrix[3][3];
typedef struct point { int x, y; } point;
typedef union word { long l; short s[2]; unsigned char b[4]; } word;
typedef enum colour { red, green = 4, blue, last_colour = blue + 1 } colour;

extern int errno_value;
int errno_value;
static int file_counter = 3;
const int answer = 42;
volatile int tick;
const volatile int status_port = 0;
int const *pointer_to_const;
int *const const_pointer = 0;
const int *const both_const = &answer;
char const *volatile messages[2] = { "first", "second" };
unsigned int u = 1u;
signed char sc = -1;
unsigned char uc = 255;
short int si = -3;
unsigned short int usi = 65535;
long int li = -70000L;
unsigned long ul = 4000000000UL;
float fl = 1.5f;
double db = 2.25;
long double ld = 3.0L;
unsigned un = 0x8000u;
signed sg = -5;
int array[10];
int matrix2[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
char greeting[] = "hello";
char letters[6] = { 'a', 'b', 'c' };
int *array_of_pointers[4];
int (*pointer_to_array)[4];
int (*function_pointers[3])(int, char **);
char *(*(*nested)(void))[5];
int (*const fixed_function)(void) = 0;
matrix identity = { { 1.0, 0.0, 0.0 }, { 0.0, 1.0, 0.0 }, { 0.0, 0.0, 1.0 } };
point origin = { 0, 0 };
point corners[2] = { { 0, 0 }, { 10, 20 } };
word one_word = { 0x01020304L };
colour paint = green;
enum colour other_paint = blue;
enum { anonymous_a, anonymous_b } anonymous_value = anonymous_b;
count_array counts = { 1, 2, 3, 4 };
count_ptr count_pointer = &counts[1];
text name = "qdos";
device_reg *control = 0;

struct node;
struct list {
    struct node *head, *tail;
    unsigned length;
};
struct node {
    struct node *next;
    const char *label;
    union {
        int i;
        double d;
        void *p;
    } value;
    unsigned int marked : 1;
    unsigned int kind : 3;
    int delta : 4;
    unsigned : 0;
    unsigned int spare : 8;
};

struct flags {
    const int id;
    volatile unsigned bits;
    struct { int a, b; } pair;
    char tag[8];
};

static int square(int x);
extern double scale(double, double);
int apply(int (*fn)(int), int value);
int sum(const int *values, size_t n);
void fill(char *buffer, size_t size, int c);
char *copy(char *to, const char *from);
int count_words(const char *const *words);
void (*set_handler(int sig, void (*fn)(int)))(int);
int variadic(const char *format, ...);
long mix(char, short, int, long, float, double);

static int square(int x) { return x * x; }

double scale(double value, double factor) { return value * factor; }

int apply(int (*fn)(int), int value) { return (*fn)(value) + fn(value); }

int sum(const int *values, size_t n)
{
    register int total = 0;
    register size_t i;
    for (i = 0; i < n; i++)
        total += values[i];
    return total;
}

void fill(char *buffer, size_t size, int c)
{
    while (size-- > 0)
        *buffer++ = (char)c;
}

char *copy(char *to, const char *from)
{
    char *start = to;
    while ((*to++ = *from++) != 0)
        ;
    return start;
}

int count_words(const char *const *words)
{
    int n = 0;
    while (*words++)
        n++;
    return n;
}

static void ignore(int sig) { tick = sig; }

static void (*current_handler)(int) = ignore;

void (*set_handler(int sig, void (*fn)(int)))(int)
{
    void (*old)(int) = current_handler;
    current_handler = fn;
    (void)sig;
    return old;
}

int variadic(const char *format, ...) { return *format; }

long mix(char c, short s, int i, long l, float f, double d)
{
    return (long)(c + s + i + l + f + d);
}

int use_everything(void)
{
    auto int local = 1;
    static int calls;
    extern int errno_value;
    const char *const words[] = { "a", "b", 0 };
    struct list list = { 0, 0, 0u };
    struct node first, second;
    struct flags f = { 7, 0u, { 1, 2 }, "tag" };
    point p;
    word w;
    union word *wp = &w;
    handler h = 0;
    signal_setter setter = set_handler;
    int local_array[3] = { 1, 2 };
    char buffer[16];
    fixed_text fixed = buffer;
    int (*pa)[4] = &counts;
    double (*row)[3] = identity;

    first.next = &second;
    second.next = 0;
    first.label = "first";
    second.label = name;
    first.value.i = 3;
    second.value.d = 2.5;
    first.marked = 1;
    first.kind = 5;
    first.delta = -2;
    second.marked = 0;
    list.head = &first;
    list.tail = &second;
    list.length = 2u;
    p.x = origin.x + corners[1].x;
    p.y = corners[1].y;
    wp->s[0] = 1;
    w.b[3] = 2;
    fill(buffer, sizeof buffer, 0);
    copy(buffer, "text");
    *fixed = 'T';
    calls++;
    local += square(3) + apply(square, 2) + sum(local_array, sizeof local_array / sizeof local_array[0]);
    local += count_words(words) + (int)scale(2.0, 0.5) + f.pair.a + f.id + (int)(*pa)[1] + (int)row[1][1];
    local += (int)mix('a', (short)2, 3, 4L, 5.0f, 6.0) + variadic("%d", 1);
    local += first.value.i + (int)second.value.d + first.kind + first.delta + (h != 0) + (setter != 0);
    local += messages[0][0] + *pointer_to_const + paint + other_paint + anonymous_value + counts[2] + *count_pointer;
    local += (int)list.length + p.x + p.y + sc + uc + si + usi + (int)li + (int)ul + (int)fl + (int)db + (int)ld;
    local += (int)un + sg + array[0] + matrix2[1][2] + greeting[0] + letters[1] + errno_value + file_counter;
    local += (array_of_pointers[0] != 0) + (pointer_to_array != 0) + (function_pointers[0] != 0) + (nested != 0);
    local += (fixed_function != 0) + (control != 0) + (const_pointer != 0) + *both_const + status_port + answer;
    return local + calls;
}
