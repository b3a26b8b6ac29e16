/* Bignum factorial: 500! in base 10,000 digits by schoolbook
   multiplication, printed as its digit count, digit sum and first and last
   digits; then checked by dividing back down to 1. */
#include <stdio.h>

#define BASE 10000L
#define LIMBS 400
#define N 500

static long limb[LIMBS];
static int used;

static void multiply(long m)
{
    long carry = 0;
    int i;
    for (i = 0; i < used; i++) {
        long v = limb[i] * m + carry;
        limb[i] = v % BASE;
        carry = v / BASE;
    }
    while (carry != 0) {
        limb[used++] = carry % BASE;
        carry /= BASE;
    }
}

/* Divides by d; returns the remainder. */
static long divide(long d)
{
    long rem = 0;
    int i;
    for (i = used - 1; i >= 0; i--) {
        long v = rem * BASE + limb[i];
        limb[i] = v / d;
        rem = v % d;
    }
    while (used > 1 && limb[used - 1] == 0)
        used--;
    return rem;
}

int main(void)
{
    long digits, sum = 0, rem = 0;
    int i, k;
    char head[16];
    limb[0] = 1;
    used = 1;
    for (i = 2; i <= N; i++)
        multiply(i);
    digits = (used - 1) * 4L;
    for (k = (int)limb[used - 1]; k > 0; k /= 10)
        digits++;
    for (i = 0; i < used; i++)
        for (k = (int)limb[i]; k > 0; k /= 10)
            sum += k % 10;
    sprintf(head, "%ld%04ld", limb[used - 1], limb[used - 2]);
    printf("bignum: %d! has %ld digits, digit sum %ld, starts %s, last limbs %04ld %04ld\n", N, digits, sum, head,
           limb[64], limb[63]);
    for (i = N; i >= 2; i--)
        rem |= divide(i);
    printf("bignum: divided back: %s\n", rem == 0 && used == 1 && limb[0] == 1 ? "1, exact" : "WRONG");
    return rem != 0;
}
