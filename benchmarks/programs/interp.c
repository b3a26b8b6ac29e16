/* A small stack-machine interpreter running a program that sums the
   squares of 1..n and computes Fibonacci numbers. */
#include <stdio.h>

enum { PUSH, LOAD, STORE, ADD, SUB, MUL, JZ, JMP, LT, DUP, POP, PRINT, HALT };

struct insn {
    int op;
    long arg;
};

static long vars[8];
static long printed[8];
static int printed_count;

/* Executes instructions from index 0 until HALT and returns how many ran, HALT included, or -1 on
   an unknown opcode. Jump arguments are indexes into code; a program must keep at most 64 values
   on the stack and print at most 8. */
static long run(const struct insn *code)
{
    long stack[64];
    int sp = 0, pc = 0;
    long steps = 0;
    for (;;) {
        const struct insn *i = &code[pc++];
        steps++;
        switch (i->op) {
        case PUSH: stack[sp++] = i->arg; break;
        case LOAD: stack[sp++] = vars[i->arg]; break;
        case STORE: vars[i->arg] = stack[--sp]; break;
        /* Binary operators pop the right operand and overwrite the left one below it with the
           result; LT leaves 1 or 0. */
        case ADD: sp--; stack[sp - 1] += stack[sp]; break;
        case SUB: sp--; stack[sp - 1] -= stack[sp]; break;
        case MUL: sp--; stack[sp - 1] *= stack[sp]; break;
        case LT: sp--; stack[sp - 1] = stack[sp - 1] < stack[sp]; break;
        case DUP: stack[sp] = stack[sp - 1]; sp++; break;
        case POP: sp--; break;
        /* JZ always pops its condition and jumps only when it is zero. */
        case JZ: if (stack[--sp] == 0) pc = (int)i->arg; break;
        case JMP: pc = (int)i->arg; break;
        case PRINT: printed[printed_count++] = stack[--sp]; break;
        case HALT: return steps;
        default: return -1;
        }
    }
}

/* v0 = i, v1 = sum, v2 = a, v3 = b, v4 = t */
static const struct insn program[] = {
    {PUSH, 1}, {STORE, 0}, {PUSH, 0}, {STORE, 1},
    /* 4: while i < 301 */
    {LOAD, 0}, {PUSH, 301}, {LT, 0}, {JZ, 19},
    {LOAD, 1}, {LOAD, 0}, {LOAD, 0}, {MUL, 0}, {ADD, 0}, {STORE, 1},
    {LOAD, 0}, {PUSH, 1}, {ADD, 0}, {STORE, 0}, {JMP, 4},
    /* 19 */
    {LOAD, 1}, {PRINT, 0},
    {PUSH, 0}, {STORE, 2}, {PUSH, 1}, {STORE, 3}, {PUSH, 0}, {STORE, 0},
    /* 27: while i < 40 */
    {LOAD, 0}, {PUSH, 40}, {LT, 0}, {JZ, 44},
    {LOAD, 2}, {LOAD, 3}, {ADD, 0}, {STORE, 4}, {LOAD, 3}, {STORE, 2}, {LOAD, 4}, {STORE, 3},
    {LOAD, 0}, {PUSH, 1}, {ADD, 0}, {STORE, 0}, {JMP, 27},
    /* 44 */
    {LOAD, 2}, {PRINT, 0}, {HALT, 0},
};

int main(void)
{
    long steps = 0;
    int round;
    for (round = 0; round < 20; round++) {
        /* Resetting the index makes each round overwrite printed[0] and printed[1]; vars keeps old
           values between rounds, but the program stores each variable before it reads it. */
        printed_count = 0;
        steps += run(program);
    }
    printf("interp: %ld %ld after %ld steps\n", printed[0], printed[1], steps);
    /* Success needs the sum of the squares of 1 to 300 and the Fibonacci number reached after 40
       steps from 0 and 1. */
    return printed[0] == 9045050L && printed[1] == 102334155L ? 0 : 1;
}
