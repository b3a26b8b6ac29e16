/* Linked lists: builds a list of 3000 nodes from a generator, reverses it,
   sorts it by merge sort, removes every node divisible by 3, splits and
   merges it, repeated a few times; prints lengths and checksums. */
#include <stdio.h>
#include <stdlib.h>

#define NODES 3000
#define ROUNDS 5

struct node {
    struct node *next;
    long value;
};

static unsigned long seed = 7;

/* Each new node is pushed at the front, so the list holds the generated values in reverse order;
   if malloc fails, the shorter list built so far is returned. Values are 20 bits, 0 to 1048575. */
static struct node *build(int n)
{
    struct node *head = NULL;
    int i;
    for (i = 0; i < n; i++) {
        struct node *p = (struct node *)malloc(sizeof *p);
        if (p == NULL)
            return head;
        seed = seed * 1103515245UL + 12345UL;
        p->value = (long)((seed >> 8) & 0xFFFFF);
        p->next = head;
        head = p;
    }
    return head;
}

/* Relinks the nodes in place in one pass and returns the old tail as the new head. */
static struct node *reverse(struct node *p)
{
    struct node *r = NULL;
    while (p != NULL) {
        struct node *n = p->next;
        p->next = r;
        r = p;
        p = n;
    }
    return r;
}

static struct node *merge(struct node *a, struct node *b)
{
    /* head is a dummy node on the stack, so the first pick needs no special case and only
       head.next is returned. Taking from a on ties keeps equal values in their input order. */
    struct node head, *t = &head;
    while (a != NULL && b != NULL) {
        if (a->value <= b->value) {
            t->next = a;
            a = a->next;
        } else {
            t->next = b;
            b = b->next;
        }
        t = t->next;
    }
    t->next = a != NULL ? a : b;
    return head.next;
}

static struct node *merge_sort(struct node *p)
{
    struct node *slow, *fast, *second;
    if (p == NULL || p->next == NULL)
        return p;
    slow = p;
    /* fast starts one node ahead so slow stops at the end of the first half: 2 nodes split 1 and
       1, 3 nodes split 2 and 1, so each recursive call gets a shorter list. */
    fast = p->next;
    while (fast != NULL && fast->next != NULL) {
        slow = slow->next;
        fast = fast->next->next;
    }
    second = slow->next;
    slow->next = NULL;
    return merge(merge_sort(p), merge_sort(second));
}

static struct node *remove_thirds(struct node *p)
{
    /* link is the address of the pointer to the current node, so removing the head updates p
       itself and no previous-node variable is needed. */
    struct node **link = &p;
    while (*link != NULL) {
        if ((*link)->value % 3 == 0) {
            struct node *dead = *link;
            *link = dead->next;
            free(dead);
        } else
            link = &(*link)->next;
    }
    return p;
}

static unsigned long checksum(const struct node *p, long *length)
{
    unsigned long sum = 0;
    long n = 0;
    for (; p != NULL; p = p->next, n++)
        sum = (sum * 31 + (unsigned long)p->value) & 0xFFFFFFFFUL;
    *length = n;
    return sum;
}

static void release(struct node *p)
{
    while (p != NULL) {
        struct node *n = p->next;
        free(p);
        p = n;
    }
}

int main(void)
{
    int r, sorted = 1;
    long len;
    unsigned long total = 0;
    for (r = 0; r < ROUNDS; r++) {
        struct node *list = build(NODES), *p, *odd = NULL, *even = NULL;
        int k = 0;
        list = reverse(list);
        list = merge_sort(list);
        for (p = list; p != NULL && p->next != NULL; p = p->next)
            if (p->value > p->next->value)
                sorted = 0;
        list = remove_thirds(list);
        /* Split alternately and merge back: the order must survive. */
        while (list != NULL) {
            p = list;
            list = list->next;
            if (k++ & 1) {
                p->next = odd;
                odd = p;
            } else {
                p->next = even;
                even = p;
            }
        }
        list = merge(reverse(odd), reverse(even));
        /* After the loop, len holds the length from the last round only. */
        total = (total * 7 + checksum(list, &len)) & 0xFFFFFFFFUL;
        release(list);
    }
    printf("linklist: %s, %ld left in the last round, checksum %08lx\n", sorted ? "sorted" : "WRONG", len, total);
    return !sorted;
}
