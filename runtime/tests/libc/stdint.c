/* stdint.h: the widths, signedness and limits of its types, and the
   constant macros. */
#include "check.h"
#include <stdint.h>

int main(void)
{
    int8_t a = INT8_MIN;
    uint8_t b = UINT8_MAX;
    int16_t c = INT16_MIN;
    uint16_t d = UINT16_MAX;
    int32_t e = INT32_MIN;
    uint32_t f = UINT32_MAX;
    /* p holds the address of a as an integer; the intptr_t check converts it back and expects the
       very same pointer. */
    intptr_t p = (intptr_t)&a;
    check(sizeof(int8_t) == 1 && sizeof(int16_t) == 2 && sizeof(int32_t) == 4, "exact widths");
    check(sizeof(uint_least8_t) == 1 && sizeof(int_least16_t) == 2 && sizeof(uint_least32_t) == 4, "least widths");
    check(sizeof(int_fast8_t) >= 1 && sizeof(int_fast16_t) >= 2 && sizeof(uint_fast32_t) >= 4, "fast widths");
    check(sizeof(intptr_t) == sizeof(void *) && (int8_t *)p == &a, "intptr_t");
    /* a - 1 is computed in int as -129, and the cast back to int8_t is expected to wrap modulo 256
       to 127; the unsigned checks below wrap the same way. */
    check(a == -128 && (int8_t)(a - 1) == 127, "int8_t");
    check(b == 255 && (uint8_t)(b + 1) == 0, "uint8_t");
    check(c == -32768 && (int16_t)(c - 1) == 32767, "int16_t");
    check(d == 65535 && (uint16_t)(d + 1) == 0, "uint16_t");
    /* The minimum is spelt -2147483647L - 1 so that no literal has to hold 2147483648. */
    check(e == -2147483647L - 1 && e < 0 && INT32_MAX == 2147483647L, "int32_t");
    check(f == 4294967295UL && (uint32_t)(f + 1) == 0 && f > 0, "uint32_t");
    check(INTMAX_MAX == INT32_MAX && UINTPTR_MAX == 4294967295UL && SIZE_MAX == 4294967295UL, "limits");
    /* UINT32_C(1) - 2 is positive only when the macro gives an unsigned type, because 1 - 2 then
       wraps to 4294967295. */
    check(INT32_C(100000) == 100000L && sizeof(INT32_C(1)) == 4 && UINT32_C(1) - 2 > 0, "constant macros");
    check((uint8_t)-1 > 0 && (int8_t)-1 < 0, "signedness");
    say("done\n");
    return failures;
}
