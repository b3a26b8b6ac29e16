/* A small calculator: a recursive-descent parser and evaluator of integer
   expressions with variables, assignment, the C operators by precedence
   (including ?:, && and || with short circuit, unary and shifts), and
   errors (syntax, division by zero, unknown name, too deep nesting)
   reported by longjmp out of any depth back to the driver, which goes on
   with the next line. The values are longs; results are checked against
   the same expressions written as C. */
#include <ctype.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include "conform.h"

/* E_NONE must stay 0, because evaluate takes setjmp's first return of 0 as the no-error path.
   Every other code is nonzero and comes back as longjmp's value. */
enum error { E_NONE, E_SYNTAX, E_DIVZERO, E_NAME, E_DEPTH, E_PAREN };

struct var {
    char name[8];
    long value;
    struct var *next;
};

/* This is the single parser state that every level shares. p is the cursor into the current line,
   and depth counts the primary calls now open. vars holds the variable list, which survives from
   line to line. evaluating is cleared on a side that is parsed but not taken, so assignments there
   don't store, names there aren't looked up, and a zero divisor there raises no error. */
static struct parser {
    const char *p;
    jmp_buf on_error;
    int depth;
    struct var *vars;
    int evaluating; /* 0 inside the untaken side of && || ?: */
} ps;

static long assignment(void);

/* fail never returns. It jumps straight to the setjmp in evaluate from any depth, leaving depth
   unbalanced; evaluate resets depth for the next line. */
static void fail(enum error e)
{
    longjmp(ps.on_error, (int)e);
}

static void skip(void)
{
    while (*ps.p == ' ' || *ps.p == '\t')
        ps.p++;
}

/* Skips blanks, then consumes op only if the text starts with it, returning 1 if so. For
   one-character operators the guards stop a prefix match. At "<=", accept("<") returns 0, so
   relation's accept("<=") gets it. At "&&", bit_and's accept("&") fails and the "&&" is left for
   logical_and. */
static int accept(const char *op)
{
    size_t n = strlen(op);
    skip();
    if (strncmp(ps.p, op, n) != 0)
        return 0;
    /* "<" must not match the start of "<<" or "<=", and so on. */
    if (n == 1 && (op[0] == '<' || op[0] == '>' || op[0] == '&' || op[0] == '|' || op[0] == '=')
        && (ps.p[1] == op[0] || ps.p[1] == '='))
        return 0;
    /* The same guard for "!", so a unary "!" never takes the start of "!=". */
    if (n == 1 && op[0] == '!' && ps.p[1] == '=')
        return 0;
    ps.p += n;
    return 1;
}

/* Searches the list, newest first. If the name is absent and create is 0, fail(E_NAME) jumps out.
   Otherwise a zero-valued variable is pushed on the front. Callers pass names of at most 7
   characters, so strcpy fits name[8]. */
static struct var *lookup(const char *name, int create)
{
    struct var *v;
    for (v = ps.vars; v; v = v->next)
        if (strcmp(v->name, name) == 0)
            return v;
    if (!create)
        fail(E_NAME);
    v = malloc(sizeof *v);
    strcpy(v->name, name);
    v->value = 0;
    v->next = ps.vars;
    ps.vars = v;
    return v;
}

/* Parses parentheses, numbers, names, assignments and unary operators. Every entry counts one
   level of depth, unary recursion included, so "- - - 1" opens 4 levels. */
static long primary(void)
{
    long v;
    skip();
    /* The string deep has 38 '(' and reaches 39 levels, which passes. The 46-paren case goes past
       40 and fails with E_DEPTH. */
    if (++ps.depth > 40)
        fail(E_DEPTH);
    if (*ps.p == '(') {
        ps.p++;
        v = assignment();
        if (!accept(")"))
            fail(E_PAREN);
    } else if (isdigit((unsigned char)*ps.p)) {
        char *end;
        /* Base 0 lets strtoul read "0x10" as hex and "010" as octal 8, the same as the C side of
           the OK cases. */
        v = (long)strtoul(ps.p, &end, 0);
        ps.p = end;
    } else if (isalpha((unsigned char)*ps.p)) {
        char name[8];
        int n = 0;
        while (isalnum((unsigned char)*ps.p)) {
            /* Characters after the seventh are consumed but dropped, so two long names that agree
               in their first 7 characters share one variable. */
            if (n < 7)
                name[n++] = *ps.p;
            ps.p++;
        }
        name[n] = 0;
        skip();
        /* An '=' not followed by '=' is an assignment. Its right side is parsed through
           assignment(), so "e = f = 0" groups from the right. */
        if (*ps.p == '=' && ps.p[1] != '=') {
            struct var *var;
            ps.p++;
            v = assignment();
            /* The variable is created even on an untaken side, but it gets a value only when
               evaluating is set. So in "d && (e = 5)", e keeps 99. */
            var = lookup(name, 1);
            if (ps.evaluating)
                var->value = v;
        } else {
            /* On an untaken side an unknown name yields 0 instead of E_NAME, which is why "d ? zz
               : 4" gives 4. */
            v = ps.evaluating ? lookup(name, 0)->value : 0;
        }
    } else if (accept("-")) {
        /* Unary operators recurse into primary, so they bind tighter than every binary operator.
           "-a / 3" is (-17)/3. */
        v = -primary();
    } else if (accept("~")) {
        v = ~primary();
    } else if (accept("!")) {
        v = !primary();
    } else if (accept("+")) {
        v = primary();
    } else {
        fail(E_SYNTAX);
        /* This is only reached in form, since fail does not return. It gives v a value on every
           path. */
        v = 0;
    }
    /* Depth is undone only on a normal return; after an error, evaluate resets it. */
    ps.depth--;
    return v;
}

static long term(void)
{
    long v = primary();
    for (;;) {
        long r;
        if (accept("*"))
            v *= primary();
        else if (accept("/") || accept("%")) {
            /* The character just consumed tells the two operators apart: '/' divides, and anything
               else is '%'. */
            int div = ps.p[-1] == '/';
            r = primary();
            if (r == 0) {
                if (ps.evaluating)
                    fail(E_DIVZERO);
                /* On an untaken side the divisor becomes 1 so that C never divides by zero. "d &&
                   c / d" therefore gives 0 with no error. */
                r = 1;
            }
            v = div ? v / r : v % r;
        } else
            return v;
    }
}

static long sum(void)
{
    long v = term();
    for (;;) {
        if (accept("+"))
            v += term();
        else if (accept("-"))
            v -= term();
        else
            return v;
    }
}

/* The shift count is masked to 0..31. A left shift works on the unsigned form, so bits moved into
   the sign bit don't overflow a signed value. For example, "a << 4" gives 272. */
static long shift(void)
{
    long v = sum();
    for (;;) {
        if (accept("<<"))
            v = (long)((unsigned long)v << (sum() & 31));
        else if (accept(">>"))
            v >>= sum() & 31;
        else
            return v;
    }
}

/* The two-character operators are tried first. accept("<") would also refuse "<=" through its
   guard. */
static long relation(void)
{
    long v = shift();
    for (;;) {
        if (accept("<="))
            v = v <= shift();
        else if (accept(">="))
            v = v >= shift();
        else if (accept("<"))
            v = v < shift();
        else if (accept(">"))
            v = v > shift();
        else
            return v;
    }
}

static long equality(void)
{
    long v = relation();
    for (;;) {
        if (accept("=="))
            v = v == relation();
        else if (accept("!="))
            v = v != relation();
        else
            return v;
    }
}

/* The chain bit_and, bit_xor and bit_or makes & bind tighter than ^, and ^ tighter than |. "~a &
   0xff ^ 0x5a" is ((~a) & 0xff) ^ 0x5a. */
static long bit_and(void)
{
    long v = equality();
    while (accept("&"))
        v &= equality();
    return v;
}

static long bit_xor(void)
{
    long v = bit_and();
    while (accept("^"))
        v ^= bit_and();
    return v;
}

static long bit_or(void)
{
    long v = bit_xor();
    while (accept("|"))
        v |= bit_xor();
    return v;
}

/* Once v is 0, the right side is still parsed for syntax, but with evaluating cleared. Restoring
   saved keeps a cleared flag cleared when the whole expression is already on an untaken side. The
   result is 0 or 1. */
static long logical_and(void)
{
    long v = bit_or();
    while (accept("&&")) {
        int saved = ps.evaluating;
        if (!v)
            ps.evaluating = 0;
        v = bit_or() && v;
        ps.evaluating = saved;
    }
    return v;
}

/* This mirrors logical_and. Once v is nonzero the right side is not evaluated, so "a || c / d" is
   1 with no E_DIVZERO. */
static long logical_or(void)
{
    long v = logical_and();
    while (accept("||")) {
        int saved = ps.evaluating;
        long r;
        if (v)
            ps.evaluating = 0;
        r = logical_and();
        v = v || r;
        ps.evaluating = saved;
    }
    return v;
}

/* Both branches are parsed, but only the chosen one runs with evaluating set. The false branch
   goes through conditional, so "d ? 1 : c ? 2 : 3" nests to the right and gives 2. */
static long conditional(void)
{
    long c = logical_or();
    if (accept("?")) {
        int saved = ps.evaluating;
        long a, b;
        ps.evaluating = saved && c;
        a = assignment();
        /* A missing ':' is a syntax error, as in "1 ? 2 3". */
        if (!accept(":"))
            fail(E_SYNTAX);
        ps.evaluating = saved && !c;
        b = conditional();
        ps.evaluating = saved;
        return c ? a : b;
    }
    return c;
}

/* Assignment itself is recognised inside primary, so this level only enters the chain at its
   loosest operator. */
static long assignment(void)
{
    return conditional();
}

/* Evaluates one line: the error code, and the value through *out. */
static enum error evaluate(const char *line, long *out)
{
    volatile enum error e;
    /* Cursor, depth and flag are reset for each line. vars is not reset, so variables carry over
       to later lines. */
    ps.p = line;
    ps.depth = 0;
    ps.evaluating = 1;
    /* setjmp returns 0 first and parsing runs. After a fail, it returns the error code, and *out
       is left as the caller set it. */
    e = (enum error)setjmp(ps.on_error);
    if (e == E_NONE) {
        *out = assignment();
        skip();
        /* Text left after a full expression is an error, as in "1 2". An empty line already fails
           in primary. */
        if (*ps.p != 0)
            fail(E_SYNTAX);
    }
    return e;
}

/* Holds one test line, its expected error and its value. The value is compared only when the
   expected error is E_NONE. */
struct case_ {
    const char *text;
    enum error error;
    long value;
};

/* #expr keeps the spelled text, "a" included, for the parser. (expr) is computed by the compiler
   with a..d replaced by the constants below. */
#define OK(expr) { #expr, E_NONE, (expr) }

/* The variables the cases set first, as constants for the C side: # takes
   the argument's text before these are replaced. */
#define a 17L
#define b (-5L)
#define c 1000000L
#define d 0L

/* Holds 38 '(' around 1, so 39 levels of primary, just inside the limit. */
static const char deep[] =
    "((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))";

int main(void)
{
    /* The cases run in order over shared variables. The first four set a..d for the OK cases, and
       each e/f case depends on the ones before it. */
    static struct case_ cases[] = {
        { "a = 17", E_NONE, 17 },
        { "b = -5", E_NONE, -5 },
        { "c = 1000000", E_NONE, 1000000L },
        { "d = 0", E_NONE, 0 },
        OK(1 + 2 * 3),
        OK((1 + 2) * 3),
        OK(a * b + c / a - c % 7),
        OK(-a / 3 + -a % 3),
        OK(b / 2 * 2 + b % 2),
        OK(c * c / c),
        OK(a << 4 | b >> 1),
        OK(~a & 0xff ^ 0x5a),
        OK(a < b == b < a),
        OK(a <= 17 && b >= -5 && c > d),
        OK(!a || !b || !!c),
        OK(a > b ? a - b : b - a),
        OK(d ? 1 : c ? 2 : 3),
        OK(d && c / d),
        OK(a || c / d),
        OK(0x7fffffff + 0 == 2147483647),
        OK(-2147483647 - 1 < 0),
        OK(1 - - - 1),
        OK(3 - 2 - 1),
        OK(64 / 4 / 2),
        OK(a != 17 | b != -5),
        OK(0x10 + 010 + 10),
        { "e = f = 0", E_NONE, 0 },
        { "e = (f = 3) + 4", E_NONE, 7 },
        { "e * f", E_NONE, 21 },
        { "d || (e = 99)", E_NONE, 1 },
        { "e", E_NONE, 99 },
        { "d && (e = 5)", E_NONE, 0 },
        { "e", E_NONE, 99 },
        { "d ? (e = 1) : (f = 2)", E_NONE, 2 },
        { "e + f", E_NONE, 101 },
        { "1 +", E_SYNTAX, 0 },
        { "(1 + 2", E_PAREN, 0 },
        { "1 2", E_SYNTAX, 0 },
        { "a / d", E_DIVZERO, 0 },
        { "a % (b + 5)", E_DIVZERO, 0 },
        { "zz + 1", E_NAME, 0 },
        { "d ? zz : 4", E_NONE, 4 },
        { "1 ? 2 3", E_SYNTAX, 0 },
        { deep, E_NONE, 1 },
        { "((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))) + 1", E_DEPTH, 0 },
        { "$", E_SYNTAX, 0 },
        { "", E_SYNTAX, 0 },
    };
    size_t i;
    long out;
    int errors = 0;
    for (i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        enum error e;
        /* This sentinel shows up in the report if an error path leaves out unset. */
        out = -12345;
        e = evaluate(cases[i].text, &out);
        if (e != cases[i].error || (e == E_NONE && out != cases[i].value)) {
            printf("case %ld \"%s\": error %ld value %ld\n", (long)i, cases[i].text, (long)e, out);
            CHECK(0);
        }
        if (e != E_NONE)
            errors++;
    }
    /* Exactly 10 cases expect an error, from "1 +" to the empty line. */
    CHECK(errors == 10);
    /* The variables keep their values through the errors. */
    CHECK(lookup("a", 0)->value == 17 && lookup("e", 0)->value == 99 && lookup("f", 0)->value == 2);
    /* Errors from every depth, many times over: no stack is lost. */
    for (i = 0; i < 400; i++) {
        /* Odd i uses a suffix of deep with fewer '(' than ')', so the extra ')' is left over at
           top level and gives E_SYNTAX. Even i divides by b + 5, which is 0, and gives E_DIVZERO.
           This jumps out of many depths again and again. */
        CHECK(evaluate(i & 1 ? deep + 38 - (i % 38) : "a / (b + 5)", &out) == (i & 1 ? E_SYNTAX : E_DIVZERO));
    }
    return conform_done("expr_eval");
}
