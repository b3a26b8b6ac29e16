#include <stdlib.h>
#include <string.h>
/* The heap: areas taken from the system, cut into blocks. Each block starts
   with its size (a multiple of 8, header included; bit 0 set when in use)
   and the size of the block before it in the area (0 for the first), so
   that a freed block merges with free neighbours on both sides at once.
   Free blocks are kept in doubly linked lists, one for each power of two
   of their size; a request looks in its own list and then takes the first
   block of any larger list, so no operation walks the whole heap. Every
   area ends with a header of size 0 marked in use. */
struct blk {
    unsigned long size;
    unsigned long prev;
    struct blk *next_free;
    struct blk *prev_free;
};

#define HDR 8UL
#define USED 1UL
#define NBINS 32
#define AREA 32768UL

void *_allocmem(unsigned long n);
static struct blk *bins[NBINS];

static int bin_of(unsigned long size)
{
    int b = 0;
    while (size > 31) {
        size >>= 1;
        ++b;
    }
    return b;
}

static void unlink_free(struct blk *b)
{
    if (b->prev_free)
        b->prev_free->next_free = b->next_free;
    else
        bins[bin_of(b->size)] = b->next_free;
    if (b->next_free)
        b->next_free->prev_free = b->prev_free;
}

static void link_free(struct blk *b)
{
    int i = bin_of(b->size);
    b->prev_free = 0;
    b->next_free = bins[i];
    if (bins[i])
        bins[i]->prev_free = b;
    bins[i] = b;
}

#define NEXT(b) ((struct blk *)((char *)(b) + ((b)->size & ~USED)))

/* Marks b in use with size bytes, returning the rest to the free lists when
   it is large enough to be a block. */
static void *take(struct blk *b, unsigned long size)
{
    unsigned long rest = b->size - size;
    struct blk *r;
    if (rest >= 16) {
        b->size = size;
        r = NEXT(b);
        r->size = rest;
        r->prev = size;
        NEXT(r)->prev = rest;
        link_free(r);
    }
    b->size |= USED;
    return (char *)b + HDR;
}

void *malloc(size_t n)
{
    unsigned long size, a;
    struct blk *b, *end;
    int i;
    if (n > 0x7FFF0000UL)
        return 0;
    size = (n + HDR + 7) & ~7UL;
    if (size < 16)
        size = 16;
    i = bin_of(size);
    for (b = bins[i]; b; b = b->next_free)
        if (b->size >= size) {
            unlink_free(b);
            return take(b, size);
        }
    for (++i; i < NBINS; ++i)
        if ((b = bins[i]) != 0) {
            unlink_free(b);
            return take(b, size);
        }
    a = size + HDR > AREA ? size + HDR : AREA;
    b = _allocmem(a);
    if (!b)
        return 0;
    b->size = a - HDR;
    b->prev = 0;
    end = NEXT(b);
    end->size = USED;
    end->prev = b->size;
    return take(b, size);
}

void free(void *p)
{
    struct blk *b, *n, *pr;
    if (!p)
        return;
    b = (struct blk *)((char *)p - HDR);
    b->size &= ~USED;
    n = NEXT(b);
    if (!(n->size & USED)) {
        unlink_free(n);
        b->size += n->size;
    }
    if (b->prev) {
        pr = (struct blk *)((char *)b - b->prev);
        if (!(pr->size & USED)) {
            unlink_free(pr);
            pr->size += b->size;
            b = pr;
        }
    }
    NEXT(b)->prev = b->size;
    link_free(b);
}

void *calloc(size_t n, size_t size)
{
    void *p;
    if (size && n > 0xFFFFFFFFUL / size)
        return 0;
    p = malloc(n * size);
    if (p)
        memset(p, 0, n * size);
    return p;
}

/* Keeps the block when it is big enough, else moves the contents. */
void *realloc(void *p, size_t n)
{
    struct blk *b;
    unsigned long have;
    void *q;
    if (!p)
        return malloc(n);
    if (n == 0) {
        free(p);
        return 0;
    }
    b = (struct blk *)((char *)p - HDR);
    have = (b->size & ~USED) - HDR;
    if (n <= have)
        return p;
    q = malloc(n);
    if (q) {
        memcpy(q, p, have);
        free(p);
    }
    return q;
}
