// Branch optimisation: short, word and absolute forms, labels moved behind a
// growing branch, and growth that pushes another branch out of range.
#include <gtest/gtest.h>

#include "tesk_test_util.h"

using namespace tesktest;

namespace {

std::string zeros_hex(size_t n) { return std::string(2 * n, '0'); }

uint32_t xdef_value(const module &m, const std::string &name) {
    for (const auto &x : m.xdefs)
        if (x.name == name) return x.value;
    ADD_FAILURE() << "no XDEF " << name;
    return ~0u;
}

TEST(Branch, ToTheNextInstructionTakesTheWordForm) {
    assembly a = assemble("\tbra next\nnext:\trts\n", {"-L"});
    module m = parse_module(a.object);
    ASSERT_TRUE(m.ok) << a.err;
    EXPECT_EQ(hex(m.sections[-1]), "600000024E75");
    EXPECT_EQ(xdef_value(m, "next"), 4u);
}

TEST(Branch, ShortBackward) {
    EXPECT_EQ(text_hex("lab:\t.ds.b 100\n\tbra lab\n"), zeros_hex(100) + "609A");
    EXPECT_EQ(text_hex("1:\tbra 1b\n"), "60FE");
    EXPECT_EQ(text_hex("\tbra 1f\n\tnop\n1:\tbra 1b\n"), "60024E7160FE");
}

TEST(Branch, ConditionalWordForm) {
    EXPECT_EQ(text_hex("\tbeq t\n\t.ds.b 200\nt:\n"), "670000CA" + zeros_hex(200));
    // Exactly 127 ahead stays short; 128 ahead needs a word.
    EXPECT_EQ(text_hex("\tbne t\n\t.ds.b 127\nt:\t.dc.b 0\n"), "667F" + zeros_hex(128));
    EXPECT_EQ(text_hex("\tbne t\n\t.ds.b 128\nt:\n"), "66000082" + zeros_hex(128));
}

TEST(Branch, ConditionalOutOfRangeIsFatal) {
    assembly a = assemble("\tbeq t\n\t.ds.b 40000\nt:\trts\n");
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err, "TESK: ( conditional branch out of range )\n");
    EXPECT_FALSE(a.object_written);
}

TEST(Branch, FarBraBecomesJmp) {
    assembly a = assemble("\tbra t\n\t.ds.b 40000\nt:\trts\n", {"-L"});
    module m = parse_module(a.object);
    ASSERT_TRUE(m.ok) << a.err;
    EXPECT_EQ(hex(m.sections[-1].substr(0, 6)), "4EF900000000");
    ASSERT_EQ(m.xrefs[-1].size(), 1u);
    EXPECT_EQ(m.xrefs[-1][0].constant, 40006u);
    EXPECT_EQ(m.xrefs[-1][0].operands[0].second, -1);
    EXPECT_EQ(xdef_value(m, "t"), 40006u);
}

TEST(Branch, CallsToExternalsBecomeAbsoluteJsr) {
    for (const char *src : {"\tbsr far\n", "\tjsr far\n"}) {
        assembly a = assemble(src);
        module m = parse_module(a.object);
        ASSERT_TRUE(m.ok) << src << a.err;
        EXPECT_EQ(hex(m.sections[-1]), "4EB900000000") << src;
        ASSERT_EQ(m.xrefs[-1].size(), 1u);
        EXPECT_EQ(m.xrefs[-1][0].offset, 2u);
        EXPECT_EQ(m.xrefs[-1][0].trunc, 0x54);
        EXPECT_EQ(m.xrefs[-1][0].operands[0].second, 2);
        EXPECT_EQ(m.defines[2], "far");
    }
    // Without optimisation JSR is the instruction itself.
    EXPECT_EQ(text_hex("\tjsr far\n", {"-N"}), "4EB900000000");
    EXPECT_EQ(text_hex("f:\tbsr f\n", {"-N"}), "6100FFFE");
    EXPECT_EQ(text_hex("\tbeq f\nf:\n\tdbra d0,f\n", {"-N"}), "6700000251C8FFFE");
}

TEST(Branch, GrowthPushesAnotherBranchOutOfRange) {
    // The later branch is walked first and fits; the earlier one then grows
    // and moves the later one's target out of the short range.
    const char *src =
        "t:\tnop\n"
        "\tbra far\n"
        "\t.ds.b 122\n"
        "\tbra t\n"
        "\t.ds.b 300\n"
        "far:\trts\n";
    assembly a = assemble(src, {"-L"});
    module m = parse_module(a.object);
    ASSERT_TRUE(m.ok) << a.err;
    const std::string t = hex(m.sections[-1]);
    EXPECT_EQ(t.substr(0, 12), "4E71600001AC");   // far at 432, base 4
    EXPECT_EQ(t.substr(12 + 244, 8), "6000FF7E");                   // t at 0, base 130
    EXPECT_EQ(xdef_value(m, "far"), 432u);
    // Without the growth of the first branch the second stays short.
    EXPECT_EQ(text_hex("t:\tnop\n\tbra f\n\t.ds.b 122\n\tbra t\nf:\n").substr(252, 4), "6080");
}

TEST(Branch, LabelsAndDifferencesFollowTheGrowth) {
    const char *src =
        "s:\tbra e\n"
        "\t.ds.b 300\n"
        "e:\trts\n"
        "\t.data\n"
        "\t.dc.l e-s\n"
        "\t.dc.l e-s+4\n"
        "\t.dc.l e+4-s\n";
    module m = parse_module(assemble(src).object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(hex(m.sections[-2]), "00000130" "00000134" "00000130");
}

TEST(Branch, InDataSectionNothingIsOptimised) {
    // JSR stays the instruction; a branch keeps the word form.
    module m = parse_module(assemble("\t.data\n\tjsr ext\n").object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(hex(m.sections[-2]), "4EB900000000");
    assembly a = assemble("t:\trts\n\t.data\n\tbsr t\n");
    EXPECT_EQ(a.err, "TESK: ( illegal pc-relative reference )\n");
}

} // namespace
