/* A small Lisp interpreter, the kind of program benchmark collections
   carry: cells in a fixed pool with tagged unions, a reader, an evaluator
   with environments, closures, and builtins in a table of function
   pointers, a mark-and-sweep collector that runs in the middle of
   evaluation, errors thrown with longjmp from any depth, and recursion
   deep enough to need a bigger stack than the default (the program sets
   its own through _stack). The results of a set of programs are checked. */
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include "conform.h"

long _stack = 200000L;

/* FREE marks cells on the free list, which reuses u.pair.cdr as its link. */
enum kind { FREE, NUM, SYM, PAIR, PRIM, LAMBDA };

struct cell;
typedef struct cell *obj;
typedef obj (*prim_fn)(obj args);

/* mark is set only during a collection and cleared again by the sweep. */
struct cell {
    unsigned char kind, mark;
    union {
        long num;
        const char *sym;
        struct {
            obj car, cdr;
        } pair;
        struct {
            prim_fn fn;
            const char *name;
        } prim;
        struct {
            obj params, body, env;
        } lambda;
    } u;
};

#define POOL 6000
static struct cell pool[POOL];
static obj free_list;
/* collections counts the runs of collect, and live_after_last counts the cells the latest sweep
   kept. */
static long collections, live_after_last;
/* nil is an ordinary SYM cell compared by address. global is a pair whose car holds the top-level
   bindings. */
static obj nil, t_sym, quote_sym, if_sym, lambda_sym, define_sym, let_sym, global;
static jmp_buf on_error;
static const char *error_text;

/* Roots held by the C stack while evaluating: a stack of pointers to
   local variables. */
static obj *roots[10400];
static int nroots;
/* The address of a local is recorded, so the collector sees whatever the variable holds when it
   runs, even values assigned after the push. Each push needs a matching pop before the function
   returns, unless an error unwinds and run resets nroots. */
#define PUSH_ROOT(v) (roots[nroots++] = &(v))
#define POP_ROOTS(n) (nroots -= (n))

/* Never returns: control goes back to the setjmp in run, abandoning every active eval frame. */
static void fail(const char *why)
{
    error_text = why;
    longjmp(on_error, 1);
}

/* Recurses on car, params and body but loops on cdr and env, so long lists do not deepen the C
   stack. Cells already marked stop the walk, so a closure that reaches itself through its
   environment still terminates. */
static void mark(obj o)
{
    while (o && !o->mark) {
        o->mark = 1;
        switch (o->kind) {
        case PAIR:
            mark(o->u.pair.car);
            o = o->u.pair.cdr;
            break;
        case LAMBDA:
            mark(o->u.lambda.params);
            mark(o->u.lambda.body);
            o = o->u.lambda.env;
            break;
        default:
            return;
        }
    }
}

/* A cell survives only if it is reachable from nil, global or a rooted local. */
static void collect(void)
{
    int i;
    collections++;
    mark(nil);
    mark(global);
    for (i = 0; i < nroots; i++)
        mark(*roots[i]);
    free_list = 0;
    live_after_last = 0;
    /* Sweeping from the top index down and pushing each dead cell on the front leaves the free
       list in ascending address order. Live cells get their mark cleared for the next run. */
    for (i = POOL - 1; i >= 0; i--) {
        if (pool[i].mark) {
            pool[i].mark = 0;
            live_after_last++;
        } else {
            pool[i].kind = FREE;
            pool[i].u.pair.cdr = free_list;
            free_list = &pool[i];
        }
    }
}

/* Any call here may collect, so every obj a caller still needs across it must be rooted or
   reachable from global. The new cell's union still holds its stale free-list link until the
   caller fills it. */
static obj alloc(int kind)
{
    obj o;
    if (!free_list) {
        collect();
        if (!free_list)
            fail("out of cells");
    }
    o = free_list;
    free_list = o->u.pair.cdr;
    o->kind = (unsigned char)kind;
    o->mark = 0;
    return o;
}

/* a and d may be held only by this call, so they are rooted during the allocation. They are popped
   before the fields are set, since no allocation comes after. */
static obj cons(obj a, obj d)
{
    obj o;
    PUSH_ROOT(a);
    PUSH_ROOT(d);
    o = alloc(PAIR);
    POP_ROOTS(2);
    o->u.pair.car = a;
    o->u.pair.cdr = d;
    return o;
}

static obj number(long n)
{
    obj o = alloc(NUM);
    o->u.num = n;
    return o;
}

/* Symbols are interned: one cell per name, kept on a list. */
static obj symbols;
static char names[3000];
static int names_used;

/* Input names are not null-terminated, so each stored name is compared by length first and then by
   bytes. A new name is copied with its terminator, taking len + 1 bytes of names; "t" takes 2. */
static obj intern(const char *name, int len)
{
    obj s;
    for (s = symbols; s != nil; s = s->u.pair.cdr) {
        const char *n = s->u.pair.car->u.sym;
        if ((int)strlen(n) == len && strncmp(n, name, (size_t)len) == 0)
            return s->u.pair.car;
    }
    if (names_used + len + 1 > (int)sizeof names)
        fail("too many names");
    memcpy(names + names_used, name, (size_t)len);
    names[names_used + len] = 0;
    s = alloc(SYM);
    s->u.sym = names + names_used;
    names_used += len + 1;
    /* cons roots s while it allocates the list cell. */
    symbols = cons(s, symbols);
    return s;
}

#define CAR(o) ((o)->u.pair.car)
#define CDR(o) ((o)->u.pair.cdr)

/* The checked form is used on data that programs supply; the CAR macro is kept for structures the
   interpreter built itself. */
static obj car(obj o)
{
    if (o->kind != PAIR)
        fail("car of an atom");
    return CAR(o);
}

static obj cdr(obj o)
{
    if (o->kind != PAIR)
        fail("cdr of an atom");
    return CDR(o);
}

/* Reader ---------------------------------------------------------------------- */

static const char *src;

/* Spaces and ';' comments can alternate, so the loop repeats until neither starts the text. */
static void blank(void)
{
    while (*src == ' ' || *src == '\n' || *src == '\t' || *src == ';') {
        if (*src == ';')
            while (*src && *src != '\n')
                src++;
        else
            src++;
    }
}

static obj read_expr(void);

/* Builds the list by appending at the tail. head, tail and item are rooted because read_expr and
   cons allocate; "()" yields nil. */
static obj read_list(void)
{
    obj head = nil, tail = nil, item = nil;
    PUSH_ROOT(head);
    PUSH_ROOT(tail);
    PUSH_ROOT(item);
    for (;;) {
        blank();
        if (*src == ')') {
            src++;
            break;
        }
        if (!*src)
            fail("missing )");
        item = read_expr();
        item = cons(item, nil);
        if (head == nil)
            head = item;
        else
            CDR(tail) = item;
        tail = item;
    }
    POP_ROOTS(3);
    return head;
}

static obj read_expr(void)
{
    const char *start;
    blank();
    if (*src == '(') {
        src++;
        return read_list();
    }
    /* 'x is read as the two-element list (quote x). */
    if (*src == '\'') {
        obj q;
        src++;
        q = read_expr();
        q = cons(q, nil);
        return cons(quote_sym, q);
    }
    if (*src == ')')
        fail("unexpected )");
    start = src;
    /* An atom runs to a space, newline, parenthesis or the end of the text. */
    while (*src && *src != ' ' && *src != '\n' && *src != '(' && *src != ')')
        src++;
    /* A digit, or '-' followed by a digit, makes a number, so "-5" is -5 while a lone "-" is a
       symbol. */
    if ((start[0] >= '0' && start[0] <= '9') || (start[0] == '-' && src - start > 1 && start[1] >= '0' && start[1] <= '9'))
        return number(strtol(start, 0, 10));
    return intern(start, (int)(src - start));
}

/* Evaluator ------------------------------------------------------------------- */

static obj lookup(obj sym, obj env)
{
    /* env is a list of frames, innermost first, and each frame is a list of (symbol . value)
       pairs. The binding pair is returned; 0 means unbound, which is kept distinct from nil
       because nil is a valid value. */
    for (; env != nil; env = CDR(env)) {
        obj frame;
        for (frame = CAR(env); frame != nil; frame = CDR(frame))
            if (CAR(CAR(frame)) == sym)
                return CAR(frame);
    }
    return 0;
}

/* The new binding goes on the front of the frame at CAR(env). The old one stays but is shadowed,
   because lookup stops at the first match. */
static void define(obj sym, obj value, obj env)
{
    obj binding = nil;
    PUSH_ROOT(binding);
    binding = cons(sym, value);
    CAR(env) = cons(binding, CAR(env));
    POP_ROOTS(1);
}

/* depth is the current eval nesting; max_depth is its highest value so far. */
static int depth, max_depth;

static obj eval(obj x, obj env);

/* Evaluates the arguments left to right into a new list. list and env are rooted because eval may
   collect. */
static obj eval_list(obj list, obj env)
{
    obj head = nil, tail = nil, v = nil;
    PUSH_ROOT(list);
    PUSH_ROOT(env);
    PUSH_ROOT(head);
    PUSH_ROOT(tail);
    PUSH_ROOT(v);
    for (; list != nil; list = cdr(list)) {
        v = eval(car(list), env);
        v = cons(v, nil);
        if (head == nil)
            head = v;
        else
            CDR(tail) = v;
        tail = v;
    }
    POP_ROOTS(5);
    return head;
}

/* Branches of if, the body of let and a closure's body replace x and env and loop in this same C
   frame. Tail recursion therefore leaves depth unchanged, as with (count 3000 0), while (deep
   3000) passes the limit of 1000. */
static obj eval(obj x, obj env)
{
    obj result = nil, fn = nil, args = nil, frame = nil;
    PUSH_ROOT(x);
    PUSH_ROOT(env);
    PUSH_ROOT(fn);
    PUSH_ROOT(args);
    PUSH_ROOT(frame);
    if (++depth > max_depth)
        max_depth = depth;
    if (depth > 1000)
        fail("too deep");
    for (;;) {
        /* Numbers, nil and t evaluate to themselves; t is tested before lookup because it has no
           binding. */
        if (x->kind == NUM || x == nil || x == t_sym) {
            result = x;
            break;
        }
        if (x->kind == SYM) {
            obj b = lookup(x, env);
            if (!b)
                fail("unbound symbol");
            result = CDR(b);
            break;
        }
        if (x->kind != PAIR)
            fail("cannot evaluate");
        fn = CAR(x);
        if (fn == quote_sym) {
            result = car(cdr(x));
            break;
        }
        if (fn == if_sym) {
            obj c = eval(car(cdr(x)), env);
            /* A true test picks the then-expression. A false one keeps the list of remaining
               forms, from which only the first is taken, or nil if none exist. */
            x = c != nil ? car(cdr(cdr(x))) : cdr(cdr(cdr(x)));
            if (x == nil) {
                result = nil;
                break;
            }
            if (c == nil)
                x = car(x);
            continue; /* the chosen branch in this frame */
        }
        /* The body is the single third element, and the current env is captured. */
        if (fn == lambda_sym) {
            result = alloc(LAMBDA);
            result->u.lambda.params = car(cdr(x));
            result->u.lambda.body = car(cdr(cdr(x)));
            result->u.lambda.env = env;
            break;
        }
        if (fn == define_sym) {
            /* The value is evaluated before the name is bound, so a recursive function finds
               itself at call time. frame keeps the value rooted while define allocates. */
            result = eval(car(cdr(cdr(x))), env);
            frame = result;
            define(car(cdr(x)), result, env);
            break;
        }
        if (fn == let_sym) {
            /* (let ((name value) ...) body) */
            obj b;
            /* The new frame is rooted through the local frame while values are evaluated in the
               outer env, so no binding sees its siblings. In (let ((x 2) (y 3)) (let ((x 7)) (* x
               y))) the inner x is 7 and y is 3, giving 21. */
            frame = cons(nil, env);
            for (b = car(cdr(x)); b != nil; b = CDR(b)) {
                args = eval(car(cdr(car(b))), env);
                define(car(car(b)), args, frame);
            }
            env = frame;
            x = car(cdr(cdr(x)));
            continue;
        }
        /* The operator position is itself evaluated, so ((make-adder 10) 1) works. */
        fn = eval(fn, env);
        args = eval_list(CDR(x), env);
        if (fn->kind == PRIM) {
            result = fn->u.prim.fn(args);
            break;
        }
        if (fn->kind != LAMBDA)
            fail("not a function");
        {
            /* Binds parameters to arguments pairwise in a fresh frame. A count that does not match
               fails whichever side is longer. */
            obj p = fn->u.lambda.params;
            frame = nil;
            for (; p != nil; p = CDR(p), args = CDR(args)) {
                obj binding;
                if (args == nil)
                    fail("too few arguments");
                binding = cons(CAR(p), CAR(args));
                frame = cons(binding, frame);
            }
            if (args != nil)
                fail("too many arguments");
            /* The new frame goes in front of the closure's captured environment, so free names
               resolve where the lambda was made. */
            env = cons(frame, fn->u.lambda.env);
            x = fn->u.lambda.body; /* a tail call: same C frame */
        }
    }
    /* Only a normal return decrements depth; after an error run sets it back to 0. */
    depth--;
    POP_ROOTS(5);
    return result;
}

/* Builtins -------------------------------------------------------------------- */

static long num(obj o)
{
    if (o->kind != NUM)
        fail("not a number");
    return o->u.num;
}

static obj p_add(obj a) { long s = 0; for (; a != nil; a = CDR(a)) s += num(CAR(a)); return number(s); }
static obj p_mul(obj a) { long s = 1; for (; a != nil; a = CDR(a)) s *= num(CAR(a)); return number(s); }
/* One argument negates it, so (- 10) is -10. In the first test case that gives 1 + 2 + 12 - 10 =
   5. */
static obj p_sub(obj a)
{
    long s = num(car(a));
    if (CDR(a) == nil)
        return number(-s);
    for (a = CDR(a); a != nil; a = CDR(a))
        s -= num(CAR(a));
    return number(s);
}
/* Uses C division, truncating toward zero; arguments after the second are ignored. */
static obj p_div(obj a)
{
    long d = num(car(cdr(a)));
    if (d == 0)
        fail("division by zero");
    return number(num(car(a)) / d);
}
/* gcd of 1071 and 462 goes through 1071 mod 462 = 147, 462 mod 147 = 21 and 147 mod 21 = 0, giving
   21. */
static obj p_mod(obj a)
{
    long d = num(car(cdr(a)));
    if (d == 0)
        fail("division by zero");
    return number(num(car(a)) % d);
}
static obj p_lt(obj a) { return num(car(a)) < num(car(cdr(a))) ? t_sym : nil; }
/* Interned symbols are equal only as the same cell. Numbers compare by value; pairs compare only
   by identity. */
static obj p_eq(obj a)
{
    obj x = car(a), y = car(cdr(a));
    return x == y || (x->kind == NUM && y->kind == NUM && x->u.num == y->u.num) ? t_sym : nil;
}
static obj p_cons(obj a) { return cons(car(a), car(cdr(a))); }
static obj p_car(obj a) { return car(car(a)); }
static obj p_cdr(obj a) { return cdr(car(a)); }
static obj p_null(obj a) { return car(a) == nil ? t_sym : nil; }
/* eval_list has already built a fresh list, so it is returned as is. */
static obj p_list(obj a) { return a; }

static const struct {
    const char *name;
    prim_fn fn;
} prims[] = {
    { "+", p_add }, { "*", p_mul }, { "-", p_sub }, { "/", p_div }, { "mod", p_mod }, { "<", p_lt },
    { "=", p_eq }, { "cons", p_cons }, { "car", p_car }, { "cdr", p_cdr }, { "null?", p_null },
    { "list", p_list },
};

/* symbols stays rooted after init returns, which is why main expects nroots to be exactly 1
   between runs. */
static void init(void)
{
    unsigned i;
    obj p;
    collect();
    /* nil is made before the symbol list exists and is put on it by hand, so it can be found by
       name. */
    nil = alloc(SYM);
    nil->u.sym = "nil";
    symbols = nil;
    PUSH_ROOT(symbols);
    symbols = cons(nil, symbols); /* "nil" read back is nil */
    t_sym = intern("t", 1);
    quote_sym = intern("quote", 5);
    if_sym = intern("if", 2);
    lambda_sym = intern("lambda", 6);
    define_sym = intern("define", 6);
    let_sym = intern("let", 3);
    /* The car is the empty top-level frame, and the cdr, nil, ends the chain of frames. */
    global = cons(nil, nil);
    for (i = 0; i < sizeof prims / sizeof prims[0]; i++) {
        p = alloc(PRIM);
        p->u.prim.fn = prims[i].fn;
        p->u.prim.name = prims[i].name;
        /* p is rooted while intern and define allocate. */
        PUSH_ROOT(p);
        define(intern(prims[i].name, (int)strlen(prims[i].name)), p, global);
        POP_ROOTS(1);
    }
}

/* Evaluates every expression of text; the printed form of the last value,
   or "error: why". */
static void print(obj o, char *out, size_t room);

static const char *run(const char *text, char *out, size_t room)
{
    static obj value;
    /* volatile keeps the saved count reliable after longjmp. Restoring it drops the roots of
       abandoned frames. */
    volatile int saved_roots = nroots;
    value = nil;
    src = text;
    depth = 0;
    /* setjmp returns 0 at first and nonzero when fail jumps back. */
    if (setjmp(on_error)) {
        nroots = saved_roots;
        strcpy(out, "error: ");
        strcat(out, error_text);
        return out;
    }
    /* value is static and rooted so the previous result survives collections during later reads. */
    PUSH_ROOT(value);
    for (;;) {
        blank();
        if (!*src)
            break;
        value = read_expr();
        /* Definitions go into global and persist across runs; the last case relies on fact from an
           earlier one. */
        value = eval(value, global);
    }
    /* A program with no expressions prints nil. */
    print(value, out, room);
    POP_ROOTS(1);
    return out;
}

/* Writes from out onward and passes the reduced room to recursive calls. Pairs recurse on the car
   and loop on the cdr, and an improper tail follows " . ". */
static void print(obj o, char *out, size_t room)
{
    char tmp[24];
    *out = 0;
    switch (o->kind) {
    case NUM:
        sprintf(tmp, "%ld", o->u.num);
        strncat(out, tmp, room - 1);
        break;
    case SYM:
        strncat(out, o->u.sym, room - 1);
        break;
    case PAIR:
        strcat(out, "(");
        for (;;) {
            print(CAR(o), out + strlen(out), room - strlen(out));
            o = CDR(o);
            if (o == nil)
                break;
            if (o->kind != PAIR) {
                strcat(out, " . ");
                print(o, out + strlen(out), room - strlen(out));
                break;
            }
            strcat(out, " ");
        }
        strcat(out, ")");
        break;
    default:
        /* A builtin prints as "<prim>" and any other kind as "<lambda>". */
        strncat(out, o->kind == PRIM ? "<prim>" : "<lambda>", room - 1);
    }
}

int main(void)
{
    /* The cases run in order against one shared global environment, so later programs use fact,
       range, deep and map defined earlier. A name such as begin-nothing may be defined after the
       function that calls it, because lookup happens at call time. */
    static const struct {
        const char *program, *result;
    } cases[] = {
        { "(+ 1 2 (* 3 4) (- 10))", "5" },
        { "'(a b . c)", "(a b . c)" },
        { "(define fact (lambda (n) (if (< n 1) 1 (* n (fact (- n 1)))))) (fact 12)", "479001600" },
        { "(define fib (lambda (n) (if (< n 2) n (+ (fib (- n 1)) (fib (- n 2)))))) (fib 14)", "377" },
        { "(define range (lambda (a b) (if (< a b) (cons a (range (+ a 1) b)) nil)))"
          "(define map (lambda (f l) (if (null? l) nil (cons (f (car l)) (map f (cdr l))))))"
          "(map (lambda (x) (* x x)) (range 0 8))",
          "(0 1 4 9 16 25 36 49)" },
        { "(define make-adder (lambda (n) (lambda (x) (+ x n)))) (define add5 (make-adder 5))"
          "(list (add5 1) ((make-adder 10) 1) (add5 -5))",
          "(6 11 0)" },
        { "(define count (lambda (n acc) (if (= n 0) acc (count (- n 1) (+ acc 1))))) (count 3000 0)", "3000" },
        { "(define deep (lambda (n) (if (= n 0) 0 (+ 1 (deep (- n 1)))))) (deep 700)", "700" },
        { "(deep 3000)", "error: too deep" },
        { "(let ((x 2) (y 3)) (let ((x 7)) (* x y)))", "21" },
        { "(define gcd (lambda (a b) (if (= b 0) a (gcd b (mod a b))))) (gcd 1071 462)", "21" },
        { "(car '())", "error: car of an atom" },
        { "(undefined-thing 1)", "error: unbound symbol" },
        { "(/ 1 0)", "error: division by zero" },
        { "((lambda (x y) x) 1)", "error: too few arguments" },
        { "(+ 1 2", "error: missing )" },
        { "(define rev (lambda (l acc) (if (null? l) acc (rev (cdr l) (cons (car l) acc)))))"
          "(rev (range 0 200) nil) (car (rev (range 0 300) nil))",
          "299" },
        { "(define loop (lambda (i) (if (< i 100) (loop (begin-nothing (range 0 40) (+ i 1))) i)))"
          "(define begin-nothing (lambda (a b) b)) (loop 0)",
          "100" },
        { "(fact 5)", "120" },
    };
    static char out[400];
    unsigned i;
    init();
    for (i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        run(cases[i].program, out, sizeof out);
        if (strcmp(out, cases[i].result) != 0) {
            printf("case %u: got \"%s\" want \"%s\"\n", i, out, cases[i].result);
            CHECK(0);
        }
        /* Only init's root for the symbol list may remain after each run. */
        CHECK(nroots == 1);
    }
    /* The collector ran, and what it keeps is well below the pool. */
    CHECK(collections > 5);
    /* Collects once more so live_after_last counts what the finished programs keep. */
    collect();
    CHECK(live_after_last > 100 && live_after_last < 1500);
    /* The (deep 700) case alone nests eval more than 700 deep. */
    CHECK(max_depth >= 700);
    return conform_done("lisp");
}
