/* Program structure as interpreters and drivers write it, for either size
   of int: a byte-code machine whose handlers sit in a table of function
   pointers inside structures, a tokenizer driven by a switch over states
   with goto for its error exits, structures returned by value and passed
   straight on in chains of calls (through pointers to functions too), and
   variable argument lists mixing char, short, int, long, double, pointers
   and whole structures, read by a format string and passed on through a
   va_list to a second function. */
#include <stdarg.h>
#include "conform.h"

/* Structure values in chains --------------------------------------------- */

struct vec {
    long x, y;
    short z;
};

/* Returned and passed whole by value. The array of three vecs is copied along with the rest of the
   structure. */
struct wide {
    char tag;
    struct vec v[3];
    double weight;
};

/* z is narrowed to short here. Callers such as plus pass the sum of two promoted shorts as an int. */
static struct vec vec(long x, long y, int z)
{
    struct vec v;
    v.x = x;
    v.y = y;
    v.z = (short)z;
    return v;
}

static struct vec plus(struct vec a, struct vec b)
{
    return vec(a.x + b.x, a.y + b.y, a.z + b.z);
}

/* Changes only its own copy of a; the caller's structure is untouched. */
static struct vec scaled(struct vec a, int k)
{
    a.x *= k;
    a.y *= k;
    a.z = (short)(a.z * k);
    return a;
}

/* Negating z means two swaps restore the original, which chains checks. */
static struct vec swap_xy(struct vec a)
{
    return vec(a.y, a.x, -a.z);
}

static struct wide wrap(char tag, struct vec a, struct vec b, struct vec c, double w)
{
    struct wide r;
    r.tag = tag;
    r.v[0] = a;
    r.v[1] = b;
    r.v[2] = c;
    r.weight = w;
    return r;
}

/* Works on a copy: v shifts left one place with v[0] moving to the end, weight doubles and tag
   advances. */
static struct wide rotate(struct wide w)
{
    struct vec t = w.v[0];
    w.v[0] = w.v[1];
    w.v[1] = w.v[2];
    w.v[2] = t;
    w.weight *= 2;
    w.tag++;
    return w;
}

typedef struct vec (*vec_op)(struct vec);

/* Since i & 0 is 0 for every i, each call returns the first entry, swap_xy. */
static vec_op pick(int i)
{
    static const vec_op ops[] = { swap_xy, 0 };
    return ops[i & 0];
}

static void chains(void)
{
    struct vec a;
    struct wide w;
    struct vec (*op)(struct vec, struct vec) = plus;
    /* scaled gives (4,8,12), and swap_xy of (9,18,27) gives (18,9,-27), so a is (22,17,-15). */
    a = plus(scaled(vec(1, 2, 3), 4), swap_xy(plus(vec(10, 20, 30), vec(-1, -2, -3))));
    CHECK(a.x == 4 + 18 && a.y == 8 + 9 && a.z == 12 - 27);
    /* swap_xy(a) is (17,22,15) and op(a,a) is (44,34,-30), so the sum is (61,56,-15). */
    a = (*op)(pick(0)(a), op(a, a));
    CHECK(a.x == 17 + 44 && a.y == 22 + 34 && a.z == 15 - 30);
    CHECK(swap_xy(swap_xy(a)).z == a.z && plus(a, a).y == 2 * a.y);
    /* wrap builds v = (1,1,1), (4,4,4), (4,3,-5) with weight 0.75 and tag 'a'. Two rotations give
       v = (4,3,-5), (1,1,1), (4,4,4), weight 3.0, tag 'c'. */
    w = rotate(rotate(wrap('a', vec(1, 1, 1), scaled(vec(2, 2, 2), 2), swap_xy(vec(3, 4, 5)), 0.75)));
    CHECK(w.tag == 'c' && w.weight == 3.0);
    CHECK(w.v[0].x == 4 && w.v[0].y == 3 && w.v[0].z == -5);
    CHECK(w.v[1].x == 1 && w.v[2].z == 4);
    CHECK(rotate(w).weight == 6.0 && rotate(rotate(w)).tag == 'e');
    w = rotate(w);
    CHECK(w.v[2].z == -5);
}

/* A byte-code machine ------------------------------------------------------ */

struct machine;
/* A handler returns 0 to keep run going. Any nonzero value stops the loop and becomes run's
   result. */
typedef int (*handler)(struct machine *, int arg);

struct op {
    const char *name;
    handler run;
    /* Nonzero when the next code byte is this instruction's operand. */
    int takes_arg;
};

struct machine {
    /* stack holds sp entries, with the top at stack[sp-1]. Handlers do no depth checks, so
       programs must keep it within 32 entries and never pop an empty stack. */
    long stack[32];
    int sp;
    /* Byte offset into code of the next opcode; JNZ jump targets are such offsets. */
    int pc;
    const unsigned char *code;
    long out[16];
    long vars[4];
    int nout;
    const struct op *ops;
};

static int op_push(struct machine *m, int arg) { m->stack[m->sp++] = arg; return 0; }
/* Binary operators pop the top as the right operand. SUB leaves second minus top, so PUSH 10, PUSH
   1, SUB leaves 9. */
static int op_add(struct machine *m, int arg) { (void)arg; m->sp--; m->stack[m->sp - 1] += m->stack[m->sp]; return 0; }
static int op_sub(struct machine *m, int arg) { (void)arg; m->sp--; m->stack[m->sp - 1] -= m->stack[m->sp]; return 0; }
static int op_mul(struct machine *m, int arg) { (void)arg; m->sp--; m->stack[m->sp - 1] *= m->stack[m->sp]; return 0; }
static int op_dup(struct machine *m, int arg) { (void)arg; m->stack[m->sp] = m->stack[m->sp - 1]; m->sp++; return 0; }
static int op_swap(struct machine *m, int arg)
{
    long t = m->stack[m->sp - 1];
    (void)arg;
    m->stack[m->sp - 1] = m->stack[m->sp - 2];
    m->stack[m->sp - 2] = t;
    return 0;
}
static int op_jnz(struct machine *m, int arg)
{
    /* The condition is always popped, whether or not the jump is taken. */
    if (m->stack[--m->sp])
        m->pc = arg;
    return 0;
}
static int op_out(struct machine *m, int arg) { (void)arg; m->out[m->nout++] = m->stack[--m->sp]; return 0; }
static int op_load(struct machine *m, int arg) { m->stack[m->sp++] = m->vars[arg]; return 0; }
static int op_store(struct machine *m, int arg) { m->vars[arg] = m->stack[--m->sp]; return 0; }
/* Returns arg+1 so that HALT 0 still stops run, with result 1. */
static int op_halt(struct machine *m, int arg) { (void)m; return arg + 1; }

/* Code bytes index this table directly, so its order must match the enum below. */
static const struct op op_table[] = {
    { "push", op_push, 1 }, { "add", op_add, 0 }, { "sub", op_sub, 0 }, { "mul", op_mul, 0 },
    { "dup", op_dup, 0 }, { "swap", op_swap, 0 }, { "jnz", op_jnz, 1 }, { "out", op_out, 0 },
    { "halt", op_halt, 1 }, { "load", op_load, 1 }, { "store", op_store, 1 },
};

enum { PUSH, ADD, SUB, MUL, DUP, SWAP, JNZ, OUT, HALT, LOAD, STORE };

/* Resets sp, pc and nout but not vars or stack. limit caps the instructions executed, and run
   returns 0 if it runs out before a HALT. Operands are single unsigned bytes, 0 to 255. */
static int run(struct machine *m, const unsigned char *code, long limit)
{
    int r = 0;
    m->sp = m->pc = m->nout = 0;
    m->code = code;
    m->ops = op_table;
    while (!r && limit--) {
        /* The opcode byte indexes the table unchecked, so code must hold only valid opcodes. */
        const struct op *o = &m->ops[m->code[m->pc++]];
        int arg = o->takes_arg ? m->code[m->pc++] : 0;
        r = (*o->run)(m, arg);
    }
    return r;
}

static void machine(void)
{
    /* 10! with the running product and the counter in variables. */
    static const unsigned char program[] = {
        PUSH, 1, STORE, 0, PUSH, 10, STORE, 1,
        /* 8: */ LOAD, 0, LOAD, 1, MUL, STORE, 0, LOAD, 1, PUSH, 1, SUB, DUP, STORE, 1, JNZ, 8,
        LOAD, 0, OUT, HALT, 5
    };
    static const unsigned char count[] = {
        PUSH, 5,                       /* counter */
        /* 2: */ DUP, OUT, PUSH, 1, SUB, DUP, JNZ, 2,
        PUSH, 7, DUP, MUL, OUT, HALT, 0
    };
    struct machine m;
    int i;
    /* The count program outputs 5 down to 1. When the counter reaches 0, JNZ pops the copy and
       leaves that 0 on the stack. 7*7 = 49 is then output, and HALT 0 returns 1. */
    CHECK(run(&m, count, 1000) == 1);
    CHECK(m.nout == 6 && m.out[0] == 5 && m.out[4] == 1 && m.out[5] == 49 && m.sp == 1 && m.stack[0] == 0);
    /* The loop multiplies vars[0] by vars[1] and decrements vars[1] until it is 0, giving 10! =
       3628800. HALT 5 returns 6. */
    CHECK(run(&m, program, 1000) == 6 && m.sp == 0 && m.nout == 1 && m.out[0] == 3628800L && m.vars[1] == 0);
    /* Confirms that exactly the operand-taking opcodes have takes_arg set. */
    for (i = 0; i < (int)(sizeof op_table / sizeof op_table[0]); i++)
        CHECK(op_table[i].name[0] != 0 && (op_table[i].takes_arg == (i == PUSH || i == JNZ || i == HALT || i == LOAD || i == STORE)));
}

/* A tokenizer state machine ------------------------------------------------ */

enum token { T_END, T_NUMBER, T_NAME, T_STRING, T_OP, T_ERROR };

/* States: 0 is between tokens, 1 is digits in base, 2 is a name, 3 is inside a string, 4 follows a
   leading 0. *pp advances past the token. number is written only for T_NUMBER. text receives at
   most 15 chars plus a NUL, so it needs 16 bytes. */
static enum token scan(const char **pp, long *number, char *text)
{
    const char *p = *pp;
    int state = 0, n = 0, base = 10;
    long v = 0;
    for (;;) {
        char c = *p;
        switch (state) {
        case 0:
            if (c == ' ' || c == '\t' || c == '\n') {
                p++;
                continue;
            }
            if (c == 0) {
                *pp = p;
                return T_END;
            }
            if (c == '0') {
                state = 4;
                p++;
                continue;
            }
            /* The digit is not consumed here; state 1 reads the same character again. */
            if (c >= '1' && c <= '9') {
                state = 1;
                continue;
            }
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
                state = 2;
                continue;
            }
            if (c == '"') {
                state = 3;
                p++;
                continue;
            }
            switch (c) {
            case '+': case '-': case '*': case '/': case '(': case ')': case ';': case '=':
                text[0] = c;
                text[1] = 0;
                *pp = p + 1;
                return T_OP;
            }
            goto bad;
        case 1: /* digits in base */
        {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                d = 99;
            if (d < base) {
                v = v * base + d;
                p++;
                continue;
            }
            /* A digit or hex letter not valid in the base, or any other letter, makes the token an
               error: "08", "9q" and "12a" all fail. Any other character ends the number without
               being consumed. */
            if ((c >= 'g' && c <= 'z') || (c >= 'G' && c <= 'Z') || d != 99)
                goto bad;
            *number = v;
            *pp = p;
            return T_NUMBER;
        }
        case 2:
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9')) {
                if (n < 15)
                    text[n++] = c;
                p++;
                continue;
            }
            text[n] = 0;
            *pp = p;
            return T_NAME;
        case 3:
            if (c == 0 || c == '\n')
                goto bad;
            p++;
            if (c == '"') {
                text[n] = 0;
                *pp = p;
                return T_STRING;
            }
            if (c == '\\') {
                /* *p++ consumes the escape letter, so the backslash and the letter store one
                   character. */
                switch (*p++) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case '\\': c = '\\'; break;
                case '"': c = '"'; break;
                default: goto bad;
                }
            }
            if (n < 15)
                text[n++] = c;
            continue;
        /* A lone "0" becomes octal 0. "0x" followed by a non-digit returns the number 0. */
        case 4: /* after a leading 0 */
            if (c == 'x' || c == 'X') {
                base = 16;
                p++;
            } else
                base = 8;
            state = 1;
            continue;
        }
    }
/* Skips the offending character unless it is the terminating NUL, so the next call resumes after
   it. For "08" the 8 is skipped, and for the unterminated string the newline is skipped. */
bad:
    *pp = p + (*p != 0);
    return T_ERROR;
}

static void tokens(void)
{
    /* The "0 08 9q" part yields the number 0 and then two errors. The unterminated "open string is
       the third error, and the name after it still scans. */
    static const char source[] = "x1 = 0x1F + 017*(42 - y_);\n s = \"a\\tb\\\"\"; 0 08 9q \"open\n name";
    static const struct {
        enum token t;
        long number;
        const char *text;
    } want[] = {
        { T_NAME, 0, "x1" }, { T_OP, 0, "=" }, { T_NUMBER, 31, 0 }, { T_OP, 0, "+" }, { T_NUMBER, 15, 0 },
        { T_OP, 0, "*" }, { T_OP, 0, "(" }, { T_NUMBER, 42, 0 }, { T_OP, 0, "-" }, { T_NAME, 0, "y_" },
        { T_OP, 0, ")" }, { T_OP, 0, ";" }, { T_NAME, 0, "s" }, { T_OP, 0, "=" }, { T_STRING, 0, "a\tb\"" },
        { T_OP, 0, ";" }, { T_NUMBER, 0, 0 }, { T_ERROR, 0, 0 }, { T_ERROR, 0, 0 }, { T_ERROR, 0, 0 },
        { T_NAME, 0, "name" }, { T_END, 0, 0 },
    };
    const char *p = source;
    unsigned i;
    for (i = 0; i < sizeof want / sizeof want[0]; i++) {
        long number = -1;
        char text[16];
        enum token t = scan(&p, &number, text);
        const char *a, *b;
        if (t != want[i].t) {
            printf("token %ld: kind %ld\n", (long)i, (long)t);
            CHECK(0);
            break;
        }
        if (t == T_NUMBER)
            CHECK(number == want[i].number);
        if (want[i].text) {
            /* Character-by-character comparison that stops at the first difference or at the end
               of text. */
            for (a = text, b = want[i].text; *a && *a == *b; a++, b++)
                ;
            CHECK(*a == *b);
        }
    }
}

/* Variable argument lists --------------------------------------------------- */

struct tagged {
    char c;
    long n;
};

/* Folds each argument, as the format says, into a running sum of longs,
   doubles scaled by 1000; 'v' reads a whole structure. */
static long vfold(const char *fmt, va_list ap)
{
    long sum = 0;
    for (; *fmt; fmt++) {
        switch (*fmt) {
        case 'c': sum = sum * 3 + (char)va_arg(ap, int); break;
        case 'h': sum = sum * 3 + (short)va_arg(ap, int); break;
        case 'i': sum = sum * 3 + va_arg(ap, int); break;
        case 'l': sum = sum * 3 + va_arg(ap, long); break;
        case 'd': sum = sum * 3 + (long)(va_arg(ap, double) * 1000); break;
        case 's': {
            const char *s = va_arg(ap, const char *);
            while (*s)
                sum = sum * 3 + *s++;
            break;
        }
        case 'p': {
            struct tagged *t = va_arg(ap, struct tagged *);
            sum = sum * 3 + t->c + t->n;
            /* n is incremented, so passing the same pointer twice contributes n and then n+1. */
            t->n++;
            break;
        }
        case 'v': {
            struct vec v = va_arg(ap, struct vec);
            sum = sum * 3 + v.x - v.y + v.z;
            break;
        }
        }
    }
    return sum;
}

/* vfold consumes ap, so it is only ended here, not reused. */
static long fold(const char *fmt, ...)
{
    va_list ap;
    long r;
    va_start(ap, fmt);
    r = vfold(fmt, ap);
    va_end(ap);
    return r;
}

/* Reads the list twice, restarting it. */
static long fold_twice(int n, ...)
{
    va_list ap;
    long a = 0, b = 0;
    int i;
    va_start(ap, n);
    for (i = 0; i < n; i++)
        a += va_arg(ap, long) * (i + 1);
    va_end(ap);
    va_start(ap, n);
    for (i = 0; i < n; i++)
        b += va_arg(ap, long);
    va_end(ap);
    return a - b;
}

static void varargs(void)
{
    struct tagged t;
    char c = -5;
    short h = -300;
    float f = 2.5f;
    long expect;
    t.c = 'A';
    t.n = 100;
    expect = 0;
    expect = expect * 3 + (char)-5;
    expect = expect * 3 + -300;
    expect = expect * 3 + 77;
    expect = expect * 3 - 100000L;
    expect = expect * 3 + 2500;
    expect = expect * 3 + 'h';
    expect = expect * 3 + 'i';
    expect = expect * 3 + 'A' + 100;
    expect = expect * 3 + 7 - 8 + 9;
    expect = expect * 3 - 125;
    expect = expect * 3 + 'A' + 101;
    /* c and h are promoted to int and f is passed as double. The -0.125 argument contributes -125,
       and the two &t arguments see n as 100 and then 101. */
    CHECK(fold("childspvdp", c, h, 77, -100000L, (double)f, "hi", &t, vec(7, 8, 9), -0.125, &t) == expect);
    CHECK(t.n == 102);
    /* swap_xy(1,2,3) is (2,1,-3), folding to 2 - 1 - 3. */
    CHECK(fold("") == 0 && fold("v", swap_xy(vec(1, 2, 3))) == 2 - 1 - 3);
    CHECK(fold_twice(5, 1L, 2L, 3L, 4L, 5L) == 55 - 15);
}

int main(void)
{
    chains();
    machine();
    tokens();
    varargs();
    return conform_done("dispatch");
}
