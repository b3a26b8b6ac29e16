// The SROFF module, byte for byte: header, section names, symbol records,
// section contents with XREFs, the bss size and the writer's checks.
#include <gtest/gtest.h>

#include "tesk_test_util.h"

using namespace tesktest;

namespace {

std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += char(b);
    return s;
}

// FB 01 with the module name, then the three section names.
std::string header(const std::string &name = "a.o") {
    return bytes({0xFB, 0x01, int(name.size())}) + name + bytes({0xFB, 0x10, 0xFF, 0xFF, 4}) + "TEXT" +
           bytes({0xFB, 0x10, 0xFF, 0xFE, 4}) + "DATA" + bytes({0xFB, 0x10, 0xFF, 0xFD, 5}) + "UDATA";
}

const std::string END = bytes({0xFB, 0x13});

TEST(Sroff, EmptyModule) {
    assembly a = assemble("");
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(hex(a.object), hex(header() + END));
}

TEST(Sroff, DataByteFBIsDoubled) {
    assembly a = assemble("\t.data\n\t.data1 251\n");
    EXPECT_EQ(hex(a.object), hex(header() + bytes({0xFB, 0x04, 0xFF, 0xFE, 0xFB, 0xFB, 0x00}) + END));
}

TEST(Sroff, OddTextIsPadded) {
    assembly a = assemble("\tnop\n\tnop\n\t.dc.b 7\n");
    EXPECT_EQ(hex(a.object),
              hex(header() + bytes({0xFB, 0x04, 0xFF, 0xFF, 0x4E, 0x71, 0x4E, 0x71, 0x07, 0x00}) + END));
}

TEST(Sroff, BssRecord) {
    assembly a = assemble("\t.bss\n\t.ds.b 3\n");
    EXPECT_EQ(hex(a.object), hex(header() + bytes({0xFB, 0x04, 0xFF, 0xFD, 0xFB, 0x05, 0, 0, 0, 4}) + END));
    // .ds.l 10 reserves 40 bytes; zero data is accepted in bss.
    module m = parse_module(assemble("\t.bss\n\t.ds.l 10\n\t.dc.w 0\n").object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.offsets[-3], 42u);
}

TEST(Sroff, ExternalReference) {
    assembly a = assemble("\tmove.l ext,d0\n");
    EXPECT_EQ(hex(a.object), hex(header() + bytes({0xFB, 0x10, 0x00, 0x02, 0x03}) + "ext" +
                                 bytes({0xFB, 0x04, 0xFF, 0xFF, 0x20, 0x39, 0xFB, 0x07, 0, 0, 0, 0, 0x54, 0x2B, 0x00,
                                        0x02, 0xFB}) +
                                 END));
}

TEST(Sroff, SectionRelativeAndWordReferences) {
    module m = parse_module(assemble("\tnop\nlab:\tmove.w ext.w,d0\n\t.data\n\t.dc.l lab+6\n").object);
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_EQ(m.xrefs[-1].size(), 1u);
    EXPECT_EQ(m.xrefs[-1][0].offset, 4u);
    EXPECT_EQ(m.xrefs[-1][0].trunc, 0x52);
    ASSERT_EQ(m.xrefs[-2].size(), 1u);
    EXPECT_EQ(m.xrefs[-2][0].constant, 8u);
    EXPECT_EQ(m.xrefs[-2][0].trunc, 0x54);
    EXPECT_EQ(m.xrefs[-2][0].operands, (std::vector<std::pair<char, int16_t>>{{'+', -1}}));
    EXPECT_EQ(m.defines[2], "ext");
}

TEST(Sroff, GlobalsLocalsAndIds) {
    const char *src =
        "\t.globl averyverylongname,g2,ext1\n"
        "averyverylongname:\tnop\n"
        "loop:\tbra loop\n"
        "\t.data\ng2:\t.dc.l ext2,ext1\n"
        "\t.bss\nL1:\t.ds.w 1\n"
        "1:\t.ds.w 1\n";
    // Level 0: only globals and externals; ids 2, then +3 for the 17-character name.
    module m = parse_module(assemble(src).object);
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_EQ(m.xdefs.size(), 2u);
    EXPECT_EQ(m.xdefs[0].name, "averyverylongname");
    EXPECT_EQ(m.xdefs[0].value, 0u);
    EXPECT_EQ(m.xdefs[0].section, -1);
    EXPECT_EQ(m.xdefs[1].name, "g2");
    EXPECT_EQ(m.xdefs[1].section, -2);
    // Ids: 2 for the global of 17 characters (three pieces), 5 for g2, then the externals.
    EXPECT_EQ(m.defines.count(5), 0u);
    EXPECT_EQ(m.defines[6], "ext1");
    EXPECT_EQ(m.defines[7], "ext2");
    ASSERT_EQ(m.xrefs[-2].size(), 2u);
    EXPECT_EQ(m.xrefs[-2][0].operands[0].second, 7);
    EXPECT_EQ(m.xrefs[-2][1].operands[0].second, 6);

    // -L: local labels too, but not names beginning with "L".
    m = parse_module(assemble(src, {"-L"}).object);
    ASSERT_TRUE(m.ok);
    std::vector<std::string> names;
    for (auto &x : m.xdefs) names.push_back(x.name);
    EXPECT_EQ(names, (std::vector<std::string>{"loop", "averyverylongname", "g2"}));
    EXPECT_EQ(m.defines[7], "ext1");   // loop 2, averyverylongname 3, g2 6

    // -L2: every symbol, the numbered label's generated name included.
    m = parse_module(assemble(src, {"-L2"}).object);
    ASSERT_TRUE(m.ok);
    names.clear();
    for (auto &x : m.xdefs) names.push_back(x.name + "=" + std::to_string(x.value) + "@" + std::to_string(x.section));
    EXPECT_EQ(names, (std::vector<std::string>{"loop=2@-1", "L1=0@-3", "L#101=2@-3", "averyverylongname=0@-1",
                                               "g2=0@-2"}));
}

TEST(Sroff, ShortNames) {
    // -8: names significant to eight characters, ids from 1.
    module m = parse_module(assemble("\t.dc.l external_one,external_two\n", {"-8"}).object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.defines.count(1), 1u);
    EXPECT_EQ(m.defines[1], "external");
    EXPECT_EQ(m.defines.count(2), 0u);
}

TEST(Sroff, ObjectNameIsTheModuleName) {
    qltest::temp_dir dir;
    qltest::write_file(dir / "p.s", "\tnop\n");
    auto r = qltest::run({qltest::bin("tesk"), dir / "p.s", "-o", dir / "q.o"});
    ASSERT_EQ(r.status, 0);
    module m = parse_module(qltest::read_file(dir / "q.o"));
    EXPECT_EQ(m.name, dir / "q.o");
}

struct fatal_case {
    const char *source;
    const char *message;
};

class WriterFailure : public ::testing::TestWithParam<fatal_case> {};

TEST_P(WriterFailure, ReportsAndRemovesTheObject) {
    assembly a = assemble(GetParam().source);
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err, GetParam().message);
    EXPECT_FALSE(a.object_written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterFailure,
    ::testing::Values(
        fatal_case{"\t.data\n\t.data1 sym\nsym:\n", "TESK: ( bytes not separately relocatable )\n"},
        fatal_case{"\t.dc.b 1\n\tbra x\n\tnop\nx:\n", "TESK: ( bytes not separately relocatable )\n"},
        fatal_case{"lab = 5\n\t.globl lab\n", "TESK: line 1: ( Unknown section type in symbol\n )\n"},
        fatal_case{"\t.comm c,4\n\t.dc.l c\n", "TESK: line 1: ( Unknown section type in symbol\n )\n"},
        fatal_case{"\t.dc.b 1\n\tnop\n", "TESK: ( relocation alignment error )\n"},
        fatal_case{"\tlea dat(pc),a0\n\t.data\ndat:\t.dc.w 1\n", "TESK: ( illegal pc-relative reference )\n"}));

// A symbol difference that the module cannot work out is left to the linker
// as an XREF with a "+" and a "-" operand (a section id stands for a symbol
// of this module, its value going into the constant). It is never relocated;
// a displacement is range-checked as signed. One within a section is
// worked out here.
struct difference_case {
    const char *source;
    int16_t section;
    uint32_t offset, constant;
    uint8_t trunc;
    std::vector<std::pair<char, int16_t>> operands;
};

class Difference : public ::testing::TestWithParam<difference_case> {};

TEST_P(Difference, IsAnXrefWithTwoOperands) {
    const difference_case &c = GetParam();
    assembly a = assemble(c.source);
    ASSERT_EQ(a.status, 0) << a.err;
    module m = parse_module(a.object);
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_EQ(m.xrefs[c.section].size(), 1u);
    const xref &x = m.xrefs[c.section][0];
    EXPECT_EQ(x.offset, c.offset);
    EXPECT_EQ(x.constant, c.constant);
    EXPECT_EQ(int(x.trunc), int(c.trunc));
    EXPECT_EQ(x.operands, c.operands);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Difference,
    ::testing::Values(
        // small data model: two externals in a displacement
        difference_case{"\tlea _x-.Xdata(a5),a0\n", -1, 2, 0, 0x1A, {{'+', 2}, {'-', 3}}},
        // large code model: external minus a label of this text, as a long immediate
        difference_case{"\tnop\n\tmove.l #_f-I_7-2,a0\nI_7:\tjsr 0(a0.l,pc)\n", -1, 4, uint32_t(-10), 0x14,
                        {{'+', 2}, {'-', -1}}},
        // small code model: a pc displacement to an external routine
        difference_case{"\tnop\nI_5:\tjsr _f-I_5-2(pc)\n", -1, 4, uint32_t(-4), 0x1A, {{'+', 2}, {'-', -1}}},
        // a label of the data section against one of the text
        difference_case{"t:\tmove.w d-t+4(a5),d0\n\tnop\n\t.data\n\t.dc.w 0\nd:\t.dc.w 0\n", -1, 2, 6, 0x1A,
                        {{'+', -2}, {'-', -1}}},
        // the byte displacement of the index form
        difference_case{"\tmove.b _x-.Xdata(a5,d0.w),d1\n", -1, 3, 0, 0x19, {{'+', 2}, {'-', 3}}},
        // data constants of two undefined symbols
        difference_case{"\t.data\n\t.dc.l a-b+1\n", -2, 0, 1, 0x14, {{'+', 2}, {'-', 3}}}));

TEST(Sroff, DifferenceWithinASectionIsWorkedOutHere) {
    EXPECT_EQ(text_hex("\tmove.l #b-a,d0\na:\tbra b\n\tnop\nb:\tlea b-a(a5),a0\n"),
              "203C00000004" "6002" "4E71" "41ED0004");
    EXPECT_EQ(text_hex("\tmove.w #c-c,d0\nc:\n"), "303C0000");
}

TEST(Sroff, BsrToUndefinedWithoutOptimisationIsReported) {
    assembly a = assemble("\tbsr far\n", {"-N"});
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err, "TESK: ( illegal pc-relative reference )\n");
    EXPECT_FALSE(a.object_written);
}

} // namespace
