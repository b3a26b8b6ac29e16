cmake_minimum_required(VERSION 3.20)
# Writes OUT: a C program whose switch has CASES dense cases, more than a
# doubled 16-bit index can reach. Runs of RUN consecutive cases share one
# statement, so the code stays small while every table entry counts: run g
# returns (g * 37 + 11) % 1000. The program checks a weighted sum over every
# selector from -5 to CASES + 4 (misses give -1) against the sum computed here,
# modulo 2^32.
set(CASES 20000)
set(RUN 100)
math(EXPR groups "${CASES} / ${RUN}")
math(EXPR last_group "${groups} - 1")
set(body "")
set(sum 0)
foreach(g RANGE 0 ${last_group})
  math(EXPR first "${g} * ${RUN}")
  math(EXPR last "${first} + ${RUN} - 1")
  math(EXPR v "(${g} * 37 + 11) % 1000")
  foreach(k RANGE ${first} ${last})
    string(APPEND body "    case ${k}:\n")
  endforeach()
  string(APPEND body "        return ${v};\n")
  # sum of k * v over the run
  math(EXPR sum "${sum} + ${v} * (${first} + ${last}) * ${RUN} / 2")
endforeach()
math(EXPR v16384 "(16384 / ${RUN} * 37 + 11) % 1000")
# the misses: -1 times each selector outside 0 .. CASES - 1
math(EXPR hi "${CASES} + 4")
math(EXPR sum "${sum} - (-5 - 4 - 3 - 2 - 1) - (${CASES} * 5 + 10)")
# The target's long has 32 bits: the program sums modulo 2^32.
math(EXPR sum "${sum} % 4294967296")
file(WRITE ${OUT}.tmp "/* Generated: a switch of ${CASES} dense cases. */
#include \"qlprint.h\"

static int pick(int x)
{
    switch (x) {
${body}    default:
        return -1;
    }
}

int main(void)
{
    unsigned long sum = 0;
    int i;
    for (i = -5; i <= ${hi}; ++i)
        sum += (unsigned long)i * (unsigned long)pick(i);
    expect_hex(\"weighted sum\", sum, ${sum}UL);
    expect(\"first\", pick(0), 11);
    expect(\"16384\", pick(16384), ${v16384});
    expect(\"last\", pick(${CASES} - 1), ${v});
    expect(\"above\", pick(${CASES}), -1);
    expect(\"below\", pick(-1), -1);
    return failures;
}
")
file(RENAME ${OUT}.tmp ${OUT})
