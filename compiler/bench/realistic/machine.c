/* A small bytecode interpreter with a dispatch switch, a stack and calls,
   and an assembler pass over a token list, as a scripting engine has them. */
enum op { PUSH, POP, ADD, SUB, MUL, DIV, MOD, NEG, DUP, SWAP, JMP, JZ, JNZ, CALL, RET, LOAD, STORE, PRINT, HALT, NOP,
          LT, GT, EQ, AND, OR, NOT, INC, DEC };

/* Operand stack of 256 longs with sp as its depth; frames holds CALL return addresses with fp as
   the depth; vars has 32 slots; pc indexes code; printed accumulates PRINT values. */
struct vm {
    long stack[256];
    int sp;
    int frames[64];
    int fp;
    long vars[32];
    const unsigned char *code;
    int pc;
    long printed;
};

/* Popping an empty stack yields 0 and pushing onto a full one drops the value, so neither ever
   leaves the arrays. */
static long pop(struct vm *m) { return m->sp > 0 ? m->stack[--m->sp] : 0; }
static void push(struct vm *m, long v) { if (m->sp < 256) m->stack[m->sp++] = v; }

/* Reads a 16-bit operand high byte first, the order assemble writes it, giving 0 to 65535. */
static int fetch16(struct vm *m)
{
    int v = (m->code[m->pc] << 8) | m->code[m->pc + 1];
    m->pc += 2;
    return v;
}

/* Runs at most `steps` instructions. It returns the top of stack at HALT (0 if empty), the popped
   value at a RET with no frame, -1 for an unknown opcode, and -2 when the steps run out. */
long run(struct vm *m, int steps)
{
    long a, b;
    while (steps-- > 0) {
        switch (m->code[m->pc++]) {
        case PUSH: push(m, fetch16(m)); break;
        case POP: pop(m); break;
        case ADD: b = pop(m); a = pop(m); push(m, a + b); break;
        case SUB: b = pop(m); a = pop(m); push(m, a - b); break;
        case MUL: b = pop(m); a = pop(m); push(m, a * b); break;
        /* Division or remainder by zero pushes 0. */
        case DIV: b = pop(m); a = pop(m); push(m, b ? a / b : 0); break;
        case MOD: b = pop(m); a = pop(m); push(m, b ? a % b : 0); break;
        case NEG: push(m, -pop(m)); break;
        case DUP: a = pop(m); push(m, a); push(m, a); break;
        case SWAP: b = pop(m); a = pop(m); push(m, b); push(m, a); break;
        case JMP: m->pc = fetch16(m); break;
        /* The operand is read first, so when no jump happens pc already points past it. */
        case JZ: a = fetch16(m); if (!pop(m)) m->pc = (int)a; break;
        case JNZ: a = fetch16(m); if (pop(m)) m->pc = (int)a; break;
        /* The return address is the pc after the operand. When all 64 frames are in use the jump
           still happens, but nothing is recorded to return to. */
        case CALL: a = fetch16(m); if (m->fp < 64) m->frames[m->fp++] = m->pc; m->pc = (int)a; break;
        case RET: if (m->fp == 0) return pop(m); m->pc = m->frames[--m->fp]; break;
        /* The index byte is masked with 31, so any value lands inside vars. */
        case LOAD: push(m, m->vars[m->code[m->pc++] & 31]); break;
        case STORE: m->vars[m->code[m->pc++] & 31] = pop(m); break;
        case PRINT: m->printed += pop(m); break;
        case HALT: return m->sp ? m->stack[m->sp - 1] : 0;
        case NOP: break;
        case LT: b = pop(m); a = pop(m); push(m, a < b); break;
        case GT: b = pop(m); a = pop(m); push(m, a > b); break;
        case EQ: b = pop(m); a = pop(m); push(m, a == b); break;
        case AND: b = pop(m); a = pop(m); push(m, a && b); break;
        case OR: b = pop(m); a = pop(m); push(m, a || b); break;
        case NOT: push(m, !pop(m)); break;
        case INC: push(m, pop(m) + 1); break;
        case DEC: push(m, pop(m) - 1); break;
        default: return -1;
        }
    }
    return -2;
}

struct token { int kind; long value; };

/* Sizes are 3 bytes for opcodes with a 16-bit operand, 2 for LOAD and STORE and 1 otherwise. Space
   is checked before writing, and the result is -1 when `room` is too small. Example: PUSH 300,
   PRINT, HALT gives 00 01 2C 11 12, which is 5 bytes. */
int assemble(const struct token *t, int n, unsigned char *out, int room)
{
    int i, len = 0;
    for (i = 0; i < n; i++) {
        int need = (t[i].kind == PUSH || t[i].kind == JMP || t[i].kind == JZ || t[i].kind == JNZ ||
                    t[i].kind == CALL) ? 3 : (t[i].kind == LOAD || t[i].kind == STORE) ? 2 : 1;
        if (len + need > room)
            return -1;
        out[len++] = (unsigned char)t[i].kind;
        if (need == 3) {
            out[len++] = (unsigned char)(t[i].value >> 8);
            /* Only the low 16 bits of the value are kept. */
            out[len++] = (unsigned char)t[i].value;
        } else if (need == 2) {
            out[len++] = (unsigned char)t[i].value;
        }
    }
    return len;
}

/* The front of the engine: a tokenizer for expressions with variables and
   a recursive-descent parser that emits tokens for the assembler above. */
struct parser {
    /* src is the NUL-terminated line and pos the read index; error is set on a syntax error or
       token overflow. */
    const char *src;
    int pos;
    struct token out[400];
    int count;
    int error;
};

/* Skips blanks and returns the next character without consuming it, or 0 at the end of the line. */
static int peek(struct parser *p)
{
    while (p->src[p->pos] == ' ' || p->src[p->pos] == '\t')
        p->pos++;
    return p->src[p->pos];
}

static void emit(struct parser *p, int kind, long value)
{
    if (p->count < 400) {
        p->out[p->count].kind = kind;
        p->out[p->count].value = value;
        p->count++;
    } else {
        p->error = 1;
    }
}

static void expression(struct parser *p);

/* Numbers are masked to 16 bits for PUSH, so 70000 becomes 4464. A variable is a single lower-case
   letter, slot 0 to 25. Unary - and ! bind to one primary, so -a*b is (-a)*b. */
static void primary(struct parser *p)
{
    int c = peek(p);
    if (c >= '0' && c <= '9') {
        long v = 0;
        while (p->src[p->pos] >= '0' && p->src[p->pos] <= '9')
            v = v * 10 + (p->src[p->pos++] - '0');
        emit(p, PUSH, v & 0xffff);
    } else if (c >= 'a' && c <= 'z') {
        p->pos++;
        emit(p, LOAD, c - 'a');
    } else if (c == '(') {
        p->pos++;
        expression(p);
        if (peek(p) == ')')
            p->pos++;
        else
            p->error = 1;
    } else if (c == '-') {
        p->pos++;
        primary(p);
        emit(p, NEG, 0);
    } else if (c == '!') {
        p->pos++;
        primary(p);
        emit(p, NOT, 0);
    } else {
        p->error = 1;
    }
}

/* The precedence levels are left-associative, and operands are emitted before their operator. So
   "1+2*3" becomes PUSH 1, PUSH 2, PUSH 3, MUL, ADD. */
static void term(struct parser *p)
{
    primary(p);
    for (;;) {
        int c = peek(p);
        if (c == '*' || c == '/' || c == '%') {
            p->pos++;
            primary(p);
            emit(p, c == '*' ? MUL : c == '/' ? DIV : MOD, 0);
        } else {
            return;
        }
    }
}

static void sum(struct parser *p)
{
    term(p);
    for (;;) {
        int c = peek(p);
        if (c == '+' || c == '-') {
            p->pos++;
            term(p);
            emit(p, c == '+' ? ADD : SUB, 0);
        } else {
            return;
        }
    }
}

static void relation(struct parser *p)
{
    sum(p);
    for (;;) {
        int c = peek(p);
        if (c == '<' || c == '>') {
            p->pos++;
            sum(p);
            emit(p, c == '<' ? LT : GT, 0);
        } else if (c == '=' && p->src[p->pos + 1] == '=') {
            p->pos += 2;
            sum(p);
            emit(p, EQ, 0);
        } else {
            return;
        }
    }
}

static void expression(struct parser *p)
{
    relation(p);
    for (;;) {
        int c = peek(p);
        if (c == '&' && p->src[p->pos + 1] == '&') {
            p->pos += 2;
            relation(p);
            emit(p, AND, 0);
        } else if (c == '|' && p->src[p->pos + 1] == '|') {
            p->pos += 2;
            relation(p);
            emit(p, OR, 0);
        } else {
            return;
        }
    }
}

/* "b=2+a" stores to b: PUSH 2, LOAD 0, ADD, STORE 1, HALT, 9 bytes. The '=' must follow the letter
   directly; otherwise the line counts as an expression whose value is printed. */
int compile_line(const char *line, unsigned char *code, int room)
{
    struct parser p;
    int target = -1;
    p.src = line;
    p.pos = 0;
    p.count = 0;
    p.error = 0;
    if (peek(&p) >= 'a' && peek(&p) <= 'z' && p.src[p.pos + 1] == '=' && p.src[p.pos + 2] != '=') {
        target = p.src[p.pos] - 'a';
        p.pos += 2;
    }
    expression(&p);
    if (target >= 0)
        emit(&p, STORE, target);
    else
        emit(&p, PRINT, 0);
    emit(&p, HALT, 0);
    /* peek returns 0 only when the whole line has been consumed apart from trailing blanks, so
       leftover text is rejected. */
    if (p.error || peek(&p) != 0)
        return -1;
    return assemble(p.out, p.count, code, room);
}
