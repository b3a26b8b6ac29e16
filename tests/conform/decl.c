/* Declarations: storage classes, scope and linkage, tentative definitions,
   incomplete types completed later, typedefs, abstract declarators,
   function pointers returning function pointers, const and volatile. */
#include <string.h>
#include "conform.h"

int tentative;                  /* tentative definitions of one object */
int tentative;
extern int tentative;
int tentative = 7;

static int file_static = 3;
extern int file_static;         /* keeps internal linkage */

int counter(void) { static int n; return ++n; }

struct later;                   /* incomplete, completed below */
struct later *later_ptr;
struct later { int a, b; };
struct later later_obj = { 1, 2 };

int incomplete_array[];         /* completed by the definition below */
int incomplete_array[4] = { 1, 2, 3, 4 };
extern char ext_text[];
char ext_text[] = "text";

typedef int INT;
typedef INT *INTP;
typedef int ARR5[5];
typedef int (*FN)(int);
typedef struct node { int v; struct node *next; } NODE;

static int twice(int x) { return 2 * x; }
static int thrice(int x) { return 3 * x; }
/* a function returning a pointer to a function returning int */
static int (*choose(int which))(int) { return which ? thrice : twice; }
/* the same through a typedef, and a pointer to such a function */
static FN choose2(int which) { return choose(which); }
static int (*(*chooser)(int))(int) = choose;
/* array of pointers to functions */
static int (*table[2])(int) = { twice, thrice };

static int shadow = 1;

static int sum_args(a, b)     /* an old-style definition */
int a;
long b;
{
    return a + (int)b;
}

int main(void)
{
    CHECK(tentative == 7);
    CHECK(file_static == 3);
    CHECK(counter() == 1 && counter() == 2 && counter() == 3);
    later_ptr = &later_obj;
    CHECK(later_ptr->b == 2 && sizeof(struct later) == 8);
    CHECK(sizeof incomplete_array == 16 && incomplete_array[3] == 4);
    CHECK(sizeof ext_text == 5 && strcmp(ext_text, "text") == 0);
    {
        INT i = 4;
        INTP p = &i;
        ARR5 a;
        NODE n1, n2;
        CHECK(*p == 4 && sizeof(ARR5) == 20 && sizeof a == 20);
        n1.v = 1; n1.next = &n2; n2.v = 2; n2.next = 0;
        CHECK(n1.next->v == 2);
    }
    {
        /* a typedef name redeclared as an object in an inner scope */
        typedef char INT;
        CHECK(sizeof(INT) == 1);
        {
            int INT = 5;
            CHECK(INT == 5);
        }
    }
    CHECK(sizeof(INT) == 4);
    CHECK(choose(0)(5) == 10 && choose(1)(5) == 15);
    CHECK(choose2(1)(2) == 6 && chooser(0)(4) == 8 && (*chooser)(1)(4) == 12);
    CHECK((*(*chooser)(1))(4) == 12);
    CHECK(table[0](7) == 14 && (*table[1])(7) == 21);
    /* abstract declarators */
    CHECK(sizeof(int *) == 4 && sizeof(int [3]) == 12 && sizeof(int (*)[3]) == 4);
    CHECK(sizeof(int *[3]) == 12 && sizeof(int (*)(void)) == 4 && sizeof(char (*[2])(int)) == 8);
    CHECK(sizeof(int [2][3]) == 24 && sizeof(char [2][3][4]) == 24);
    CHECK((int)(char)(unsigned char)0x181 == ((char)-1 < 0 ? -127 : 129));
    /* scope: block scope hides, and ends with the block */
    CHECK(shadow == 1);
    {
        int shadow = 2;
        CHECK(shadow == 2);
        {
            extern int tentative;
            int shadow = 3;
            CHECK(shadow == 3 && tentative == 7);
        }
        CHECK(shadow == 2);
    }
    CHECK(shadow == 1);
    {
        static int keep = 5;
        auto int a = 1;
        register int r = 2;
        register char *rp = "ab";
        keep++;
        CHECK(keep == 6 && a + r == 3 && rp[1] == 'b');
    }
    /* const and volatile */
    {
        const int c = 5;
        volatile int v = 6;
        const volatile int cv = 7;
        int *const cp = &v;
        const char *pc = "xy";
        volatile int *vp = &v;
        CHECK(c + v + cv == 18);
        *cp = 8;
        CHECK(v == 8 && *vp == 8);
        pc++;
        CHECK(*pc == 'y');
        *vp = 1; *vp = 2;
        CHECK(v == 2);
    }
    /* struct tags in inner scopes */
    {
        struct later { char c; };
        struct later x;
        x.c = 'q';
        CHECK(sizeof(struct later) <= 2 && x.c == 'q');
    }
    CHECK(sizeof(struct later) == 8);
    /* enumerations */
    {
        enum color { red, green = 5, blue, last = blue + 10 } c = blue;
        enum { A = -1, B, C = 'x' };
        CHECK(red == 0 && green == 5 && blue == 6 && last == 16 && c == 6);
        CHECK(A == -1 && B == 0 && C == 120 && sizeof(enum color) == sizeof(int));
    }
    CHECK(sum_args(3, 4L) == 7);
    /* implicit int and declarations with no declarator */
    {
        static unsigned u = 3;
        short int si = -2;
        long int li = 100000;
        unsigned long int uli = 4000000000UL;
        signed s = -5;
        CHECK(u == 3 && si == -2 && li == 100000 && uli == 4000000000UL && s == -5);
    }
    return conform_done("decl");
}
