/* Multi-dimensional arrays: indexing, row pointers, passing to functions,
   initialisers, sizes. */
#include "qlprint.h"

static long grid[5][7];
static const short table[3][2][4] = {
    {{1, 2, 3, 4}, {5, 6, 7, 8}},
    {{9, 10, 11, 12}, {13, 14, 15, 16}},
    {{17, 18, 19, 20}, {21, 22, 23, 24}},
};

/* The parameter's row length 7 lets m[i][i] step 28 bytes per row; for grid each diagonal value is
   11 * i. */
static long trace(long m[][7], int n)
{
    long s = 0;
    int i;
    for (i = 0; i < n; ++i)
        s += m[i][i];
    return s;
}

/* Sums from the last element down as n counts to 0; grid[3] holds 30..36, totalling 7 * 30 + 21. */
static long row_sum(const long *row, int n)
{
    long s = 0;
    while (n-- > 0)
        s += row[n];
    return s;
}

static void mat_mul(long a[3][3], long b[3][3], long c[3][3])
{
    int i, j, k;
    for (i = 0; i < 3; ++i)
        for (j = 0; j < 3; ++j) {
            c[i][j] = 0;
            for (k = 0; k < 3; ++k)
                c[i][j] += a[i][k] * b[k][j];
        }
}

int main(void)
{
    int i, j;
    long a[3][3], b[3][3], c[3][3];
    char names[3][6];
    long (*rowp)[7];
    long total = 0;

    for (i = 0; i < 5; ++i)
        for (j = 0; j < 7; ++j)
            grid[i][j] = i * 10 + j;
    expect("grid[4][6]", grid[4][6], 46L);
    expect("trace", trace(grid, 5), 0L + 11 + 22 + 33 + 44);
    expect("row sum", row_sum(grid[3], 7), 7L * 30 + 21);
    rowp = grid + 2;
    expect("row pointer", (*rowp)[5], 25L);
    /* Incrementing a row pointer moves a whole 7-long row, so rowp[1][0] is grid[4][0] = 40. */
    ++rowp;
    expect("row pointer step", rowp[1][0], 40L);
    /* Offset 7 * 3 + 2 = 23 from the start is grid[3][2] = 32. */
    expect("flat", *(&grid[0][0] + 7 * 3 + 2), 32L);
    expect("sizeof grid", (long)sizeof grid, 5L * 7 * 4);
    expect("sizeof row", (long)sizeof grid[0], 28L);
    expect("sizeof table", (long)sizeof table, 48L);

    /* Index 3 - i picks 4 and 8 from block 0, 11 and 15 from block 1, and 18 and 22 from block 2. */
    for (i = 0; i < 3; ++i)
        for (j = 0; j < 2; ++j)
            total += table[i][j][3 - i];
    expect("table", total, 4L + 8 + 11 + 15 + 18 + 22);
    expect("table elem", table[2][1][2], 23);

    for (i = 0; i < 3; ++i)
        for (j = 0; j < 3; ++j) {
            a[i][j] = i + j;
            b[i][j] = i == j ? 2 : (i < j ? 1 : 0);
        }
    mat_mul(a, b, c);
    /* b is 2 on the diagonal, 1 above and 0 below, so c[0][2] = 0*1 + 1*1 + 2*2 and c[2][0] = 2*2. */
    expect("mat c[0][2]", c[0][2], 0L * 1 + 1 * 1 + 2 * 2);
    expect("mat c[2][0]", c[2][0], 4L);
    expect("mat c[2][2]", c[2][2], 2L + 3 + 8);

    for (i = 0; i < 3; ++i) {
        for (j = 0; j < 5; ++j)
            names[i][j] = (char)('A' + i * 5 + j);
        names[i][5] = 0;
    }
    expect_str("names[1]", names[1], "FGHIJ");
    expect_str("names[2]+2", names[2] + 2, "MNO");
    return failures;
}
