/* Text handling: a line tokenizer, a hash table of words with counts, and
   number formatting, as an editor or a report generator would have them. */
#define TABLE 257
/* Words are kept to at most MAXWORD-1 characters; longer input is cut to that length. */
#define MAXWORD 32

/* A counted word. Words with the same hash value are chained through next. */
struct word {
    char text[MAXWORD];
    int count;
    struct word *next;
};

/* Every word lives in this fixed pool, and pool_used is the next free slot. At most 2000 distinct
   words are ever stored, and none is freed. */
static struct word pool[2000];
static int pool_used;
/* Bucket heads, one per hash value in 0..TABLE-1; an empty bucket is null. */
static struct word *table[TABLE];

/* Multiplies by 31 and adds each byte, reducing modulo TABLE at the end. For example, "ab" gives
   97*31+98 = 3105, and 3105 % 257 = 21. */
static unsigned hash(const char *s)
{
    unsigned h = 0;
    while (*s)
        h = h * 31 + (unsigned char)*s++;
    return h % TABLE;
}

/* True when both strings match character by character up to and including the terminator. */
static int same(const char *a, const char *b)
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

/* Returns the entry for s. With create set, a missing word is added with count 0 at the head of
   its chain. Returns null when the word is absent and create is not set, or when the pool is full.
   Stored text is cut to MAXWORD-1 characters. */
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

/* Splits a line into runs of letters and underscores, folds them to lower case and counts each in
   the table. The number returned also includes words a full pool could not store. */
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

/* Writes value in the given base, with digits above 9 as lowercase letters, padded with pad up to
   width. Returns a pointer to the terminator so calls can be chained. For example, 255 in base 16
   with width 4 and pad '0' gives "00ff". */
char *format_number(char *out, long value, int base, int width, char pad)
{
    char digits[34];
    int n = 0, neg = value < 0;
    /* Negation is done in unsigned arithmetic, so the most negative long still yields its
       magnitude. */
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
    /* Digits were built least significant first, so they are copied out in reverse. */
    while (n)
        *out++ = digits[--n];
    *out = 0;
    return out;
}

/* Scans every bucket for the highest count; on ties the entry found first is kept. With no counted
   word it returns 0 and *best stays null. */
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

/* A small formatter in the manner of printf: %d %u %x %s %c %% with width,
   left adjustment and zero padding, writing into a bounded buffer. */
struct out {
    char *buf;
    int size;
    /* Counts every character produced, even past the buffer, so format can return the length the
       output needed. */
    int len;
};

/* Stores c only while a byte remains for the terminator, but always advances len. */
static void put(struct out *o, char c)
{
    if (o->len < o->size - 1)
        o->buf[o->len] = c;
    o->len++;
}

/* Right-aligns s with pad, or with left set appends spaces. A string at least width long is
   written unpadded. */
static void put_padded(struct out *o, const char *s, int width, int left, char pad)
{
    int n = 0;
    while (s[n])
        n++;
    if (!left)
        while (n < width) {
            put(o, pad);
            width--;
        }
    while (*s)
        put(o, *s++);
    if (left)
        while (n < width) {
            put(o, ' ');
            width--;
        }
}

/* Takes arguments from args in order. A missing argument reads as 0, as "(null)" for %s and as '?'
   for %c. Returns the full length the output needed, which exceeds size-1 when the output was
   truncated. */
int format(char *buf, int size, const char *fmt, const long *args, int nargs)
{
    struct out o;
    char number[40];
    int used = 0;
    o.buf = buf;
    o.size = size;
    o.len = 0;
    while (*fmt) {
        int width = 0, left = 0;
        char pad = ' ';
        if (*fmt != '%') {
            put(&o, *fmt++);
            continue;
        }
        fmt++;
        /* Flags are recognised only in the order '-' then '0'. Zero padding applies to %d, %u and
           %x, and only when not left-aligned. */
        if (*fmt == '-') {
            left = 1;
            fmt++;
        }
        if (*fmt == '0') {
            pad = '0';
            fmt++;
        }
        while (*fmt >= '0' && *fmt <= '9')
            width = width * 10 + (*fmt++ - '0');
        switch (*fmt) {
        case 'd':
            format_number(number, used < nargs ? args[used++] : 0, 10, 0, ' ');
            put_padded(&o, number, width, left, pad);
            break;
        case 'u':
        case 'x': {
            unsigned long v = used < nargs ? (unsigned long)args[used++] : 0;
            int base = *fmt == 'x' ? 16 : 10;
            char *p = number + sizeof number - 1;
            *p = 0;
            do {
                int d = (int)(v % (unsigned)base);
                *--p = (char)(d < 10 ? '0' + d : 'a' + d - 10);
                v /= (unsigned)base;
            } while (v);
            put_padded(&o, p, width, left, pad);
            break;
        }
        case 's':
            put_padded(&o, used < nargs ? (char *)args[used++] : "(null)", width, left, ' ');
            break;
        case 'c':
            number[0] = (char)(used < nargs ? args[used++] : '?');
            number[1] = 0;
            put_padded(&o, number, width, left, ' ');
            break;
        case '%':
            put(&o, '%');
            break;
        /* A lone '%' at the end: stepping back makes the fmt++ below land on the terminator, so
           the loop ends. */
        case 0:
            fmt--;
            break;
        /* An unknown conversion is copied through with its percent sign. */
        default:
            put(&o, '%');
            put(&o, *fmt);
        }
        fmt++;
    }
    /* The terminator goes at the end of the output, or at the last byte of a truncated buffer. */
    if (size > 0)
        buf[o.len < size ? o.len : size - 1] = 0;
    return o.len;
}

/* Line editing: insert and delete in a gap buffer. */
struct gap {
    /* Text before the cursor is text[0..before) and text after it is text[after..512); the gap in
       between is free. */
    char text[512];
    int before;
    int after;
};

void gap_init(struct gap *g)
{
    g->before = 0;
    g->after = 512;
}

/* Inserts at the cursor. Returns 0 when the gap is empty, that is, when the buffer holds 512
   characters. */
int gap_insert(struct gap *g, char c)
{
    if (g->before >= g->after)
        return 0;
    g->text[g->before++] = c;
    return 1;
}

/* Deletes the character before the cursor by widening the gap. */
int gap_delete(struct gap *g)
{
    if (g->before == 0)
        return 0;
    g->before--;
    return 1;
}

/* Moves the cursor to position to by shifting characters across the gap one at a time. A target
   past either end stops at that end. */
void gap_move(struct gap *g, int to)
{
    while (g->before > to && g->before > 0)
        g->text[--g->after] = g->text[--g->before];
    while (g->before < to && g->after < 512)
        g->text[g->before++] = g->text[g->after++];
}

/* Copies the text without the gap into out, writing at most room-1 characters plus a terminator.
   Returns the number of characters written. */
int gap_copy(const struct gap *g, char *out, int room)
{
    int n = 0, i;
    for (i = 0; i < g->before && n < room - 1; i++)
        out[n++] = g->text[i];
    for (i = g->after; i < 512 && n < room - 1; i++)
        out[n++] = g->text[i];
    out[n] = 0;
    return n;
}
