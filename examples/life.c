/* Conway's game of life on a small wrapping board, printed as text: the
   board every few generations and the number of live cells. */
#include <stdio.h>

#define ROWS 12
#define COLS 30
#define GENERATIONS 24
#define SHOW_EVERY 8

static char board[ROWS][COLS];
static char next[ROWS][COLS];

/* Places a pattern given as rows of '#' and '.' with its top left corner at
   (row, col). */
static void place(int row, int col, const char *const *pattern, int height)
{
    int r, c;
    for (r = 0; r < height; r++)
        for (c = 0; pattern[r][c] != '\0'; c++)
            board[(row + r) % ROWS][(col + c) % COLS] = pattern[r][c] == '#';
}

/* The live neighbours of a cell; the board wraps at its edges. */
static int neighbours(int row, int col)
{
    int dr, dc, n = 0;
    for (dr = ROWS - 1; dr <= ROWS + 1; dr++)
        for (dc = COLS - 1; dc <= COLS + 1; dc++)
            if (dr != ROWS || dc != COLS)
                n += board[(row + dr) % ROWS][(col + dc) % COLS];
    return n;
}

/* One generation: a live cell survives with two or three neighbours, a dead
   one is born with exactly three. Returns the number of live cells. */
static int step(void)
{
    int r, c, alive = 0;
    for (r = 0; r < ROWS; r++)
        for (c = 0; c < COLS; c++) {
            int n = neighbours(r, c);
            next[r][c] = n == 3 || (n == 2 && board[r][c]);
            alive += next[r][c];
        }
    for (r = 0; r < ROWS; r++)
        for (c = 0; c < COLS; c++)
            board[r][c] = next[r][c];
    return alive;
}

static void show(int generation)
{
    int r, c;
    printf("generation %d\n", generation);
    for (r = 0; r < ROWS; r++) {
        for (c = 0; c < COLS; c++)
            putchar(board[r][c] ? '#' : '.');
        putchar('\n');
    }
}

int main(void)
{
    static const char *const glider[] = { ".#.", "..#", "###" };
    static const char *const blinker[] = { "###" };
    static const char *const toad[] = { ".###", "###." };
    int g, alive = 0;

    place(1, 1, glider, 3);
    place(2, 14, blinker, 1);
    place(7, 22, toad, 2);
    show(0);
    for (g = 1; g <= GENERATIONS; g++) {
        alive = step();
        if (g % SHOW_EVERY == 0) {
            show(g);
            printf("%d cells alive\n", alive);
        }
    }
    return 0;
}
