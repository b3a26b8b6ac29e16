/* scanf where C and the host's library differ: an item that is only the
   beginning of a number is a matching failure, a %c that meets the end of
   input before its width is an input failure, and input that ends after a
   suppressed conversion gives 0, not EOF (a conversion was done). */
#include "check.h"
#include <stdio.h>

int main(void)
{
    double d = -7.0;
    int n = -1;
    char c[4];
    check(sscanf("100ergs", "%lf", &d) == 0 && d == -7.0, "100ergs: matching failure");
    check(sscanf("1e", "%lf", &d) == 0 && d == -7.0, "1e: matching failure");
    check(sscanf("1e+x", "%lf%n", &d, &n) == 0 && n == -1, "1e+: matching failure");
    check(sscanf("-1.5e10", "%5lf", &d) == 0, "width ending in the exponent: matching failure");
    check(sscanf("-1.5e10", "%4lf", &d) == 1 && d == -1.5, "width before the exponent");
    check(sscanf("ab", "%3c", c) == EOF, "%3c cut short: input failure");
    check(sscanf("7 a", "%d%3c", &n, c) == 1 && n == 7, "%3c cut short after a conversion");
    check(sscanf("word", "%*s%d", &n) == 0, "end after a suppressed conversion: 0");
    check(sscanf("", "%*s%d", &n) == EOF, "end before any conversion: EOF");
    check(sscanf("0x", "%lf%n", &d, &n) == 1 && d == 0.0 && n == 1, "0x is no hexadecimal float");
    say("done\n");
    return failures;
}
