/* The allocator under a program's load, and the linked structures built on
   it: blocks of many sizes allocated, grown and shrunk by realloc and freed
   in random order, each filled with its own pattern and checked before it
   goes; calloc's zeroes; a chained hash table of strings that doubles its
   bucket array as it fills and has entries deleted; a merge sort of a
   singly linked list; a binary search tree with deletion; a doubly linked
   list with a sentinel. */
#include <stdlib.h>
#include <string.h>
#include "conform.h"

/* State for rnd, shared by every call in the file; it starts fixed, so each run draws the same
   sequence, and the second call of blocks from main continues from wherever the other tests left
   the seed. */
static unsigned long seed = 12345;

/* Steps a linear congruential generator kept to 32 bits, drops the low 8 bits, then reduces to
   0..n-1; n must not be zero. */
static unsigned long rnd(unsigned long n)
{
    seed = (seed * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return (seed >> 8) % n;
}

/* Blocks ----------------------------------------------------------------- */

#define SLOTS 300

/* One tracked block: p is null while the slot is empty, size is the number of bytes the test owns,
   and tag seeds the byte pattern. */
struct slot {
    unsigned char *p;
    size_t size;
    unsigned char tag;
};

static struct slot slots[SLOTS];

/* Byte i gets tag + 7*i, cut to a byte, so tag 3 gives 3, 10, 17 and so on. The pattern depends
   only on tag and index, so bytes kept by realloc still match, and starting at from lets a grown
   block pattern only its new tail. */
static void fill(struct slot *s, size_t from)
{
    size_t i;
    for (i = from; i < s->size; i++)
        s->p[i] = (unsigned char)(s->tag + i * 7);
}

/* Recomputes the same pattern for the first n bytes and stops at the first byte that differs. */
static int intact(const struct slot *s, size_t n)
{
    size_t i;
    for (i = 0; i < n; i++)
        if (s->p[i] != (unsigned char)(s->tag + i * 7))
            return 0;
    return 1;
}

/* Each of four ranges is equally likely: 1..8, 1..64, 1..600 or 1..5000 bytes. The size is never
   zero. */
static size_t some_size(void)
{
    switch (rnd(4)) {
    case 0:
        return 1 + rnd(8);
    case 1:
        return 1 + rnd(64);
    case 2:
        return 1 + rnd(600);
    default:
        return 1 + rnd(5000);
    }
}

/* Runs 6000 rounds on a random slot. An empty slot is allocated; a full one is resized one time in
   three, otherwise checked and freed. bad counts every failure, and live counts occupied slots. */
static void blocks(void)
{
    long round, bad = 0, live = 0;
    int i;
    for (round = 0; round < 6000; round++) {
        struct slot *s = &slots[rnd(SLOTS)];
        if (!s->p) {
            s->size = some_size();
            /* The round number cut to a byte, so blocks made in nearby rounds carry different
               patterns. */
            s->tag = (unsigned char)round;
            /* Every fifth round that finds an empty slot uses calloc, and each byte must read zero
               before fill overwrites it. */
            if (round % 5 == 0) {
                size_t j;
                s->p = calloc(s->size, 1);
                if (!s->p) {
                    bad++;
                    /* p stays null, so the slot remains empty and live is unchanged. */
                    continue;
                }
                for (j = 0; j < s->size; j++)
                    if (s->p[j])
                        bad++;
            } else {
                s->p = malloc(s->size);
                if (!s->p) {
                    bad++;
                    continue;
                }
            }
            /* An odd address counts as a failure: every block must be at least 2-byte aligned. */
            if ((unsigned long)s->p & 1)
                bad++;
            fill(s, 0);
            live++;
        } else if (rnd(3) == 0) {
            /* keep is the smaller of the old and new sizes, the prefix that must survive.
               Shrinking 600 to 8 checks 8 bytes; growing 8 to 600 checks 8 and patterns the other
               592. */
            size_t size = some_size(), keep = size < s->size ? size : s->size;
            unsigned char *q = realloc(s->p, size);
            /* When realloc fails, the old block is still held in s->p, so the slot stays
               consistent. */
            if (!q) {
                bad++;
                continue;
            }
            s->p = q;
            /* Checked through the moved pointer while s->size still holds the old size. */
            if (!intact(s, keep))
                bad++;
            /* The size is updated before fill, so fill covers keep..size-1; when shrinking, that
               range is empty. */
            s->size = size;
            fill(s, keep);
        } else {
            if (!intact(s, s->size))
                bad++;
            free(s->p);
            s->p = 0;
            live--;
        }
    }
    /* Every block still held is verified and freed, and each slot ends null, so the next call of
       blocks starts with all slots empty. */
    CHECK(bad == 0);
    for (i = 0; i < SLOTS; i++) {
        if (slots[i].p) {
            CHECK(intact(&slots[i], slots[i].size));
            free(slots[i].p);
            live--;
        }
        slots[i].p = 0;
    }
    /* Zero only if each successful allocation was matched by exactly one free. */
    CHECK(live == 0);
    /* Freed space comes back together: large blocks fit again. */
    for (i = 0; i < 4; i++) {
        /* 60000 bytes is far above the largest test block of 5000. Writing and reading both ends
           shows the whole range is usable. */
        char *big = malloc(60000);
        CHECK(big != 0);
        if (big) {
            memset(big, i, 60000);
            CHECK(big[0] == i && big[59999] == i);
        }
        free(big);
    }
    /* The standard makes free of a null pointer do nothing. */
    free(0);
    {
        /* realloc of null acts as malloc. The later growth to 20000 bytes must carry the string
           across. */
        char *p = realloc(0, 10);
        CHECK(p != 0);
        if (p) {
            strcpy(p, "realloc'd");
            p = realloc(p, 20000);
            CHECK(p && strcmp(p, "realloc'd") == 0);
            free(p);
        }
    }
}

/* Hash table -------------------------------------------------------------- */

struct entry {
    /* An owned copy of the caller's key, freed together with the entry. */
    char *key;
    long value;
    struct entry *next;
};

/* size is the bucket count: zero before the first insert, then 8, doubling each time. Indexing by
   hash & (size-1) depends on it being a power of two. count is the number of entries. */
struct table {
    struct entry **buckets;
    unsigned long size, count;
};

/* 32-bit FNV-1a: each byte is XORed in and the result multiplied by the prime, masked to 32 bits.
   An empty string returns the starting value. */
static unsigned long hash(const char *s)
{
    unsigned long h = 2166136261UL;
    while (*s)
        h = ((h ^ (unsigned char)*s++) * 16777619UL) & 0xFFFFFFFFUL;
    return h;
}

/* Doubles the bucket array, or creates 8 buckets, and relinks every existing entry onto the front
   of its new chain. Entries are not copied; only their next pointers change, and next is saved
   before e->next is overwritten. */
static void grow(struct table *t)
{
    unsigned long size = t->size ? t->size * 2 : 8, i;
    struct entry **b = calloc(size, sizeof *b);
    for (i = 0; i < t->size; i++) {
        struct entry *e = t->buckets[i], *next;
        for (; e; e = next) {
            next = e->next;
            e->next = b[hash(e->key) & (size - 1)];
            b[hash(e->key) & (size - 1)] = e;
        }
    }
    free(t->buckets);
    t->buckets = b;
    t->size = size;
}

/* Returns the address of the link that points to the matching entry, or of the null link ending
   its chain when the key is absent, so callers can insert or unlink through it. It returns null
   only while there are no buckets. */
static struct entry **find(struct table *t, const char *key)
{
    struct entry **e;
    if (!t->size)
        return 0;
    for (e = &t->buckets[hash(key) & (t->size - 1)]; *e; e = &(*e)->next)
        if (strcmp((*e)->key, key) == 0)
            return e;
    return e;
}

/* An existing key only gets its value replaced. Otherwise the table grows once count reaches three
   quarters of size, for example at count 6 with size 8, since 24 >= 24. After grow, the old link
   pointed into the freed array, so find runs again. */
static void put(struct table *t, const char *key, long value)
{
    struct entry **e = find(t, key), *n;
    if (e && *e) {
        (*e)->value = value;
        return;
    }
    if (t->count * 4 >= t->size * 3) {
        grow(t);
        e = find(t, key);
    }
    n = malloc(sizeof *n);
    n->key = malloc(strlen(key) + 1);
    strcpy(n->key, key);
    n->value = value;
    n->next = 0;
    *e = n;
    t->count++;
}

/* Stores into *value only when the key is present. */
static int get(struct table *t, const char *key, long *value)
{
    struct entry **e = find(t, key);
    if (!e || !*e)
        return 0;
    *value = (*e)->value;
    return 1;
}

/* Overwrites the link that pointed at the entry with its successor, which works the same at a
   bucket head or mid-chain. The bucket array never shrinks. */
static int delete(struct table *t, const char *key)
{
    struct entry **e = find(t, key), *gone;
    if (!e || !*e)
        return 0;
    gone = *e;
    *e = gone->next;
    free(gone->key);
    free(gone);
    t->count--;
    return 1;
}

static void key_of(long n, char *buf)
{
    /* Distinct keys of varying length: "k" and n in base 26 letters. */
    char *p = buf;
    *p++ = 'k';
    /* Letters are emitted least significant first: 0 gives "ka", 27 gives "kbb". */
    do {
        *p++ = (char)('a' + n % 26);
        n /= 26;
    } while (n);
    *p = 0;
}

/* Fills the table, overwrites every even key, deletes every third key, then checks each key's
   presence and value and frees every chain. */
static void hashing(void)
{
    struct table t = { 0, 0, 0 };
    char key[16];
    long i, v, found = 0, chained = 0;
    unsigned long b;
    for (i = 0; i < 2000; i++) {
        key_of(i, key);
        put(&t, key, i * 3);
    }
    /* Growth fires when 1536 entries sit in 2048 buckets, giving 4096. That holds 3072 entries, so
       2000 never trigger another growth. */
    CHECK(t.count == 2000 && t.size == 4096);
    for (i = 0; i < 2000; i += 2) {
        key_of(i, key);
        put(&t, key, -i);
    }
    /* i = 0, 3, ..., 1998 deletes 667 keys. A second delete of the same key must fail. */
    for (i = 0; i < 2000; i += 3) {
        key_of(i, key);
        CHECK(delete(&t, key));
        CHECK(!delete(&t, key));
    }
    CHECK(t.count == 2000 - 667);
    for (i = 0; i < 2100; i++) {
        int there;
        key_of(i, key);
        there = get(&t, key, &v);
        if (i >= 2000 || i % 3 == 0)
            CHECK(!there);
        else {
            /* Odd survivors keep i*3; even survivors were overwritten with -i. */
            CHECK(there && v == (i % 2 ? i * 3 : -i));
            found += there;
        }
    }
    CHECK(found == 2000 - 667);
    for (b = 0; b < t.size; b++) {
        struct entry *e, *next;
        for (e = t.buckets[b]; e; e = next) {
            next = e->next;
            chained++;
            free(e->key);
            free(e);
        }
    }
    /* Counting by walking every chain shows that grow and delete lost or duplicated no entry. */
    CHECK(chained == found);
    free(t.buckets);
}

/* Lists and trees ------------------------------------------------------------ */

struct node {
    long key;
    struct node *next;
};

/* n must be the list's length. Walks to node n/2-1, cuts there, sorts the halves recursively, and
   merges through a pointer to the tail link. For n = 5 the halves hold 2 and 3 nodes. */
static struct node *merge_sort(struct node *list, long n)
{
    struct node *a, *b, **tail, *result, *p;
    long i;
    if (n < 2)
        return list;
    p = list;
    for (i = 1; i < n / 2; i++)
        p = p->next;
    b = p->next;
    p->next = 0;
    a = merge_sort(list, n / 2);
    b = merge_sort(b, n - n / 2);
    tail = &result;
    while (a && b) {
        /* b is taken only when strictly smaller, so equal keys keep their order. least names
           whichever head variable moves on. */
        struct node **least = b->key < a->key ? &b : &a;
        *tail = *least;
        tail = &(*least)->next;
        *least = (*least)->next;
    }
    *tail = a ? a : b;
    return result;
}

struct tree {
    long key;
    struct tree *left, *right;
};

/* Returns the root of the updated subtree. A key already present matches neither branch and is
   left alone. */
static struct tree *insert(struct tree *t, long key)
{
    if (!t) {
        t = malloc(sizeof *t);
        t->key = key;
        t->left = t->right = 0;
    } else if (key < t->key)
        t->left = insert(t->left, key);
    else if (key > t->key)
        t->right = insert(t->right, key);
    return t;
}

/* Returns the new subtree root, unchanged if the key is absent. A node with two children takes the
   key of its in-order successor, the leftmost node on the right. That key is then removed from the
   right subtree, where it has no left child and falls into the one-child case. */
static struct tree *remove_key(struct tree *t, long key)
{
    struct tree *gone;
    if (!t)
        return 0;
    if (key < t->key)
        t->left = remove_key(t->left, key);
    else if (key > t->key)
        t->right = remove_key(t->right, key);
    else if (t->left && t->right) {
        struct tree *m = t->right;
        while (m->left)
            m = m->left;
        t->key = m->key;
        t->right = remove_key(t->right, m->key);
    } else {
        gone = t;
        t = t->left ? t->left : t->right;
        free(gone);
    }
    return t;
}

/* Walks in order: the count, and whether the keys rise. */
static long walk(const struct tree *t, long *last, int *sorted)
{
    long n;
    if (!t)
        return 0;
    n = walk(t->left, last, sorted);
    /* A key equal to or below the previous one clears *sorted, so *last must start below the
       smallest key. */
    if (t->key <= *last)
        *sorted = 0;
    *last = t->key;
    return n + 1 + walk(t->right, last, sorted);
}

/* Children are freed first, since the parent holds their only pointers. */
static void free_tree(struct tree *t)
{
    if (t) {
        free_tree(t->left);
        free_tree(t->right);
        free(t);
    }
}

struct dnode {
    struct dnode *prev, *next;
    int value;
};

static void linking(void)
{
    struct node *list = 0, *p;
    struct tree *tree = 0;
    struct dnode ring, *d;
    long i, n, last, sum = 0, back = 0;
    int sorted;
    for (i = 0; i < 1500; i++) {
        p = malloc(sizeof *p);
        /* Keys lie in -500..499. sum returns to zero after the walk only if the sorted list adds
           up to the same total. */
        p->key = (long)rnd(1000) - 500;
        sum += p->key;
        p->next = list;
        list = p;
    }
    list = merge_sort(list, 1500);
    /* last starts below any key. Each node is checked, then unlinked and freed. */
    for (n = 0, p = list, last = -1000; p; p = list, n++) {
        CHECK(p->key >= last);
        last = p->key;
        sum -= p->key;
        list = p->next;
        free(p);
    }
    CHECK(n == 1500 && sum == 0);

    /* 7919 shares no factor with 1000, so the keys cover 0..999 once each. */
    for (i = 0; i < 1000; i++)
        tree = insert(tree, (i * 7919) % 1000);
    /* 31 is also coprime to 1000, so 250 distinct multiples of 4 are removed, leaving 750 keys.
       999 is not among them and remains the largest. */
    for (i = 0; i < 1000; i += 4)
        tree = remove_key(tree, (i * 31) % 1000);
    last = -1;
    sorted = 1;
    CHECK(walk(tree, &last, &sorted) == 750 && sorted && last == 999);
    free_tree(tree);

    /* The sentinel marks an empty ring by pointing at itself, so insertion and removal need no
       null checks. */
    ring.prev = ring.next = &ring;
    for (i = 0; i < 100; i++) {
        d = malloc(sizeof *d);
        d->value = (int)i;
        /* even values at the front, odd at the back */
        if (i % 2 == 0) {
            d->next = ring.next;
            d->prev = &ring;
        } else {
            d->prev = ring.prev;
            d->next = &ring;
        }
        /* The new node's own links are set first, so these two writes splice it in at either end. */
        d->prev->next = d;
        d->next->prev = d;
    }
    for (d = ring.next, i = 0; d != &ring; d = d->next, i++)
        CHECK(d->value == (i < 50 ? 98 - 2 * i : 2 * i - 99));
    while (ring.prev != &ring) {
        d = ring.prev;
        /* Folding in base 3 modulo 1000003 makes the result depend on the order of removal. */
        back = back * 3 + d->value;
        d->prev->next = d->next;
        d->next->prev = d->prev;
        free(d);
        back %= 1000003L;
    }
    /* Taken from the back: 99, 97, ..., 1, then 0, 2, ..., 98. */
    for (i = 0, sum = 0; i < 100; i++) {
        sum = sum * 3 + (i < 50 ? 99 - 2 * i : 2 * i - 100);
        sum %= 1000003L;
    }
    CHECK(ring.next == &ring && back == sum);
}

/* The second blocks call runs on a heap already used by the hash table and list tests, with slots
   emptied and the seed carried on. */
int main(void)
{
    blocks();
    hashing();
    linking();
    blocks();
    return conform_done("heap");
}
