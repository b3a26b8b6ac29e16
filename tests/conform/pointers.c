/* Pointers: arithmetic and comparison, differences, arrays of arrays,
   negative subscripts, pointers to members and offsetof, void pointers,
   pointers to functions compared and called, null pointers. */
#include <stddef.h>
#include <string.h>
#include "conform.h"

struct s { char c; short sh; long l; double d; char tail[3]; };

static int add1(int x) { return x + 1; }
static int sub1(int x) { return x - 1; }

int main(void)
{
    int a[10], i;
    int m[3][4];
    int *p = a, *q = &a[9];
    char *cp;
    void *vp;
    struct s st, *sp = &st, arr[3];
    for (i = 0; i < 10; i++)
        a[i] = i * i;
    /* m is filled row by row, so m[r][c] holds 4 * r + c; a[i] holds i * i. */
    for (i = 0; i < 12; i++)
        m[i / 4][i % 4] = i;
    CHECK(q - p == 9 && p - q == -9 && sizeof(q - p) == sizeof(long));
    CHECK(p < q && q > p && p <= p && q >= q && p != q && !(p == q));
    CHECK(*(p + 3) == 9 && *(3 + p) == 9 && 3[a] == 9 && p[3] == 9 && *(q - 1) == 64);
    CHECK(&a[5] - &a[2] == 3 && &a[10] - a == 10 && (p + 10) > q);
    p = &a[5];
    /* From p = &a[5], p[-1] is a[4], 16. *--p also reads a[4], and *p++ reads it again and leaves
       p at a[5], 25. */
    CHECK(p[-1] == 16 && p[-5] == 0 && *--p == 16 && *p++ == 16 && *p == 25);
    i = 2;
    CHECK(p[i] == 49 && p[-i] == 9 && (p + i)[1] == 64 && *(p - i + 1) == 16);
    /* arrays of arrays */
    CHECK(m[1][2] == 6 && *(*(m + 2) + 3) == 11 && *m[2] == 8 && (*m)[1] == 1);
    /* Rows of m are 16 bytes. m[2] - m[0] decays both rows to int pointers, 8 ints apart, while (m
       + 2) - m counts whole rows, 2. */
    CHECK(sizeof m[0] == 16 && &m[1][0] - &m[0][0] == 4 && m[2] - m[0] == 8 && (m + 2) - m == 2);
    {
        int (*row)[4] = m;
        row++;
        CHECK((*row)[0] == 4 && row[1][3] == 11 && (char *)row - (char *)m == 16);
    }
    /* char and void pointers */
    cp = (char *)a;
    CHECK((int *)(cp + 4 * 3) == a + 3 && cp + sizeof a == (char *)(a + 10));
    vp = a + 2;
    CHECK(*(int *)vp == 4 && (char *)vp - cp == 8);
    vp = cp;
    CHECK(vp == (void *)a && vp == cp);
    /* structures: members, offsetof and alignment */
    CHECK(offsetof(struct s, c) == 0 && offsetof(struct s, sh) == 2 && offsetof(struct s, l) == 4);
    /* sh aligns to 2, l sits at 4, d at 8 and tail at 16; the 19 bytes round up to 20. */
    CHECK(offsetof(struct s, d) == 8 && offsetof(struct s, tail) == 16 && sizeof(struct s) == 20);
    CHECK((char *)&sp->d - (char *)sp == 8 && &arr[2] - arr == 2 && (char *)&arr[1] - (char *)arr == 20);
    sp->l = 77;
    CHECK((*sp).l == 77 && (&st)->l == 77 && *(long *)((char *)sp + offsetof(struct s, l)) == 77);
    arr[1].tail[2] = 'z';
    sp = arr;
    /* The && operands run in order, so once ++sp moves sp to arr[1], sp[-1] is arr[0]. */
    CHECK((sp + 1)->tail[2] == 'z' && (++sp)->tail[2] == 'z' && sp[-1].tail == arr[0].tail);
    /* null pointers */
    p = 0;
    CHECK(p == 0 && !p && p == (int *)0 && (void *)0 == p && NULL == p);
    p = a;
    CHECK(p && p != 0 && (p ? 1 : 0));
    /* function pointers */
    {
        int (*f)(int) = add1, (*g)(int) = sub1;
        /* f equals add1, so the conditional calls add1(5) for 6. */
        CHECK(f != g && f == add1 && (*f)(1) == 2 && g(1) == 0 && (f == add1 ? f : g)(5) == 6);
        f = g;
        CHECK(f == sub1 && f(10) == 9);
    }
    /* qualifiers through pointers */
    {
        const int *cip = a;
        int *const ipc = a;
        const char *s = "text";
        CHECK(cip[2] == 4 && *ipc == 0 && strlen(s + 1) == 3 && *(s + 3) == 't');
    }
    /* pointer increments and compound assignments in loops */
    {
        long sum = 0;
        int *e = a + 10;
        for (p = a; p < e; p += 2)
            sum += *p;
        CHECK(sum == 0 + 4 + 16 + 36 + 64);
        /* The first loop adds the even-indexed squares, 0 + 4 + 16 + 36 + 64 = 120. Walking back
           subtracts all ten squares, 285, leaving -165, the negated sum of the odd-indexed ones. */
        for (p = e; p > a;)
            sum -= *--p;
        CHECK(sum == -(1 + 9 + 25 + 49 + 81));
        p = a;
        p += 7;
        p -= 2;
        CHECK(*p == 25 && p - a == 5);
    }
    return conform_done("pointers");
}
