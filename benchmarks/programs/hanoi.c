/* Towers of Hanoi: moves towers of 1 to 16 discs recursively on three
   explicit pegs (arrays used as stacks), checking every move is legal, and
   prints the number of moves and a checksum of the moves made. */
#include <stdio.h>

#define MAX_DISCS 16

static int peg[3][MAX_DISCS + 1];
static int height[3];
static unsigned long moves;
static unsigned long checksum;
static int illegal;

static void move_disc(int from, int to)
{
    int disc = peg[from][--height[from]];
    if (height[to] > 0 && peg[to][height[to] - 1] < disc)
        illegal++;
    peg[to][height[to]++] = disc;
    moves++;
    checksum = checksum * 31 + (unsigned long)(disc * 9 + from * 3 + to);
}

static void hanoi(int n, int from, int to, int via)
{
    if (n == 0)
        return;
    hanoi(n - 1, from, via, to);
    move_disc(from, to);
    hanoi(n - 1, via, to, from);
}

int main(void)
{
    int n, d;
    for (n = 1; n <= MAX_DISCS; n++) {
        height[0] = height[1] = height[2] = 0;
        for (d = n; d >= 1; d--)
            peg[0][height[0]++] = d;
        hanoi(n, 0, 2, 1);
        if (height[2] != n)
            illegal++;
    }
    printf("hanoi: %lu moves, checksum %08lx, %d illegal\n", moves, checksum & 0xFFFFFFFFUL, illegal);
    return illegal != 0;
}
