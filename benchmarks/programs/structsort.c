/* Sorting structures: 600 records with a name, a key and a weight, sorted
   by insertion sort on (key, name) and by bubble sort on weight, with the
   order checked and a checksum of the order printed. */
#include <stdio.h>
#include <string.h>

#define COUNT 600

struct record {
    char name[12];
    long key;
    short weight;
    unsigned char flags;
};

static struct record table[COUNT];
static unsigned long seed = 2024;

static unsigned random15(void)
{
    seed = seed * 1103515245UL + 12345UL;
    return (unsigned)((seed >> 16) & 0x7FFF);
}

/* Orders by key, then by name for equal keys; it is nonzero only when a must come strictly before
   b. */
static int before(const struct record *a, const struct record *b)
{
    if (a->key != b->key)
        return a->key < b->key;
    return strcmp(a->name, b->name) < 0;
}

static void insertion_sort(struct record *r, int n)
{
    int i, j;
    for (i = 1; i < n; i++) {
        struct record v = r[i];
        /* Shifting only while v is strictly before its neighbour leaves equal records in their
           order. */
        for (j = i; j > 0 && before(&v, &r[j - 1]); j--)
            r[j] = r[j - 1];
        r[j] = v;
    }
}

/* Each pass carries the heaviest remaining record to the end, so n shrinks by one per pass, and
   sorting ends after a pass without swaps. Swapping only on strictly greater weight keeps records
   of equal weight in their key-and-name order. */
static void bubble_sort(struct record *r, int n)
{
    int i, swapped = 1;
    while (swapped) {
        swapped = 0;
        for (i = 1; i < n; i++)
            if (r[i - 1].weight > r[i].weight) {
                struct record t = r[i - 1];
                r[i - 1] = r[i];
                r[i] = t;
                swapped = 1;
            }
        n--;
    }
}

static unsigned long order_checksum(void)
{
    unsigned long sum = 0;
    int i;
    for (i = 0; i < COUNT; i++)
        sum = (sum * 131 + (unsigned long)table[i].key + (unsigned char)table[i].name[0]) & 0xFFFFFFFFUL;
    return sum;
}

int main(void)
{
    int i, k, bad = 0;
    unsigned long c1, c2;
    for (i = 0; i < COUNT; i++) {
        for (k = 0; k < 8; k++)
            table[i].name[k] = (char)('a' + random15() % 26);
        table[i].name[8] = '\0';
        table[i].key = (long)(random15() % 200);
        table[i].weight = (short)(random15() % 1000 - 500);
        table[i].flags = (unsigned char)i;
    }
    insertion_sort(table, COUNT);
    for (i = 1; i < COUNT; i++)
        bad += before(&table[i], &table[i - 1]);
    /* c1 reflects the key order; c2, taken after bubble sort, also depends on it, because equal
       weights keep their relative order. */
    c1 = order_checksum();
    bubble_sort(table, COUNT);
    for (i = 1; i < COUNT; i++)
        bad += table[i].weight < table[i - 1].weight;
    c2 = order_checksum();
    printf("structsort: %s, by key %08lx, by weight %08lx, first %s %ld %d\n", bad ? "WRONG" : "sorted", c1, c2,
           table[0].name, table[0].key, table[0].weight);
    return bad;
}
