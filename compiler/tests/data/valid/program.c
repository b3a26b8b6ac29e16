/* A complete small program in the style of C89 library code: a header
   part with the usual declarations, a hash table of words, a sort with a
   comparison callback, bit sets, a small state machine and main. */
#define NULL ((void *)0)
#define EOF (-1)
/* Bits in one unsigned long. SET_BIT and HAS_BIT pick word n / BITS_PER_WORD and bit n %
   BITS_PER_WORD, so with a 32-bit long, n = 65 is bit 1 of word 2. */
#define BITS_PER_WORD (8 * sizeof(unsigned long))
#define SET_BIT(set, n) ((set)[(n) / BITS_PER_WORD] |= 1UL << ((n) % BITS_PER_WORD))
#define HAS_BIT(set, n) (((set)[(n) / BITS_PER_WORD] >> ((n) % BITS_PER_WORD)) & 1UL)
#define COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

typedef unsigned long size_t;
typedef struct file FILE;
extern FILE *stdout, *stderr;
int fprintf(FILE *, const char *, ...);
int printf(const char *, ...);
int getchar(void);
void *malloc(size_t);
void free(void *);
int strcmp(const char *, const char *);
size_t strlen(const char *);
char *strcpy(char *, const char *);
void qsort(void *, size_t, size_t, int (*)(const void *, const void *));

/* word[1] is the last member, and the allocation in lookup gives it strlen(word) more bytes, which
   together with its own byte hold the terminator. */
struct entry {
    struct entry *next;
    unsigned count;
    char word[1];
};

static struct entry *table[101];
/* One bit per byte value 0 to 255, set by read_words and read back by main. */
static unsigned long seen[256 / (8 * sizeof(unsigned long))];

static unsigned hash(const char *s)
{
    unsigned h = 0;
    /* Unsigned arithmetic wraps, so a long word cannot overflow into undefined behaviour; the
       result is reduced to a bucket from 0 to 100. */
    while (*s)
        h = h * 31u + (unsigned char)*s++;
    return h % COUNT_OF(table);
}

static struct entry *lookup(const char *word, int create)
{
    struct entry **slot = &table[hash(word)];
    struct entry *e;
    for (e = *slot; e != NULL; e = e->next)
        if (strcmp(e->word, word) == 0)
            return e;
    /* When the word is not found, the result is NULL without create, and NULL again on an
       allocation failure, which read_words checks before counting. */
    if (!create)
        return NULL;
    e = (struct entry *)malloc(sizeof *e + strlen(word));
    if (e == NULL)
        return NULL;
    strcpy(e->word, word);
    e->count = 0;
    /* New entries go to the front of their bucket's chain. */
    e->next = *slot;
    *slot = e;
    return e;
}

/* qsort passes pointers to the array's elements, which are themselves entry pointers. Higher
   counts sort first; equal counts fall back to ascending strcmp order. */
static int by_count(const void *a, const void *b)
{
    const struct entry *const *x = (const struct entry *const *)a;
    const struct entry *const *y = (const struct entry *const *)b;
    if ((*x)->count != (*y)->count)
        return (*x)->count < (*y)->count ? 1 : -1;
    return strcmp((*x)->word, (*y)->word);
}

enum state { between, in_word, in_number };

static int read_words(void)
{
    char buffer[64];
    unsigned length = 0;
    enum state state = between;
    int c, words = 0;
    /* The body runs once more with c == EOF, which closes a word that ends the input without a
       following space or newline. */
    do {
        c = getchar();
        if (c != EOF)
            SET_BIT(seen, (unsigned char)c);
        switch (state) {
        case between:
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                state = in_word;
            else if (c >= '0' && c <= '9')
                state = in_number;
            else
                break;
            length = 0;
            buffer[length++] = (char)c;
            break;
        case in_word:
        case in_number:
            /* At 63 stored characters the word is closed and the current character is not stored,
               which leaves room for the terminator in the 64-byte buffer. */
            if (c != EOF && c != ' ' && c != '\n' && length < sizeof buffer - 1) {
                buffer[length++] = (char)c;
                break;
            }
            buffer[length] = '\0';
            /* Numbers are collected but neither stored nor counted. */
            if (state == in_word) {
                struct entry *e = lookup(buffer, 1);
                if (e)
                    e->count++;
                words++;
            }
            state = between;
            break;
        }
    } while (c != EOF);
    return words;
}

int main(int argc, char **argv)
{
    struct entry *all[512];
    size_t n = 0, i;
    int words = read_words();
    unsigned b;
    for (i = 0; i < COUNT_OF(table); i++) {
        struct entry *e;
        /* Collection stops at 512 entries, the size of all. */
        for (e = table[i]; e && n < COUNT_OF(all); e = e->next)
            all[n++] = e;
    }
    qsort(all, n, sizeof all[0], by_count);
    for (i = 0; i < n && i < 10; i++)
        printf("%-20s %u\n", all[i]->word, all[i]->count);
    /* Only printable ASCII, 32 to 126, is echoed from the set of bytes seen. */
    for (b = 0; b < 256; b++)
        if (HAS_BIT(seen, b) && b >= ' ' && b < 127)
            printf("%c", (int)b);
    printf("\n%d words, %lu distinct, %d arguments\n", words, (unsigned long)n, argc);
    if (argc > 1 && argv[1][0] == '-')
        fprintf(stderr, "%s: no options\n", argv[0]);
    return 0;
}
