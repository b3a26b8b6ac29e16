// Malformed and hostile input: every case ends with its numbered error or a
// completed link, never a crash, a hang or a write outside the buffers.
#include "link_fixture.h"

#include <random>
#include <sys/stat.h>

using namespace lunk_test;

namespace {

// Short names for the sroff section ids, passed wherever a builder call wants a section.
constexpr int16_t TEXT = sroff::SECT_TEXT, DATA = sroff::SECT_DATA, UDATA = sroff::SECT_UDATA;

// A module that uses every kind of record the assembler writes.
std::string sample_module(const std::string &name) {
    sroff_builder m;
    // Symbol id 2 is named "ext", but nothing here gives it an XDEF, so this module alone always
    // leaves ext undefined; the XDEF of "entry" is what main.o asks for in the library test.
    m.module(name).xdef("entry", 2, TEXT).define(2, "ext");
    // The XREF adds symbol 2 and subtracts id 0; the pc-relative image test shows that subtracting
    // id 0 takes away the field's own address.
    m.section(TEXT).data(std::string("\x4E\x75\xFB\0", 4)).xref(4, REL_L, {{'+', 2}, {'-', 0}}).section(DATA).data("dd");
    // Six bytes of uninitialised data: a UDATA part that has no bytes in the file.
    m.section(UDATA).offset(6);
    return m.end().bytes;
}

// Linked (status 0), a failed link (1: its symbol ext is undefined) or a
// fatal error (255).
bool ended_cleanly(const qltest::run_result &r) { return r.status == 0 || r.status == 1 || r.status == 255; }

TEST(LunkHostile, ObjectTruncatedAtEveryOffset) {
    link_dir d;
    std::string module = sample_module("t.o");
    // The loop runs up to n == size, so the last round links the whole module, which fails only on
    // ext.
    for (size_t n = 0; n <= module.size(); ++n) {
        SCOPED_TRACE(n);
        // Removing a_out first keeps a leftover executable from failing the exists checks below.
        d.remove("a_out");
        d.put("t.o", module.substr(0, n));
        auto r = d.lunk({"t.o"});
        if (n == module.size()) {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(r.out, "Undefined Symbol: 'ext'\n");
            EXPECT_FALSE(d.exists("a_out"));
            continue;
        }
        // An empty object file holds no module: as malformed as a cut one.
        EXPECT_EQ(r.status, 255);
        // rfind at position 0 tests for a prefix; the position that follows depends on the cut, so
        // only the start of the report is compared.
        EXPECT_EQ(r.err.rfind("lunk: Error  2\nError in binary file\n(file='t.o', position = ", 0), 0u) << r.err;
        EXPECT_FALSE(d.exists("a_out"));
    }
}

TEST(LunkHostile, LibraryTruncatedAtEveryOffset) {
    link_dir d;
    d.put("main.o", sroff_builder().module("main.o").define(2, "entry").section(TEXT)
                        .xref(0, REL_L, {{'+', 2}}).end().bytes);
    // Two copies of the module under different names; `first` is where the first copy ends, the
    // only cut that leaves a whole library.
    std::string lib = sample_module("first") + sample_module("second");
    size_t first = sample_module("first").size();
    // n starts at 1 because an empty libc.a is what the fixture itself writes, and stops before
    // the full size, so every proper cut is tried.
    for (size_t n = 1; n < lib.size(); ++n) {
        SCOPED_TRACE(n);
        d.put("libc.a", lib.substr(0, n));
        auto r = d.lunk({"main.o"});
        // Cut right after the first module: main.o's reference to entry pulls that module in, its
        // own reference to ext stays open, and the link fails with status 1.
        if (n == first) {
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_EQ(r.out, "Undefined Symbol: 'ext'\n");
            continue;
        }
        // A cut inside the second module is still fatal, although the first module already defines
        // entry.
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.err.rfind("lunk: Error  2\nError in binary file\n(file='libc.a', position = ", 0), 0u) << r.err;
    }
}

// Random items after a SOURCE record: data, escapes and directive codes with
// random fields, so the reader meets every record in every state.
TEST(LunkHostile, RandomBytesAfterSource) {
    // A fixed seed makes the 60 rounds the same on every run, so a failing round can be replayed.
    std::mt19937 rng(12345);
    // Codes put after an escape byte; 0x99 is the one the operand test expects to be reported as
    // an illegal directive.
    const uint8_t codes[] = {0x01, 0x02, 0x04, 0x05, 0x06, 0x07, 0x10, 0x12, 0x13, 0xFB, 0x03, 0x99};
    link_dir d;
    int linked = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::string bytes = sroff_builder().source("r").bytes;
        int len = 8 + int(rng() % 120);
        for (int i = 0; i < len; ++i) {
            // pick chooses the item: 0 an escape pair, 1 a 0xFF byte, 2 or 3 a byte below 8, 4 to
            // 7 any byte.
            unsigned pick = rng() % 8;
            if (pick == 0) {
                bytes += char(sroff::ESCAPE);
                bytes += char(codes[rng() % sizeof codes]);
            } else if (pick == 1) {
                bytes += char(0xFF);      // negative ids and large values
            } else {
                bytes += char(rng() % (pick < 4 ? 8 : 256));
            }
        }
        // Odd rounds get a closing record, so streams are tried both with and without a proper
        // end.
        if (round % 2) bytes += sroff_builder().end().bytes;
        d.put("r.o", bytes);
        // The same bytes also become libc.a, so the library reader meets them too.
        d.put("libc.a", bytes);
        auto r = d.lunk({"-MS", "r.o"});
        EXPECT_TRUE(ended_cleanly(r)) << r.status << r.err;
        // A fatal end must still start with the numbered report; statuses 0 and 1 both count as
        // linked.
        if (r.status == 255) EXPECT_EQ(r.err.rfind("lunk: Error ", 0), 0u) << r.err;
        else ++linked;
    }
    // At least one round has to end in a fatal error, which shows the random input reaches the
    // error paths.
    EXPECT_LT(linked, 60);
}

// Table overflows come without a file position and illegal ids with one; -30 is an illegal symbol
// id, yet it overflows the section, XDEF and XREF tables.
TEST(LunkHostile, IdsOutOfRange) {
    struct row {
        std::string body;    // after the module header
        const char *error;   // the report's first lines
        bool position;
    } rows[] = {
        {sroff_builder().define(1500, "x").bytes, "lunk: Error 11\nTable overflow (XDEF symbols)\n", false},
        {sroff_builder().define(-30, "x").bytes, "lunk: Error  5\nIllegal symbol id\n", true},
        {sroff_builder().section(0).bytes, "lunk: Error  4\nIllegal section id $0000 (New Section)\n", true},
        {sroff_builder().common(0x7FFF).bytes, "lunk: Error  4\nIllegal section id $7fff (New Section)\n", true},
        {sroff_builder().section(-30).bytes, "lunk: Error 11\nTable overflow (Section Names)\n", false},
        {sroff_builder().xdef("s", 0, 3).bytes,
         "lunk: Error  4\nIllegal section id $0003 (Defining XDEF symbol)\n", true},
        {sroff_builder().xdef("s", 0, -30).bytes, "lunk: Error 11\nTable overflow (XDEF symbols)\n", false},
        {sroff_builder().section(TEXT).xref(0, REL_L, {{'+', -30}}).bytes,
         "lunk: Error 11\nTable overflow (XREF names)\n", false},
        {sroff_builder().section(TEXT).xref(0, REL_L, {{'+', 1500}}).bytes,
         "lunk: Error 11\nTable overflow (XREF names)\n", false},
        {sroff_builder().section(TEXT).xref(0, REL_L, {{'+', -32768}}).bytes,
         "lunk: Error 11\nTable overflow (XREF names)\n", false},
    };
    for (const row &w : rows) {
        SCOPED_TRACE(w.error);
        link_dir d;
        // raw() inserts the row's bytes as they are, between a module header and a closing record.
        d.put("m.o", sroff_builder().module("m.o").raw(w.body).end().bytes);
        auto r = d.lunk({"m.o"});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.err.rfind(w.error, 0), 0u) << r.err;
        bool has_position = r.err.find("(file='m.o', position = ") != std::string::npos;
        EXPECT_EQ(has_position, w.position) << r.err;
    }
}

// The rows show that ten operands pass and eleven fail, that a field at an odd offset is Error 8
// for truncations 0x14 and 0x51 but not for 0x11, that data or an offset before any section is
// Error 2, and that 255-character names pass.
TEST(LunkHostile, XrefOperandsAndSizes) {
    std::vector<std::pair<char, int>> ten(10, {'+', 0});
    std::vector<std::pair<char, int>> eleven(11, {'+', 0});
    struct row {
        std::string body;
        int status;
        const char *err_start;
        const char *out;
    } rows[] = {
        {sroff_builder().section(TEXT).xref(0, 0x14, ten).bytes, 0, "a_out: dataspace", ""},
        {sroff_builder().section(TEXT).xref(0, 0x14, eleven).bytes, 255, "lunk: Error  3\nToo many operands in XREF\n", ""},
        {sroff_builder().section(TEXT).xref(0, 0x14, {{'*', 0}}).bytes, 255, "lunk: Error  2\n",
         "Illegal XREF Operator : *\n"},
        {sroff_builder().section(TEXT).xref(0, 0x10, {{'+', 0}}).bytes, 255, "lunk: Error  2\n", ""},
        {sroff_builder().section(TEXT).xref(0, 0x13, {{'+', 0}}).zeros(1).bytes, 255, "lunk: Error  2\n", ""},
        {sroff_builder().section(TEXT).xref(0, 0x17, {{'+', 0}}).zeros(1).bytes, 255, "lunk: Error  2\n", ""},
        {sroff_builder().section(TEXT).zeros(1).xref(0, 0x14, {{'+', 0}}).zeros(1).bytes, 255, "lunk: Error  8\n", ""},
        {sroff_builder().section(TEXT).zeros(1).xref(0, 0x51, {{'+', 0}}).bytes, 255, "lunk: Error  8\n", ""},
        {sroff_builder().section(TEXT).zeros(1).xref(0, 0x11, {{'+', 0}}).bytes, 0, "a_out: dataspace", ""},
        {sroff_builder().raw("\xFB\x99").bytes, 255, "lunk: Error  2\n", "Illegal Directive $99\n"},
        {sroff_builder().data("x").bytes, 255, "lunk: Error  2\n", ""},
        {sroff_builder().offset(4).bytes, 255, "lunk: Error  2\n", ""},
        {sroff_builder().section(TEXT).xdef("s", 0, -9).bytes, 255, "lunk: Error  2\n", ""},
        {sroff_builder().section(TEXT).offset(0xFFFFFFFF).bytes, 255, "lunk: Error  1\n", ""},
        {sroff_builder().section(UDATA).offset(0x3FFFFF).bytes, 255, "lunk: Error  1\n", ""},
        {sroff_builder().section(UDATA).offset(0x3FFFF0).bytes, 0, "a_out: dataspace", ""},
        {sroff_builder().xdef(std::string(255, 'n'), 1, 0).comment(std::string(255, 'c')).bytes, 0,
         "a_out: dataspace", ""},
    };
    // Counter for SCOPED_TRACE, since the rows carry no names.
    int i = 0;
    for (const row &w : rows) {
        SCOPED_TRACE(i++);
        link_dir d;
        d.put("m.o", sroff_builder().module("m.o").raw(w.body).end().bytes);
        auto r = d.lunk({"m.o"});
        EXPECT_EQ(r.status, w.status) << r.err;
        // A successful link writes its "a_out: dataspace" line to stderr, so that line is the
        // expected prefix for status 0.
        EXPECT_EQ(r.err.rfind(w.err_start, 0), 0u) << r.err;
        // Only the operator and directive rows print anything on stdout.
        EXPECT_EQ(r.out, w.out);
    }
}

// An output that is one of the inputs, under any spelling, is refused before
// anything is written.
TEST(LunkHostile, OutputThatIsAnInputIsRefused) {
    link_dir d;
    std::string module = sroff_builder().module("p.o").section(TEXT).data("PP").end().bytes;
    d.put("p.o", module);
    // link.o is a symbolic link to p.o: the same file under a name that shares no text with it.
    std::filesystem::create_symlink("p.o", d.path("link.o"));
    // Each case names one of the link's files as the output: plainly, with "./", through the
    // symbolic link, as the library found through QLLIB, as the start-up module, or as an input
    // listed in the response file.
    const std::vector<std::vector<std::string>> cases = {
        {"-Op.o", "p.o"}, {"-O./p.o", "p.o"}, {"-Olink.o", "p.o"}, {"-Op.o", "./link.o"},
        {"-Olibc.a", "p.o"}, {"-Ocrt.o", "p.o"}, {"-Op.o", "-M", "@resp"}};
    d.put("resp", "p.o\n");
    for (const auto &args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        auto r = d.lunk(args);
        EXPECT_EQ(r.status, 255);
        EXPECT_NE(r.err.find("lunk: output file '"), std::string::npos) << r.err;
        // No map file is written either, though the last case gives "-M".
        EXPECT_FALSE(d.exists("p.o.MAP"));
    }
    // All three files still hold their bytes after the seven refused runs.
    EXPECT_EQ(d.read("p.o"), module);
    EXPECT_EQ(d.read("crt.o"), sroff_builder().source("crt").end().bytes);
    EXPECT_EQ(d.read("resp"), "p.o\n");
    // "-N" writes no executable, so the name is free.
    EXPECT_EQ(d.lunk({"-N", "-Op.o", "p.o"}).status, 0);
}

// A FIFO or a directory as input is refused at once instead of waiting for a
// writer.
TEST(LunkHostile, InputsThatAreNoRegularFilesAreRefused) {
    link_dir d;
    // Without the FIFO the checks below would only test a missing file.
    ASSERT_EQ(mkfifo(d.path("fifo.o").c_str(), 0600), 0);
    auto r = d.lunk({"fifo.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Cannot open binary file: 'fifo.o'\n");
    // A FIFO used as a response file ends with Error 12 and nothing more, although m.o does not
    // exist either.
    r = d.lunk({"m.o", "@fifo.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "lunk: Error 12\nlink file error\n");
    std::filesystem::create_directory(d.path("dir.o"));
    r = d.lunk({"dir.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Cannot open binary file: 'dir.o'\n");
}

// A failed write of the executable fails the link (status 1) and leaves no
// partial file behind.
TEST(LunkHostile, FailedWriteRemovesThePartialOutput) {
    link_dir d;
    d.put("big.o", sroff_builder().module("big.o").section(TEXT).data(std::string(4000, 'x')).end().bytes);
    // Every write to /dev/full fails, so the error comes from writing and not from opening.
    auto r = d.lunk({"-O/dev/full", "big.o"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("lunk: Error 10\nCannot write file correctly\n"), std::string::npos) << r.err;
    // A file size limit of 512 bytes stops the write half way.
    auto limited = qltest::run({"/bin/sh", "-c",
                                "ulimit -f 1; trap '' XFSZ; cd '" + d.tmp.path + "' && QLLIB=./ exec '" +
                                    qltest::bin("lunk") + "' -Oprog big.o"});
    // exec makes this lunk's own status; with XFSZ ignored, the over-limit write fails with an
    // error instead of killing the process.
    EXPECT_EQ(limited.status, 1) << limited.out << limited.err;
    EXPECT_NE(limited.err.find("lunk: Error 10\n"), std::string::npos) << limited.err;
    // The half-written prog must be gone after the failure.
    EXPECT_FALSE(d.exists("prog"));
}

} // namespace
