// The command line, messages and recovery, the lexer, numbered labels,
// expressions and directives.
#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tesk_test_util.h"

using namespace tesktest;

namespace {

// Every rejected command line must print exactly this text to stderr.
const std::string USAGE = "usage: tesk [-N] source [-o object]\n";

TEST(CommandLine, ObjectNames) {
    // With no object named, a.s gives a.o beside it when run in its own directory.
    qltest::temp_dir dir;
    qltest::write_file(dir / "a.s", "\tnop\n");
    qltest::run_options in_dir;
    in_dir.cwd = dir.path;
    auto r = qltest::run({qltest::bin("tesk"), "a.s"}, in_dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(qltest::file_exists(dir / "a.o"));

    // dir/a.s gives a.o in the current directory.
    qltest::temp_dir cwd;
    qltest::run_options in_cwd;
    in_cwd.cwd = cwd.path;
    r = qltest::run({qltest::bin("tesk"), dir / "a.s"}, in_cwd);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(qltest::file_exists(cwd / "a.o"));
    // The module name written into the object is the object name as derived ("a.o"), not the path
    // of the source.
    EXPECT_EQ(parse_module(qltest::read_file(cwd / "a.o")).name, "a.o");

    // A second positional argument names the object.
    r = qltest::run({qltest::bin("tesk"), "a.s", "b.o"}, in_dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(qltest::file_exists(dir / "b.o"));
}

TEST(CommandLine, UsageErrors) {
    qltest::temp_dir dir;
    qltest::write_file(dir / "a.asm", "\tnop\n");
    qltest::write_file(dir / "a.s", "\tnop\n");
    qltest::run_options o;
    o.cwd = dir.path;
    // Each list must be refused: a source without the .s suffix and no object name, no arguments,
    // an unknown option, three positionals, -o with an extra positional, -o without a value, and
    // -L12.
    for (std::vector<std::string> args : {std::vector<std::string>{"a.asm"}, {}, {"-x", "a.s"}, {"a.s", "b.o", "c.o"},
                                          {"-o", "x.o", "a.s", "b.o"}, {"a.s", "-o"}, {"-L12", "a.s"}}) {
        args.insert(args.begin(), qltest::bin("tesk"));
        auto r = qltest::run(args, o);
        EXPECT_EQ(r.status, 1) << args.size();
        EXPECT_EQ(r.err, USAGE);
    }
    // No refused run may leave an object behind.
    EXPECT_FALSE(qltest::file_exists(dir / "a.o"));
    // The same a.asm is accepted once -o supplies the object name.
    auto r = qltest::run({qltest::bin("tesk"), "a.asm", "-o", "a.o"}, o);
    EXPECT_EQ(r.status, 0);
    // -l, -u, -s with its argument x, and -V are accepted. -V makes stderr begin with the version
    // banner.
    r = qltest::run({qltest::bin("tesk"), "-l", "-u", "-s", "x", "-V", "a.s"}, o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.rfind("Orlin Assembler, Version ", 0), 0u);
}

TEST(CommandLine, FilesThatCannotBeOpened) {
    qltest::temp_dir dir;
    qltest::run_options o;
    o.cwd = dir.path;
    auto r = qltest::run({qltest::bin("tesk"), "missing.s"}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "TESK: ( can't open source file for reading )\n");
    qltest::write_file(dir / "a.s", "\tnop\n");
    // The object path runs through directories that do not exist, so it cannot be created.
    r = qltest::run({qltest::bin("tesk"), "a.s", "-o", "no/such/dir/a.o"}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "TESK: ( can't open object file for writing )\n");
    // A source that is no regular file is refused at once, not waited on.
    ASSERT_EQ(mkfifo((dir / "fifo.s").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "d.s");
    for (const char *src : {"fifo.s", "d.s"}) {
        r = qltest::run({qltest::bin("tesk"), src}, o);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "TESK: ( source is not a regular file )\n");
    }
    // The refused FIFO source leaves no fifo.o.
    EXPECT_FALSE(qltest::file_exists(dir / "fifo.o"));
}

TEST(CommandLine, RunTimeOptionsIgnoredAndSourceNeverOverwritten) {
    qltest::temp_dir dir;
    qltest::write_file(dir / "a.s", "\tnop\n");
    qltest::run_options o;
    o.cwd = dir.path;
    // "%200k" and "=x" are passed over without counting as positionals, so b.o is still taken as
    // the object.
    auto r = qltest::run({qltest::bin("tesk"), "%200k", "a.s", "=x", "b.o"}, o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(qltest::file_exists(dir / "b.o"));

    // Naming the source as the object must not destroy the source, under
    // any spelling.
    std::filesystem::create_symlink("a.s", dir / "link.s");
    std::filesystem::create_directory(dir / "sub");
    // The four spellings name the same file: plainly, through "./", through the symlink, and
    // through the sub directory, which must exist for "sub/.." to resolve.
    for (const char *obj : {"a.s", "./a.s", "link.s", "sub/../a.s"}) {
        SCOPED_TRACE(obj);
        r = qltest::run({qltest::bin("tesk"), "a.s", obj}, o);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "TESK: ( object file is the source file )\n");
        // The source must keep its contents after each refused run.
        EXPECT_EQ(qltest::read_file(dir / "a.s"), "\tnop\n");
    }
}

TEST(CommandLine, FailureLeavesAnOutputThatIsNoRegularFileAlone) {
    // A pipe stands for /dev/null and other devices: a failed run must not
    // delete it. The test holds the pipe open so that tesk can open it.
    qltest::temp_dir dir;
    qltest::write_file(dir / "bad.s", "\tbad\n");
    const std::string pipe = dir / "out.o";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Opening the FIFO for read and write with O_NONBLOCK returns at once and gives the pipe a
    // reader.
    int fd = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // No working directory is set, so both paths are given in full.
    auto r = qltest::run({qltest::bin("tesk"), dir / "bad.s", "-o", pipe});
    // The descriptor stays open until tesk has exited.
    close(fd);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kask: line 1 ( missing ':' )\n");
    struct stat st {};
    // lstat checks the name itself: the FIFO must still exist after the failure.
    EXPECT_EQ(lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Messages, OnePerLineLaterLinesStillAssembled) {
    assembly a = assemble(
        "\tmove.l #1,d0 d1\n"       // end of line expected
        "\tfoo\n"                   // missing ':'
        "\tmove.l (a0,d0\n"         // missing ')'
        "\t| bad\n"                 // syntax error
        "lab:\tnop\n"
        "lab:\tnop\n"               // symbol redefinition
        "\tmove.l #1/0,d0\n"        // divison by zero
        "\tmove.l #1%0,d0\n"        // modulo by zero
        "\t.dc.l 09\n"              // invalid octal constant
        "\t.dc.l 12a\n"             // invalid decimal constant
        "\tbra 3b\n"                // back reference
        "\tmove.l d0-d1/,d2\n"      // invalid register list
        "\tmove.l (,d0\n"           // missing register
        "\tmove.l 4(a0,d1.b),d0\n"  // index reg can't be byte
        "\tmove.l 4(#),d0\n"        // register or pc expected
        "\tmove.l #a+b,d0\n"        // illegal use of symbol
        "\t.dc.w\n"                 // illegal expression
        "\tnop\n");
    EXPECT_EQ(a.status, 1);
    EXPECT_FALSE(a.object_written);
    EXPECT_EQ(a.err,
              "kask: line 1 ( end of line expected )\n"
              "kask: line 2 ( missing ':' )\n"
              "kask: line 3 ( missing ')' )\n"
              "kask: line 4 ( syntax error )\n"
              "kask: line 6 ( symbol redefinition )\n"
              "kask: line 7 ( divison by zero )\n"
              "kask: line 8 ( modulo by zero )\n"
              "kask: line 9 ( invalid octal constant )\n"
              "kask: line 10 ( invalid decimal constant )\n"
              "kask: line 11 ( back reference to unknown numbered label )\n"
              "kask: line 12 ( invalid register list )\n"
              "kask: line 13 ( missing register )\n"
              "kask: line 14 ( index reg can't be byte )\n"
              "kask: line 15 ( register or pc expected )\n"
              "kask: line 16 ( illegal use of symbol in expression )\n"
              "kask: line 17 ( illegal expression )\n");
}

// A source and the first message expected from it, in the form first_message returns with the
// status appended.
struct msg_case {
    const char *source;
    const char *first;
};

// gtest prints the parameter through this, so a failing case shows its source text.
void PrintTo(const msg_case &c, std::ostream *os) { *os << c.source; }

class LineMessage : public ::testing::TestWithParam<msg_case> {};

TEST_P(LineMessage, Printed) { EXPECT_EQ(first_message(GetParam().source), GetParam().first); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LineMessage,
    ::testing::Values(
        msg_case{"\trts", "kask: line 1 ( illegal expression ) [status 1]"},
        msg_case{"\tmove.b #'a',d0\n", "kask: line 1 ( illegal expression ) [status 1]"},
        msg_case{"\t.dc.l 1\n\t.dc.l 2\n\t.dc 3\n", "kask: line 3 ( .dc must have width specifier ) [status 1]"},
        msg_case{"\t.ds 3\n", "kask: line 1 ( .ds must have width specifier ) [status 1]"},
        msg_case{"\t.align 0\n", "kask: line 1 ( operand of .align must be > 0 ) [status 1]"},
        msg_case{"\t.ds.b 10\n\t.org 4\n", "kask: line 2 ( attempt to move current location backward ) [status 1]"},
        msg_case{"\t.bss\n\t.dc.w 1\n", "kask: line 2 ( Attempt to initialize bss ) [status 1]"},
        msg_case{"\t.bss\n\tnop\n", "kask: line 2 ( Attempt to initialize bss ) [status 1]"},
        msg_case{"n = x\n", "kask: line 1 ( illegal equated expression ) [status 1]"},
        msg_case{"n = 1\nn = 2\n", "kask: line 2 ( symbol redefinition ) [status 1]"},
        msg_case{"\t.globl 5\n", "kask: line 1 ( label expected ) [status 1]"},
        msg_case{"\t.comm 5,4\n", "kask: line 1 ( missing label ) [status 1]"},
        msg_case{"\t.comm c 4\n", "kask: line 1 ( missing ',' ) [status 1]"},
        msg_case{"x:\n\t.comm x,4\n", "kask: line 2 ( symbol redefinition ) [status 1]"},
        msg_case{"\t.sect .globl\n", "kask: line 1 ( syntax error ) [status 1]"},
        msg_case{"\t.align x\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.dc.l -x\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.dc.l x+y\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.dc.l 1-x\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\tmove.l #(1+2,d0\n", "kask: line 1 ( missing ')' ) [status 1]"},
        msg_case{"\tmove.l (d0),d1\n", "kask: line 1 ( address register expected ) [status 1]"},
        msg_case{"\tmove.l #(e-s)*2,d0\ns:\ne:\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\tbra e-s\ns:\ne:\n", "kask: line 1 ( illegal instruction ) [status 1]"},
        // A difference can only have constants added or subtracted.
        msg_case{"\t.dc.l (e-s)*2\ns:\ne:\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.dc.l 2*(e-s)\ns:\ne:\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.dc.l -(e-s)\ns:\ne:\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.dc.l 4-(e-s)\ns:\ne:\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.dc.l e-s<<1\ns:\ne:\n", "kask: line 1 ( illegal use of symbol in expression ) [status 1]"},
        msg_case{"\t.ds.b -1\n", "kask: line 1 ( negative size ) [status 1]"},
        msg_case{"\t.ds.l $1000000\n", "kask: line 1 ( section too large ) [status 1]"},
        msg_case{"\t.dc.b \"abc\n", "TESK: line 1: ( non-terminated string ) [status 1]"},
        msg_case{"\tnop\n/* open\n\n", "TESK: line 4: ( non-terminated comment ) [status 1]"},
        msg_case{"lab\n", "kask: line 1 ( missing ':' ) [status 1]"},
        msg_case{"lab:", "kask: line 1 ( syntax error ) [status 1]"},
        msg_case{"rts:\n", "kask: line 1 ( illegal expression ) [status 1]"},
        msg_case{"\t.text.w 5\n", "kask: line 1 ( end of line expected ) [status 1]"}));

// Upper-case mnemonics and registers assemble the same as lower case, while labels differing only
// in case stay two symbols.
TEST(Lexer, CaseOfMnemonicsAndLabels) {
    EXPECT_EQ(text_hex("\tMOVE.L D0,D1\n\tmove.l d0,d1\n"), "22002200");
    // -L2 exports every label, and loop sits at 2 after Loop's nop.
    module m = parse_module(assemble("Loop:\tnop\nloop:\tnop\n", {"-L2"}).object);
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.xdefs.size(), 2u);
    EXPECT_EQ(m.xdefs[0].name, "Loop");
    EXPECT_EQ(m.xdefs[1].name, "loop");
    EXPECT_EQ(m.xdefs[1].value, 2u);
}

TEST(Lexer, Comments) {
    // A "*" starts a comment at the start of a line, after leading spaces or after a tab, as ";"
    // and "!" do. In "#2*3" it multiplies, giving the bytes 7006 between the three nops and the
    // last one.
    EXPECT_EQ(text_hex("   * a comment line\n* another\n\tnop\t* after a tab\n\tnop ; semi\n\tnop ! bang\n"
                       "\tmove.l #2*3,d0\n/* block\ncomment */\tnop\n"),
              "4E714E714E7170064E71");
    // Line numbers count the newlines of a block comment.
    EXPECT_EQ(first_message("/* one\ntwo\nthree */\n\tbad\n"), "kask: line 4 ( missing ':' ) [status 1]");
    // A tab and "*" inside a string is text.
    module m = parse_module(assemble("\t.data\n\t.ascii \"a\t*b\"\n").object);
    // Data is section -2.
    EXPECT_EQ(m.sections[-2], "a\t*b");
}

TEST(Lexer, Strings) {
    module m = parse_module(
        assemble("\t.data\n\t.ascii \"a\\\"b\\n\\0\\t\\\\\"\n\t.asciz 'x'\n\t.ascii \"\"\"\n\t.dc.w \"AB\"\n").object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.sections[-2], std::string("a\"b\n\0\t\\x\0\"\0A\0B", 14));
}

TEST(Lexer, NumberedLabels) {
    // The two "1:" labels and the "2:" label get generated names L#101, L#102 and L#103 in order
    // of definition.
    const char *src = "1:\tbra 1b\n\tbra 1f\n\tbra 2f\n1:\tnop\n2:\tbra 1b\n";
    module m = parse_module(assemble(src, {"-L2"}).object);
    ASSERT_TRUE(m.ok);
    std::vector<std::string> names;
    for (auto &x : m.xdefs) names.push_back(x.name + "=" + std::to_string(x.value));
    EXPECT_EQ(names, (std::vector<std::string>{"L#101=0", "L#102=6", "L#103=8"}));
    // Branches at 0, 2, 4 and 8 reach their targets 0, 6, 8 and 6. Displacements are counted from
    // the address after the opcode word: 0-2=-2 (FE), 6-4=2, 8-6=2 and 6-10=-4 (FC).
    EXPECT_EQ(hex(m.sections[-1]), "60FE600260024E7160FC");
    // "10:" is the number 10 and a colon.
    EXPECT_EQ(first_message("10:\tnop\n"), "kask: line 1 ( syntax error ) [status 1]");
}

TEST(Lexer, NumbersAndOperators) {
    // @17 and 017 are both octal 15. -8>>1 keeps the sign, giving -4. -7/2 is -3 and -7%2 is -1,
    // truncating toward zero. 2+3*4 is 14.
    module m = parse_module(assemble("\t.data\n\t.dc.l $ff,0xff,@17,017,0,255,~1,-8>>1,1<<31,7/2,-7/2,-7%2,2+3*4\n").object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(hex(m.sections[-2]), "000000FF" "000000FF" "0000000F" "0000000F" "00000000" "000000FF" "FFFFFFFF"
                                   "FFFFFFFC" "80000000" "00000003" "FFFFFFFD" "FFFFFFFF" "0000000E");
}

TEST(Directives, DataAlignmentMovesTheLabel) {
    // .data2 aligns to an even offset, so the byte 1 is followed by a 0 pad and the label w before
    // it moves to 2.
    module m = parse_module(assemble("\t.data\n\t.data1 1\nw:\t.data2 2\n", {"-L"}).object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(hex(m.sections[-2]), "01000002");
    ASSERT_EQ(m.xdefs.size(), 1u);
    EXPECT_EQ(m.xdefs[0].value, 2u);

    // Both labels waiting before .even move with it to offset 2.
    m = parse_module(assemble("\t.data\n\t.dc.b 1\nlab:\nlab2:\n\t.even\n\t.dc.b 2\n", {"-L"}).object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(hex(m.sections[-2]), "01000200");
    ASSERT_EQ(m.xdefs.size(), 2u);
    EXPECT_EQ(m.xdefs[0].value, 2u);
    EXPECT_EQ(m.xdefs[1].value, 2u);
}

TEST(Directives, EquateIsNeverMoved) {
    // The equate keeps its value 5 across the following .even, and the word lands at offset 2.
    module m = parse_module(assemble("\t.data\n\t.dc.b 1\nn = 5\n\t.even\n\t.dc.w n\n").object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(hex(m.sections[-2]), "01000005");
}

TEST(Directives, SpaceAlignOrgEnd) {
    // .space 0 adds nothing.
    EXPECT_EQ(text_hex("\t.dc.b 1\n\t.space 0\n\t.dc.b 2\n"), "0102");
    // .org 16 pads the ten reserved bytes out to 16 (32 hex zeros). The final 00 pads the odd
    // text.
    EXPECT_EQ(text_hex("\t.ds.b 10\n\t.org 16\n\t.dc.b 1\n"), std::string(32, '0') + "0100");
    // .align 4 takes the five bytes to eight.
    EXPECT_EQ(text_hex("\t.ds.b 5\n\t.align 4\n\t.dc.b 1\n"), std::string(16, '0') + "0100");
    // Neither .end nor end adds bytes, and the nop between them is still assembled.
    EXPECT_EQ(text_hex("\tnop\n\t.end\n\tnop\n\tend\n"), "4E714E71");
    // Two words and one long reserve eight zero bytes.
    EXPECT_EQ(text_hex("\t.ds.w 2\n\t.ds.l 1\n"), std::string(16, '0'));
}

TEST(Directives, SectionsAndSect) {
    // .rom and .data share the data section. The section named end counts into bss, as do the bare
    // text, data and bss forms.
    module m = parse_module(assemble("\t.sect .text\n\tnop\n\t.sect .rom\n\t.dc.w 1\n\t.sect .data\n\t.dc.w 2\n"
                                     "\t.sect .bss\n\t.ds.w 3\n\t.sect end\n\t.ds.w 1\n\ttext\n\tnop\n\tdata\n\tdc.w 3\n"
                                     "\tbss\n\tds.b 1\n")
                                .object);
    ASSERT_TRUE(m.ok) << m.error;
    EXPECT_EQ(hex(m.sections[-1]), "4E714E71");
    EXPECT_EQ(hex(m.sections[-2]), "000100020003");
    // Bss holds 6+2+1 = 9 bytes, recorded rounded up to 10.
    EXPECT_EQ(m.offsets[-3], 10u);
}

TEST(Directives, GloblVariants) {
    // Each of the four forms declares a global that the following labels define.
    module m = parse_module(assemble("\t.globl a\n\tglobl b\n\t.extern c\n\t.define d\na:\nb:\nc:\nd:\tnop\n").object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.xdefs.size(), 4u);
}

TEST(Directives, CompilerLineRecordsAndPcIndexChangeNoBytes) {
    // The records that the compiler's option "g" writes.
    const char *src =
        "\t.line\t12\n"
        "!>>>>\tint x = a * b; /* \"quoted\" */\n"
        "\tmove.l d0,d1\n"
        "\t.line\t13\n"
        "!>>>>\treturn x;\n"
        "\tjsr 0(a0,pc)\n";
    // The .line records and "!>>>>" lines add no bytes, and the pc-indexed jsr gets its extension
    // word.
    EXPECT_EQ(text_hex(src), "22004EBB8000");
    // .line without an operand is an error.
    EXPECT_EQ(first_message("\t.line\n"), "kask: line 1 ( illegal expression ) [status 1]");
}

TEST(Directives, ConstantsAddedToADifference) {
    // s is 0 and e is 6 in the text, so the values are 6+6=12, 6-4=2, 6+1=7, 6-1=5 and 6+8=14.
    module m = parse_module(assemble("s:\t.ds.b 6\ne:\n\t.data\n\t.dc.l e-s+3*2,e-s-4,(e-s)+1,e-s-1,e-s+(2<<2)\n").object);
    ASSERT_TRUE(m.ok) << m.error;
    EXPECT_EQ(hex(m.sections[-2]), "0000000C" "00000002" "00000007" "00000005" "0000000E");
}

TEST(Directives, ForwardEquate) {
    // K is used before its definition, yet both uses resolve to 3 with no XREF. The immediate is
    // in the six-byte form.
    module m = parse_module(assemble("\tmove.l #K,d0\n\t.data\n\t.dc.l K+1\nK = 3\n").object);
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(hex(m.sections[-1]), "203C00000003");
    EXPECT_EQ(hex(m.sections[-2]), "00000004");
    EXPECT_TRUE(m.xrefs.empty());
}

} // namespace

namespace {

// A translation unit as the compiler prints it in the native syntax.
TEST(CompilerOutput, Assembles) {
    const char *src =
        "! Generated by vonk 1.0 2024 (2024) from \"prog.c\"\n"
        "\t.sect\t.text\n"
        "\t.sect\t.rom\n"
        "\t.sect\t.data\n"
        "\t.sect\t.bss\n"
        "\t.sect\t.data\n"
        "\t.align\t2\n"
        "\t.extern _count\n"
        "_count:\n"
        "\t.data4\t0x5,I_3-I_2+2\n"
        "\t.sect\t.text\n"
        "I_1:\n"
        "\t.ascii\t\"hello\"\n"
        "\t.data1\t0xa,0x0\n"
        "\t.align\t2\n"
        "\t.extern _main\n"
        "_main:\n"
        "\tlink\ta6,#-8\n"
        "\tmovem.l\td3/a2,-(a7)\n"
        "\tmove.l\t#I_1,-(a7)\n"
        "\tjsr\t_printf\n"
        "\taddq.l\t#4,a7\n"
        "\tmove.w\t#65535,-2(a6)\n"
        "\tmove.b\t#255,d0\n"
        "\tmove.l\t0(a6,d3.l),d0\n"
        "\tadd.w\t0(a2,d0.w),a2\n"
        "\tjmp\t(a2)\n"
        "I_2:\n"
        "\tcmp.l\t#10,d3\n"
        "\tbhi\tI_3\n"
        "\tjsr\t.lmul\n"
        "I_3:\n"
        "\tmovem.l\t(a7)+,d3/a2\n"
        "\tunlk\ta6\n"
        "\trts\n"
        "\t.sect\t.text\n"
        "\t.align\t2\n"
        "I_4:\n"
        "\t.data2\tI_2-I_4,I_3-I_4\n"
        "\t.sect\t.bss\n"
        "\t.align\t2\n"
        "I_5:\n"
        "\t.space\t8\n"
        "\t.extern _buf\n"
        "_buf:\n"
        "\t.space\t100\n";
    assembly a = assemble(src);
    ASSERT_EQ(a.status, 0) << a.err;
    module m = parse_module(a.object);
    ASSERT_TRUE(m.ok) << m.error;
    std::vector<std::string> xdefs;
    for (auto &x : m.xdefs) xdefs.push_back(x.name + "@" + std::to_string(x.section));
    // The symbols declared with .extern and defined here come out as globals in definition order,
    // each with its section.
    EXPECT_EQ(xdefs, (std::vector<std::string>{"_count@-2", "_main@-1", "_buf@-3"}));
    // The three globals take ids 2 to 4, so _printf gets 5.
    EXPECT_EQ(m.defines[5], "_printf");
    // Bss holds I_5's 8 bytes plus _buf's 100.
    EXPECT_EQ(m.offsets[-3], 108u);
    // .data4 I_3-I_2+2: the distance over the cmp and the short bhi and jsr, plus 2.
    EXPECT_EQ(hex(m.sections[-2]), "00000005" "00000010");
    // The switch table at the end of the text: entries relative to the table.
    const std::string text = hex(m.sections[-1]);
    // The entries are 50-72 = -22 (FFEA) and 64-72 = -8 (FFF8).
    EXPECT_EQ(text.substr(text.size() - 8), "FFEAFFF8");   // I_2 at 50, I_3 at 64, I_4 at 72
}

} // namespace
