/* N queens: counts every placement on boards of 4 to 8 squares. */
#include <stdio.h>

/* Occupancy flags: row + c indexes one diagonal direction and row - c + n, ranging from 1 to 2n -
   1, the other, so boards up to 16 fit. */
static int cols[16], diag1[32], diag2[32];

static int place(int row, int n)
{
    int c, count = 0;
    if (row == n)
        return 1;
    for (c = 0; c < n; c++) {
        if (cols[c] || diag1[row + c] || diag2[row - c + n])
            continue;
        cols[c] = diag1[row + c] = diag2[row - c + n] = 1;
        count += place(row + 1, n);
        cols[c] = diag1[row + c] = diag2[row - c + n] = 0;
    }
    return count;
}

int main(void)
{
    static const int want[] = {2, 10, 4, 40, 92};
    int n, ok = 1;
    for (n = 4; n <= 8; n++) {
        int count = place(0, n);
        printf("queens %d: %d\n", n, count);
        if (count != want[n - 4])
            ok = 0;
    }
    return ok ? 0 : 1;
}
