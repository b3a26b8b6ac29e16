// Bad input never crashes tesk: it ends with its message and status 1 (or
// assembles what is valid) and leaves no object after a failure.
#include <algorithm>
#include <gtest/gtest.h>

#include <random>

#include "tesk_test_util.h"

using namespace tesktest;

namespace {

// Accepts only status 0 or 1. On 1 it requires a non-empty message and no object file; on 0 the
// object must parse as a module. It is for inputs that may or may not be valid, where only a clean
// ending is checked.
void expect_clean_end(const std::string &source, const char *what) {
    assembly a = assemble(source);
    // The message is cut to 300 characters so that a failure on random input keeps the test output
    // short.
    EXPECT_TRUE(a.status == 0 || a.status == 1) << what << ": status " << a.status << "\n" << a.err.substr(0, 300);
    if (a.status == 1) {
        EXPECT_FALSE(a.err.empty()) << what;
        EXPECT_FALSE(a.object_written) << what;
    } else {
        EXPECT_TRUE(parse_module(a.object).ok) << what;
    }
}

TEST(Robustness, RandomBytes) {
    // A fixed seed makes every run feed the same bytes, so a failing case can be reproduced.
    std::mt19937 rng(12345);
    for (int i = 0; i < 12; ++i) {
        // Buffer sizes run from 2000 to 7500 bytes in steps of 500 over the twelve rounds.
        std::string s(size_t(2000 + i * 500), '\0');
        // char() keeps only the low byte of each 32-bit draw, so NUL and bytes above 127 both
        // occur.
        for (auto &c : s) c = char(rng());
        expect_clean_end(s, "random bytes");
        // Random printable assembly-like text.
        const std::string alphabet = "\t\n abcdlmovqrst.0123456789$@#()+-*/%~<>,:;!\"'_axdpscL";
        // The same buffer is overwritten, each byte drawn by index from the alphabet.
        for (auto &c : s) c = alphabet[rng() % alphabet.size()];
        expect_clean_end(s, "random text");
    }
}

TEST(Robustness, NulBytes) {
    // The explicit length keeps the embedded NULs that a plain literal would stop at. The literal
    // has 33 characters, so 32 also drops the final newline.
    expect_clean_end(std::string("\tnop\n\tmove.l\0 d0,d1\n\t.dc.b \"a\0b\"\n", 32), "NUL bytes");
    assembly a = assemble(std::string("\tnop\0\n", 6));
    EXPECT_EQ(a.err, "kask: line 1 ( illegal expression )\n");
}

TEST(Robustness, LongLines) {
    // The nop after the 100000-character comment must still be read as its own line.
    expect_clean_end("\tnop ; " + std::string(100000, 'x') + "\n\tnop\n", "long comment");
    expect_clean_end("\t" + std::string(100000, 'a') + ":\n", "long name");
    std::string sum = "\t.dc.l 1";
    // The leading 1 plus 50000 terms of "+1" sum to 50001, which is 0xC351, checked below as a
    // big-endian long in the text section (-1).
    for (int i = 0; i < 50000; ++i) sum += "+1";
    assembly a = assemble(sum + "\n");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(hex(parse_module(a.object).sections[-1]), "0000C351");
    expect_clean_end("\t.dc.b \"" + std::string(100000, 'q') + "\"\n", "long string");
    expect_clean_end("\t.dc.l " + std::string(100000, '7') + "\n", "long number");
    expect_clean_end(std::string(100000, '\t') + "nop\n", "long indentation");
}

TEST(Robustness, Unbalanced) {
    for (const char *s : {"\tmove.l ((((a0,d0\n", "\tmove.l #(1+(2*3),d0\n", "\tmove.l ))),d0\n",
                          "\t.dc.b \"abc\n\tnop\n", "\t.dc.b 'abc\n", "\tmove.l -(,d0\n", "\tmove.l -(1+2,d0\n",
                          "\tmovem.l d0-,-(sp)\n", "\tmovem.l d0//d1,-(sp)\n", "\tmove.l 4(a0,,d0\n", "/*"}) {
        assembly a = assemble(s);
        EXPECT_EQ(a.status, 1) << s;
        EXPECT_FALSE(a.err.empty()) << s;
        EXPECT_FALSE(a.object_written) << s;
    }
}

TEST(Robustness, DeepNesting) {
    std::string deep = "\tmove.l #" + std::string(100000, '(') + "1" + std::string(100000, ')') + ",d0\n";
    EXPECT_EQ(first_message(deep), "kask: line 1 ( expression too deeply nested ) [status 1]");
    // 150 levels are still accepted, and the long move of a small immediate comes out as two
    // bytes.
    std::string shallow = "\tmove.l #" + std::string(150, '(') + "1" + std::string(150, ')') + ",d0\n";
    EXPECT_EQ(text_hex(shallow), "7001");
    // 100001 unary minuses are an odd count, so the value is -1 (FF in the low byte). A chain this
    // long is not rejected as nesting.
    std::string unary = "\tmove.l #" + std::string(100001, '-') + "1,d0\n";
    EXPECT_EQ(text_hex(unary), "70FF");
}

// Symbols that stay in the module have no limit. Globals and (with -L)
// locals count through the ids first; when that would take the external
// references past the last id, those are numbered on their own from 2.
TEST(Robustness, ManySymbolsOfTheModule) {
    // Declares 2000 globals g0 to g1999 in one comma-separated .globl line.
    std::string s = "\t.globl";
    for (int i = 0; i < 2000; ++i) s += std::string(i ? "," : " ") + "g" + std::to_string(i);
    s += "\n";
    for (int i = 0; i < 2000; ++i) s += "g" + std::to_string(i) + ":\tnop\n";
    // 40000 labels, each with a beq. Odd i branches forward to min(i+3, 39999) and even i branches
    // back to the multiple of 7 at or below it. For example, s5 goes to s8, s10 goes to s7 and
    // s39999 goes to itself.
    for (int i = 0; i < 40000; ++i)
        s += "s" + std::to_string(i) + ":\tbeq s" + std::to_string(i % 2 ? std::min(i + 3, 39999) : i - i % 7) + "\n";
    // One external is used from the text and one from the data, beside a data reference to the
    // local s39999.
    s += "\tjsr ext_a\n\t.data\n\t.dc.l ext_b,s39999\n";
    // Runs once without options, exporting only the 2000 globals, and once with -L, adding the
    // 40000 locals for 42000 definitions.
    for (const std::vector<std::string> &args : {std::vector<std::string>{}, std::vector<std::string>{"-L"}}) {
        assembly a = assemble(s, args);
        ASSERT_EQ(a.status, 0) << a.err;
        module m = parse_module(a.object);
        ASSERT_TRUE(m.ok) << m.error;
        EXPECT_EQ(m.xdefs.size(), args.empty() ? 2000u : 42000u);
        // ext_a, used first, gets id 2 and ext_b gets 3 under both option sets.
        EXPECT_EQ(m.defines[2], "ext_a");
        EXPECT_EQ(m.defines[3], "ext_b");
        ASSERT_EQ(m.xrefs[-2].size(), 2u);
        // The first data XREF is for ext_b, a single "+" operand naming its id 3.
        EXPECT_EQ(m.xrefs[-2][0].operands, (std::vector<std::pair<char, int16_t>>{{'+', 3}}));
    }
    // 1,498 external references fit the ids 2 to 1499 beside them.
    std::string externals = s;
    // ext_a and ext_b plus e2 to e1497 (1496 names) make the 1498 externals.
    for (int i = 2; i < 1498; ++i) externals += "\t.dc.l e" + std::to_string(i) + "\n";
    EXPECT_EQ(assemble(externals).status, 0);
    externals += "\t.dc.l one_too_many\n";
    assembly a = assemble(externals);
    EXPECT_EQ(a.status, 1);
    // The overflow message carries no line number.
    EXPECT_EQ(a.err, "TESK: ( too many symbols for the object module )\n");
}

TEST(Robustness, TooManyExternalsForTheObject) {
    std::string s;
    // 1600 externals alone are too many, even with no globals sharing the ids.
    for (int i = 0; i < 1600; ++i) s += "\t.dc.l e" + std::to_string(i) + "\n";
    assembly a = assemble(s);
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err, "TESK: ( too many symbols for the object module )\n");
}

} // namespace
