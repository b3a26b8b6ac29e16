/* String search: Boyer-Moore-Horspool and a naive search over a generated
   text, both counting every occurrence of a set of patterns. */
#include <stdio.h>
#include <string.h>

#define TEXT 6000

static char text[TEXT + 1];
static const char *patterns[] = {"the", "quick", "brown fox", "lazy dog", "xyzzy", "over the", "a", "jumps"};

static void make_text(void)
{
    static const char *words[] = {"the ", "quick ", "brown ", "fox ", "jumps ", "over ", "the ", "lazy ", "dog. ", "a "};
    unsigned long s = 7;
    int n = 0;
    while (n < TEXT) {
        const char *w;
        s = s * 69069UL + 1;
        /* The generator modulo 10 picks a word; "the " is listed twice, so it comes up about twice
           as often as the others. */
        w = words[(s >> 16) % 10];
        while (*w && n < TEXT)
            text[n++] = *w++;
    }
    text[n] = 0;
}

static int naive(const char *t, int n, const char *p)
{
    int m = (int)strlen(p), i, j, count = 0;
    for (i = 0; i + m <= n; i++) {
        for (j = 0; j < m && t[i + j] == p[j]; j++)
            ;
        if (j == m)
            count++;
    }
    return count;
}

/* shift gives, for a byte under the pattern's last position, how far the window moves: m for bytes
   absent from p[0..m-2], else the distance from their last occurrence there to the end. For "the",
   't' gives 2, 'h' gives 1, every other byte 3. */
static int horspool(const char *t, int n, const char *p)
{
    int shift[256];
    int m = (int)strlen(p), i, count = 0;
    for (i = 0; i < 256; i++)
        shift[i] = m;
    for (i = 0; i < m - 1; i++)
        shift[(unsigned char)p[i]] = m - 1 - i;
    i = 0;
    while (i + m <= n) {
        int j = m - 1;
        while (j >= 0 && t[i + j] == p[j])
            j--;
        if (j < 0)
            count++;
        /* The shift depends only on the text byte under the last position, whether a match was
           found or not, so overlapping occurrences are still counted. */
        i += shift[(unsigned char)t[i + m - 1]];
    }
    return count;
}

int main(void)
{
    int k, total = 0, ok = 1;
    make_text();
    for (k = 0; k < (int)(sizeof patterns / sizeof patterns[0]); k++) {
        int a = naive(text, TEXT, patterns[k]);
        int b = horspool(text, TEXT, patterns[k]);
        if (a != b)
            ok = 0;
        total += a;
    }
    printf("strsearch: %s %d matches\n", ok ? "ok" : "FAILED", total);
    return ok ? 0 : 1;
}
