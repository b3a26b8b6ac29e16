/* A division assignment to a char whose address has side effects
   (c[i++] /= y): the address is worked out once and the division is done
   in the type of the usual conversions, also when y does not fit a signed
   word or makes the division unsigned. */
#include "conform.h"

int main(void)
{
    signed char c[2];
    unsigned char u[2];
    int i;
    c[0] = -100; i = 0;
    c[i++] /= 3u;                    /* 4294967196 / 3 = 0x55555534 */
    CHECK(i == 1 && c[0] == 0x34);
    c[0] = -100; i = 0;
    c[i++] %= 3ul;
    CHECK(i == 1 && c[0] == 0);
    c[0] = 100; i = 0;
    c[i++] /= 65537;
    CHECK(i == 1 && c[0] == 0);
    u[0] = 200; i = 0;
    u[i++] /= 65537;
    CHECK(i == 1 && u[0] == 0);
    return conform_done("char_division");
}
