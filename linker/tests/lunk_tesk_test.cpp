// Objects written by the assembler link into the expected executable. Skipped
// while the assembler has not been built.
#include "link_fixture.h"

using namespace lunk_test;

namespace {

class LunkWithTesk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qltest::file_exists(qltest::bin("tesk"))) GTEST_SKIP() << "tesk is not built";
    }
    // ASSERT inside a helper only ends the helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    void assemble(const link_dir &d, const std::string &source, const std::string &object) {
        // Source and object are passed as two plain paths, with no -o.
        auto r = qltest::run({qltest::bin("tesk"), d.path(source), d.path(object)});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
};

TEST_F(LunkWithTesk, SectionsAndRelocations) {
    link_dir d;
    d.put("p.s",
          "\t.text\n"
          "\t.globl\tstart\n"
          "start:\n"
          "\tmove.l\tvalue,d0\n"
          "\trts\n"
          "\t.data\n"
          "value:\t.dc.l\tstart\n"
          "\t.bss\n"
          "buf:\t.ds.b\t10\n");
    ASSERT_NO_FATAL_FAILURE(assemble(d, "p.s", "p.o"));
    auto r = d.lunk({"p.o"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    // TEXT 0-7, DATA 8-11, 10 bytes of bss not written; fields at 2 and 8.
    std::string code = bytes_of({0x20, 0x39}) + be32(8) + bytes_of({0x4E, 0x75}) + be32(0);
    // The table starts with the first field's offset as a long. It is followed by the step of 6 to
    // the field at 8, then a 0 byte.
    std::string table = be32(2) + bytes_of({6, 0});
    EXPECT_EQ(hex(d.read("a_out")), hex(code + table + "XTcc" + be32(60)));
}

TEST_F(LunkWithTesk, ExternalReferenceBetweenModules) {
    link_dir d;
    d.put("a.s", "\t.text\n\t.globl\tmain\nmain:\n\tjsr\thelper\n\trts\n");
    d.put("b.s", "\t.text\n\t.globl\thelper\nhelper:\n\tmoveq\t#1,d0\n\trts\n");
    ASSERT_NO_FATAL_FAILURE(assemble(d, "a.s", "a.o"));
    ASSERT_NO_FATAL_FAILURE(assemble(d, "b.s", "b.o"));
    auto r = d.lunk({"-MS", "a.o", "b.o"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // a.o takes 8 bytes, 6 for the jsr and 2 for the rts, so helper lands at 8 and the jsr's
    // absolute field holds 8.
    std::string code = bytes_of({0x4E, 0xB9}) + be32(8) + bytes_of({0x4E, 0x75, 0x70, 0x01, 0x4E, 0x75});
    // The 17 bytes are 12 of code, then a table naming a single field at 2 and closed by 0.
    EXPECT_EQ(hex(d.read("a_out").substr(0, 12 + 5)), hex(code + be32(2) + bytes_of({0})));
    std::string map = d.read("a_out.MAP");
    EXPECT_NE(map.find("\nHELPER               00000008 "), std::string::npos) << map;
    EXPECT_NE(map.find("\nMAIN                 00000000*"), std::string::npos) << map;
}

} // namespace
