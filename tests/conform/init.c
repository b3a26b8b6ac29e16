/* Initialisation: braces elided, partial lists, strings into char arrays
   of exact and short size, unions' first member, static addresses and
   address constants with offsets, automatic aggregates. */
#include <string.h>
#include "conform.h"

struct point { int x, y; };
struct line { struct point a, b; char tag[4]; };
union number { long l; char c[4]; };

/* Members left out of a static initialiser are zero. */
static int partial[5] = { 1, 2 };
/* The five values fill the rows in order, so row 2 gets 5 and 0. */
static int matrix[3][2] = { 1, 2, 3, 4, 5 };             /* braces elided */
/* Each inner brace starts a new row; what it leaves out is zero. */
static int matrix2[3][2] = { { 1 }, { 3, 4 }, { 5 } };
/* Without braces, 1 to 4 fill a and b of lines[0] and "abc" its tag. The braced list is lines[1],
   and its tag stays zero. */
static struct line lines[2] = { 1, 2, 3, 4, "abc", { { 5, 6 }, { 7 } } };
static char exact[3] = "abc";                          /* no room for the null */
static char roomy[6] = "ab";
/* The size comes from the literal: five letters plus the null. */
static char unsized[] = "hello";
static char braced[] = { "xy" };
static char *ptrs[] = { "one", "two", 0 };
/* A union is initialised through its first member. The check that c[0] is 'A' expects the most
   significant byte first. */
static union number un = { 0x41424344L };
static int values[10];
/* Address constants: an element address, a pointer plus an offset, a literal plus an offset, and
   member addresses must all be fixed before main runs. */
static int *addr_mid = &values[5];
static int *addr_plus = values + 7;
static char *str_plus = "abcdef" + 2;
static struct point pt = { 10, 20 };
static int *member_addr = &pt.y;
static struct line *line_addr = &lines[1];
static char *tag_addr = lines[0].tag + 1;
/* No initialiser, so it starts at zero. */
static long addr_as_long;
static int (*fn_ptr)(const char *, const char *) = strcmp;
static short shorts[] = { -1, 32767, -32768, 5 };
static unsigned char bytes[] = { 255, 0x80, 1 };
static float floats[3] = { 1.5f, 2, -3 };
static double doubles[] = { 1e10, -0.25, 3 };
static struct { char c; int i; short s; } mixed = { 'm', -7, 300 };
static struct point pts[] = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
/* Integer constant expressions; (int)2.9 truncates to 2. */
static const int consts[] = { 10 * 3, 'a' + 1, sizeof(struct line), (int)2.9 };
static char nested_str[2][4] = { "ab", "cde" };
static int one_scalar = { 4 };
/* The first three values fill a and the fourth goes to b. */
static struct { int a[3]; int b; } elided = { 1, 2, 3, 4 };
static int *null_ptr = 0;
static int sizes[] = { sizeof(pts) / sizeof(pts[0]) };

int main(void)
{
    CHECK(partial[0] == 1 && partial[1] == 2 && partial[2] == 0 && partial[4] == 0);
    CHECK(matrix[0][0] == 1 && matrix[1][1] == 4 && matrix[2][0] == 5 && matrix[2][1] == 0);
    CHECK(matrix2[0][0] == 1 && matrix2[0][1] == 0 && matrix2[1][1] == 4 && matrix2[2][1] == 0);
    CHECK(lines[0].a.x == 1 && lines[0].b.y == 4 && strcmp(lines[0].tag, "abc") == 0);
    CHECK(lines[1].a.x == 5 && lines[1].b.x == 7 && lines[1].b.y == 0 && lines[1].tag[0] == 0);
    CHECK(sizeof exact == 3 && exact[0] == 'a' && exact[2] == 'c');
    CHECK(sizeof roomy == 6 && strcmp(roomy, "ab") == 0 && roomy[5] == 0);
    CHECK(sizeof unsized == 6 && strcmp(unsized, "hello") == 0);
    CHECK(sizeof braced == 3 && strcmp(braced, "xy") == 0);
    /* The size 12 expects 4-byte pointers. */
    CHECK(strcmp(ptrs[1], "two") == 0 && ptrs[2] == 0 && sizeof ptrs == 12);
    CHECK(un.l == 0x41424344L && un.c[0] == 'A' && un.c[3] == 'D');
    CHECK(addr_mid == values + 5 && addr_plus - addr_mid == 2);
    CHECK(strcmp(str_plus, "cdef") == 0);
    CHECK(member_addr == &pt.y && *member_addr == 20);
    CHECK(line_addr->a.x == 5 && *tag_addr == 'b');
    CHECK(fn_ptr("a", "a") == 0);
    CHECK(shorts[0] == -1 && shorts[1] == 32767 && shorts[2] == -32768 && sizeof shorts == 8);
    CHECK(bytes[0] == 255 && bytes[1] == 128 && sizeof bytes == 3);
    CHECK(floats[0] == 1.5f && floats[1] == 2.0f && floats[2] == -3.0f);
    CHECK(doubles[0] == 1e10 && doubles[1] == -0.25 && doubles[2] == 3.0);
    CHECK(mixed.c == 'm' && mixed.i == -7 && mixed.s == 300);
    CHECK(pts[2].y == 6 && sizeof pts == 24);
    CHECK(consts[0] == 30 && consts[1] == 'b' && consts[2] == sizeof(struct line) && consts[3] == 2);
    CHECK(strcmp(nested_str[0], "ab") == 0 && strcmp(nested_str[1], "cde") == 0);
    CHECK(one_scalar == 4 && elided.a[2] == 3 && elided.b == 4);
    CHECK(null_ptr == 0 && sizes[0] == 3 && addr_as_long == 0);
    {
        /* automatic aggregates and scalars with run-time values */
        int n = 3;
        /* Automatic aggregates follow the same zero-fill rules, applied each time the block is
           entered. */
        int arr[4] = { 1, 2 };
        struct point p = { 1, 2 };
        struct point q = p;
        struct line l = { { 1, 2 }, { 3, 4 }, "xyz" };
        char s[8] = "auto";
        char t[] = "text";
        union number u = { 5 };
        int computed = n * 2 + 1;
        int *ip = &arr[n];
        long big[20] = { 1 };
        /* No room for the null, so only the three letters are stored. */
        char three[3] = "abc";
        CHECK(arr[0] == 1 && arr[1] == 2 && arr[2] == 0 && arr[3] == 0);
        CHECK(q.x == 1 && q.y == 2 && l.b.y == 4 && strcmp(l.tag, "xyz") == 0);
        CHECK(strcmp(s, "auto") == 0 && s[5] == 0 && s[7] == 0 && sizeof t == 5);
        CHECK(u.l == 5 && computed == 7 && ip == arr + 3);
        CHECK(big[0] == 1 && big[19] == 0 && big[10] == 0);
        CHECK(three[2] == 'c');
    }
    {
        /* static locals are initialised once */
        int i, total = 0;
        for (i = 0; i < 3; i++) {
            /* Initialised once, not on each pass, so the passes add 10, 11 and 12 to make 33. */
            static int once = 10;
            total += once++;
        }
        CHECK(total == 33);
    }
    return conform_done("init");
}
