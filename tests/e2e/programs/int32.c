/* Arithmetic that needs a 32-bit int: int and unsigned int behave like long
   and unsigned long, mixed expressions keep the int width. */
#include "qlprint.h"

static int iv(int x) { return x; }
static unsigned uv(unsigned x) { return x; }

int main(void)
{
    int a = iv(2147483647), b = iv(-2147483647 - 1);
    unsigned u = uv(4294967295U);
    expect("int max", a, 2147483647L);
    expect("int min", b, -2147483647L - 1);
    expect("int mul", iv(65536) * iv(-3000), -196608000L);
    expect("int div", iv(-1000000000) / iv(7), -142857142L);
    expect("int rem", iv(-1000000000) % iv(7), -6L);
    expect_hex("uint wrap", u + 1u, 0UL);
    expect_hex("uint div", u / uv(10), 429496729UL);
    expect_hex("uint rem", u % uv(10), 5UL);
    expect_hex("uint shift", uv(1) << 31, 0x80000000UL);
    expect("int shift", b >> 30, -2L);
    expect("int from long", (int)(2147483647L - 5), 2147483642L);
    expect("sizeof int", (long)sizeof(int), 4L);
    expect("ushort promotes to int", (unsigned short)iv(65535) * iv(2), 131070L);
    expect("int compare", iv(-1) < iv(0), 1);
    expect("uint compare", uv(0xFFFFFFFFU) > uv(0x7FFFFFFFU), 1);
    expect("-1 vs 1U", iv(-1) < uv(1), 0);
    return failures;
}
