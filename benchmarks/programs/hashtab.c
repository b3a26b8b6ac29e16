/* Hash table: words made from a generator are inserted into a chained
   table of 1021 buckets with their counts, looked up again, some removed;
   prints the distinct words, the longest chain and a checksum of the
   counts. */
#include <stdio.h>
#include <string.h>

#define BUCKETS 1021
#define WORDS 12000
#define POOL 4000 /* more than the 3,900 words of 2 to 5 letters a to e */

/* One distinct word with its occurrence count; next links entries of the same bucket chain or,
   after removal, of the free list. */
struct entry {
    struct entry *next;
    char word[8];
    long count;
};

static struct entry pool[POOL];
static int pool_used;
static struct entry *bucket[BUCKETS];
static struct entry *free_list;
static unsigned long seed = 99;

static unsigned hash(const char *s)
{
    unsigned long h = 5381;
    while (*s)
        h = (h * 33) ^ (unsigned char)*s++;
    return (unsigned)(h % BUCKETS);
}

static void make_word(char *w)
{
    int n, i;
    seed = seed * 69069UL + 1;
    /* Bits 28 and 29 of the seed give 0 to 3, so a word has 2 to 5 letters and always fits in
       word[8] with its terminator. */
    n = 2 + (int)((seed >> 28) & 3);
    for (i = 0; i < n; i++) {
        seed = seed * 69069UL + 1;
        w[i] = (char)('a' + (seed >> 24) % 5);
    }
    w[n] = '\0';
}

static struct entry *lookup(const char *w)
{
    struct entry *e;
    for (e = bucket[hash(w)]; e != NULL; e = e->next)
        if (strcmp(e->word, w) == 0)
            return e;
    return NULL;
}

/* A repeat only raises the count. A new word takes a recycled entry first, then a fresh pool slot,
   and is dropped silently when both are used up; it goes at the head of its chain. */
static void insert(const char *w)
{
    struct entry *e = lookup(w);
    unsigned h;
    if (e != NULL) {
        e->count++;
        return;
    }
    if (free_list != NULL) {
        e = free_list;
        free_list = e->next;
    } else if (pool_used < POOL)
        e = &pool[pool_used++];
    else
        return;
    strcpy(e->word, w);
    e->count = 1;
    h = hash(w);
    e->next = bucket[h];
    bucket[h] = e;
}

static int remove_word(const char *w)
{
    struct entry **p;
    /* p holds the address of the link that points at the current entry, so unlinking is one
       assignment whether the match is first in its bucket or deeper. The entry then goes onto the
       free list for reuse. */
    for (p = &bucket[hash(w)]; *p != NULL; p = &(*p)->next)
        if (strcmp((*p)->word, w) == 0) {
            struct entry *e = *p;
            *p = e->next;
            e->next = free_list;
            free_list = e;
            return 1;
        }
    return 0;
}

int main(void)
{
    char w[8];
    int i, distinct = 0, longest = 0, removed = 0, found = 0;
    unsigned long check = 0;
    for (i = 0; i < WORDS; i++) {
        make_word(w);
        insert(w);
    }
    /* Restarting the generator replays the same 12000 words, so lookups target inserted words; a
       word removed at one index is no longer found, or removed again, at its later repeats. */
    seed = 99;
    for (i = 0; i < WORDS; i++) {
        make_word(w);
        found += lookup(w) != NULL;
        if (i % 7 == 0)
            removed += remove_word(w);
    }
    for (i = 0; i < BUCKETS; i++) {
        struct entry *e;
        int chain = 0;
        for (e = bucket[i]; e != NULL; e = e->next) {
            chain++;
            check = (check * 17 + (unsigned long)e->count + (unsigned long)hash(e->word)) & 0xFFFFFFFFUL;
        }
        distinct += chain;
        if (chain > longest)
            longest = chain;
    }
    printf("hashtab: %d found, %d removed, %d left, longest chain %d, checksum %08lx\n", found, removed, distinct,
           longest, check);
    return 0;
}
