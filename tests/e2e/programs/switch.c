/* switch: dense cases (a jump table), sparse and negative cases (compare
   chains), runs of values sharing a statement, fall-through, default in
   the middle, nested switches, long and char selectors. */
#include "qlprint.h"

/* Eleven consecutive values 0 to 10, with 3 and 4 sharing a return; anything outside that range,
   negatives included, goes to default. */
static int dense(int x)
{
    switch (x) {
    case 0: return 10;
    case 1: return 11;
    case 2: return 12;
    case 3:
    case 4: return 34;
    case 5: return 15;
    case 6: return 16;
    case 7: return 17;
    case 8: return 18;
    case 9: return 19;
    case 10: return 20;
    default: return -1;
    }
}

static long sparse(long x)
{
    /* No default: any unlisted value leaves the switch and reaches return 0. */
    switch (x) {
    case -100000L: return 1;
    case -5: return 2;
    case 0: return 3;
    case 7: return 4;
    case 1000: return 5;
    case 65536L: return 6;
    case 2147483647L: return 7;
    /* The smallest 32-bit value, written as a difference so that no constant in it exceeds
       2147483647. */
    case -2147483647L - 1: return 8;
    }
    return 0;
}

static int runs(int x)
{
    int r = 0;
    switch (x) {
    case 1: case 2: case 3:
        r = 1;
        break;
    case 7:
        r = 2;
        break;
    case 10: case 11:
        r = 3;
        break;
    }
    return r;
}

static int fallthrough(int x)
{
    int r = 0;
    /* Without breaks each case runs into the next: 1 collects 1 + 10 + 100 + 1000 = 1111, and an
       unmatched value enters default, which sits before case 3 and so also adds 1000, giving 1100;
       case 4 is last and needs no break. */
    switch (x) {
    case 1:
        r += 1;
    case 2:
        r += 10;
    default:
        r += 100;
    case 3:
        r += 1000;
        break;
    case 4:
        r = -1;
    }
    return r;
}

static int nested(int a, int b)
{
    /* An inner switch with no match continues after it within the outer case, so nested(0, 7)
       returns 2 and nested(1, 4) returns 16; an outer miss returns 99. */
    switch (a) {
    case 0:
        switch (b) {
        case 0: return 0;
        case 1: return 1;
        }
        return 2;
    case 1:
        switch (b) {
        case 5: return 15;
        default: break;
        }
        /* falls out of the inner switch */
        return 16;
    }
    return 99;
}

static int chars(char c)
{
    /* The char selector is promoted to int before comparing, so each case compares the character's
       code. */
    switch (c) {
    case 'a': return 1;
    case 'z': return 26;
    case '\n': return -10;
    case '0': return 100;
    }
    return 0;
}

static int shorts(short s)
{
    switch (s) {
    case -32768: return 1;
    case -1: return 2;
    case 32767: return 3;
    case 256: return 4;
    }
    return 0;
}

int main(void)
{
    int i;
    long sum = 0;
    /* i runs from −2 to 12 so both sides outside the table are hit; weighting by i + 3 gives −1·1
       and −1·2 below the range and −1·14 and −1·15 above it. */
    for (i = -2; i < 13; ++i)
        sum += dense(i) * (long)(i + 3);
    expect("dense sum", sum, -1L - 2 + 10 * 3 + 11 * 4 + 12 * 5 + 34 * 6 + 34 * 7 + 15 * 8 + 16 * 9 + 17 * 10 +
                                 18 * 11 + 19 * 12 + 20 * 13 - 14 - 15);
    expect("dense 3", dense(3), 34);
    expect("dense 4", dense(4), 34);
    expect("dense 10", dense(10), 20);
    expect("dense 11", dense(11), -1);
    expect("dense -1", dense(-1), -1);
    expect("sparse", sparse(-100000L) + sparse(-5) * 10 + sparse(0) * 100 + sparse(7) * 1000, 4321L);
    expect("sparse big", sparse(1000) + sparse(65536L) * 10 + sparse(2147483647L) * 100 +
                             sparse(-2147483647L - 1) * 1000, 8765L);
    expect("sparse miss", sparse(1) + sparse(-4) + sparse(65535L) + sparse(999), 0L);
    sum = 0;
    /* Each runs(i) is one base-4 digit; for i = 0 to 12 the digits are 0 1 1 1 0 0 0 2 0 0 3 3 0,
       and pairing them from the right gives hex digits 5 4 0 8 3 C, i.e. 0x54083C. */
    for (i = 0; i < 13; ++i)
        sum = sum * 4 + runs(i);
    expect("runs", sum, 0x54083CL);
    expect("runs 1", runs(1) * 100 + runs(3) * 10 + runs(4), 110);
    expect("runs 7 11", runs(7) * 10 + runs(11), 23);
    expect("fall 1", fallthrough(1), 1111);
    expect("fall 2", fallthrough(2), 1110);
    expect("fall 3", fallthrough(3), 1000);
    expect("fall 4", fallthrough(4), -1);
    expect("fall 9", fallthrough(9), 1100);
    expect("nested", nested(0, 1) * 1000 + nested(0, 7) * 100 + nested(1, 5) * 10 + nested(2, 0), 1000L + 200 + 150 + 99);
    expect("nested 1 x", nested(1, 4), 16);
    /* 1 + 26 − 10 + 100, plus 0 for the unmatched 'b', gives 117. */
    expect("char switch", chars('a') + chars('z') + chars('\n') + chars('0') + chars('b'), 117);
    /* −32768 and 32767 are the two ends of the short range: 1 + 2·10 + 3·100 + 4·1000 + 0 = 4321. */
    expect("short switch", shorts(-32768) + shorts(-1) * 10 + shorts(32767) * 100 + shorts(256) * 1000 + shorts(5), 4321);
    return failures;
}
