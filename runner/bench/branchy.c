/* Branch-heavy: Collatz sequence lengths and a small byte-code interpreter. */
#include <stdio.h>

/* Runs a byte-code program of n bytes over one accumulator, and returns the final accumulator plus
   the number of opcodes executed; opcode 5 and any higher value fall to the default shift right. */
static int run_program(const unsigned char *code, int n)
{
    int acc = 0, pc = 0, steps = 0;
    while (pc < n) {
        switch (code[pc]) {
        case 0: acc += 3; break;
        case 1: acc ^= 0x55; break;
        case 2: acc -= 1; break;
        /* Skips the next byte when acc is odd, so fewer steps than n are counted. */
        case 3: if (acc & 1) pc++; break;
        case 4: acc <<= 1; break;
        default: acc >>= 1; break;
        }
        pc++;
        steps++;
    }
    return acc + steps;
}

int main(void)
{
    static unsigned char code[64];
    long n, longest = 0, at = 0, check = 0;
    int i, r;
    for (n = 1; n < 120000; n++) {
        unsigned long x = (unsigned long)n;
        long len = 0;
        while (x != 1) {
            if (x & 1)
                x = 3 * x + 1;
            else
                x >>= 1;
            len++;
        }
        /* Strict comparison keeps the smallest n that reaches the longest length. */
        if (len > longest) {
            longest = len;
            at = n;
        }
    }
    /* (i * 7 + 3) % 6 yields the repeating opcodes 3, 4, 5, 0, 1, 2, so every case of the switch
       is hit. */
    for (i = 0; i < 64; i++)
        code[i] = (unsigned char)((i * 7 + 3) % 6);
    for (r = 0; r < 40000; r++)
        check += run_program(code, 64);
    printf("longest %ld at %ld; interpreter %ld\n", longest, at, check);
    return 0;
}
