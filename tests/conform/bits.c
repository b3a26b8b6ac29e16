/* Bit manipulation as checksum and hashing code does it, written for either
   size of int: CRC-32 and CRC-16 bit by bit and by table against their
   published check values, Adler-32, population counts three ways, rotations,
   byte swaps and bit reversal, leading zeros, Gray codes, and shifts of every
   width by constant and by variable counts for each unsigned and signed type,
   checked against repeated doubling and halving. */
#include <limits.h>
#include "conform.h"

/* unsigned long may be wider than 32 bits, so results where high bits could appear are masked with
   0xFFFFFFFFUL. */
typedef unsigned long u32;
typedef unsigned short u16;
typedef unsigned char u8;

/* Nine characters whose CRCs main compares with fixed check values. */
static const char check_text[] = "123456789";

/* Filled by crc32_make and crc16_make, which main calls before any table use. */
static u32 crc32_table[256];
static u16 crc16_table[256];

/* Least significant bit first: each byte is XORed into the low bits, then eight shifts XOR in the
   polynomial when a 1 falls out. 0UL - (crc & 1) is all ones or zero, a mask in place of a branch.
   The register starts as all ones and ends complemented. */
static u32 crc32_bitwise(const u8 *p, u32 n)
{
    u32 crc = 0xFFFFFFFFUL;
    while (n--) {
        int k;
        crc ^= *p++;
        for (k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320UL & (0UL - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFUL;
}

/* Entry i is the register after eight shifts of byte i alone, which lets crc32_update take a byte
   per step. */
static void crc32_make(void)
{
    u32 i;
    for (i = 0; i < 256; i++) {
        u32 c = i;
        int k;
        for (k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
        crc32_table[i] = c;
    }
}

/* Complementing on entry and exit lets one call's result seed the next; starting from 0 matches
   the all-ones start of crc32_bitwise, and the final mask drops bits that ~ sets above 32. */
static u32 crc32_update(u32 crc, const u8 *p, u32 n)
{
    crc = ~crc;
    while (n--)
        crc = crc32_table[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc & 0xFFFFFFFFUL;
}

/* CRC-16/CCITT-FALSE: polynomial 0x1021, most significant bit first. */
static u16 crc16_bitwise(const u8 *p, u32 n)
{
    /* Each byte enters the top 8 bits, most significant bit first; there is no final XOR, so
       crc16_update is given the 0xFFFF start by its caller. */
    u16 crc = 0xFFFF;
    while (n--) {
        int k;
        crc ^= (u16)((unsigned)*p++ << 8);
        for (k = 0; k < 8; k++)
            crc = (u16)(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

/* Entry i is the effect of top byte i after eight shifts. */
static void crc16_make(void)
{
    unsigned i;
    for (i = 0; i < 256; i++) {
        u16 c = (u16)(i << 8);
        int k;
        for (k = 0; k < 8; k++)
            c = (u16)(c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1);
        crc16_table[i] = c;
    }
}

/* The register's top byte XOR the next input byte picks the entry; the u16 cast drops bits shifted
   above 16. */
static u16 crc16_update(u16 crc, const u8 *p, u32 n)
{
    while (n--)
        crc = (u16)((crc << 8) ^ crc16_table[((crc >> 8) ^ *p++) & 0xFF]);
    return crc;
}

/* a is 1 plus the byte sum and b the sum of the successive a values, both mod 65521, packed as b
   << 16 | a. */
static u32 adler32(const u8 *p, u32 n)
{
    u32 a = 1, b = 0;
    while (n--) {
        a = (a + *p++) % 65521UL;
        b = (b + a) % 65521UL;
    }
    return b << 16 | a;
}

static int pop_loop(u32 x)
{
    int n = 0;
    while (x) {
        n += (int)(x & 1);
        x >>= 1;
    }
    return n;
}

/* x &= x - 1 clears the lowest set bit, so the loop runs once per set bit: 12 becomes 8, then 0. */
static int pop_kernighan(u32 x)
{
    int n = 0;
    for (; x; x &= x - 1)
        n++;
    return n;
}

/* Bit pairs come to hold counts 0 to 2, then nibbles 0 to 4, then bytes 0 to 8; multiplying by
   0x01010101 sums all four bytes into the top byte, taken with >> 24 after masking to 32 bits. */
static int pop_swar(u32 x)
{
    x = x - ((x >> 1) & 0x55555555UL);
    x = (x & 0x33333333UL) + ((x >> 2) & 0x33333333UL);
    x = (x + (x >> 4)) & 0x0F0F0F0FUL;
    return (int)(((x * 0x01010101UL) & 0xFFFFFFFFUL) >> 24);
}

/* The count is masked to 0 to 31, and 0 returns x because x >> 32 is not defined for a 32-bit
   unsigned long. */
static u32 rotl(u32 x, int n)
{
    n &= 31;
    return n ? ((x << n) | (x >> (32 - n))) & 0xFFFFFFFFUL : x;
}

static u32 rotr(u32 x, int n)
{
    n &= 31;
    return n ? ((x >> n) | (x << (32 - n))) & 0xFFFFFFFFUL : x;
}

/* The u16 cast keeps the low 16 bits of x << n, while x >> (16 - n) brings back the bits shifted
   out of the top: 0x8001 rotated by 1 gives 3. */
static u16 rotl16(u16 x, int n)
{
    n &= 15;
    return (u16)(x << n | x >> (16 - n));
}

/* Each of the four bytes is masked into its mirrored place; the masks drop bits above 32. */
static u32 bswap32(u32 x)
{
    return (x >> 24) | ((x >> 8) & 0xFF00UL) | ((x << 8) & 0xFF0000UL) | ((x << 24) & 0xFF000000UL);
}

/* Swapping adjacent bits, then pairs, then nibbles reverses each byte; bswap32 then reverses the
   byte order. */
static u32 reverse32(u32 x)
{
    x = ((x >> 1) & 0x55555555UL) | ((x & 0x55555555UL) << 1);
    x = ((x >> 2) & 0x33333333UL) | ((x & 0x33333333UL) << 2);
    x = ((x >> 4) & 0x0F0F0F0FUL) | ((x & 0x0F0F0F0FUL) << 4);
    return bswap32(x & 0xFFFFFFFFUL);
}

/* Two multiplications with masks spread the byte's bits, and a third gathers them reversed; main
   checks it against the top byte of reverse32. */
static u8 reverse8(u8 b)
{
    return (u8)(((b * 0x0802UL & 0x22110UL) | (b * 0x8020UL & 0x88440UL)) * 0x10101UL >> 16);
}

/* Binary search on the empty top part: 0x00010000 gives 8, 12, 14, then 15. Zero returns first,
   because the tests alone would give 31. */
static int clz32(u32 x)
{
    int n = 0;
    if (!x)
        return 32;
    if (!(x & 0xFFFF0000UL)) { n += 16; x <<= 16; }
    if (!(x & 0xFF000000UL)) { n += 8; x <<= 8; }
    if (!(x & 0xF0000000UL)) { n += 4; x <<= 4; }
    if (!(x & 0xC0000000UL)) { n += 2; x <<= 2; }
    if (!(x & 0x80000000UL)) { n += 1; }
    return n;
}

static int clz_loop(u32 x)
{
    int n = 32;
    while (x) {
        n--;
        x >>= 1;
    }
    return n;
}

/* Subtracting 1 first keeps exact powers in place (4 to 3 to 4), and the ORs copy the highest set
   bit into every lower one, so adding 1 carries up to the next power; 0 gives 0 after the mask. */
static u32 next_pow2(u32 x)
{
    x--;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return (x + 1) & 0xFFFFFFFFUL;
}

/* Linear congruential state, masked to 32 bits whatever the width of unsigned long; next XORs
   higher bits into the low ones. */
static u32 seed = 1;
static u32 next(void)
{
    seed = (seed * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return seed ^ (seed >> 15);
}

/* Reference results made with additions and divisions alone, with no shift operator, to compare
   against shifts. */
static u32 doubled(u32 x, int n)
{
    while (n--)
        x = (x + x) & 0xFFFFFFFFUL;
    return x;
}

static u32 halved(u32 x, int n)
{
    while (n--)
        x /= 2;
    return x;
}

/* Floor division by 2 to the n: an arithmetic right shift. */
static long halved_floor(long x, int n)
{
    /* Negative values round toward minus infinity, so -7 gives -((7 + 1) / 2) = -4, the result of
       -7 >> 1 under an arithmetic shift. */
    while (n--)
        x = x < 0 ? -((-x + 1) / 2) : x / 2;
    return x;
}

/* volatile, so expressions such as LONG_MIN + zero are worked out at run time rather than folded
   by the compiler. */
static volatile int zero;

/* Constant shift counts, each its own instruction pattern. */
#define COUNTS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) \
    X(16) X(17) X(18) X(19) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31)
/* Counts 0 to 15 for the 16-bit types. */
#define COUNTS16(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15)

/* Each macro expands to one CHECK per count, so every shift has a literal count; the 16-bit
   results are cut to u16 or short before comparing. */
static void constant_shifts(u32 x, long s, u16 h, short sh)
{
#define LEFT(n) CHECK((x << n & 0xFFFFFFFFUL) == doubled(x, n));
#define RIGHT(n) CHECK(x >> n == halved(x, n));
#define SRIGHT(n) CHECK(s >> n == halved_floor(s, n));
#define LEFT16(n) CHECK((u16)(h << n) == (u16)doubled(h, n));
#define RIGHT16(n) CHECK((u16)(h >> n) == (u16)halved(h, n));
#define SRIGHT16(n) CHECK((short)(sh >> n) == halved_floor(sh, n));
    COUNTS(LEFT)
    COUNTS(RIGHT)
    COUNTS(SRIGHT)
    COUNTS16(LEFT16)
    COUNTS16(RIGHT16)
    COUNTS16(SRIGHT16)
}

/* The same comparisons through <<= and >>= with a count known only at run time; the u8 forms run
   only for counts below 8. */
static void assigned_shifts(u32 x, long s, u8 c)
{
    int n;
    for (n = 0; n < 32; n++) {
        u32 y = x;
        long t = s;
        u8 d = c;
        y <<= n;
        CHECK((y & 0xFFFFFFFFUL) == doubled(x, n));
        y = x;
        y >>= n;
        CHECK(y == halved(x, n));
        t >>= n;
        CHECK(t == halved_floor(s, n));
        if (n < 8) {
            d <<= n;
            CHECK(d == (u8)doubled(c, n));
            d = c;
            d >>= n;
            CHECK(d == (u8)halved(c, n));
        }
    }
}

int main(void)
{
    const u8 *text = (const u8 *)check_text;
    u8 buf[300];
    u32 i, crc;
    u16 crc16;
    int n;

    /* Both tables must exist before the table checks and update calls below. */
    crc32_make();
    crc16_make();
    /* Spot checks of table entries against fixed values before the tables are relied on. */
    CHECK(crc32_table[1] == 0x77073096UL && crc32_table[255] == 0x2D02EF8DUL);
    CHECK(crc16_table[1] == 0x1021 && crc16_table[255] == 0x1EF0);
    CHECK(crc32_bitwise(text, 9) == 0xCBF43926UL);
    CHECK(crc32_update(0, text, 9) == 0xCBF43926UL);
    CHECK(crc16_bitwise(text, 9) == 0x29B1);
    CHECK(crc16_update(0xFFFF, text, 9) == 0x29B1);
    CHECK(adler32((const u8 *)"Wikipedia", 9) == 0x11E60398UL);
    /* Empty input: the all-ones start and the final complement cancel to 0. */
    CHECK(crc32_bitwise(text, 0) == 0);

    for (i = 0; i < sizeof buf; i++)
        buf[i] = (u8)(next() >> 8);
    /* Table and bit-by-bit agree, and the table form runs in pieces. */
    crc = crc32_update(0, buf, 100);
    /* Passing the first call's result continues the same CRC, so two pieces equal one 300-byte
       pass. */
    crc = crc32_update(crc, buf + 100, 200);
    CHECK(crc == crc32_bitwise(buf, 300));
    crc16 = crc16_update(0xFFFF, buf, 299);
    crc16 = crc16_update(crc16, buf + 299, 1);
    CHECK(crc16 == crc16_bitwise(buf, 300));
    /* A message followed by its CRC-16 (big-endian) leaves a zero register. */
    buf[300 - 2] = (u8)(crc16_bitwise(buf, 298) >> 8);
    buf[300 - 1] = (u8)crc16_bitwise(buf, 298);
    CHECK(crc16_bitwise(buf, 300) == 0);

    CHECK(pop_swar(0) == 0 && pop_swar(0xFFFFFFFFUL) == 32 && pop_swar(0x80000001UL) == 2);
    for (i = 0; i < 160; i++) {
        u32 x = next();
        int p = pop_loop(x);
        CHECK(p == pop_kernighan(x) && p == pop_swar(x));
        /* The complement within 32 bits has the remaining 32 - p bits set. */
        CHECK(pop_loop(~x & 0xFFFFFFFFUL) == 32 - p);
        /* Both rotations mask i with & 31, so any i up to 159 rotates out and back to x. */
        CHECK(rotr(rotl(x, (int)i), (int)i) == x);
        /* When i % 32 is 0, rotr gets 32, which masks to 0, so both sides are x. */
        CHECK(rotl(x, (int)(i % 32)) == rotr(x, (int)(32 - i % 32)));
        CHECK(pop_swar(rotl(x, (int)i)) == p);
        CHECK(bswap32(bswap32(x)) == x && reverse32(reverse32(x)) == x);
        CHECK(pop_swar(reverse32(x)) == p);
        CHECK(reverse8((u8)x) == (u8)(reverse32(x) >> 24));
        CHECK(clz32(x) == clz_loop(x));
        /* Shifting right by 31 - clz32(x) leaves only the highest set bit. */
        CHECK(x == 0 || (x >> (31 - clz32(x))) == 1);
        /* Gray code: neighbours differ in one bit; decoding inverts it. */
        {
            /* XORing back >> 1, 2, 4, 8 and 16 forms the prefix XOR, which undoes the Gray code: x
               = 2 gives g = 3, then 3 ^ 1 = 2. */
            u32 g = x ^ (x >> 1), g1 = (x + 1) ^ ((x + 1) >> 1), back = g;
            int k;
            for (k = 1; k < 32; k <<= 1)
                back ^= back >> k;
            CHECK(back == x);
            CHECK(x == 0xFFFFFFFFUL || pop_swar((g ^ g1) & 0xFFFFFFFFUL) == 1);
        }
        /* Builds a signed long with the 32-bit pattern of x without converting an out-of-range
           unsigned value; with the top bit set it subtracts 0x7FFFFFFF and 1, so 0xFFFFFFFF gives
           -1. The short is built the same way from the low 16 bits. */
        constant_shifts(x, (long)(x & 0x7FFFFFFFUL) - (long)(x & 0x80000000UL ? 0x7FFFFFFFL : 0) - (x >> 31),
                        (u16)x, (short)((long)(x & 0xFFFF) - (x & 0x8000 ? 65536L : 0)));
        /* -(x >> 1) gives values from zero down to about -2^31. */
        assigned_shifts(x, -(long)(x >> 1), (u8)(x >> 3));
    }
    CHECK(rotl(0x12345678UL, 4) == 0x23456781UL && rotr(0x12345678UL, 4) == 0x81234567UL);
    CHECK(rotl(0x80000000UL, 1) == 1 && rotr(1, 1) == 0x80000000UL);
    CHECK(rotl16(0x8001, 1) == 3 && rotl16(0x1234, 8) == 0x3412);
    CHECK(bswap32(0x11223344UL) == 0x44332211UL);
    CHECK(reverse32(1) == 0x80000000UL && reverse32(0x0000FFFFUL) == 0xFFFF0000UL);
    CHECK(reverse8(1) == 0x80 && reverse8(0x0F) == 0xF0 && reverse8(0x5A) == 0x5A);
    CHECK(clz32(0) == 32 && clz32(1) == 31 && clz32(0x80000000UL) == 0 && clz32(0x00010000UL) == 15);
    CHECK(next_pow2(1) == 1 && next_pow2(3) == 4 && next_pow2(0x40000001UL) == 0x80000000UL
          && next_pow2(0x80000000UL) == 0x80000000UL);

    /* Edges of the signed and unsigned types. */
    CHECK((u32)LONG_MIN == 0x80000000UL && (u32)-1L == 0xFFFFFFFFUL && ULONG_MAX == 0xFFFFFFFFUL);
    /* These expect a 32-bit long with two's complement, right shifts of negatives that fill with
       ones, and division that truncates toward zero. */
    CHECK(LONG_MIN >> 31 == -1 && LONG_MIN >> 30 == -2 && LONG_MAX >> 30 == 1);
    CHECK((LONG_MIN + zero) >> 31 == -1 && (LONG_MAX - zero) >> 30 == 1);
    CHECK((long)(0UL - 1) == -1 && 0UL - 1 == ULONG_MAX);
    CHECK((u16)(zero - 1) == 65535U && (u8)(zero - 1) == 255 && (signed char)(0x80 + zero) == -128);
    CHECK((short)(0x8000L + zero) == -32768L && (short)(0x7FFF + zero) + 1L == 32768L);
    CHECK((-7L + zero) / 2 == -3 && (-7L + zero) % 2 == -1 && (7L + zero) % -2 == 1);
    CHECK((LONG_MIN + zero) / 2 == -0x40000000L && (LONG_MIN + zero) % 3 == -2);
    CHECK((ULONG_MAX - zero) / 3 == 0x55555555UL && (ULONG_MAX - zero) % 10 == 5);
    CHECK((u32)(LONG_MIN + zero) / 2 == 0x40000000UL);
    CHECK(-(u32)(1 + zero) == 0xFFFFFFFFUL);
    CHECK((u16)~(u16)zero == 0xFFFF && (u8)~(u8)zero == 0xFF);
    CHECK(((u32)0xFFFFUL * 0xFFFFUL) == 0xFFFE0001UL && (u32)(0x10000UL * 0x10000UL) == 0);
    CHECK((long)(short)(0xFFFF & (0xFFFF + zero)) == -1 && (long)(u16)(-1 + zero) == 65535L);
    for (n = 0; n < 32; n++) {
        long m = -1L - zero;
        CHECK(m >> n == -1);
        /* LONG_MIN >> n must equal -2^(31 - n), built with doubled so no shift is involved. */
        CHECK(n == 0 || (LONG_MIN + zero) >> n == -(long)doubled(1, 31 - n));
        CHECK(((u32)1 << n) == doubled(1, n));
        /* Shifting all ones either way by n leaves 32 - n set bits. */
        CHECK(pop_swar(0xFFFFFFFFUL >> n) == 32 - n && pop_swar((0xFFFFFFFFUL << n) & 0xFFFFFFFFUL) == 32 - n);
    }
    return conform_done("bits");
}
