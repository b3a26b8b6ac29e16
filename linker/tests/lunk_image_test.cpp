// The executable: computed fields, range checks, the relocation table, the
// pad byte and the "XTcc" data-space trailer.
#include "link_fixture.h"

using namespace lunk_test;

namespace {

// Short names for the sroff section ids used by the builder calls.
constexpr int16_t TEXT = sroff::SECT_TEXT, DATA = sroff::SECT_DATA, UDATA = sroff::SECT_UDATA;

// The four letters, then the data space as a big-endian long word.
std::string trailer(uint32_t space) { return "XTcc" + be32(space); }

TEST(LunkImage, RelocationTableForFieldsAt4And10And600) {
    link_dir d;
    sroff_builder m;
    m.module("m.o").xdef("target", 0x100, TEXT).define(2, "target").section(TEXT);
    // A field at 4 holding TEXT + 0: zero in the image, but relocated.
    m.zeros(4).xref(0, REL_L, {{'+', TEXT}});
    // Two more zero bytes put the next field at 10, where TEXT + 0x20 gives 0x20.
    m.zeros(2).xref(0x20, REL_L, {{'+', TEXT}});
    // 586 zero bytes take the offset from 14 to 600, where symbol 2 gives target's 0x100; the code
    // ends at 604.
    m.zeros(586).xref(0, REL_L, {{'+', 2}}).end();
    d.put("m.o", m.bytes);
    auto r = d.lunk({"m.o"});
    ASSERT_EQ(r.status, 0) << r.err;

    std::string image(604, '\0');
    image.replace(10, 4, be32(0x20));
    image.replace(600, 4, be32(0x100));
    // Offsets 4, 10 and 600: a long word with the first, the step of 6 as one byte, the step of
    // 590 as the bytes 1, 1 and 0x52, then a closing zero.
    std::string table = bytes_of({0, 0, 0, 4, 6, 1, 1, 0x52, 0});
    // 604 + 9 bytes is odd: one pad byte before the trailer.
    EXPECT_EQ(hex(d.read("a_out")), hex(image + table + std::string(1, '\0') + trailer(650)));
    EXPECT_NE(r.err.find("a_out: dataspace 650 (28a)\n"), std::string::npos) << r.err;
}

TEST(LunkImage, NoRelocatedFieldGivesEightZeroBytes) {
    link_dir d;
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).data("ABCD").end().bytes);
    auto r = d.lunk({"m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With no relocated field the table is eight zero bytes; four code bytes need no pad.
    EXPECT_EQ(hex(d.read("a_out")), hex("ABCD" + std::string(8, '\0') + trailer(58)));
    // On success stderr holds only the dataspace line, and stdout stays empty.
    EXPECT_EQ(r.err, "a_out: dataspace 58 (3a)\n");
    EXPECT_EQ(r.out, "");
}

// Adjacent relocated fields of the given truncation byte, then 100 bytes of
// uninitialised data.
std::string relocated_fields(int count, uint8_t trunc) {
    sroff_builder m;
    m.module("m.o").section(TEXT);
    // Each field follows the previous one, so REL_L fields sit 4 bytes apart from offset 0.
    for (int i = 0; i < count; ++i) m.xref(0, trunc, {{'+', TEXT}});
    return m.section(UDATA).offset(100).end().bytes;
}

// 16 fields give a table of 4 + 15 + 1 = 20 bytes and 196 give 200; code plus table makes 84 and
// 984 bytes, both even, so no pad byte.
TEST(LunkImage, DataSpaceFromBssAndTableLength) {
    struct row {
        int fields;
        uint8_t trunc;
        int step;
        uint32_t space;
        const char *line;
    } rows[] = {
        {16, REL_L, 4, 142, "a_out: dataspace 142 (8e)\n"}, // table 4 + 15 + 1 = 20: 112 - 20 + 51
        {196, REL_L, 4, 50, "a_out: dataspace 50 (32)\n"},  // table 200 exceeds 112
    };
    for (const row &w : rows) {
        link_dir d;
        d.put("m.o", relocated_fields(w.fields, w.trunc));
        auto r = d.lunk({"m.o"});
        ASSERT_EQ(r.status, 0) << r.err;
        // Each field holds TEXT + 0 of a module starting at 0, so the code is all zero bytes.
        std::string code(size_t(w.fields * w.step), '\0');
        std::string table = be32(0) + std::string(size_t(w.fields - 1), char(w.step)) + std::string(1, '\0');
        EXPECT_EQ(hex(d.read("a_out")), hex(code + table + trailer(w.space)));
        EXPECT_EQ(r.err, w.line);
    }
}

TEST(LunkImage, OptionSLeavesOutTheTrailerButKeepsThePad) {
    link_dir d;
    // "AB" and a field at 2 make six bytes and the table five, 11 in all, so one pad byte follows
    // even without a trailer.
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).data("AB").xref(0, REL_L, {{'+', TEXT}}).end().bytes);
    auto r = d.lunk({"-S", "m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(hex(d.read("a_out")), hex("AB" + be32(0) + be32(2) + bytes_of({0, 0})));
    // The dataspace line is still printed although the trailer is not written.
    EXPECT_NE(r.err.find("dataspace"), std::string::npos);

    // "-S" with a name also chooses the start-up module.
    d.put("start2.o", sroff_builder().module("start2").section(TEXT).data("SS").end().bytes);
    // The named module replaces crt.o and comes first; again no trailer is written.
    r = d.lunk({"-sstart2.o", "m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // m.o's part now starts at 2, so its field at 4 holds 2 and the table's first offset is 4.
    EXPECT_EQ(hex(d.read("a_out")), hex("SSAB" + be32(2) + be32(4) + bytes_of({0, 0})));
}

TEST(LunkImage, CodeAndDataWrittenWithoutTheUninitialisedPart) {
    link_dir d;
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).data("TT").section(DATA).data("DD")
                     .section(UDATA).offset(4).end().bytes);
    // UDATA's four bytes count in the data space but are not written to the file.
    auto r = d.lunk({"m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // L = 4: (20 rounded down to 16) - 8 = 8, + 51 to even = 58.
    EXPECT_EQ(hex(d.read("a_out")), hex("TTDD" + std::string(8, '\0') + trailer(58)));
}

TEST(LunkImage, RangeChecksBySizeAndSign) {
    struct row {
        uint8_t trunc;
        int32_t value;
        std::string field;
        const char *message;   // "" when no range error
    } rows[] = {
        {0x09, 127, "\x7F", ""},
        {0x09, 128, "\x80", "XREF.B-value out of range in module 'm.o'\n"},
        {0x09, -128, "\x80", ""},
        {0x09, -129, "\x7F", "XREF.B-value out of range in module 'm.o'\n"},
        {0x01, 255, "\xFF", ""},
        {0x01, 256, std::string(1, '\0'), "XREF.UB-value out of range in module 'm.o'\n"},
        {0x01, -1, "\xFF", ""},
        {0x0A, 32767, "\x7F\xFF", ""},
        {0x0A, 32768, std::string("\x80\0", 2), "XREF.W-value out of range in module 'm.o'\n"},
        {0x0A, -32769, "\x7F\xFF", "XREF.W-value out of range in module 'm.o'\n"},
        {0x02, 65535, "\xFF\xFF", ""},
        {0x02, 65536, std::string(2, '\0'), "XREF.UW-value out of range in module 'm.o'\n"},
        {0x02, -1, "\xFF\xFF", ""},
        {0x04, -1, "\xFF\xFF\xFF\xFF", ""},
    };
    // The rows bound each kind: 0x09 takes -128 to 127, 0x01 up to 255 and also -1, 0x0A fails at
    // 32768 and -32769, and 0x02 takes up to 65535 and -1.
    for (const row &w : rows) {
        SCOPED_TRACE(int(w.trunc));
        SCOPED_TRACE(w.value);
        link_dir d;
        sroff_builder m;
        // K is absolute (section 0) with the row's value; id 2 refers to it by its lower-case
        // name.
        m.module("m.o").xdef("K", uint32_t(w.value), 0).define(2, "k").section(TEXT);
        m.xref(0, w.trunc, {{'+', 2}});
        // A one-byte field is followed by a zero byte, keeping the TEXT part even.
        if (w.field.size() == 1) m.zeros(1);
        d.put("m.o", m.end().bytes);
        auto r = d.lunk({"m.o"});
        EXPECT_EQ(r.out, w.message);
        // The range-error count in the stderr summary appears exactly when a message is expected.
        bool counted = r.err.find("Range errors     :        1\n") != std::string::npos;
        EXPECT_EQ(counted, *w.message != 0) << r.err;
        // A range error fails the link: no executable.
        if (*w.message) {
            EXPECT_EQ(r.status, 1);
            EXPECT_FALSE(d.exists("a_out"));
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        std::string field = d.read("a_out").substr(0, w.field.size());
        EXPECT_EQ(hex(field), hex(w.field));
    }
}

// L lies at TEXT 10, inside the 12-byte part, and ABS is the absolute 1000.
TEST(LunkImage, PcRelativeSelfAndSubtractedOperands) {
    link_dir d;
    sroff_builder m;
    m.module("m.o").xdef("L", 10, TEXT).define(2, "L").xdef("ABS", 1000, 0).define(3, "abs").section(TEXT);
    m.zeros(2).xref(0, 0x32, {{'+', 2}});                    // at 2: L - 2 = 8
    m.xref(100, 0x14, {{'+', 3}, {'-', 0}});                 // at 4: 100 + 1000 - 4
    m.xref(0, 0x1A, {{'-', 2}});                             // at 8: -10, signed word
    m.zeros(2).end();
    d.put("m.o", m.bytes);
    auto r = d.lunk({"m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A zero word at 0, 8 at 2, 1096 at 4, 0xFFF6 (-10) at 8, and the closing zero word at 10.
    EXPECT_EQ(hex(d.read("a_out").substr(0, 12)),
              hex(be16(0) + be16(8) + be32(1096) + be16(0xFFF6) + be16(0)));
    EXPECT_EQ(r.out, "");
}

// The relocation bit is honoured for addresses only: an absolute symbol, a
// difference of two addresses and a pc-relative displacement are the same
// wherever the program is loaded (and so may be narrower than a long word).
TEST(LunkImage, OnlyAddressesAreRelocated) {
    link_dir d;
    sroff_builder m;
    m.module("m.o").xdef("L", 2, TEXT).define(2, "L").xdef("ABS", 1000, 0).define(3, "abs").section(TEXT);
    m.xref(0, REL_L, {{'+', 3}});                           // at 0: 1000
    m.xref(0, REL_W, {{'+', 2}, {'-', TEXT}});              // at 4: L - TEXT = 2
    m.xref(0, 0x72, {{'+', 2}});                            // at 6: L - 6 = -4
    m.xref(8, REL_L, {{'+', 2}});                           // at 8: L + 8, relocated
    m.end();
    d.put("m.o", m.bytes);
    auto r = d.lunk({"m.o"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    // Only the field at 8 enters the table: the first offset 8, then at once the closing zero; the
    // field itself holds L + 8 = 10.
    EXPECT_EQ(hex(d.read("a_out").substr(0, 17)),
              hex(be32(1000) + be16(2) + be16(0xFFFC) + be32(10) + be32(8) + bytes_of({0})));
}

TEST(LunkImage, WordAtOddAddressIsError8WithItsPosition) {
    link_dir d;
    sroff_builder m;
    m.module("m.o").section(TEXT).zeros(1).xref(0, REL_W, {{'+', TEXT}});
    // The expected position is the file offset just past the XREF record for the field at odd
    // offset 1.
    size_t position = m.bytes.size();
    m.zeros(1).end();
    d.put("m.o", m.bytes);
    auto r = d.lunk({"m.o"});
    EXPECT_EQ(r.status, 255);
    char pos[64];
    snprintf(pos, sizeof pos, "position = %zu (%zx))\n", position, position);
    EXPECT_EQ(r.err, std::string("lunk: Error  8\nWord or longword at odd address\n(file='m.o', ") + pos);
    EXPECT_FALSE(d.exists("a_out"));
}

// The same in a library module that is read again from the library buffer:
// the position is that of the field's record in the library.
TEST(LunkImage, OddFieldInALibraryModuleReportsItsOwnPosition) {
    link_dir d;
    sroff_builder lib;
    lib.module("big").section(TEXT).zeros(1).xref(0, REL_W, {{'+', TEXT}});
    size_t position = lib.bytes.size();
    // The XDEF of wanted follows the odd field, so the module is known to be needed only after
    // that field is passed.
    lib.zeros(1).xdef("wanted", 0, TEXT).end();
    d.put("libc.a", lib.bytes);
    d.put("main.o", sroff_builder().module("main.o").define(2, "wanted").section(TEXT)
                        .xref(0, REL_L, {{'+', 2}}).end().bytes);
    auto r = d.lunk({"main.o"});
    EXPECT_EQ(r.status, 255);
    char pos[64];
    snprintf(pos, sizeof pos, "position = %zu (%zx))\n", position, position);
    EXPECT_EQ(r.err, std::string("lunk: Error  8\nWord or longword at odd address\n(file='libc.a', ") + pos);
}

TEST(LunkImage, OutputThatCannotBeWrittenIsError10) {
    link_dir d;
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).data("TT").section(DATA).data("DD").end().bytes);
    // A failed write fails the link (status 1), like an undefined symbol.
    auto r = d.lunk({"-Onodir/x", "m.o"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Cannot open nodir/x for writing\n");
    EXPECT_EQ(r.err, "lunk: Error 10\nCannot write file correctly\n");
    if (qltest::file_exists("/dev/full")) {
        r = d.lunk({"-O/dev/full", "m.o"});
        EXPECT_EQ(r.status, 1);
        // Here stderr starts with the DATA section message, before the numbered report.
        EXPECT_EQ(r.err.rfind("DATA section problem: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("lunk: Error 10\n"), std::string::npos);
    }
}

TEST(LunkImage, ProgramMemoryMustHoldTheTable) {
    // 1992 bytes of image and an 8-byte table fill 2000 bytes exactly.
    link_dir d;
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).zeros(1992).end().bytes);
    // -V prints the usage line; 1992 code bytes and the 8-byte table use all 2000 bytes.
    auto r = d.lunk({"-V", "-BUFP2000", "m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Memory Usage     =     100%\n"), std::string::npos) << r.out;
    // 1994 + 8 = 2002 bytes, two more than the 2000 allowed; the report carries no file position.
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).zeros(1994).end().bytes);
    r = d.lunk({"-BUFP2000", "m.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "lunk: Error  1\nProgram memory too small\nuse -bufp option to increase size\n");
}

} // namespace
