/* Arrays of arrays as numerical code uses them: matrices passed as pointers
   to rows, rows swapped through arrays of row pointers, three-dimensional
   arrays walked by pointers to arrays, typedef'd array types, sizeof of
   sub-arrays; LU decomposition with partial pivoting, determinants, inverse
   and solving in double; an exact integer determinant by fraction-free
   elimination; matrix powers for Fibonacci numbers; numerical integration
   and series checked against the library's functions. */
#include <math.h>
#include "conform.h"

/* The row length of row and matrix is fixed at N, so every double (*)[N] argument strides by N
   even when n is smaller, as in the 4x4 Hilbert test. */
#define N 6

typedef double row[N];
typedef row matrix[N];

/* Indices built from this volatile zero in shapes are computed at run time. */
static volatile int zero;

/* The tolerance is relative when |b| > 1 and absolute otherwise: near(1000.5, 1000, 1e-3) holds
   because 0.5 <= 1e-3 * 1000. */
static int near(double a, double b, double tol)
{
    double d = fabs(a - b);
    return d <= tol * (fabs(b) > 1 ? fabs(b) : 1);
}

/* c must be separate from a and b, because entries written early would be read again for later
   ones. */
static void multiply(const row *a, const row *b, row *c, int n)
{
    int i, j, k;
    for (i = 0; i < n; i++)
        for (j = 0; j < n; j++) {
            double s = 0;
            for (k = 0; k < n; k++)
                s += a[i][k] * b[k][j];
            c[i][j] = s;
        }
}

/* LU decomposition in place (Doolittle, pivoting rows); the permutation in
   perm, the sign of the permutation as the result, 0 if singular. */
static int decompose(double (*a)[N], int *perm, int n)
{
    int i, j, k, sign = 1;
    for (i = 0; i < n; i++)
        perm[i] = i;
    /* For column k, the pivot is the row from k down with the largest magnitude in that column. */
    for (k = 0; k < n; k++) {
        int p = k;
        double big = fabs(a[k][k]);
        for (i = k + 1; i < n; i++)
            if (fabs(a[i][k]) > big) {
                big = fabs(a[i][k]);
                p = i;
            }
        /* Only an exactly zero column counts as singular; a nearly singular matrix passes. */
        if (big == 0)
            return 0;
        /* The whole row is swapped, multipliers to the left of column k included, so the stored L
           stays consistent with perm. */
        if (p != k) {
            double t;
            int ti = perm[k];
            perm[k] = perm[p];
            perm[p] = ti;
            for (j = 0; j < n; j++) {
                t = a[k][j];
                a[k][j] = a[p][j];
                a[p][j] = t;
            }
            sign = -sign;
        }
        for (i = k + 1; i < n; i++) {
            /* The multiplier overwrites a[i][k], so below the diagonal a holds L, whose unit
               diagonal is implied, and the rest holds U. */
            double f = a[i][k] /= a[k][k];
            for (j = k + 1; j < n; j++)
                a[i][j] -= f * a[k][j];
        }
    }
    /* The determinant is this sign times the product of U's diagonal. */
    return sign;
}

/* Forward substitution through L needs no division because L's diagonal is 1; back substitution
   divides by U's diagonal. b and x must differ, since b[perm[i]] may name an entry already
   written. */
static void solve(const double (*lu)[N], const int *perm, const double *b, double *x, int n)
{
    int i, j;
    for (i = 0; i < n; i++) {
        /* perm[i] is the original row now at position i, so b is reordered the way A's rows were. */
        double s = b[perm[i]];
        for (j = 0; j < i; j++)
            s -= lu[i][j] * x[j];
        x[i] = s;
    }
    for (i = n - 1; i >= 0; i--) {
        double s = x[i];
        for (j = i + 1; j < n; j++)
            s -= lu[i][j] * x[j];
        x[i] = s / lu[i][i];
    }
}

/* Bareiss elimination: exact for integer matrices with small entries. */
static long exact_det(long m[][5], int n)
{
    /* prev is the previous pivot; each Bareiss update divides exactly by it, which keeps every
       entry an integer. */
    long prev = 1;
    int i, j, k, sign = 1;
    for (k = 0; k < n - 1; k++) {
        /* At a zero pivot a lower row with a nonzero entry is swapped in and the sign flips; if no
           such row exists, the column is zero below the diagonal and the determinant is 0. */
        if (m[k][k] == 0) {
            for (i = k + 1; i < n && m[i][k] == 0; i++)
                ;
            if (i == n)
                return 0;
            for (j = 0; j < n; j++) {
                long t = m[k][j];
                m[k][j] = m[i][j];
                m[i][j] = t;
            }
            sign = -sign;
        }
        for (i = k + 1; i < n; i++)
            for (j = k + 1; j < n; j++)
                m[i][j] = (m[i][j] * m[k][k] - m[i][k] * m[k][j]) / prev;
        prev = m[k][k];
    }
    /* After the last step the corner entry is the determinant of the row-swapped matrix, so sign
       corrects it. */
    return sign * m[n - 1][n - 1];
}

static void linear_algebra(void)
{
    matrix a, lu, inv, prod;
    double b[N], x[N], e[N];
    int perm[N], i, j, sign;
    double det = 1, hilbert_det;
    /* A matrix with a known determinant: a Hilbert-like one plus a
       diagonal, and the Hilbert matrix itself for n = 4. */
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            a[i][j] = 1.0 / (i + j + 1) + (i == j ? (double)(N - i) : 0) + (j == 0 && i == N - 1 ? 3 : 0);
    /* decompose overwrites its argument, so it works on lu while a is kept for the checks. */
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            lu[i][j] = a[i][j];
    sign = decompose(lu, perm, N);
    CHECK(sign != 0);
    for (i = 0; i < N; i++)
        det *= lu[i][i];
    det *= sign;
    /* Columns of the inverse solve A x = e_j. */
    for (j = 0; j < N; j++) {
        /* e is the j-th unit column, so x comes back as column j of the inverse. */
        for (i = 0; i < N; i++)
            e[i] = i == j;
        solve((const double (*)[N])lu, perm, e, x, N);
        for (i = 0; i < N; i++)
            inv[i][j] = x[i];
    }
    multiply((const row *)a, (const row *)inv, prod, N);
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            CHECK(near(prod[i][j], i == j, 1e-12));
    /* det(A^-1) = 1/det(A) */
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            lu[i][j] = inv[i][j];
    /* This determinant is that of the inverse, so its product with det should be 1. */
    sign = decompose(lu, perm, N);
    for (i = 0, hilbert_det = sign; i < N; i++)
        hilbert_det *= lu[i][i];
    CHECK(near(hilbert_det * det, 1, 1e-12));
    /* A x = b for a known x. */
    for (i = 0; i < N; i++) {
        b[i] = 0;
        for (j = 0; j < N; j++)
            b[i] += a[i][j] * (j - 2.5);
    }
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            lu[i][j] = a[i][j];
    /* The result is not checked because the same matrix was already found nonsingular above. */
    decompose(lu, perm, N);
    solve((const double (*)[N])lu, perm, b, x, N);
    for (i = 0; i < N; i++)
        CHECK(near(x[i], i - 2.5, 1e-12));
    /* The 4x4 Hilbert matrix has determinant 1/6048000. */
    for (i = 0; i < 4; i++)
        for (j = 0; j < 4; j++)
            lu[i][j] = 1.0 / (i + j + 1);
    /* The 4x4 block sits in lu's top-left corner; rows are still N wide, matching the stride
       decompose uses. */
    sign = decompose(lu, perm, 4);
    for (i = 0, hilbert_det = sign; i < 4; i++)
        hilbert_det *= lu[i][i];
    CHECK(near(hilbert_det * 6048000.0, 1, 1e-10));
    /* A singular matrix is found out. */
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            lu[i][j] = (double)((i + 1) * (j + 1));
    /* Every row is a multiple of (1, 2, ..., 6), so the matrix has rank one and is expected to
       come back as singular. */
    CHECK(decompose(lu, perm, N) == 0);
}

static void integers(void)
{
    static long m[5][5] = {
        { 2, -1, 0, 3, 1 }, { 4, 0, -2, 1, 5 }, { -3, 2, 7, 0, 1 }, { 1, 1, 1, 1, 1 }, { 0, 5, -4, 2, 3 },
    };
    long copy[5][5], (*rowp)[5];
    long fib[2][2] = { { 1, 1 }, { 1, 0 } }, r[2][2] = { { 1, 0 }, { 0, 1 } }, t[2][2];
    int i, j, k, e;
    /* The same determinant by cofactors along the first row, with minors
       built through pointers to rows. */
    long det = 0;
    /* The expansion runs along row 0: each minor keeps rows 1 to 4 and drops column k. */
    for (k = 0; k < 5; k++) {
        long minor[4][5];
        long (*out)[5] = minor;
        for (rowp = m + 1; rowp < m + 5; rowp++, out++)
            for (i = 0, j = 0; i < 5; i++)
                if (i != k)
                    (*out)[j++] = (*rowp)[i];
        /* Signs alternate with k; minor's rows are five long, as exact_det's parameter requires,
           though only four are used. */
        det += (k % 2 ? -1 : 1) * m[0][k] * exact_det(minor, 4);
    }
    /* exact_det destroys its matrix, so it gets a copy of m. */
    for (i = 0; i < 5; i++)
        for (j = 0; j < 5; j++)
            copy[i][j] = m[i][j];
    CHECK(exact_det(copy, 5) == det && det == 772);
    /* Swapping two rows changes the sign; a zero pivot is swapped away. */
    for (i = 0; i < 5; i++)
        for (j = 0; j < 5; j++)
            copy[i][j] = m[(i == 0) ? 3 : (i == 3) ? 0 : i][j];
    /* Together with the next line this leaves copy[0][0] equal to m[3][0], which is 1. */
    copy[0][0] = 0;
    copy[0][0] += m[3][0];
    CHECK(exact_det(copy, 5) == -det);
    /* A zero row gives determinant 0, and its zero first entry sends exact_det into its row search
       at the first step. */
    for (j = 0; j < 5; j++)
        copy[0][j] = 0;
    CHECK(exact_det(copy, 5) == 0);
    /* [[1,1],[1,0]]^40 holds F(41), F(40), F(39). */
    for (e = 40; e; e >>= 1) {
        if (e & 1) {
            for (i = 0; i < 2; i++)
                for (j = 0; j < 2; j++)
                    t[i][j] = r[i][0] * fib[0][j] + r[i][1] * fib[1][j];
            for (i = 0; i < 2; i++)
                for (j = 0; j < 2; j++)
                    r[i][j] = t[i][j];
        }
        for (i = 0; i < 2; i++)
            for (j = 0; j < 2; j++)
                t[i][j] = fib[i][0] * fib[0][j] + fib[i][1] * fib[1][j];
        for (i = 0; i < 2; i++)
            for (j = 0; j < 2; j++)
                fib[i][j] = t[i][j];
    }
    /* M^n is [[F(n+1), F(n)], [F(n), F(n-1)]], so with n = 40 these are F(41), F(40) and F(39). */
    CHECK(r[0][0] == 165580141L && r[0][1] == 102334155L && r[1][1] == 63245986L);
}

static void shapes(void)
{
    static short cube[3][4][5];
    short (*plane)[4][5] = cube, (*line)[5], *cell;
    short flat_sum = 0, walk_sum = 0;
    char grid[4][7];
    char (*rowp)[7] = grid + 1;
    char *rows[4];
    int i, j, k;
    /* With 2-byte shorts, cube[1] holds 4 * 5 shorts (40 bytes) and cube[1][2] holds 5 (10 bytes). */
    CHECK(sizeof cube == 3 * 4 * 5 * sizeof(short) && sizeof cube[1] == 40 && sizeof cube[1][2] == 10);
    CHECK(sizeof *plane == 40 && sizeof **plane == 10 && sizeof(row) == N * sizeof(double));
    CHECK(sizeof(matrix) / sizeof(row) == N);
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++)
            for (k = 0; k < 5; k++)
                cube[i][j][k] = (short)(100 * i + 10 * j + k);
    /* The 60 elements are contiguous, so one pointer walks them all. */
    for (cell = &cube[0][0][0]; cell < &cube[0][0][0] + 60; cell++)
        flat_sum = (short)(flat_sum + *cell);
    for (plane = cube; plane < cube + 3; plane++)
        for (line = *plane; line < *plane + 4; line++)
            for (cell = *line; cell < *line + 5; cell++)
                walk_sum = (short)(walk_sum + *cell);
    /* Summed over all 60 cells, 100i gives 6000, 10j gives 900 and k gives 120, so the total is
       7020, which fits in a short. */
    CHECK(flat_sum == walk_sum && flat_sum == 60 * 100 + 60 * 15 + 60 * 2);
    plane = cube + 2;
    /* plane[-1][3][4] is cube[1][3][4] = 134; (*plane)[-1] is the row before cube[2][0],
       cube[1][3], and its [-1] is cube[1][2][4] = 124. */
    CHECK(plane[-1][3][4] == 134 && (*plane)[-1][-1] == 124 && *(*(*(plane - 2) + 1) + 2) == 12);
    /* One plane is 40 bytes, while the second difference counts 40 shorts. */
    CHECK((char *)(cube + 1) - (char *)cube == 40 && &cube[2][0][0] - &cube[0][0][0] == 40);
    CHECK(cube[1] + 1 == &cube[1][1] && *(cube[1] + 1) + 2 == &cube[1][1][2]);
    line = &cube[1][3];
    CHECK(line - cube[1] == 3 && line[1] == cube[2][0]);
    CHECK(line[1][0] == 200);

    for (i = 0; i < 4; i++) {
        for (j = 0; j < 6; j++)
            grid[i][j] = (char)('a' + i * 6 + j);
        grid[i][6] = 0;
        rows[i] = grid[i];
    }
    /* rowp starts at grid[1]; && evaluates left to right, so ++rowp moves it to grid[2] only after
       the earlier reads. */
    CHECK(rowp[0][0] == 'g' && rowp[-1][5] == 'f' && rowp[2][5] == 'x' && (*++rowp)[1] == 'n');
    /* Reverse the rows by their pointers; the grid stays. */
    for (i = 0; i < 2; i++) {
        char *t = rows[i];
        rows[i] = rows[3 - i];
        rows[3 - i] = t;
    }
    CHECK(rows[0][0] == 's' && rows[3][5] == 'f' && grid[0][0] == 'a' && rows[1] == grid[2]);
    /* rows[2] now points to grid[1], which starts with 'g', and rows[0][6] is grid[3]'s
       terminator. */
    CHECK(*rows[2 + zero] == 'g' && rows[zero][6 + zero] == 0);
}

/* Integrals and series, against the library. */
static double simpson(double (*f)(double), double a, double b, int n)
{
    /* Weights follow 1, 4, 2, ..., 4, 1 times h/3; the pattern needs an even n, as every call here
       uses. */
    double h = (b - a) / n, s = f(a) + f(b);
    int i;
    for (i = 1; i < n; i++)
        s += f(a + i * h) * (i % 2 ? 4 : 2);
    return s * h / 3;
}

static double gauss(double x)
{
    /* Its integral over the real line is sqrt(2 pi); the tails beyond plus or minus 8 are far
       below the tolerance. */
    return exp(-x * x / 2);
}

static double sqrt_newton(double x)
{
    /* The guess starts at x/2 for x above 1 and at 1 otherwise; iteration stops when a step is
       within 1e-15 of g. */
    double g = x > 1 ? x / 2 : 1, last;
    do {
        last = g;
        g = (g + x / g) / 2;
    } while (fabs(g - last) > 1e-15 * g);
    return g;
}

static void numerics(void)
{
    double pi = 4 * atan(1.0), s, term, e;
    float fs = 0;
    int k;
    CHECK(near(simpson(sin, 0, pi, 200), 2, 1e-8));
    CHECK(near(simpson(gauss, -8, 8, 400), sqrt(2 * pi), 1e-9));
    CHECK(near(simpson(log, 1, exp(1.0), 200), 1, 1e-9));
    /* Machin: pi = 16 atan(1/5) - 4 atan(1/239), by the series. */
    s = 0;
    /* The atan series sums (-1)^k y^(2k+1) / (2k+1); dividing term by -25 multiplies it by
       -(1/5)^2. */
    for (k = 0, term = 1.0 / 5; k < 25; k++, term /= -25)
        s += 16 * term / (2 * k + 1);
    for (k = 0, term = 1.0 / 239; k < 8; k++, term /= -(239.0 * 239))
        s -= 4 * term / (2 * k + 1);
    CHECK(near(s, pi, 4e-16));
    CHECK(near(pi, 3.14159265358979323846, 1e-16));
    /* term /= k runs after k++, so the terms are 1/0!, 1/1!, ..., 1/19!. */
    for (k = 0, e = 0, term = 1; k < 20; k++, term /= k)
        e += term;
    CHECK(near(e, exp(1.0), 4e-16));
    for (k = 1; k < 200; k += 7)
        CHECK(near(sqrt_newton(k * 1.5), sqrt(k * 1.5), 4e-16));
    /* The tail of 1/k^2 beyond 1000 is just under 1/1000, so the float sum falls short of pi^2/6
       by between 0.9e-3 and 1.1e-3. */
    for (k = 1; k <= 1000; k++)
        fs += 1.0f / ((float)k * (float)k);
    CHECK(fabs(fs - (float)(pi * pi / 6)) < 1.1e-3f && fabs(fs - (float)(pi * pi / 6)) > 0.9e-3f);
    CHECK(near(pow(2.0, 0.5) * pow(2.0, 0.5), 2, 4e-16) && near(atan2(1.0, -1.0), 3 * pi / 4, 4e-16));
    CHECK(near(cosh(1.0) * cosh(1.0) - sinh(1.0) * sinh(1.0), 1, 1e-15) && near(tanh(0.5), sinh(0.5) / cosh(0.5), 4e-16));
    CHECK(near(log10(1e-7), -7, 1e-16) && near(exp(log(12345.678)), 12345.678, 4e-16));
}

int main(void)
{
    linear_algebra();
    integers();
    shapes();
    numerics();
    return conform_done("matrix");
}
