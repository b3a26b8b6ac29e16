/* Odd corners of the grammar: trailing commas, complex declarators,
   function types through typedefs, array and pointer-to-array parameters,
   block-scope function and extern declarations, empty statements, void
   casts and void conditionals, chained assignments, mutually recursive
   structures, old-style main-like definitions. */
#include <string.h>
#include "conform.h"

typedef int FN(int);
FN square;                                   /* a declaration through a function typedef */
int square(int x) { return x * x; }

static int table[] = { 1, 2, 3, };           /* trailing comma */
static int (*(*pick_row)(int))[3];           /* pointer to function returning pointer to array */
static int rows[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
static int (*row_of(int i))[3] { return &rows[i]; }

struct a;
struct b { struct a *pa; int vb; };
struct a { struct b *pb; int va; };

static int sum_rows(int m[][3], int n)
{
    int i, j, s = 0;
    for (i = 0; i < n; i++)
        for (j = 0; j < 3; j++)
            s += m[i][j];
    return s;
}
static int first_of(int (*p)[3]) { return (*p)[0]; }
static int len(char s[]) { return (int)strlen(s); }
static int noargs() { return 17; }
static void nothing(void) { return; }
static int count;
static void bump(void) { count++; }

int main(void)
{
    int x, y, z;
    CHECK(square(7) == 49 && sizeof table == 12 && table[2] == 3);
    pick_row = row_of;
    CHECK((*pick_row(1))[2] == 6 && pick_row(0)[0][1] == 2);
    CHECK(sum_rows(rows, 2) == 21 && first_of(rows + 1) == 4 && len("abcd") == 4 && noargs() == 17);
    {
        struct a sa;
        struct b sb;
        sa.pb = &sb; sb.pa = &sa; sa.va = 1; sb.vb = 2;
        CHECK(sa.pb->pa->pb->vb == 2 && sb.pa->va == 1);
    }
    {
        /* block-scope declarations of a function and an object defined elsewhere */
        int square(int);
        extern int later;
        CHECK(square(3) == 9 && later == 99);
    }
    x = y = z = 5;
    CHECK(x == 5 && y == 5 && z == 5);
    x += y -= z *= 2;
    CHECK(z == 10 && y == -5 && x == 0);
    ;;
    { ; }
    for (;;) break;
    do ; while (0);
    while (0) ;
    if (1) ; else ;
    (void)x;
    (void)nothing();
    nothing();
    x ? bump() : nothing();
    !x ? bump() : nothing();
    CHECK(count == 1);
    x = 1;
    x ? (void)bump() : (void)0;
    CHECK(count == 2);
    {
        int a[3], *p = a, **pp = &p;
        char *names[2];
        char **np = names;
        a[1] = 9;
        names[0] = "zero"; names[1] = "one";
        a[0] = 4;
        CHECK(**pp == 4);
        CHECK((*pp)[1] == 9 && *(*pp + 1) == 9 && np[1][2] == 'e' && **(np + 1) == 'o');
    }
    {
        /* labels share no namespace with variables; a label at a block's end */
        int lbl = 3;
        goto lbl;
    lbl:
        lbl++;
        CHECK(lbl == 4);
        {
            goto end;
        end:;
        }
    }
    {
        /* casts of every scalar kind and to void */
        double d = 3.7;
        char c = (char)d;
        unsigned char uc = (unsigned char)255.0;
        long l = (long)(short)70000;
        int *ip = (int *)0;
        CHECK(c == 3 && uc == 255 && l == 4464 && ip == 0 && (int)(long)(char *)12 == 12);
    }
    return conform_done("misc");
}

int later = 99;
