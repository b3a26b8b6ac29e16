/* strtod against the host's: boundaries (DBL_MAX, DBL_MIN, subnormals,
   overflow and underflow), exact halfway cases between neighbouring
   doubles with the strings just above and below them, long digit strings
   and random decimal strings. Each case prints the result's bits, how far
   the end pointer moved, and ERANGE for an infinite or zero result; the
   output is compared with the host's byte for byte. The cases come from
   the same deterministic code on both. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>

static unsigned long seed = 20261214UL;
static unsigned long rnd(void)
{
    seed = (seed * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return seed >> 8;
}

static void show(const char *s)
{
    double d;
    char *end;
    unsigned char b[8], one[8];
    double u = 1.0;
    int i, little;
    errno = 0;
    d = strtod(s, &end);
    memcpy(b, &d, 8);
    memcpy(one, &u, 8);
    little = one[7] == 0x3F;
    for (i = 0; i < 8; ++i)
        printf("%02x", b[little ? 7 - i : i]);
    printf(" %d", (int)(end - s));
    if ((d == 0.0 || d * 0.5 == d) && errno == ERANGE)
        printf(" ERANGE");
    printf("\n");
}

static const char *const fixed[] = {
    "0", "-0", "+0.000", "1", "-1", "0.1", "0.5", "1e23", "123456789012345678901234567890",
    "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
    "-1.79769313486231580793728971405301e308", "1.797693134862315807937289714053e308",
    "1e309", "-1e999999", "1e-999999",
    "2.2250738585072014e-308", "2.2250738585072011e-308", "2.2250738585072012e-308",
    "2.225073858507201136057409796709131975934819546351645648e-308",
    "4.9406564584124654e-324", "4.9406564584124654e-325", "2.4703282292062327e-324",
    "2.4703282292062328e-324", "2.47032822920623272088e-324", "7.4109846876186982e-324",
    "1e-400", "1e400", "  \t+12.5e+3xyz", ".5", "5.", ".", "e5", "-", "+", "1e", "1e+", "1e-x",
    "1.5x3", "00000000000000000000001.5", "0.000000000000000000000000000000000000001e39",
    "9007199254740993", "9007199254740995", "9007199254740993.0000000000000000000000000001",
    "89255.0e-22", "8.9255e-18", "3.14159265358979323846", "2.718281828459045235360287",
    "1e22", "1e-22", "123456789012345e-22", "999999999999999e22", "4.35", "0.3", "1.15",
    "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368",
    "1797693134862315807937289714053034150799341327710145301529015380990101404346457216100493580920400224706853838022429812478007880707498113917924640463813014516245048014911342069779209193935453196697082618826659315702021126022960346862839153302396032548813008e-100",
    0
};

/* Decimal digit strings for exact halfway cases: m = 2^53 + 2r + 1 times
   2^j (j >= 0) or divided by 2^-j, built digit by digit. */
static char num[1300];
static int ndig;                 /* digits in num, most significant first */

static void set_mid(unsigned long r)
{
    /* 2^53 = 9007199254740992, plus 2r + 1 */
    static const char two53[] = "9007199254740992";
    unsigned long add = 2 * r + 1, carry;
    int i;
    strcpy(num, two53);
    ndig = 16;
    for (i = ndig - 1; i >= 0 && add; --i) {
        carry = (unsigned long)(num[i] - '0') + add % 10;
        add /= 10;
        num[i] = (char)('0' + carry % 10);
        add += carry / 10;
    }
}

/* num times m; for 2 and 5 (the bulk of the work) without a multiply or
   divide routine. */
static void times(int m)
{
    int i, carry = 0, t, d, q;
    for (i = ndig - 1; i >= 0; --i) {
        d = num[i] - '0';
        if (m == 2 || m == 5) {
            t = (m == 2 ? d + d : (d << 2) + d) + carry;
            for (q = 0; t >= 10; ++q)
                t -= 10;
            num[i] = (char)('0' + t);
            carry = q;
            continue;
        }
        t = d * m + carry;
        num[i] = (char)('0' + t % 10);
        carry = t / 10;
    }
    while (carry) {
        memmove(num + 1, num, (size_t)ndig);
        num[0] = (char)('0' + carry % 10);
        carry /= 10;
        ++ndig;
    }
    num[ndig] = 0;
}

/* The halfway case m * 2^j, and just above and below it. */
static void halfway(unsigned long r, int j)
{
    char s[1400];
    int k;
    set_mid(r);
    for (k = 0; k < j; ++k)
        times(2);
    for (k = 0; k < -j; ++k)
        times(5);
    if (j >= 0) {
        show(num);
        sprintf(s, "%s.000000000000000000000001", num);
        show(s);
        strcpy(s, num);
        --s[ndig - 1];      /* odd: no borrow */
        strcat(s, ".99999999999999999999999");
        show(s);
    } else {
        sprintf(s, "%se-%d", num, -j);
        show(s);
        sprintf(s, "%s00000000000000000001e-%d", num, 20 - j);
        show(s);
        strcpy(s, num);
        --s[ndig - 1];      /* ends in 5 */
        sprintf(s + ndig, "99999999999999999999e-%d", 20 - j);
        show(s);
    }
}

/* A double from random bits (exponent field below all ones: finite). */
static double random_double(int i)
{
    unsigned char b[8], one[8];
    double d, u = 1.0;
    int k, little;
    memcpy(one, &u, 8);
    little = one[7] == 0x3F;
    for (k = 0; k < 8; ++k)
        b[k] = (unsigned char)(rnd() & 0xFF);
    if ((b[0] & 0x7F) == 0x7F && (b[1] & 0xF0) == 0xF0)
        b[0] &= 0xBF;
    if (i % 8 == 0)
        b[0] &= 0x80, b[1] &= 0x0F;       /* subnormal */
    if (little)
        for (k = 0; k < 4; ++k) {
            unsigned char t = b[k];
            b[k] = b[7 - k];
            b[7 - k] = t;
        }
    memcpy(&d, b, 8);
    return d;
}

/* Whether d printed with p significant digits reads back as d. */
static int reads_back(double d, int p, char *text)
{
    double back;
    sprintf(text, "%.*g", p, d);
    back = strtod(text, (char **)0);
    return memcmp(&back, &d, 8) == 0;
}

/* More digits never stop a round trip (17 always make one), so the fewest
   are found by halving the range. */
static void round_trip(int i)
{
    char text[40];
    double d = random_double(i);
    int low = 1, high = 17;
    while (low < high) {
        int mid = (low + high) / 2;
        if (reads_back(d, mid, text))
            high = mid;
        else
            low = mid + 1;
    }
    reads_back(d, low, text);
    printf("%s ", text);
    show(text);
}

int main(void)
{
    static char s[1000], pow5[800];
    int i, k, n;
    for (i = 0; fixed[i]; ++i)
        show(fixed[i]);
    for (i = 0; i < 60; ++i)
        halfway(rnd() % 1000000UL, (int)(rnd() % 200) - 100);
    /* subnormal midpoints: (2r + 1) * 2^-1075 */
    strcpy(num, "1");
    ndig = 1;
    for (k = 0; k < 1075; ++k)
        times(5);
    strcpy(pow5, num);
    for (i = 0; i < 6; ++i) {
        strcpy(num, pow5);
        ndig = (int)strlen(num);
        times((int)(2 * (rnd() % 4000) + 1));
        sprintf(s, "%se-1075", num);
        show(s);
    }
    /* random decimal strings */
    for (i = 0; i < 1000; ++i) {
        n = 1 + (int)(rnd() % (i % 10 == 0 ? 60 : 20));
        s[0] = (char)('1' + rnd() % 9);
        for (k = 1; k < n; ++k)
            s[k] = (char)('0' + rnd() % 10);
        sprintf(s + n, "e%d", (int)(rnd() % 650) - 340 - n);
        show(s);
    }
    /* long digit strings */
    for (i = 0; i < 20; ++i) {
        n = 100 + (int)(rnd() % 800);
        s[0] = '0';
        s[1] = '.';
        for (k = 2; k < n; ++k)
            s[k] = (char)('0' + rnd() % 10);
        sprintf(s + n, "e%d", (int)(rnd() % 600) - 300);
        show(s);
    }
    /* round trips: random finite doubles of every magnitude, each printed
       with the fewest %g digits that read back to the same bits; both the
       digits and the bits must agree with the host's */
    for (i = 0; i < 100; ++i)
        round_trip(i);
    return 0;
}
