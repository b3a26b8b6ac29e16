/* Text handling: a line tokenizer, a hash table of words with counts, and
   number formatting, as an editor or a report generator would have them. */
#define TABLE 257
#define MAXWORD 32

struct word {
    char text[MAXWORD];
    int count;
    struct word *next;
};

static struct word pool[2000];
static int pool_used;
static struct word *table[TABLE];

static unsigned hash(const char *s)
{
    unsigned h = 0;
    while (*s)
        h = h * 31 + (unsigned char)*s++;
    return h % TABLE;
}

static int same(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

struct word *lookup(const char *s, int create)
{
    unsigned h = hash(s);
    struct word *w;
    int i;
    for (w = table[h]; w; w = w->next)
        if (same(w->text, s))
            return w;
    if (!create || pool_used >= 2000)
        return 0;
    w = &pool[pool_used++];
    for (i = 0; i < MAXWORD - 1 && s[i]; i++)
        w->text[i] = s[i];
    w->text[i] = 0;
    w->count = 0;
    w->next = table[h];
    table[h] = w;
    return w;
}

static int is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

int count_words(const char *line)
{
    char word[MAXWORD];
    int n = 0, len;
    while (*line) {
        while (*line && !is_letter(*line))
            line++;
        len = 0;
        while (is_letter(*line)) {
            if (len < MAXWORD - 1)
                word[len++] = (char)(*line | 32);
            line++;
        }
        if (len) {
            struct word *w;
            word[len] = 0;
            w = lookup(word, 1);
            if (w)
                w->count++;
            n++;
        }
    }
    return n;
}

char *format_number(char *out, long value, int base, int width, char pad)
{
    char digits[34];
    int n = 0, neg = value < 0;
    unsigned long u = neg ? -(unsigned long)value : (unsigned long)value;
    do {
        int d = (int)(u % (unsigned)base);
        digits[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
        u /= (unsigned)base;
    } while (u);
    if (neg)
        digits[n++] = '-';
    while (n < width)
        digits[n++] = pad;
    while (n)
        *out++ = digits[--n];
    *out = 0;
    return out;
}

int most_frequent(struct word **best)
{
    int i, top = 0;
    struct word *w;
    *best = 0;
    for (i = 0; i < TABLE; i++)
        for (w = table[i]; w; w = w->next)
            if (w->count > top) {
                top = w->count;
                *best = w;
            }
    return top;
}
