/* Arbitrary-precision arithmetic as a library for it is written, for either
   size of int: unsigned numbers of 16-bit digits held in structures passed
   and returned by value, addition, subtraction, multiplication, division
   with remainder (by a digit and by a whole number), conversion to and from
   decimal text, powers, greatest common divisors, integer square roots and
   exact fractions. Factorials, powers, Fibonacci numbers, a harmonic sum
   and a square root are checked against values worked out independently. */
#include "conform.h"

/* Capacity in 16-bit digits, so a value can reach 1280 bits; add and mul set overflowed rather
   than grow past it. */
#define DIGITS 80

/* Digits are 16 bits so that one digit product plus a stored digit plus a carry still fits a
   32-bit unsigned long: 0xFFFF * 0xFFFF + 0xFFFF + 0xFFFF is exactly 0xFFFFFFFF. */
typedef unsigned short digit;

/* Digits are stored least significant first, and zero is n == 0 with no digit in use. */
struct big {
    int n; /* digits in use; no leading zero digit */
    digit d[DIGITS];
};

/* Neither part carries a sign; reduced keeps num and den in lowest terms. */
struct fraction {
    struct big num, den;
};

/* Set by add and mul when a result would need more than DIGITS digits; main checks it only at the
   end, so one overflow anywhere fails the whole run. */
static int overflowed;

/* Splits v into 16-bit digits from the low end, so 0x12345 gives d[0] = 0x2345, d[1] = 1 and n =
   2; v of 0 gives n = 0. */
static struct big from_ulong(unsigned long v)
{
    struct big r;
    r.n = 0;
    while (v) {
        r.d[r.n++] = (digit)(v & 0xFFFF);
        v >>= 16;
    }
    return r;
}

static int is_zero(const struct big *a)
{
    return a->n == 0;
}

/* Restores the no-leading-zero rule after sub, mul and the divisions, which compare and is_zero
   depend on. */
static void trim(struct big *a)
{
    while (a->n > 0 && a->d[a->n - 1] == 0)
        a->n--;
}

/* Trimmed numbers have no leading zero digits, so more digits means a larger value; only equal
   lengths need a walk from the top digit down. */
static int compare(const struct big *a, const struct big *b)
{
    int i;
    if (a->n != b->n)
        return a->n < b->n ? -1 : 1;
    for (i = a->n - 1; i >= 0; i--)
        if (a->d[i] != b->d[i])
            return a->d[i] < b->d[i] ? -1 : 1;
    return 0;
}

/* Adds digit pairs with a running carry of 0 or 1, reading missing digits as 0; a carry out of the
   top becomes a new digit unless n is already DIGITS, when the result is truncated and overflowed
   is set. */
static struct big add(struct big a, struct big b)
{
    struct big r;
    unsigned long carry = 0;
    int i, n = a.n > b.n ? a.n : b.n;
    for (i = 0; i < n; i++) {
        carry += (unsigned long)(i < a.n ? a.d[i] : 0) + (i < b.n ? b.d[i] : 0);
        r.d[i] = (digit)carry;
        carry >>= 16;
    }
    if (carry) {
        if (n == DIGITS)
            overflowed = 1;
        else
            r.d[n++] = (digit)carry;
    }
    r.n = n;
    return r;
}

/* a - b for a >= b. */
static struct big sub(struct big a, const struct big *b)
{
    /* borrow is 0 or -1 between steps; the low 16 bits of a negative difference form the digit, so
       0 - 1 stores 0xFFFF and carries -1 on. */
    long borrow = 0;
    int i;
    for (i = 0; i < a.n; i++) {
        borrow += (long)a.d[i] - (i < b->n ? (long)b->d[i] : 0L);
        a.d[i] = (digit)(borrow & 0xFFFF);
        borrow = borrow < 0 ? -1 : 0;
    }
    /* High digits can become zero here, e.g. 0x10000 - 1 leaves d[1] = 0. */
    trim(&a);
    return a;
}

/* Schoolbook product: the result has at most a->n + b->n digits, checked against DIGITS before any
   work, and on overflow a zero is returned with overflowed set. */
static struct big mul(const struct big *a, const struct big *b)
{
    struct big r;
    int i, j;
    r.n = a->n + b->n;
    if (r.n > DIGITS) {
        overflowed = 1;
        r.n = 0;
        return r;
    }
    /* Zeroing is needed because each row adds into r.d[i + j] rather than storing. */
    for (i = 0; i < r.n; i++)
        r.d[i] = 0;
    for (i = 0; i < a->n; i++) {
        unsigned long carry = 0;
        for (j = 0; j < b->n; j++) {
            carry += (unsigned long)a->d[i] * b->d[j] + r.d[i + j];
            r.d[i + j] = (digit)carry;
            carry >>= 16;
        }
        /* Row i - 1 wrote no higher than slot i + b->n - 1, so this slot is still zero and the
           row's last carry is stored, not added. */
        r.d[i + b->n] = (digit)carry;
    }
    trim(&r);
    return r;
}

/* m becomes a big number through from_ulong; m of 0 gives n = 0, so the product is zero. */
static struct big mul_digit(struct big a, unsigned m)
{
    struct big b;
    b = from_ulong(m);
    return mul(&a, &b);
}

/* Divides *a by v (0 < v < 65536) in place; gives the remainder. */
static unsigned div_digit(struct big *a, unsigned v)
{
    /* rem stays below v, so rem << 16 | digit stays below v * 65536 and fits 32 bits; e.g. 0x10005
       / 10 gives d[1] = 0 with rem 1, then 65541 / 10 gives d[0] = 6554 with rem 1. */
    unsigned long rem = 0;
    int i;
    for (i = a->n - 1; i >= 0; i--) {
        rem = rem << 16 | a->d[i];
        a->d[i] = (digit)(rem / v);
        rem %= v;
    }
    trim(a);
    return (unsigned)rem;
}

/* Counts bits through the highest set one: two digits with a top digit of 5 give 16 + 3 = 19; zero
   gives 0. */
static int bit_length(const struct big *a)
{
    int bits;
    digit top;
    if (a->n == 0)
        return 0;
    bits = (a->n - 1) * 16;
    for (top = a->d[a->n - 1]; top; top >>= 1)
        bits++;
    return bits;
}

/* Bits past the stored digits read as 0. */
static int bit(const struct big *a, int i)
{
    return i / 16 < a->n && (a->d[i / 16] >> (i % 16) & 1);
}

/* Doubles *a and puts low in bit 0, adding a digit when the top bit carries out; a zero with low =
   1 skips the loop and becomes d[0] = 1, n = 1. */
static void shift_left_one(struct big *a, int low)
{
    unsigned long carry = (unsigned long)low;
    int i;
    for (i = 0; i < a->n; i++) {
        carry |= (unsigned long)a->d[i] << 1;
        a->d[i] = (digit)carry;
        carry >>= 16;
    }
    if (carry)
        a->d[a->n++] = (digit)carry;
}

/* Quotient and remainder of a / b by shifting and subtracting. */
static struct big divide(const struct big *a, const struct big *b, struct big *rem)
{
    /* Restoring binary division: the bits of a go into r from the top, and whenever r reaches b, b
       is subtracted and that quotient bit is set, so r stays below b. q is zeroed first because
       bits are ORed into it. */
    struct big q, r;
    int i;
    q.n = a->n;
    for (i = 0; i < q.n; i++)
        q.d[i] = 0;
    r.n = 0;
    for (i = bit_length(a) - 1; i >= 0; i--) {
        shift_left_one(&r, bit(a, i));
        if (compare(&r, b) >= 0) {
            r = sub(r, b);
            q.d[i / 16] |= (digit)(1U << (i % 16));
        }
    }
    trim(&q);
    /* rem may be 0 when only the quotient is wanted. */
    if (rem)
        *rem = r;
    return q;
}

/* Euclid's algorithm on remainders from divide; gcd(a, 0) returns a. */
static struct big gcd(struct big a, struct big b)
{
    while (!is_zero(&b)) {
        struct big r;
        divide(&a, &b, &r);
        a = b;
        b = r;
    }
    return a;
}

/* Square and multiply over the bits of e: e = 5 (binary 101) gives r = base * base^4. */
static struct big power(struct big base, unsigned e)
{
    struct big r;
    r = from_ulong(1);
    while (e) {
        if (e & 1)
            r = mul(&r, &base);
        e >>= 1;
        /* Skipping the last squaring avoids a product that could overflow DIGITS without being
           used. */
        if (e)
            base = mul(&base, &base);
    }
    return r;
}

/* The start 2^(bits/2 + 1) is above the root, and the iterates fall until one fails to drop, which
   is the floor root. For a = 10, bits = 4: x = 8, then (8 + 1) / 2 = 4, then (4 + 2) / 2 = 3, then
   (3 + 3) / 2 = 3, which is not below 3, so 3 is returned. */
static struct big isqrt(const struct big *a)
{
    /* Newton's iteration from above: x' = (x + a / x) / 2. */
    struct big x, y;
    int bits = bit_length(a), i;
    /* Zero returns before any division by x. */
    if (bits == 0)
        return *a;
    /* Enough digits to hold bit bits / 2 + 1, which is the only one set. */
    x.n = (bits / 2 + 1) / 16 + 1;
    for (i = 0; i < x.n; i++)
        x.d[i] = 0;
    x.d[(bits / 2 + 1) / 16] = (digit)(1U << ((bits / 2 + 1) % 16));
    for (;;) {
        y = divide(a, &x, 0);
        y = add(x, y);
        div_digit(&y, 2);
        if (compare(&y, &x) >= 0)
            return x;
        x = y;
    }
}

/* Repeated div_digit by 10 gives the decimal digits from the lowest into tmp, which are then
   copied to buf reversed. a is a copy, so the caller's number keeps its value, and the do-while
   makes zero print as one '0'. */
static char *to_text(struct big a, char *buf)
{
    char tmp[DIGITS * 5 + 1];
    int n = 0, i = 0;
    do
        tmp[n++] = (char)('0' + div_digit(&a, 10));
    while (!is_zero(&a));
    while (n)
        buf[i++] = tmp[--n];
    buf[i] = 0;
    return buf;
}

/* Horner's rule, r = r * 10 + digit, for text of the digits 0 to 9; an empty string gives zero. */
static struct big from_text(const char *s)
{
    struct big r, d;
    r.n = 0;
    for (; *s; s++) {
        r = mul_digit(r, 10);
        d = from_ulong((unsigned long)(*s - '0'));
        r = add(r, d);
    }
    return r;
}

/* True only when both strings hold the same characters and end at the same place. */
static int same_text(const char *a, const char *b)
{
    while (*a && *a == *b)
        a++, b++;
    return *a == *b;
}

/* Both parts are divided exactly by their gcd, so the result is in lowest terms. */
static struct fraction reduced(struct big num, struct big den)
{
    struct fraction f;
    struct big g;
    g = gcd(num, den);
    f.num = divide(&num, &g, 0);
    f.den = divide(&den, &g, 0);
    return f;
}

/* Cross-multiplies and then reduces: 1/2 + 1/3 gives (3 + 2) / 6 = 5/6. */
static struct fraction fraction_add(struct fraction x, struct fraction y)
{
    struct big a, b, den;
    a = mul(&x.num, &y.den);
    b = mul(&y.num, &x.den);
    den = mul(&x.den, &y.den);
    return reduced(add(a, b), den);
}

static const char factorial_100[] =
    "93326215443944152681699238856266700490715968264381621468592963895217599993229915608941463976156518286253697920827223758251185210916864000000000000000000000000";
static const char two_500[] =
    "3273390607896141870013189696827599152216642046043064789483291368096133796404674554883270092325904157150886684127560071009217256545885393053328527589376";
static const char fibonacci_300[] = "222232244629420445529739893461909967206666939096499764990979600";
static const char harmonic_50_num[] = "13943237577224054960759";
static const char harmonic_50_den[] = "3099044504245996706400";
static const char sqrt_2e100[] = "141421356237309504880168872420969807856967187537694";
static const char three_200_mod_m127[] = "10810968933129975378600013865352026249";
static const char factorial_100_odd_part[] =
    "588971222367687651371627846346807888288472382883312574253249804256440585603406374176100610302040933304083276457607746124267578125";

/* Starts from F(0) = 0 and F(1) = 1; after n steps a holds F(n). */
static struct big fibonacci(int n)
{
    struct big a, b, t;
    a = from_ulong(0);
    b = from_ulong(1);
    while (n--) {
        t = add(a, b);
        a = b;
        b = t;
    }
    return a;
}

/* Euclid on plain ints, giving the index of the expected Fibonacci gcd. */
static int small_gcd(int a, int b)
{
    while (b) {
        int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

int main(void)
{
    static char text[DIGITS * 5 + 1];
    struct big f, g, q, r, m, x;
    struct fraction h;
    unsigned i;
    int j, k;

    /* 100! as 99 multiplications by one digit each. */
    f = from_ulong(1);
    for (i = 2; i <= 100; i++)
        f = mul_digit(f, i);
    CHECK(same_text(to_text(f, text), factorial_100));
    /* Reading the text back must give the same number, checking from_text against mul_digit. */
    g = from_text(factorial_100);
    CHECK(compare(&f, &g) == 0);
    /* 100! has 97 factors of two. */
    q = power(from_ulong(2), 97);
    /* Dividing out 2^97 must leave no remainder. */
    x = divide(&f, &q, &r);
    CHECK(is_zero(&r) && same_text(to_text(x, text), factorial_100_odd_part));
    /* The odd part must leave remainder 1 when halved, so 2^97 is the full power of two in 100!. */
    CHECK(div_digit(&x, 2) == 1);
    /* Dividing g by 100, 99, down to 2 with no remainder each time must leave exactly 1. */
    for (i = 100; i >= 2; i--)
        CHECK(div_digit(&g, i) == 0);
    CHECK(g.n == 1 && g.d[0] == 1);

    CHECK(same_text(to_text(power(from_ulong(2), 500), text), two_500));
    /* 100! lies in [2^524, 2^525). */
    CHECK(bit_length(&f) == 525);
    CHECK(same_text(to_text(fibonacci(300), text), fibonacci_300));

    /* 3^200 mod 2^127 - 1. */
    m = power(from_ulong(2), 127);
    m = sub(m, &g); /* g is 1 here */
    /* 3^200 is reduced by a remainder from divide. */
    x = power(from_ulong(3), 200);
    divide(&x, &m, &r);
    CHECK(same_text(to_text(r, text), three_200_mod_m127));

    /* gcd(F(a), F(b)) = F(gcd(a, b)). */
    for (j = 30; j <= 150; j += 40)
        for (k = 12; k <= 120; k += 27) {
            /* For j = 30 and k = 12 the gcd is 6, so gcd(F(30), F(12)) must equal F(6) = 8. */
            struct big fa, fb, want, got;
            fa = fibonacci(j);
            fb = fibonacci(k);
            got = gcd(fa, fb);
            want = fibonacci(small_gcd(j, k));
            CHECK(compare(&got, &want) == 0);
        }

    /* Division round trip: (a * b + r) / b gives a and r back. */
    for (j = 1; j < 12; j++) {
        struct big a, b, c, rem;
        /* a and b grow with j, so the products cross many digit counts. */
        a = power(from_ulong(0xFEDCBUL + (unsigned long)j), (unsigned)j + 3);
        b = power(from_ulong(977UL * (unsigned long)j), (unsigned)j);
        /* r is brought below b when needed, so a * b + r divided by b has exactly a as its
           quotient and r as its remainder. */
        r = fibonacci(j * 4);
        if (compare(&r, &b) >= 0)
            divide(&r, &b, &r);
        c = mul(&a, &b);
        c = add(c, r);
        q = divide(&c, &b, &rem);
        CHECK(compare(&q, &a) == 0 && compare(&rem, &r) == 0);
        /* The second text goes to text + DIGITS * 2 so both strings sit in text at once for the
           comparison. */
        CHECK(same_text(to_text(from_text(to_text(c, text)), text + DIGITS * 2), text));
        /* Removing r leaves a * b, which a divides exactly with quotient b. */
        c = sub(c, &r);
        q = divide(&c, &a, &rem);
        CHECK(compare(&q, &b) == 0 && is_zero(&rem));
    }

    /* The sum starts at 0/1, and each term 1/i is added and reduced, so the parts stay as small as
       the fraction allows. */
    h.num = from_ulong(0);
    h.den = from_ulong(1);
    for (i = 1; i <= 50; i++) {
        struct fraction term;
        term.num = from_ulong(1);
        term.den = from_ulong(i);
        h = fraction_add(h, term);
    }
    CHECK(same_text(to_text(h.num, text), harmonic_50_num));
    CHECK(same_text(to_text(h.den, text), harmonic_50_den));

    /* 2 * 10^100, whose floor square root has 51 decimal digits. */
    x = mul_digit(power(from_ulong(10), 100), 2);
    g = isqrt(&x);
    CHECK(same_text(to_text(g, text), sqrt_2e100));
    /* g * g <= x < (g + 1) * (g + 1) */
    q = mul(&g, &g);
    CHECK(compare(&q, &x) <= 0);
    /* (g + 1) squared exceeding x makes g the floor root. */
    g = add(g, from_ulong(1));
    q = mul(&g, &g);
    CHECK(compare(&q, &x) > 0);

    /* Checked last, so an overflow anywhere above fails the program. */
    CHECK(!overflowed);
    return conform_done("bignum");
}
