// Module loading: section layout and padding, section order, COMMON, symbol
// definitions and the one-pass library search.
#include "link_fixture.h"

using namespace lunk_test;

namespace {

constexpr int16_t TEXT = sroff::SECT_TEXT, DATA = sroff::SECT_DATA, UDATA = sroff::SECT_UDATA;

// An empty table of eight zero bytes, then the trailer.
std::string no_relocation(uint32_t space) { return std::string(8, '\0') + "XTcc" + be32(space); }

TEST(LunkLoad, OddModulePartsArePadded) {
    link_dir d;
    d.put("a.o", sroff_builder().module("a.o").section(TEXT).data("ABCDE").end().bytes);
    d.put("b.o", sroff_builder().module("b.o").xdef("b", 0, TEXT).section(TEXT).data("FGHIJK").end().bytes);
    auto r = d.lunk({"-MS", "a.o", "b.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // a.o's five bytes get a zero pad, so b.o's part starts at the even offset 6.
    EXPECT_EQ(d.read("a_out").substr(0, 12), std::string("ABCDE\0FGHIJK", 12));
    std::string map = d.read("a_out.MAP");
    // The map gives TEXT's length in hex: 5 + 1 + 6 = 12, which is C.
    EXPECT_NE(map.find("TEXT             0        C\n"), std::string::npos) << map;
    EXPECT_NE(map.find("B                    00000006*"), std::string::npos) << map;
}

TEST(LunkLoad, DataComesBeforeUdataWhateverTheReadingOrder) {
    link_dir d;
    // a.o is read first, yet its UDATA symbol buf ends up after b.o's DATA.
    d.put("a.o", sroff_builder().module("a.o").xdef("buf", 0, UDATA).section(UDATA).offset(6).end().bytes);
    d.put("b.o", sroff_builder().module("b.o").define(2, "buf").section(DATA).data("DD")
                     .xref(0, REL_L, {{'+', 2}}).end().bytes);
    auto r = d.lunk({"a.o", "b.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // DATA holds 6 bytes at 0, UDATA follows at 6 and is not written.
    // Table: first entry 2, end; 11 bytes, one pad. L = 6: 16 - 5 + 51 -> 62.
    EXPECT_EQ(hex(d.read("a_out")), hex("DD" + be32(6) + be32(2) + bytes_of({0, 0}) + "XTcc" + be32(62)));
}

TEST(LunkLoad, DoubleDefinitionKeepsTheFirst) {
    link_dir d;
    d.put("a.o", sroff_builder().module("a.o").xdef("start", 0, TEXT).section(TEXT).data("AB").end().bytes);
    d.put("b.o", sroff_builder().module("b.o").xdef("start", 0, TEXT).section(TEXT).data("CD").end().bytes);
    // c.o refers to START in upper case, which must match the lower-case XDEFs.
    d.put("c.o", sroff_builder().module("c.o").define(7, "START").section(TEXT).xref(0, REL_L, {{'+', 7}}).end().bytes);
    auto r = d.lunk({"-MS", "a.o", "b.o", "c.o"});
    std::string map = d.read("a_out.MAP");
    EXPECT_NE(map.find("Double defined Symbol: start\n"), std::string::npos) << map;
    EXPECT_NE(r.err.find("Multiply defined :        1\n"), std::string::npos) << r.err;
    // The reference resolves to a.o's definition, the first one read.
    EXPECT_NE(map.find("\nSTART                00000000             TEXT             a.o\n"), std::string::npos) << map;
    // A double definition fails the link.
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(d.exists("a_out"));
}

TEST(LunkLoad, NamesIgnoreCaseAndKeep39Characters) {
    link_dir d;
    std::string long_name(45, 'x');
    d.put("a.o", sroff_builder().module("a.o").xdef("main", 0x1234, 0).xdef(long_name, 0x55, 0).end().bytes);
    // MAIN matches main, and 39 X's followed by "yz" match the 45 x's, since only the first 39
    // characters count.
    d.put("b.o", sroff_builder().module("b.o").define(2, "MAIN").define(3, std::string(39, 'X') + "yz")
                     .section(TEXT).xref(0, 0x14, {{'+', 2}}).xref(0, 0x14, {{'+', 3}}).end().bytes);
    auto r = d.lunk({"-MS", "a.o", "b.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Both four-byte fields get their symbols' values, so both references were found.
    EXPECT_EQ(hex(d.read("a_out").substr(0, 8)), hex(be32(0x1234) + be32(0x55)));
    std::string map = d.read("a_out.MAP");
    EXPECT_EQ(map.find("Undefined"), std::string::npos) << map;
    // The map lists the long symbol under 39 upper-case characters.
    EXPECT_NE(map.find("\n" + std::string(39, 'X') + " 00000055 "), std::string::npos) << map;
}

TEST(LunkLoad, CommonPartsOverlay) {
    struct row {
        int first, second;
        std::string bytes;
    } rows[] = {
        {8, 12, "222222222222"},
        {12, 8, "222222221111"},
    };
    // Both modules write from the start of one common DATA part: it takes the larger size, and
    // where both write, the later module's bytes stay.
    for (const row &w : rows) {
        link_dir d;
        d.put("a.o", sroff_builder().module("a.o").common(DATA).data(std::string(size_t(w.first), '1')).end().bytes);
        d.put("b.o", sroff_builder().module("b.o").common(DATA)
                         .data(std::string(size_t(w.second), '2')).end().bytes);
        auto r = d.lunk({"-M", "a.o", "b.o"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(d.read("a_out"), w.bytes + no_relocation(58));
        std::string map = d.read("a_out.MAP");
        EXPECT_NE(map.find("DATA             0        C\n"), std::string::npos) << map;
    }
}

TEST(LunkLoad, SectionOperandStandsForTheModulesPart) {
    link_dir d;
    d.put("a.o", sroff_builder().module("a.o").section(TEXT).data("AAAA").end().bytes);
    d.put("b.o", sroff_builder().module("b.o").section(TEXT).xref(2, 0x14, {{'+', TEXT}})
                     .section(DATA).data("DD").section(TEXT).xref(0, 0x14, {{'+', DATA}}).end().bytes);
    auto r = d.lunk({"a.o", "b.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // b's TEXT part starts at 4, so TEXT+2 is 6; DATA follows TEXT at 12.
    EXPECT_EQ(hex(d.read("a_out").substr(0, 14)), hex("AAAA" + be32(6) + be32(12) + "DD"));
}

TEST(LunkLoad, ModuleNotStartingWithSourceIsErrorInBinaryFile) {
    link_dir d;
    // The module starts with a define record instead of a SOURCE record.
    d.put("bad.o", sroff_builder().define(TEXT, "TEXT").end().bytes);
    auto r = d.lunk({"bad.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "lunk: Error  2\nError in binary file\n(file='bad.o', position = 9 (9))\n");
    EXPECT_FALSE(d.exists("a_out"));
}

TEST(LunkLoad, OrgIsRejected) {
    link_dir d;
    d.put("m.o", sroff_builder().source("m").org(0x1000).end().bytes);
    auto r = d.lunk({"m.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "lunk: Error  6\nORG encountered\n(file='m.o', position = 10 (a))\n");
}

// A library module defining `name` (and referring to `ref` when given).
std::string library_module(const std::string &name, const std::string &ref = "") {
    sroff_builder m;
    // The part is name plus "!", name.size() + 1 bytes, plus a four-byte field when ref is given.
    m.module(name).xdef(name, 0, TEXT).section(TEXT).data(name + "!");
    if (!ref.empty()) m.define(2, ref).xref(0, REL_L, {{'+', 2}});
    return m.end().bytes;
}

std::string main_referring_to(const std::string &name) {
    // main.o is one long field holding the named symbol.
    return sroff_builder().module("main.o").define(2, name).section(TEXT).xref(0, REL_L, {{'+', 2}}).end().bytes;
}

TEST(LunkLoad, LibraryIsSearchedOnceInOrder) {
    link_dir d;
    // In libx.a, b comes before a, which needs it: b is not linked.
    d.put("libx.a", library_module("b") + library_module("a", "b") + library_module("c"));
    d.put("main.o", main_referring_to("a"));
    auto r = d.lunk({"-M", "main.o", "-lx"});
    EXPECT_EQ(r.status, 1) << r.err;   // B stays undefined
    std::string map = d.read("a_out.MAP");
    EXPECT_NE(map.find("\na           :     TEXT=00000006\n"), std::string::npos) << map;
    // b and c have no lines in the map: b was passed before a wanted it, and nothing wants c.
    EXPECT_EQ(map.find("\nb "), std::string::npos) << map;
    EXPECT_EQ(map.find("\nc "), std::string::npos) << map;
    EXPECT_NE(map.find("Undefined Symbol: 'b'\n"), std::string::npos) << map;
    EXPECT_FALSE(d.exists("a_out"));

    // In the other order both are linked.
    d.put("libx.a", library_module("a", "b") + library_module("b"));
    r = d.lunk({"main.o", "-lx"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // main's field holds 4, where a starts after main.o; a's field holds 10, b's start after a's
    // six bytes.
    EXPECT_EQ(d.read("a_out").substr(0, 12), be32(4) + "a!" + be32(10) + "b!");
}

TEST(LunkLoad, NeededLibraryModuleIsReadAgainFromTheBuffer) {
    link_dir d;
    // The defining XDEF comes after the module's data and a few records.
    sroff_builder lib;
    // The data and a reference come before the XDEF of wanted, so they were already passed when
    // the module turns out to be needed.
    lib.module("big").comment("library code").section(TEXT).data("\xFB\x01payload\xFB").define(3, "other")
        .xref(0, REL_L, {{'+', TEXT}}).xdef("wanted", 2, TEXT).data("tail").end();
    // Nothing wants "unused", so big's part starts right after main.o, at 4.
    d.put("libc.a", library_module("unused") + lib.bytes);
    d.put("main.o", main_referring_to("wanted"));
    auto r = d.lunk({"-V", "main.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("COMMENT: library code\n"), std::string::npos) << r.out;
    std::string exe = d.read("a_out");
    // main's field holds 4 + 2 = 6, big's data is copied as it is, its field holds its part's
    // start 4, and "tail" follows.
    EXPECT_EQ(hex(exe.substr(0, 22)), hex(be32(6) + "\xFB\x01payload\xFB" + be32(4) + "tail"));
}

TEST(LunkLoad, LibraryModuleBiggerThanTheBufferIsError9) {
    link_dir d;
    sroff_builder lib;
    lib.module("big").section(TEXT).zeros(1000).xdef("wanted", 0, TEXT).end();
    d.put("libc.a", lib.bytes);
    d.put("main.o", main_referring_to("wanted"));
    // With 3 KB the module fits and the link succeeds.
    auto r = d.lunk({"-BUFL3", "main.o"});   // 3 KB
    ASSERT_EQ(r.status, 0) << r.err;
    r = d.lunk({"-bufl1000", "main.o"});     // 1000 bytes
    EXPECT_EQ(r.status, 255);
    // 873 bytes after SOURCE are kept; the next would leave fewer than 128
    // bytes free.
    size_t position = sroff_builder().source("big").bytes.size() + 874;
    char expect[200];
    snprintf(expect, sizeof expect,
             "lunk: Error  9\nLibrary module too big\nuse -bufl option to increase library space\n"
             "(file='libc.a', position = %zu (%zx))\n", position, position);
    EXPECT_EQ(r.err, expect);
}

TEST(LunkLoad, BufferUsageCountsTheLargestExaminedModule) {
    link_dir d;
    sroff_builder lib;
    lib.module("m").section(TEXT).zeros(400).xdef("wanted", 0, TEXT);
    // examined is everything after SOURCE up to the XDEF, measured before the closing record is
    // added.
    size_t examined = lib.bytes.size() - sroff_builder().source("m").bytes.size();
    d.put("libc.a", lib.end().bytes);
    d.put("main.o", main_referring_to("wanted"));
    auto r = d.lunk({"-V", "-BUFL1000", "main.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    char expect[64];
    // The usage is examined * 100 / 1000, truncated, in a field of seven.
    snprintf(expect, sizeof expect, "Buffer Usage     = %7zu%%\n", examined * 100 / 1000);
    EXPECT_NE(r.out.find(expect), std::string::npos) << r.out;
}

TEST(LunkLoad, StartupLinkedFirstAndLibcSearchedLast) {
    link_dir d;
    // crt.o refers to main, which only p.o defines.
    d.put("crt.o", sroff_builder().module("crt").define(2, "main").section(TEXT).data("CR")
                       .xref(0, REL_L, {{'+', 2}}).end().bytes);
    d.put("libc.a", library_module("puts"));
    d.put("p.o", sroff_builder().module("p.o").xdef("main", 0, TEXT).define(2, "puts").section(TEXT)
                     .xref(0, REL_L, {{'+', 2}}).end().bytes);
    auto r = d.lunk({"p.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // "CR", then crt's field holding 6, where p.o starts; p.o's field holds 10, where "puts!" and
    // its pad byte follow.
    EXPECT_EQ(hex(d.read("a_out").substr(0, 16)), hex("CR" + be32(6) + be32(10) + "puts!" + std::string(1, '\0')));
}

} // namespace
