#!/usr/bin/env python3
"""Writes step_assign.c: every compound assignment on every arithmetic type
through a pointer stepped in the same expression (*p++ op= v and the other
three forms), one small function a case so that the pointer lives in an
address register; the destination starts at 100, the operand is 3, and the
result is worked out here (for either size of int: no value reaches 16 bits).
Usage: gen_side_effects.py > step_assign.c"""

TYPES = [  # name, size in bytes (0 for the floating types), signed
    ("signed char", 1, True), ("unsigned char", 1, False), ("short", 2, True), ("unsigned short", 2, False),
    ("int", 4, True), ("unsigned", 4, False), ("long", 4, True), ("unsigned long", 4, False),
    ("float", 0, True), ("double", 0, True),
]
OPS = ["+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^="]
INIT, VAL = 100, 3


def wrap(v, size, signed):
    v %= 1 << (8 * size)
    if signed and v >= 1 << (8 * size - 1):
        v -= 1 << (8 * size)
    return v


def result(op, a, b, floating):
    return {"+=": a + b, "-=": a - b, "*=": a * b, "/=": a / b if floating else a // b, "%=": a % b,
            "<<=": a << b, ">>=": a >> b, "&=": a & b, "|=": a | b, "^=": a ^ b}[op]


HEAD = r'''/* Compound assignments whose destination is reached through a pointer
   stepped in the same expression (*p++ op= v, *p-- op= v, *++p op= v,
   *--p op= v), for every operator and arithmetic type: the step is made
   once, the right element changes and no other, whether the value of the
   assignment is used or not. One small function a case, so that the
   pointer lives in an address register. Written by
   gen/gen_side_effects.py with the results. */
#include "conform.h"

#define INIT 100

/* arr[1] is the element each form lands on; the others must keep 77 */
#define STEPS(N, T, OP, R)                                                               \
    static void steps_##N(int three)                                                     \
    {                                                                                    \
        T arr[4], v;                                                                     \
        register T *p;                                                                   \
        arr[0] = arr[2] = arr[3] = (T)77;                                                \
        arr[1] = (T)INIT; p = arr + 1; *p++ OP 3;                                        \
        CHECK(p == arr + 2 && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);         \
        arr[1] = (T)INIT; p = arr + 1; *p-- OP three;                                    \
        CHECK(p == arr && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);             \
        arr[1] = (T)INIT; p = arr; *++p OP 3;                                            \
        CHECK(p == arr + 1 && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);         \
        arr[1] = (T)INIT; p = arr + 2; *--p OP three;                                    \
        CHECK(p == arr + 1 && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);         \
        arr[1] = (T)INIT; p = arr + 1; v = (*p++ OP three);                              \
        CHECK(p == arr + 2 && v == (T)(R) && arr[1] == (T)(R) && arr[2] == 77);          \
        CHECK(arr[3] == 77);                                                             \
    }
'''


def main():
    cases = []
    for name, size, signed in TYPES:
        floating = size == 0
        for op in OPS:
            if floating and op not in ("+=", "-=", "*=", "/="):
                continue
            r = result(op, INIT, VAL, floating)
            cases.append((name, op, repr(r) if floating else str(wrap(r, size, signed))))
    out = [HEAD]
    for i, (name, op, r) in enumerate(cases, 1):
        out.append("STEPS(%d, %s, %s, %s)" % (i, name, op, r))
    out.append("\nstatic void (*const cases[])(int) = {")
    out += ["    steps_%d," % i for i in range(1, len(cases) + 1)]
    out.append("};\n")
    out.append('''int main(void)
{
    int i;
    for (i = 0; i < (int)(sizeof cases / sizeof cases[0]); i++)
        cases[i](3);
    return conform_done("step_assign");
}''')
    print("\n".join(out))


if __name__ == "__main__":
    main()
