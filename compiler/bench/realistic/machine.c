/* A small bytecode interpreter with a dispatch switch, a stack and calls,
   and an assembler pass over a token list, as a scripting engine has them. */
enum op { PUSH, POP, ADD, SUB, MUL, DIV, MOD, NEG, DUP, SWAP, JMP, JZ, JNZ, CALL, RET, LOAD, STORE, PRINT, HALT, NOP,
          LT, GT, EQ, AND, OR, NOT, INC, DEC };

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

static long pop(struct vm *m) { return m->sp > 0 ? m->stack[--m->sp] : 0; }
static void push(struct vm *m, long v) { if (m->sp < 256) m->stack[m->sp++] = v; }

static int fetch16(struct vm *m)
{
    int v = (m->code[m->pc] << 8) | m->code[m->pc + 1];
    m->pc += 2;
    return v;
}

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
        case DIV: b = pop(m); a = pop(m); push(m, b ? a / b : 0); break;
        case MOD: b = pop(m); a = pop(m); push(m, b ? a % b : 0); break;
        case NEG: push(m, -pop(m)); break;
        case DUP: a = pop(m); push(m, a); push(m, a); break;
        case SWAP: b = pop(m); a = pop(m); push(m, b); push(m, a); break;
        case JMP: m->pc = fetch16(m); break;
        case JZ: a = fetch16(m); if (!pop(m)) m->pc = (int)a; break;
        case JNZ: a = fetch16(m); if (pop(m)) m->pc = (int)a; break;
        case CALL: a = fetch16(m); if (m->fp < 64) m->frames[m->fp++] = m->pc; m->pc = (int)a; break;
        case RET: if (m->fp == 0) return pop(m); m->pc = m->frames[--m->fp]; break;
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
            out[len++] = (unsigned char)t[i].value;
        } else if (need == 2) {
            out[len++] = (unsigned char)t[i].value;
        }
    }
    return len;
}
