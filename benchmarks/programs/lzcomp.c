/* LZ-style compression: a text of 16 KB made from a small vocabulary is
   compressed with a hash-chained LZ77 (literal runs and back references of
   up to 18 bytes within 4 KB), decompressed, and compared; prints the sizes
   and a checksum of the compressed stream. */
#include <stdio.h>
#include <string.h>

#define TEXT_SIZE 16384
#define WINDOW 4096
#define MIN_MATCH 3
#define MAX_MATCH 18
#define HASH_SIZE 4096
#define MAX_CHAIN 16

static unsigned char text[TEXT_SIZE];
static unsigned char packed[TEXT_SIZE + TEXT_SIZE / 8 + 16];
static unsigned char unpacked[TEXT_SIZE];
/* head[h] is the latest position whose three bytes hash to h and prev[i] the previous position
   with the same hash, making chains newest first; -1 ends a chain. */
static int head[HASH_SIZE];
static int prev[TEXT_SIZE];

static unsigned hash3(const unsigned char *p)
{
    /* The mask keeps 12 bits, so HASH_SIZE must stay a power of two. */
    return ((unsigned)p[0] << 6 ^ (unsigned)p[1] << 3 ^ p[2]) & (HASH_SIZE - 1);
}

/* Output: a flag byte announces eight items, each a literal byte (flag bit
   0) or a reference of two bytes (flag bit 1): 12 bits of distance - 1 and
   4 bits of length - MIN_MATCH. */
static int compress(const unsigned char *in, int n, unsigned char *out)
{
    /* bit counts the items under the current flag byte; starting at 8 forces a flag byte to be
       reserved before the first item. */
    int i = 0, o = 0, flag_pos = 0, bit = 8, k;
    for (k = 0; k < HASH_SIZE; k++)
        head[k] = -1;
    while (i < n) {
        int best_len = 0, best_dist = 0;
        if (bit == 8) {
            flag_pos = o++;
            out[flag_pos] = 0;
            bit = 0;
        }
        /* Matches are searched only while three bytes remain for hashing; a chain walk stops at
           -1, past the window, or after MAX_CHAIN candidates. */
        if (i + MIN_MATCH <= n) {
            unsigned h = hash3(in + i);
            int cand = head[h], chain = 0;
            while (cand >= 0 && i - cand <= WINDOW && chain++ < MAX_CHAIN) {
                /* limit keeps the length within the 4-bit field and the input. Comparison may run
                   into bytes at i itself, so a run of one repeated byte gives distance 1 with
                   length up to 18. */
                int len = 0, limit = n - i < MAX_MATCH ? n - i : MAX_MATCH;
                while (len < limit && in[cand + len] == in[i + len])
                    len++;
                if (len > best_len) {
                    best_len = len;
                    best_dist = i - cand;
                }
                cand = prev[cand];
            }
        }
        if (best_len >= MIN_MATCH) {
            out[flag_pos] |= (unsigned char)(1 << bit);
            out[o++] = (unsigned char)((best_dist - 1) >> 4);
            /* Example: distance 300 and length 7 store 299 = 0x12B and 4, giving bytes 0x12 and
               0xB4; WINDOW 4096 keeps distance - 1 within 12 bits. */
            out[o++] = (unsigned char)(((best_dist - 1) & 15) << 4 | (best_len - MIN_MATCH));
        } else {
            best_len = 1;
            out[o++] = in[i];
        }
        bit++;
        /* Every consumed position enters the chains, including those inside a match, so later
           searches can find them; the last two positions are skipped because hash3 reads three
           bytes. */
        for (k = 0; k < best_len; k++, i++)
            if (i + MIN_MATCH <= n) {
                unsigned h = hash3(in + i);
                prev[i] = head[h];
                head[h] = i;
            }
    }
    return o;
}

static int decompress(const unsigned char *in, int n, unsigned char *out)
{
    int i = 0, o = 0, bit, flags;
    while (i < n) {
        flags = in[i++];
        /* The i < n test ends the last group, whose flag byte may announce fewer than eight items. */
        for (bit = 0; bit < 8 && i < n; bit++) {
            if (flags & (1 << bit)) {
                /* Undoes the packing of the two reference bytes; copying one byte at a time lets a
                   reference overlap the bytes it is still producing. */
                int dist = (in[i] << 4 | in[i + 1] >> 4) + 1, len = (in[i + 1] & 15) + MIN_MATCH;
                i += 2;
                while (len-- > 0) {
                    out[o] = out[o - dist];
                    o++;
                }
            } else
                out[o++] = in[i++];
        }
    }
    return o;
}

int main(void)
{
    static const char *const vocabulary[] = { "the ", "quick ", "brown ", "fox ", "jumps ", "over ", "lazy ",
                                              "dog ", "and ", "runs ", "far ", "away, ", "while ", "a ",
                                              "cat ", "sleeps.\n" };
    unsigned long seed = 5, check = 0;
    int n = 0, packed_len, unpacked_len, i;
    while (n < TEXT_SIZE) {
        const char *w;
        int len;
        seed = seed * 69069UL + 1;
        /* Bits 20 to 23 pick one of the 16 words; the last word is cut so the text is exactly
           TEXT_SIZE bytes. */
        w = vocabulary[(seed >> 20) & 15];
        len = (int)strlen(w);
        if (n + len > TEXT_SIZE)
            len = TEXT_SIZE - n;
        memcpy(text + n, w, (size_t)len);
        n += len;
    }
    packed_len = compress(text, TEXT_SIZE, packed);
    unpacked_len = decompress(packed, packed_len, unpacked);
    for (i = 0; i < packed_len; i++)
        check = (check * 257 + packed[i]) % 1000003UL;
    printf("lzcomp: %d bytes packed to %d, unpacked %d %s, checksum %lu\n", TEXT_SIZE, packed_len, unpacked_len,
           unpacked_len == TEXT_SIZE && memcmp(text, unpacked, TEXT_SIZE) == 0 ? "equal" : "DIFFERENT", check);
    return 0;
}
