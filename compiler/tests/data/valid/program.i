# 0 "/work/wt/fuzz/compiler/tests/data/valid/program.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "/work/wt/fuzz/compiler/tests/data/valid/program.c"
# 11 "/work/wt/fuzz/compiler/tests/data/valid/program.c"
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

struct entry {
    struct entry *next;
    unsigned count;
    char word[1];
};

static struct entry *table[101];
static unsigned long seen[256 / (8 * sizeof(unsigned long))];

static unsigned hash(const char *s)
{
    unsigned h = 0;
    while (*s)
        h = h * 31u + (unsigned char)*s++;
    return h % (sizeof(table) / sizeof((table)[0]));
}

static struct entry *lookup(const char *word, int create)
{
    struct entry **slot = &table[hash(word)];
    struct entry *e;
    for (e = *slot; e != ((void *)0); e = e->next)
        if (strcmp(e->word, word) == 0)
            return e;
    if (!create)
        return ((void *)0);
    e = (struct entry *)malloc(sizeof *e + strlen(word));
    if (e == ((void *)0))
        return ((void *)0);
    strcpy(e->word, word);
    e->count = 0;
    e->next = *slot;
    *slot = e;
    return e;
}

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
    do {
        c = getchar();
        if (c != (-1))
            ((seen)[((unsigned char)c) / (8 * sizeof(unsigned long))] |= 1UL << (((unsigned char)c) % (8 * sizeof(unsigned long))));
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
            if (c != (-1) && c != ' ' && c != '\n' && length < sizeof buffer - 1) {
                buffer[length++] = (char)c;
                break;
            }
            buffer[length] = '\0';
            if (state == in_word) {
                struct entry *e = lookup(buffer, 1);
                if (e)
                    e->count++;
                words++;
            }
            state = between;
            break;
        }
    } while (c != (-1));
    return words;
}

int main(int argc, char **argv)
{
    struct entry *all[512];
    size_t n = 0, i;
    int words = read_words();
    unsigned b;
    for (i = 0; i < (sizeof(table) / sizeof((table)[0])); i++) {
        struct entry *e;
        for (e = table[i]; e && n < (sizeof(all) / sizeof((all)[0])); e = e->next)
            all[n++] = e;
    }
    qsort(all, n, sizeof all[0], by_count);
    for (i = 0; i < n && i < 10; i++)
        printf("%-20s %u\n", all[i]->word, all[i]->count);
    for (b = 0; b < 256; b++)
        if ((((seen)[(b) / (8 * sizeof(unsigned long))] >> ((b) % (8 * sizeof(unsigned long)))) & 1UL) && b >= ' ' && b < 127)
            printf("%c", (int)b);
    printf("\n%d words, %lu distinct, %d arguments\n", words, (unsigned long)n, argc);
    if (argc > 1 && argv[1][0] == '-')
        fprintf(stderr, "%s: no options\n", argv[0]);
    return 0;
}
