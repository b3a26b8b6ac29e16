/* Message digests and ciphers, the register-hungry code of their round
   functions written with macros as their reference sources do, for either
   size of int: MD5, SHA-1 and SHA-256 against their published test
   vectors (fed whole and in odd-sized pieces), XTEA encryption against its
   reference vector and back, and Base64 both ways. */
#include <string.h>
#include "conform.h"

typedef unsigned long u32;
typedef unsigned char u8;

/* Both rotations need x to fit in 32 bits already and n to be between 1 and 31. The final mask
   drops any bits shifted above bit 31 when unsigned long is wider than 32 bits. */
#define ROL(x, n) ((((x) << (n)) | ((x) >> (32 - (n)))) & 0xFFFFFFFFUL)
#define ROR(x, n) ((((x) >> (n)) | ((x) << (32 - (n)))) & 0xFFFFFFFFUL)

/* Writes two lowercase hex digits per byte, high nibble first, then a NUL, so out needs 2n+1
   chars. For example, byte 0xd4 becomes "d4". */
static void hex(const u8 *d, int n, char *out)
{
    static const char digits[] = "0123456789abcdef";
    int i;
    for (i = 0; i < n; i++) {
        *out++ = digits[d[i] >> 4];
        *out++ = digits[d[i] & 15];
    }
    *out = 0;
}

/* MD5 ------------------------------------------------------------------------ */

#define F1(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
/* F1 takes each bit from y where x is 1 and from z where x is 0. F2 reuses it with the arguments
   rotated, so it takes x where z is 1 and y where z is 0. */
#define F2(x, y, z) F1(z, x, y)
#define F3(x, y, z) ((x) ^ (y) ^ (z))
/* The ~z is masked because ~ on a wider unsigned long sets bits above 31, and the OR would carry
   them into the result. */
#define F4(x, y, z) ((y) ^ ((x) | (~(z) & 0xFFFFFFFFUL)))
/* One step is a comma expression of three assignments: add f, the message word and the constant to
   a, rotate left by s, then add b. Each addition is masked so that ROL next sees a 32-bit value. */
#define STEP(f, a, b, c, d, w, k, s) \
    (a) = ((a) + f(b, c, d) + (w) + (k)) & 0xFFFFFFFFUL, (a) = ROL(a, s), (a) = ((a) + (b)) & 0xFFFFFFFFUL

/* Compresses one 64-byte block into the four chaining words in h. The steps pass a, b, c, d in
   rotated order (a,b,c,d then d,a,b,c and so on), so the register roles shift without copying
   values. The block's result is then added into h modulo 2^32. */
static void md5_block(u32 *h, const u8 *p)
{
    u32 a = h[0], b = h[1], c = h[2], d = h[3], x[16];
    int i;
    /* Message words are read little-endian, so byte 4i is the least significant. */
    for (i = 0; i < 16; i++)
        x[i] = (u32)p[4 * i] | (u32)p[4 * i + 1] << 8 | (u32)p[4 * i + 2] << 16 | (u32)p[4 * i + 3] << 24;
    STEP(F1, a, b, c, d, x[0], 0xd76aa478UL, 7); STEP(F1, d, a, b, c, x[1], 0xe8c7b756UL, 12);
    STEP(F1, c, d, a, b, x[2], 0x242070dbUL, 17); STEP(F1, b, c, d, a, x[3], 0xc1bdceeeUL, 22);
    STEP(F1, a, b, c, d, x[4], 0xf57c0fafUL, 7); STEP(F1, d, a, b, c, x[5], 0x4787c62aUL, 12);
    STEP(F1, c, d, a, b, x[6], 0xa8304613UL, 17); STEP(F1, b, c, d, a, x[7], 0xfd469501UL, 22);
    STEP(F1, a, b, c, d, x[8], 0x698098d8UL, 7); STEP(F1, d, a, b, c, x[9], 0x8b44f7afUL, 12);
    STEP(F1, c, d, a, b, x[10], 0xffff5bb1UL, 17); STEP(F1, b, c, d, a, x[11], 0x895cd7beUL, 22);
    STEP(F1, a, b, c, d, x[12], 0x6b901122UL, 7); STEP(F1, d, a, b, c, x[13], 0xfd987193UL, 12);
    STEP(F1, c, d, a, b, x[14], 0xa679438eUL, 17); STEP(F1, b, c, d, a, x[15], 0x49b40821UL, 22);
    STEP(F2, a, b, c, d, x[1], 0xf61e2562UL, 5); STEP(F2, d, a, b, c, x[6], 0xc040b340UL, 9);
    STEP(F2, c, d, a, b, x[11], 0x265e5a51UL, 14); STEP(F2, b, c, d, a, x[0], 0xe9b6c7aaUL, 20);
    STEP(F2, a, b, c, d, x[5], 0xd62f105dUL, 5); STEP(F2, d, a, b, c, x[10], 0x02441453UL, 9);
    STEP(F2, c, d, a, b, x[15], 0xd8a1e681UL, 14); STEP(F2, b, c, d, a, x[4], 0xe7d3fbc8UL, 20);
    STEP(F2, a, b, c, d, x[9], 0x21e1cde6UL, 5); STEP(F2, d, a, b, c, x[14], 0xc33707d6UL, 9);
    STEP(F2, c, d, a, b, x[3], 0xf4d50d87UL, 14); STEP(F2, b, c, d, a, x[8], 0x455a14edUL, 20);
    STEP(F2, a, b, c, d, x[13], 0xa9e3e905UL, 5); STEP(F2, d, a, b, c, x[2], 0xfcefa3f8UL, 9);
    STEP(F2, c, d, a, b, x[7], 0x676f02d9UL, 14); STEP(F2, b, c, d, a, x[12], 0x8d2a4c8aUL, 20);
    STEP(F3, a, b, c, d, x[5], 0xfffa3942UL, 4); STEP(F3, d, a, b, c, x[8], 0x8771f681UL, 11);
    STEP(F3, c, d, a, b, x[11], 0x6d9d6122UL, 16); STEP(F3, b, c, d, a, x[14], 0xfde5380cUL, 23);
    STEP(F3, a, b, c, d, x[1], 0xa4beea44UL, 4); STEP(F3, d, a, b, c, x[4], 0x4bdecfa9UL, 11);
    STEP(F3, c, d, a, b, x[7], 0xf6bb4b60UL, 16); STEP(F3, b, c, d, a, x[10], 0xbebfbc70UL, 23);
    STEP(F3, a, b, c, d, x[13], 0x289b7ec6UL, 4); STEP(F3, d, a, b, c, x[0], 0xeaa127faUL, 11);
    STEP(F3, c, d, a, b, x[3], 0xd4ef3085UL, 16); STEP(F3, b, c, d, a, x[6], 0x04881d05UL, 23);
    STEP(F3, a, b, c, d, x[9], 0xd9d4d039UL, 4); STEP(F3, d, a, b, c, x[12], 0xe6db99e5UL, 11);
    STEP(F3, c, d, a, b, x[15], 0x1fa27cf8UL, 16); STEP(F3, b, c, d, a, x[2], 0xc4ac5665UL, 23);
    STEP(F4, a, b, c, d, x[0], 0xf4292244UL, 6); STEP(F4, d, a, b, c, x[7], 0x432aff97UL, 10);
    STEP(F4, c, d, a, b, x[14], 0xab9423a7UL, 15); STEP(F4, b, c, d, a, x[5], 0xfc93a039UL, 21);
    STEP(F4, a, b, c, d, x[12], 0x655b59c3UL, 6); STEP(F4, d, a, b, c, x[3], 0x8f0ccc92UL, 10);
    STEP(F4, c, d, a, b, x[10], 0xffeff47dUL, 15); STEP(F4, b, c, d, a, x[1], 0x85845dd1UL, 21);
    STEP(F4, a, b, c, d, x[8], 0x6fa87e4fUL, 6); STEP(F4, d, a, b, c, x[15], 0xfe2ce6e0UL, 10);
    STEP(F4, c, d, a, b, x[6], 0xa3014314UL, 15); STEP(F4, b, c, d, a, x[13], 0x4e0811a1UL, 21);
    STEP(F4, a, b, c, d, x[4], 0xf7537e82UL, 6); STEP(F4, d, a, b, c, x[11], 0xbd3af235UL, 10);
    STEP(F4, c, d, a, b, x[2], 0x2ad7d2bbUL, 15); STEP(F4, b, c, d, a, x[9], 0xeb86d391UL, 21);
    h[0] = (h[0] + a) & 0xFFFFFFFFUL;
    h[1] = (h[1] + b) & 0xFFFFFFFFUL;
    h[2] = (h[2] + c) & 0xFFFFFFFFUL;
    h[3] = (h[3] + d) & 0xFFFFFFFFUL;
}

/* SHA-1 and SHA-256 ----------------------------------------------------------- */

static u32 be32(const u8 *p)
{
    /* Big-endian word read, the counterpart of the little-endian loop in md5_block. */
    return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3];
}

/* Compresses one block into five words of h. It expands 16 big-endian words to 80, runs 80 rounds
   that shift e<-d, d<-c, c<-ROL(b,30), b<-a, a<-t, then adds the registers into h. */
static void sha1_block(u32 *h, const u8 *p)
{
    u32 w[80], a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], t;
    int i;
    for (i = 0; i < 16; i++)
        w[i] = be32(p + 4 * i);
    /* Each later word is the XOR of four earlier words rotated left by 1. All inputs are already
       under 2^32, as ROL requires. */
    for (; i < 80; i++)
        w[i] = ROL(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    for (i = 0; i < 80; i++) {
        /* The round function and its constant change every 20 rounds. ~b can set high bits on a
           wide unsigned long, but & d clears them again. */
        if (i < 20)
            t = ((b & c) | (~b & d)) + 0x5A827999UL;
        else if (i < 40)
            t = (b ^ c ^ d) + 0x6ED9EBA1UL;
        else if (i < 60)
            t = ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDCUL;
        else
            t = (b ^ c ^ d) + 0xCA62C1D6UL;
        /* t may exceed 32 bits until this mask is applied. a must not, because it feeds ROL in the
           next round. */
        t = (t + ROL(a, 5) + e + w[i]) & 0xFFFFFFFFUL;
        e = d;
        d = c;
        c = ROL(b, 30);
        b = a;
        a = t;
    }
    h[0] = (h[0] + a) & 0xFFFFFFFFUL;
    h[1] = (h[1] + b) & 0xFFFFFFFFUL;
    h[2] = (h[2] + c) & 0xFFFFFFFFUL;
    h[3] = (h[3] + d) & 0xFFFFFFFFUL;
    h[4] = (h[4] + e) & 0xFFFFFFFFUL;
}

/* One constant per round, read as k256[i] in round i of sha256_block. */
static const u32 k256[64] = {
    0x428a2f98UL, 0x71374491UL, 0xb5c0fbcfUL, 0xe9b5dba5UL, 0x3956c25bUL, 0x59f111f1UL, 0x923f82a4UL, 0xab1c5ed5UL,
    0xd807aa98UL, 0x12835b01UL, 0x243185beUL, 0x550c7dc3UL, 0x72be5d74UL, 0x80deb1feUL, 0x9bdc06a7UL, 0xc19bf174UL,
    0xe49b69c1UL, 0xefbe4786UL, 0x0fc19dc6UL, 0x240ca1ccUL, 0x2de92c6fUL, 0x4a7484aaUL, 0x5cb0a9dcUL, 0x76f988daUL,
    0x983e5152UL, 0xa831c66dUL, 0xb00327c8UL, 0xbf597fc7UL, 0xc6e00bf3UL, 0xd5a79147UL, 0x06ca6351UL, 0x14292967UL,
    0x27b70a85UL, 0x2e1b2138UL, 0x4d2c6dfcUL, 0x53380d13UL, 0x650a7354UL, 0x766a0abbUL, 0x81c2c92eUL, 0x92722c85UL,
    0xa2bfe8a1UL, 0xa81a664bUL, 0xc24b8b70UL, 0xc76c51a3UL, 0xd192e819UL, 0xd6990624UL, 0xf40e3585UL, 0x106aa070UL,
    0x19a4c116UL, 0x1e376c08UL, 0x2748774cUL, 0x34b0bcb5UL, 0x391c0cb3UL, 0x4ed8aa4aUL, 0x5b9cca4fUL, 0x682e6ff3UL,
    0x748f82eeUL, 0x78a5636fUL, 0x84c87814UL, 0x8cc70208UL, 0x90befffaUL, 0xa4506cebUL, 0xbef9a3f7UL, 0xc67178f2UL,
};

/* In CH, the high bits that ~x sets on a wide unsigned long are cleared again by & z. */
#define CH(x, y, z) (((x) & (y)) ^ (~(x) & (z)))
#define MAJ(x, y, z) (((x) & (y)) ^ ((x) & (z)) ^ ((y) & (z)))
#define S0(x) (ROR(x, 2) ^ ROR(x, 13) ^ ROR(x, 22))
#define S1(x) (ROR(x, 6) ^ ROR(x, 11) ^ ROR(x, 25))
/* G0 and G1 mix the message schedule, and S0 and S1 mix the working registers. The plain right
   shifts in G0 and G1 bring in no wrapped bits. */
#define G0(x) (ROR(x, 7) ^ ROR(x, 18) ^ ((x) >> 3))
#define G1(x) (ROR(x, 17) ^ ROR(x, 19) ^ ((x) >> 10))

/* Builds a 64-word schedule, then runs 64 rounds on a working copy s of h. Each round moves the
   eight words down one place: s[4] gains t1 and s[0] becomes t1+t2. Finally s is added back into
   h. */
static void sha256_block(u32 *h, const u8 *p)
{
    u32 w[64], s[8], t1, t2;
    int i;
    for (i = 0; i < 16; i++)
        w[i] = be32(p + 4 * i);
    for (; i < 64; i++)
        w[i] = (G1(w[i - 2]) + w[i - 7] + G0(w[i - 15]) + w[i - 16]) & 0xFFFFFFFFUL;
    for (i = 0; i < 8; i++)
        s[i] = h[i];
    for (i = 0; i < 64; i++) {
        t1 = (s[7] + S1(s[4]) + CH(s[4], s[5], s[6]) + k256[i] + w[i]) & 0xFFFFFFFFUL;
        t2 = (S0(s[0]) + MAJ(s[0], s[1], s[2])) & 0xFFFFFFFFUL;
        s[7] = s[6];
        s[6] = s[5];
        s[5] = s[4];
        s[4] = (s[3] + t1) & 0xFFFFFFFFUL;
        s[3] = s[2];
        s[2] = s[1];
        s[1] = s[0];
        s[0] = (t1 + t2) & 0xFFFFFFFFUL;
    }
    for (i = 0; i < 8; i++)
        h[i] = (h[i] + s[i]) & 0xFFFFFFFFUL;
}

/* One streaming interface over the three: the block function, the state
   size and the byte order of the length and the result. */
struct digest {
    /* Compression function chosen by start, called with h and a full 64-byte buf. */
    void (*block)(u32 *, const u8 *);
    /* Number of h words in use and in the result: 4, 5 or 8. */
    int words;
    /* Nonzero when the length field and the result words are written most significant byte first. */
    int big_endian;
    u32 h[8];
    /* Count of every byte fed so far, padding included. bytes % 64 is the fill of buf, and a block
       runs each time the count reaches a multiple of 64. */
    u32 bytes;
    u8 buf[64];
};

/* kind 0, 1 and 2 index the kinds table and must stay in that range. Only words initial values are
   copied. buf needs no clearing, because feed writes every slot before a block reads it. */
static void start(struct digest *d, int kind)
{
    static const u32 md5_init[4] = { 0x67452301UL, 0xefcdab89UL, 0x98badcfeUL, 0x10325476UL };
    static const u32 sha1_init[5] = { 0x67452301UL, 0xEFCDAB89UL, 0x98BADCFEUL, 0x10325476UL, 0xC3D2E1F0UL };
    static const u32 sha256_init[8] = { 0x6a09e667UL, 0xbb67ae85UL, 0x3c6ef372UL, 0xa54ff53aUL,
                                        0x510e527fUL, 0x9b05688cUL, 0x1f83d9abUL, 0x5be0cd19UL };
    static const struct {
        void (*block)(u32 *, const u8 *);
        const u32 *init;
        int words, big_endian;
    } kinds[3] = { { md5_block, md5_init, 4, 0 }, { sha1_block, sha1_init, 5, 1 }, { sha256_block, sha256_init, 8, 1 } };
    d->block = kinds[kind].block;
    d->words = kinds[kind].words;
    d->big_endian = kinds[kind].big_endian;
    memcpy(d->h, kinds[kind].init, sizeof(u32) * (size_t)d->words);
    d->bytes = 0;
}

static void feed(struct digest *d, const u8 *p, u32 n)
{
    while (n--) {
        /* The post-increment stores at the old position, and the test then sees the new count, so
           the 64th byte of each block triggers compression. For example, feeding 70 bytes runs one
           block and leaves 6 bytes in buf. */
        d->buf[d->bytes++ % 64] = *p++;
        if (d->bytes % 64 == 0)
            d->block(d->h, d->buf);
    }
}

static void finish(struct digest *d, char *text)
{
    /* The bit length is taken before padding changes bytes. bytes >> 29 keeps the three bits that
       bytes << 3 pushes past bit 31. */
    u32 bits_lo = d->bytes << 3 & 0xFFFFFFFFUL, bits_hi = d->bytes >> 29;
    u8 pad = 0x80, len[8], out[32];
    int i;
    /* Padding is 0x80, then zeros until 56 bytes into a block, then the 8-byte length, which ends
       exactly on a block boundary. For "abc": 3+1 bytes, zeros to 56, length to 64, one block. A
       56-byte message pads to 120 plus 8, two blocks. */
    feed(d, &pad, 1);
    pad = 0;
    while (d->bytes % 64 != 56)
        feed(d, &pad, 1);
    /* Big-endian puts the least significant byte of bits_lo at len[7] and bits_hi in len[0..3].
       Little-endian puts bits_lo low byte first in len[0..3] and bits_hi in len[4..7]. */
    for (i = 0; i < 4; i++) {
        len[d->big_endian ? 7 - i : i] = (u8)(bits_lo >> (8 * i));
        len[d->big_endian ? 3 - i : 4 + i] = (u8)(bits_hi >> (8 * i));
    }
    feed(d, len, 8);
    /* Each h word becomes four bytes, in the same byte order as the length field. */
    for (i = 0; i < d->words * 4; i++)
        out[i] = (u8)(d->h[i / 4] >> (d->big_endian ? 24 - 8 * (i % 4) : 8 * (i % 4)));
    hex(out, d->words * 4, text);
}

/* Feeds msg repeat times and compares the hex result. For single messages it repeats the test in
   growing pieces, so that blocks completed partway through a feed call are exercised. */
static void check_digest(int kind, const char *msg, u32 repeat, const char *want)
{
    struct digest d;
    char text[65];
    u32 i, n = (u32)strlen(msg), part;
    start(&d, kind);
    for (i = 0; i < repeat; i++)
        feed(&d, (const u8 *)msg, n);
    finish(&d, text);
    if (strcmp(text, want) != 0) {
        printf("digest %d of \"%.20s\" x %lu: %s\n", kind, msg, repeat, text);
        CHECK(0);
    }
    /* The same message fed in pieces of 1, 2, 3, ... bytes. */
    if (repeat == 1) {
        start(&d, kind);
        /* Piece sizes are 1, 2, 3 and so on, with the last piece cut to what remains. A 14-byte
           message goes as 1, 2, 3, 4, 4. */
        for (i = 0, part = 1; i < n; i += part, part++)
            feed(&d, (const u8 *)msg + i, part < n - i ? part : n - i);
        finish(&d, text);
        CHECK(strcmp(text, want) == 0);
    }
}

/* XTEA ----------------------------------------------------------------------- */

static void xtea_encipher(u32 v[2], const u32 key[4])
{
    /* 32 cycles of two half-rounds each. sum advances between the halves, so v1 uses the new sum.
       The key word is chosen by the low two bits of sum for v0 and by bits 11 and 12 for v1. */
    u32 v0 = v[0], v1 = v[1], sum = 0, delta = 0x9E3779B9UL;
    int i;
    for (i = 0; i < 32; i++) {
        /* v1 << 4 is masked before the XOR so that bits above 31 cannot enter on a wide unsigned
           long. */
        v0 = (v0 + ((((v1 << 4 & 0xFFFFFFFFUL) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]))) & 0xFFFFFFFFUL;
        sum = (sum + delta) & 0xFFFFFFFFUL;
        v1 = (v1 + ((((v0 << 4 & 0xFFFFFFFFUL) ^ (v0 >> 5)) + v0) ^ (sum + key[sum >> 11 & 3]))) & 0xFFFFFFFFUL;
    }
    v[0] = v0;
    v[1] = v1;
}

static void xtea_decipher(u32 v[2], const u32 key[4])
{
    /* Starts from the sum left by 32 additions of delta and undoes the half-rounds in reverse
       order. v1 is restored with the current sum, then sum steps back and v0 is restored. */
    u32 v0 = v[0], v1 = v[1], delta = 0x9E3779B9UL, sum = delta * 32 & 0xFFFFFFFFUL;
    int i;
    for (i = 0; i < 32; i++) {
        /* The subtraction can wrap below zero in unsigned long; the mask yields the 32-bit
           difference. */
        v1 = (v1 - ((((v0 << 4 & 0xFFFFFFFFUL) ^ (v0 >> 5)) + v0) ^ (sum + key[sum >> 11 & 3]))) & 0xFFFFFFFFUL;
        sum = (sum - delta) & 0xFFFFFFFFUL;
        v0 = (v0 - ((((v1 << 4 & 0xFFFFFFFFUL) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]))) & 0xFFFFFFFFUL;
    }
    v[0] = v0;
    v[1] = v1;
}

/* Base64 --------------------------------------------------------------------- */

static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/* Each 3 input bytes become four 6-bit indices into b64. out needs 4 chars per started group plus
   a NUL. */
static void encode64(const u8 *p, int n, char *out)
{
    int i;
    for (i = 0; i + 2 < n; i += 3, p += 3) {
        *out++ = b64[p[0] >> 2];
        *out++ = b64[(p[0] & 3) << 4 | p[1] >> 4];
        *out++ = b64[(p[1] & 15) << 2 | p[2] >> 6];
        *out++ = b64[p[2] & 63];
    }
    /* One leftover byte yields two characters and "==", two leftover bytes yield three characters
       and "=". For example, "f" gives indices 25 and 32, which is "Zg==". */
    if (n - i == 1) {
        *out++ = b64[p[0] >> 2];
        *out++ = b64[(p[0] & 3) << 4];
        *out++ = '=';
        *out++ = '=';
    } else if (n - i == 2) {
        *out++ = b64[p[0] >> 2];
        *out++ = b64[(p[0] & 3) << 4 | p[1] >> 4];
        *out++ = b64[(p[1] & 15) << 2];
        *out++ = '=';
    }
    *out = 0;
}

/* Returns the byte count, or -1 at the first character outside b64. It stops at '=' or at the end
   and drops leftover bits under 8, so "Zg==" gives 12 bits and one byte. */
static int decode64(const char *s, u8 *out)
{
    int n = 0, bits = 0;
    u32 acc = 0;
    for (; *s && *s != '='; s++) {
        /* Linear search of the alphabet; the position of the match is the 6-bit value. */
        const char *at = b64;
        while (*at && *at != *s)
            at++;
        if (!*at)
            return -1;
        /* acc keeps growing leftward. Only the 8 bits just above the leftover bits are emitted,
           and the u8 cast discards everything older. */
        acc = acc << 6 | (u32)(at - b64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out[n++] = (u8)(acc >> bits);
        }
    }
    return n;
}

int main(void)
{
    static const char *const msgs[] = {
        "", "abc", "message digest", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
        "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
    };
    static const char *const md5s[] = {
        "d41d8cd98f00b204e9800998ecf8427e", "900150983cd24fb0d6963f7d28e17f72", "f96b697d7cb7938d525a2f31aaf161d0",
        "8215ef0796a20bcaaae116d3876c664a", "57edf4a22be3c955ac49da2e2107b67a",
    };
    static const char *const sha1s[] = {
        "da39a3ee5e6b4b0d3255bfef95601890afd80709", "a9993e364706816aba3e25717850c26c9cd0d89d",
        "c12252ceda8be8994d5fa0290a47231c1d16aae3", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
        "50abf5706a150990a08b2c5ea40fa0e585554732",
    };
    static const char *const sha256s[] = {
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        "f7846f55cf23e14eebeab5b4e1550cad5b509e3348fbc4efa3a1413d393cb650",
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
        "f371bc4a311f2b009eef952dd83ca80e2b60026c8e935592d0f9c308453c813e",
    };
    static const u32 key[4] = { 0x00010203UL, 0x04050607UL, 0x08090A0BUL, 0x0C0D0E0FUL };
    static const char *const plain[] = { "", "f", "fo", "foo", "foob", "fooba", "foobar" };
    static const char *const coded[] = { "", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy" };
    u32 v[2], w[2];
    char text[80];
    u8 back[64];
    int i;
    /* Each message is checked with all three kinds, both whole and in pieces. */
    for (i = 0; i < 5; i++) {
        check_digest(0, msgs[i], 1, md5s[i]);
        check_digest(1, msgs[i], 1, sha1s[i]);
        check_digest(2, msgs[i], 1, sha256s[i]);
    }
    /* 1000 one-byte feeds per call cross 15 block boundaries (960 bytes) and leave 40 bytes for
       finish. */
    check_digest(1, "a", 1000, "291e9a6c66994949b57ba5e650361e98fc36b1ba");
    check_digest(2, "a", 1000, "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");

    v[0] = 0x41424344UL;
    v[1] = 0x45464748UL;
    xtea_encipher(v, key);
    /* Known ciphertext for this key and block. Decryption must then restore the plaintext. */
    CHECK(v[0] == 0x497df3d0UL && v[1] == 0x72612cb5UL);
    xtea_decipher(v, key);
    CHECK(v[0] == 0x41424344UL && v[1] == 0x45464748UL);
    /* Fifty further blocks derived from i. Encryption must change each block and decryption must
       restore it. */
    for (i = 0; i < 50; i++) {
        w[0] = v[0] = (u32)i * 0x01234567UL & 0xFFFFFFFFUL;
        w[1] = v[1] = ~(u32)i & 0xFFFFFFFFUL;
        xtea_encipher(v, key);
        CHECK(v[0] != w[0] || v[1] != w[1]);
        xtea_decipher(v, key);
        CHECK(v[0] == w[0] && v[1] == w[1]);
    }

    for (i = 0; i < 7; i++) {
        int n = (int)strlen(plain[i]);
        encode64((const u8 *)plain[i], n, text);
        CHECK(strcmp(text, coded[i]) == 0);
        CHECK(decode64(coded[i], back) == n && memcmp(back, plain[i], (size_t)n) == 0);
    }
    /* 64 bytes form 21 full groups and a one-byte tail, hence the 88 characters checked below. */
    for (i = 0; i < 64; i++)
        back[i] = (u8)(i * 37 + 11);
    encode64(back, 64, text);
    {
        u8 again[64];
        CHECK(strlen(text) == 88 && decode64(text, again) == 64 && memcmp(again, back, 64) == 0);
    }
    /* '!' is outside the alphabet, so decoding fails after three bytes have already been written. */
    CHECK(decode64("Zm9v!", back) == -1);
    return conform_done("digests");
}
