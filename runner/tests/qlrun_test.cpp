// End-to-end tests of qlrun with programs assembled by GNU as.
#include "program_builder.h"
#include "qlrun.h"

#include <bigendian.h>
#include <gtest/gtest.h>
#include <run_tool.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <sstream>
#include <sys/stat.h>

using qltest::run_result;
using namespace qlrun_test;

namespace {

class Qlrun : public ::testing::Test {
protected:
    qltest::temp_dir dir;

    void SetUp() override {
        if (!have_gnu_as()) GTEST_SKIP() << "m68k-linux-gnu-as is not installed";
    }

    // Assembles source into dir/prog and runs it with the options and arguments.
    run_result run(const std::string &source, std::vector<std::string> args = {}, const std::string &input = "",
                   std::vector<std::string> options = {}, uint32_t dataspace = 256,
                   const std::string &as_cpu = "-m68000") {
        std::string error;
        std::string code = assemble(source, error, as_cpu);
        EXPECT_FALSE(code.empty()) << error;
        qltest::write_file(dir / "prog", executable(code, dataspace));
        std::vector<std::string> argv{qltest::bin("qlrun"), "-d", dir.path};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(dir / "prog");
        argv.insert(argv.end(), args.begin(), args.end());
        qltest::run_options opt;
        opt.input = input;
        opt.timeout_seconds = 20;
        return qltest::run(argv, opt);
    }
};

// Writes the command string (at 14(a7) on entry) to the job's output channel
// and the number of channels passed as the exit status.
const char *echo_command = R"(
	move.l 6(a7),a0          | second channel: standard output
	move.w 14(a7),d2
	lea 16(a7),a1
	moveq #-1,d3
	moveq #IO_SSTRG,d0
	trap #3
	move.w (a7),d4
	ext.l d4
	exitd d4
)";

TEST_F(Qlrun, ExitStatusIsTheLowByteOfTheErrorCode) {
    struct { int32_t code; int status; } cases[] = {{42, 42}, {0, 0}, {-1, 255}, {263, 7}, {-7, 249}};
    for (auto c : cases) {
        auto r = run("exit " + std::to_string(c.code));
        EXPECT_EQ(r.status, c.status) << c.code << r.err;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Qlrun, CommandStringAndChannelsAreOnTheStack) {
    auto r = run(echo_command, {"one", "two words", "x\"y z"});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, "one \"two words\" 'x\"y z'");
    r = run(echo_command);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Qlrun, JobRegistersDescribeTheJobArea) {
    // A6 is the first byte of the program, A4 the program length (code plus
    // the 8-byte relocation table), A5 the top of the data space, and A7 lies
    // below it with the parameters.
    auto r = run(R"(
start:	lea start(pc),a0
	cmp.l a0,a6
	bne fail
	lea end(pc),a0
	sub.l a6,a0
	addq.l #8,a0
	cmp.l a0,a4
	bne fail
	move.l a5,d0
	sub.l a4,d0
	cmp.l #1000,d0
	blt fail
	lea 0(a6,a5.l),a0
	move.w 14(a7),d1
	lea 16(a7,d1.w),a1
	cmp.l a1,a0
	blt fail
	move.l a7,d0
	btst #0,d0
	bne fail
	exit 0
fail:	exit 1
end:
)", {"abc"}, "", {}, 1000);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Qlrun, StandardInputAndOutputChannels) {
    // Copies input to output byte by byte, writes "!" to the error channel,
    // and exits with the byte count.
    auto r = run(R"(
	move.l 2(a7),a4
	move.l 6(a7),a5
	move.l 10(a7),a3
	moveq #0,d4
1:	move.l a4,a0
	moveq #-1,d3
	moveq #IO_FBYTE,d0
	trap #3
	tst.l d0
	bne 2f
	addq.l #1,d4
	move.l a5,a0
	moveq #IO_SBYTE,d0
	trap #3
	bra 1b
2:	cmp.l #-10,d0
	bne 3f
	move.l a3,a0
	moveq #'!',d1
	moveq #IO_SBYTE,d0
	trap #3
	exitd d4
3:	exit 99
)", {}, "hello\nworld\n");
    EXPECT_EQ(r.status, 12) << r.err;
    EXPECT_EQ(r.out, "hello\nworld\n");
    EXPECT_EQ(r.err, "!");
}

TEST_F(Qlrun, PendingInput) {
    // IO.PEND without waiting: input pending, then (after the byte and the
    // end of file were read) end of file. The exit status packs both codes.
    auto r = run(R"(
	move.l 2(a7),a0
	moveq #0,d3
	moveq #IO_PEND,d0
	trap #3
	move.l d0,d4
	moveq #-1,d3
	moveq #IO_FBYTE,d0
	trap #3
	moveq #IO_FBYTE,d0
	trap #3
	cmp.l #-10,d0
	bne 1f
	moveq #0,d3
	moveq #IO_PEND,d0
	trap #3
	neg.l d0
	lsl.l #4,d4
	or.l d0,d4
	exitd d4
1:	exit 1
)", {}, "x");
    EXPECT_EQ(r.status, 10) << r.err;
}

TEST_F(Qlrun, LinesFromStandardInput) {
    // Reads lines of at most 8 bytes; writes each call's error code (negated,
    // as a digit) and byte count as "<code>:<count>;".
    auto r = run(R"(
	.macro putc reg
	move.l \reg,d1
	move.l a5,a0
	moveq #IO_SBYTE,d0
	trap #3
	.endm
	move.l 2(a7),a4
	move.l 6(a7),a5
	lea -64(a7),a7
1:	move.l a4,a0
	moveq #8,d2
	move.l a7,a1
	moveq #-1,d3
	moveq #IO_FLINE,d0
	trap #3
	move.l d0,d4
	move.l d1,d5
	move.l d4,d6
	neg.l d6
	add.b #'0',d6
	putc d6
	putc #':'
	add.b #'0',d5
	putc d5
	putc #';'
	cmp.l #-10,d4
	bne 1b
	exit 0
)", {}, "ab\n0123456789\nxy");
    EXPECT_EQ(r.status, 0) << r.err;
    // "ab\n" (3), 8 bytes without a line feed (buffer full, -5), "89\n" (3),
    // "xy" at end of file (-10, printed as ':', with 2 bytes).
    EXPECT_EQ(r.out, "0:3;5:8;0:3;::2;");
}

// Opens the name given as the command string with the key in the first
// argument character... the key comes from D3 set by the test source.
std::string open_program(int key) {
    return "\tlea 14(a7),a0\n\tmoveq #-1,d1\n\tmoveq #" + std::to_string(key) +
           ",d3\n\tmoveq #IO_OPEN,d0\n\ttrap #2\n\texitd d0\n";
}

TEST_F(Qlrun, FileNamesStayInsideTheDirectory) {
    namespace fs = std::filesystem;
    qltest::write_file(dir / "data.txt", "data");
    fs::create_directory(dir / "sub");
    qltest::write_file(dir / "sub/in.txt", "in");
    qltest::temp_dir outside;
    qltest::write_file(outside / "secret", "secret");
    fs::create_symlink(outside / "secret", dir / "esc");
    fs::create_directory_symlink(outside.path, dir / "outdir");
    fs::create_symlink("data.txt", dir / "inner");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct { const char *name; int key; int status; } cases[] = {
        {"data.txt", 1, 0},
        {"win1_data.txt", 1, 0},
        {"FLP2_data.txt", 0, 0},
        {"sub/in.txt", 1, 0},
        {"inner", 1, 0},
        {"con", 0, 0},
        {"missing", 1, 256 - 7},
        {"../secret", 1, 256 - 12},
        {"sub/../data.txt", 1, 256 - 12},
        {"/etc/passwd", 1, 256 - 12},
        {"win1_/etc/passwd", 1, 256 - 12},
        {"esc", 1, 256 - 12},
        {"outdir/secret", 1, 256 - 12},
        {"data.txt", 2, 256 - 8},
        {"sub", 1, 256 - 12},
        {"fifo", 1, 256 - 12},
        {"fifo", 0, 256 - 12},
        {"data.txt", 5, 256 - 15},
    };
    for (auto c : cases) {
        auto r = run(open_program(c.key), {c.name});
        EXPECT_EQ(r.status, c.status) << c.name << " key " << c.key << " " << r.err;
    }
    EXPECT_EQ(qltest::read_file(outside / "secret"), "secret");
}

TEST_F(Qlrun, CreateWriteReadSeekAndDeleteAFile) {
    auto r = run(R"(
	move.l 6(a7),a5
	lea name(pc),a0
	moveq #-1,d1
	moveq #2,d3
	moveq #IO_OPEN,d0
	trap #2
	tst.l d0
	bne fail
	move.l a0,a4
	lea text(pc),a1
	moveq #11,d2
	moveq #-1,d3
	moveq #IO_SSTRG,d0
	trap #3
	tst.l d0
	bne fail
	moveq #6,d1
	moveq #FS_POSAB,d0
	trap #3
	lea -32(a7),a7
	move.l a7,a1
	moveq #10,d2
	moveq #IO_FSTRG,d0
	trap #3
	cmp.l #-10,d0
	bne fail
	cmp.l #5,d1
	bne fail
	move.l a5,a0
	move.l a7,a1
	moveq #5,d2
	moveq #IO_SSTRG,d0
	trap #3
	move.l a4,a0
	moveq #-3,d1
	moveq #FS_POSRE,d0
	trap #3
	cmp.l #8,d1
	bne fail
	moveq #100,d1
	moveq #FS_POSAB,d0
	trap #3
	cmp.l #-10,d0
	bne fail
	cmp.l #11,d1
	bne fail
	moveq #IO_CLOSE,d0
	trap #2
	tst.l d0
	bne fail
	moveq #IO_CLOSE,d0
	trap #2
	cmp.l #-6,d0
	bne fail
	moveq #IO_PEND,d0
	trap #3
	cmp.l #-6,d0
	bne fail
	lea name(pc),a0
	moveq #-1,d1
	moveq #2,d3
	moveq #IO_OPEN,d0
	trap #2
	cmp.l #-8,d0
	bne fail
	exit 0
fail:	exit 1
name:	.word 12
	.ascii "win1_new.txt"
text:	.ascii "hello world"
)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "world");
    EXPECT_EQ(qltest::read_file(dir / "new.txt"), "hello world");
}

TEST_F(Qlrun, SaveLoadSuspendAndOtherJobs) {
    // FS.SAVE a block to a new file, FS.LOAD it back elsewhere, compare;
    // suspend for two ticks; other jobs cannot be removed or suspended.
    auto r = run(R"(
	lea name(pc),a0
	moveq #-1,d1
	moveq #3,d3
	moveq #IO_OPEN,d0
	trap #2
	tst.l d0
	bne fail
	lea block(pc),a1
	moveq #12,d2
	moveq #-1,d3
	moveq #FS_SAVE,d0
	trap #3
	tst.l d0
	bne fail
	moveq #0,d1
	moveq #FS_POSAB,d0
	trap #3
	lea -16(a7),a7
	move.l a7,a1
	moveq #12,d2
	moveq #FS_LOAD,d0
	trap #3
	tst.l d0
	bne fail
	move.l a7,a1
	moveq #16,d2
	moveq #FS_LOAD,d0
	trap #3
	cmp.l #-10,d0
	bne fail
	lea block(pc),a0
	move.l a7,a1
	moveq #2,d0
1:	cmpm.l (a0)+,(a1)+
	bne fail
	dbra d0,1b
	moveq #-1,d1
	moveq #2,d3
	sub.l a1,a1
	moveq #MT_SUSJB,d0
	trap #1
	tst.l d0
	bne fail
	move.l #0x00020005,d1
	moveq #MT_SUSJB,d0
	trap #1
	cmp.l #-2,d0
	bne fail
	move.l #0x00020005,d1
	moveq #MT_FRJOB,d0
	trap #1
	cmp.l #-2,d0
	bne fail
	exit 0
fail:	exit 1
name:	.word 7
	.ascii "blk.bin"
	.even
block:	.long 0x01020304,0xFBFBFBFB,0x7F000080
)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(qltest::read_file(dir / "blk.bin"), std::string("\1\2\3\4\xfb\xfb\xfb\xfb\x7f\0\0\x80", 12));
}

TEST_F(Qlrun, DeleteFile) {
    qltest::write_file(dir / "gone.txt", "x");
    std::string del = "\tlea 14(a7),a0\n\tmoveq #-1,d1\n\tmoveq #IO_DELET,d0\n\ttrap #2\n\texitd d0\n";
    EXPECT_EQ(run(del, {"gone.txt"}).status, 0);
    EXPECT_FALSE(qltest::file_exists(dir / "gone.txt"));
    EXPECT_EQ(run(del, {"gone.txt"}).status, 256 - 7);
    EXPECT_EQ(run(del, {"../x"}).status, 256 - 12);
}

// FS.RENAM on a channel opened to the file named by the command string; the
// new name stays inside the directory and never replaces a file.
TEST_F(Qlrun, RenameFile) {
    namespace fs = std::filesystem;
    fs::create_directory(dir / "sub");
    qltest::temp_dir outside;
    fs::create_directory_symlink(outside.path, dir / "outdir");
    qltest::write_file(dir / "taken", "taken");
    struct { const char *to; int status; const char *lands; } cases[] = {
        {"b.txt", 0, "b.txt"},
        {"win1_sub/c.txt", 0, "sub/c.txt"},
        {"taken", 256 - 8, nullptr},
        {"../x", 256 - 12, nullptr},
        {"outdir/x", 256 - 12, nullptr},
        {"con", 256 - 12, nullptr},
        {"nodir/x", 256 - 7, nullptr},
    };
    for (auto c : cases) {
        qltest::write_file(dir / "a.txt", "content");
        std::string prog = std::string("\tlea 14(a7),a0\n\tmoveq #-1,d1\n\tmoveq #0,d3\n\tmoveq #IO_OPEN,d0\n"
                           "\ttrap #2\n\ttst.l d0\n\tbne 1f\n\tlea newname(pc),a1\n\tmoveq #-1,d3\n"
                           "\tmoveq #FS_RENAM,d0\n\ttrap #3\n1:\texitd d0\nnewname:\t.word ") +
                           std::to_string(std::strlen(c.to)) + "\n\t.ascii \"" + c.to + "\"\n";
        auto r = run(prog, {"a.txt"});
        EXPECT_EQ(r.status, c.status) << c.to << " " << r.err;
        if (c.lands) {
            EXPECT_FALSE(qltest::file_exists(dir / "a.txt")) << c.to;
            EXPECT_EQ(qltest::read_file(dir / c.lands), "content") << c.to;
        } else {
            EXPECT_EQ(qltest::read_file(dir / "a.txt"), "content") << c.to;
        }
    }
    EXPECT_EQ(qltest::read_file(dir / "taken"), "taken");
    EXPECT_TRUE(fs::is_empty(outside.path));
}

TEST_F(Qlrun, DirectoryListingAndFileHeader) {
    qltest::write_file(dir / "alpha", "12345");
    std::filesystem::create_directory(dir / "beta");
    // Lists the directory (64-byte entries) to the output, then the header of
    // the program file itself.
    auto r = run(R"(
	move.l 6(a7),a5
	lea -128(a7),a7
	lea dname(pc),a0
	moveq #-1,d1
	moveq #4,d3
	moveq #IO_OPEN,d0
	trap #2
	tst.l d0
	bne fail
	move.l a0,a4
1:	move.l a4,a0
	move.l a7,a1
	moveq #64,d2
	moveq #-1,d3
	moveq #IO_FSTRG,d0
	trap #3
	tst.l d1
	beq 2f
	move.l d1,d2
	move.l a5,a0
	move.l a7,a1
	moveq #IO_SSTRG,d0
	trap #3
	bra 1b
2:	lea pname(pc),a0
	moveq #-1,d1
	moveq #1,d3
	moveq #IO_OPEN,d0
	trap #2
	tst.l d0
	bne fail
	move.l a7,a1
	moveq #64,d2
	moveq #FS_HEADR,d0
	trap #3
	tst.l d0
	bne fail
	move.l d1,d2
	move.l a5,a0
	move.l a7,a1
	moveq #IO_SSTRG,d0
	trap #3
	exit 0
fail:	exit 1
dname:	.word 5
	.ascii "win1_"
	.even
pname:	.word 4
	.ascii "prog"
)", {}, "", {}, 1234);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 4u * 64);   // alpha, beta, prog, then the header
    auto at = [&](size_t i) { return reinterpret_cast<const uint8_t *>(r.out.data()) + 64 * i; };
    EXPECT_EQ(r.out.substr(16, 5), "alpha");
    EXPECT_EQ(be::get32(at(0)), 5u + 64);
    EXPECT_EQ(at(0)[5], 0);
    EXPECT_EQ(r.out.substr(64 + 16, 4), "beta");
    EXPECT_EQ(at(1)[5], 255);
    EXPECT_EQ(r.out.substr(128 + 16, 4), "prog");
    // The header of an executable: type 1 and the data space of the trailer.
    uint32_t file_size = uint32_t(qltest::read_file(dir / "prog").size());
    EXPECT_EQ(be::get32(at(3)), file_size - 8);
    EXPECT_EQ(at(3)[5], 1);
    EXPECT_EQ(be::get32(at(3) + 6), 1234u);
}

TEST_F(Qlrun, HeapAreasAndTheClock) {
    auto r = run(R"(
	move.l 6(a7),a5
	move.l #1000,d1
	moveq #-1,d2
	moveq #MT_ALCHP,d0
	trap #1
	tst.l d0
	bne fail
	move.l a0,a4
	move.l #0x12345678,996(a4)
	tst.l (a4)
	bne fail
	move.l #0x7fffffff,d1
	moveq #MT_ALCHP,d0
	trap #1
	cmp.l #-3,d0
	bne fail
	moveq #MT_RCLCK,d0
	trap #1
	move.l d1,-(a7)
	move.l a5,a0
	move.l a7,a1
	moveq #4,d2
	moveq #IO_SSTRG,d0
	trap #3
	moveq #MT_INF,d0
	trap #1
	cmp.w #0xD254,(a0)
	bne fail
	move.l a4,a0
	moveq #MT_RECHP,d0
	trap #1
	tst.l d0
	bne fail
	move.l #1000,d1          | the same area again, cleared
	moveq #-1,d2
	moveq #MT_ALCHP,d0
	trap #1
	tst.l d0
	bne fail
	cmp.l a0,a4
	bne fail
	tst.l 996(a4)
	bne fail
	add.l #0x400000,a0       | past the end of the 4 MB heap
	move.l (a0),d0
	exit 0
fail:	exit 1
)");
    EXPECT_EQ(r.status, 102) << r.err;   // nothing is mapped past the heap
    EXPECT_NE(r.err.find("bus error"), std::string::npos) << r.err;
    ASSERT_EQ(r.out.size(), 4u);
    time_t now = time(nullptr);
    struct tm tmv;
    localtime_r(&now, &tmv);
    int64_t expected = int64_t(now) + tmv.tm_gmtoff + 283996800;
    int64_t got = be::get32(reinterpret_cast<const uint8_t *>(r.out.data()));
    EXPECT_LE(std::llabs(got - expected), 5);
}

struct fault_case {
    const char *name;
    const char *source;
    int status;
    const char *message;
};

TEST_F(Qlrun, FaultsStopWithTheirMessage) {
    const fault_case cases[] = {
        {"odd word read", "lea 1(a6),a0\n\tmove.w (a0),d0", 103, "address error at pc $"},
        {"odd long write", "lea 3(a6),a0\n\tmove.l d0,(a0)", 103, "long write at odd address"},
        {"odd fetch", "lea 5(a6),a0\n\tjmp (a0)", 103, "instruction fetch at odd address"},
        {"illegal", "nop\n\tillegal", 104, "illegal instruction at pc"},
        {"line a", ".word 0xa123", 110, "line 1010"},
        {"line f", ".word 0xf200,0x0000", 111, "line 1111"},
        {"divs by zero", "moveq #7,d0\n\tmoveq #0,d1\n\tdivs d1,d0", 105, "division by zero"},
        {"divu by zero", "moveq #7,d0\n\tdivu #0,d0", 105, "division by zero"},
        {"chk negative", "moveq #-1,d0\n\tchk #10,d0", 106, "CHK exception"},
        {"chk above", "moveq #11,d0\n\tchk #10,d0", 106, "CHK exception"},
        {"chk word only", "move.l #0x10005,d0\n\tchk #10,d0\n\tmoveq #0,d0\n\tchk #-1,d0", 106, "opcode $41BC"},
        {"trapv", "move.l #0x7fffffff,d0\n\taddq.l #1,d0\n\ttrapv", 107, "TRAPV exception"},
        {"move to sr", "move.w #0x2700,sr", 108, "privilege violation"},
        {"stop", "stop #0x2000", 108, "privilege violation"},
        {"move usp", "move.l usp,a0", 108, "privilege violation"},
        {"null read", "move.l 0,d0", 102, "bus error at pc"},
        {"write to system variables", "moveq #MT_INF,d0\n\ttrap #1\n\tmove.w d0,(a0)", 102, "write to read-only"},
        {"run off the end of memory", "move.l a6,a0\n\tadd.l #0x800000,a0\n\tmove.l (a0),d0", 102, "read of unmapped address"},
        {"68020 muls.l", ".word 0x4c00,0x0800", 104, "illegal instruction"},
        {"68020 extb.l", ".word 0x49c0", 104, "opcode $49C0"},
        {"68020 extb.l written over an instruction that ran",
         "moveq #0,d5\n\tlea 9f(pc),a0\n1:\tbsr 9f\n\ttst.w d5\n\tbne 2f\n\tmoveq #1,d5\n"
         "\tmove.w #0x49c0,(a0)\n\tbra 1b\n9:\tnop\n\trts\n2:",
         104, "opcode $49C0"},
        {"68020 link.l", ".word 0x4808,0,0", 104, "illegal instruction"},
        {"68010 move from ccr", ".word 0x42c0", 104, "illegal instruction"},
        {"68020 tst.w a0", ".word 0x4a48", 104, "illegal instruction"},
        {"68020 tst pc-relative", ".word 0x4a3a,0", 104, "illegal instruction"},
        {"68020 cmpi pc-relative", ".word 0x0c3a,0x0001,0", 104, "illegal instruction"},
        {"68010 bkpt", ".word 0x4848", 104, "illegal instruction"},
        {"68010 movec", ".word 0x4e7a,0x0801", 104, "illegal instruction"},
        {"68010 moves", ".word 0x0e50,0x0000", 104, "illegal instruction"},
        {"68010 rtd", ".word 0x4e74,0x0000", 104, "illegal instruction"},
        {"68020 pack", ".word 0x8141,0x0000", 104, "illegal instruction"},
        {"68020 trapt", ".word 0x50fc", 104, "illegal instruction"},
        {"68020 cas", ".word 0x0ad0,0x0000", 104, "illegal instruction"},
        {"68020 chk2", ".word 0x00d0,0x0000", 104, "illegal instruction"},
        {"ori.b to an address register", ".word 0x0008,0x0000", 104, "opcode $0008"},
        {"move.l to a pc-relative destination", ".word 0x25c0,0x0000", 104, "opcode $25C0"},
        {"memory shift of a data register", ".word 0xe0c0", 104, "opcode $E0C0"},
        {"lea with postincrement", ".word 0x41d8", 104, "opcode $41D8"},
        {"movem to a data register", ".word 0x4c80,0x0001", 104, "opcode $4C80"},
        {"moveq with bit 8 set", ".word 0x7101", 104, "opcode $7101"},
        {"subq.b to an address register", ".word 0x5308", 104, "opcode $5308"},
        {"bra to odd address", ".word 0x60ff,0,0", 103, "branch to an odd address"},
        {"rtr from an odd stack", "subq.l #1,a7\n\trtr", 103, "word read at odd address"},
        {"rtr from unmapped memory", "move.l a6,a7\n\tadd.l #0x800000,a7\n\trtr", 102, "read of unmapped address"},
        {"rtr to an odd address", "pea 1(a6)\n\tclr.w -(a7)\n\trtr", 103, "instruction fetch at odd address"},
        {"taken beq to odd address", "moveq #0,d0\n\t.word 0x67ff,0,0", 103, "branch to an odd address"},
        {"unknown trap key", "moveq #0x7f,d0\n\ttrap #1", 112, "trap #1 with key $7F"},
        {"unknown trap", "trap #5", 112, "unsupported trap #5"},
        {"unknown i/o key", "moveq #0x55,d0\n\ttrap #3", 112, "trap #3 with key $55"},
        {"buffer outside memory", "move.l 6(a7),a0\n\tmove.l #0x900000,a1\n\tmoveq #4,d2\n\tmoveq #IO_SSTRG,d0\n\ttrap #3",
         102, "outside the job's memory"},
        {"odd buffer outside memory", "move.l 6(a7),a0\n\tmove.l #0x900001,a1\n\tmoveq #4,d2\n\tmoveq #IO_SSTRG,d0\n\ttrap #3",
         102, "outside the job's memory"},
        {"name at an odd address", "lea 1(a6),a0\n\tmoveq #-1,d1\n\tmoveq #1,d3\n\tmoveq #IO_OPEN,d0\n\ttrap #2",
         103, "string of a system call at $"},
    };
    for (const auto &c : cases) {
        auto r = run(std::string("\t") + c.source + "\n\texit 0\n");
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("qlrun: "), std::string::npos) << c.name;
    }
}

TEST_F(Qlrun, FaultNamesTheFaultingInstruction) {
    // The division is the third instruction: 4 bytes of moveq and 2 of clr.
    auto r = run("\tmoveq #1,d0\n\tmoveq #0,d1\n\tclr.w d2\n\tdivs d1,d0\n\texit 0\n");
    EXPECT_EQ(r.status, 105);
    EXPECT_NE(r.err.find("(offset $00000006)"), std::string::npos) << r.err;
    r = run("\tmoveq #1,d0\n\tlea 7(a6),a0\n\tnop\n\tmove.w d0,(a0)\n\texit 0\n");
    EXPECT_EQ(r.status, 103);
    EXPECT_NE(r.err.find("(offset $00000008)"), std::string::npos) << r.err;
    // CHK with an immediate bound: the engine points into the instruction.
    r = run("\tmoveq #0,d0\n\tchk #-1,d0\n\texit 0\n");
    EXPECT_EQ(r.status, 106);
    EXPECT_NE(r.err.find("(offset $00000002): opcode $41BC"), std::string::npos) << r.err;
    r = run("\tnop\n\tmove.l #0x80000000,d0\n\tsubq.l #1,d0\n\ttrapv\n\texit 0\n");
    EXPECT_EQ(r.status, 107);
    EXPECT_NE(r.err.find("(offset $0000000A)"), std::string::npos) << r.err;
}

TEST_F(Qlrun, InstructionsThatDoNotFaultRunOn) {
    // TRAPV with V clear, CHK in range, MOVE from SR (allowed on the 68000),
    // byte pushes keeping A7 even, a division by a non-zero value and RTR.
    auto r = run(R"(
	moveq #0,d0
	trapv
	moveq #1,d0
	.word 0x67ff             | beq to an odd address, not taken
	moveq #5,d0
	chk #10,d0
	move.w sr,d1
	move.l a7,d2
	move.b d0,-(a7)
	sub.l a7,d2
	cmp.l #2,d2
	bne fail
	move.l #-7,d0
	divs #2,d0
	cmp.w #-3,d0
	bne fail
	pea 1f(pc)               | RTR: the condition codes (Z and C), then
	move.w #0xff05,-(a7)     | the return address, off the stack
	move.l a7,d4
	moveq #1,d0
	rtr
	bra fail
1:	bcc fail
	bne fail
	sub.l a7,d4
	cmp.l #-6,d4
	bne fail
	exit 0
fail:	exit 1
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Qlrun, Valid68000InstructionsAreNotRefused) {
    // Encodings next to the refused 68010/68020 ones, as GNU as assembles
    // them for the 68000: all must run.
    auto r = run(R"(
	lea 64(a6,a4.l),a0
	lea 32(a0),a1
	moveq #1,d0
	moveq #2,d1
	tst.b d0
	tst.w (a0)
	tst.l 4(a0)
	cmpi.w #1,d0
	cmpi.l #1,(a0)
	st d2
	sf (a0)
	sne d1
	shi 2(a0)
	or.w d0,(a0)
	or.b d1,2(a0)
	sbcd d0,d1
	abcd d0,d1
	nbcd d0
	movep.w d0,0(a0)
	movep.l 0(a0),d1
	ext.w d0
	ext.l d0
	swap d0
	link a6,#-8
	unlk a6
	movem.l d0-d7,-(a7)
	movem.l (a7)+,d0-d7
	move.w sr,d3
	move.w d0,ccr
	ori.b #0,ccr
	andi.b #0xff,ccr
	eori.b #0,ccr
	bset #3,d0
	bchg d1,(a0)
	btst #1,(a0)
	bclr #0,d0
	moveq #5,d0
	moveq #9,d1
	chk d1,d0
	mulu d1,d0
	muls d1,d0
	divu d1,d0
	divs d1,d0
	tas d0
	exg d0,a2
	exg d0,a2
	move.l a0,a2
	move.l a1,a3
	cmpm.w (a2)+,(a3)+
	addx.l d0,d1
	subx.w -(a2),-(a3)
	negx.l d0
	lea 2(pc),a2
	pea (a0)
	addq.l #4,a7
	asl.w (a0)
	roxr.l #3,d0
	movea.w d0,a2
	adda.w d0,a2
	cmpa.l a0,a2
	moveq #3,d4
1:	dbra d4,1b
	clr.l d0
	not.b d0
	neg.w d0
	bsr 2f
	bra 3f
2:	rts
3:	moveq #MT_INF,d0
	trap #1
	exit 0
)");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Every opcode (with zero extension words) that GNU objdump decodes as a 68000
// instruction passes the runner's instruction check, and every other one is
// refused by it. A-line and F-line opcodes are refused whatever objdump reads
// in them; objdump also takes SUBQ.B to an address register, which the 68000
// does not have.
TEST(QlrunInstructionCheck, AgreesWithGnuObjdumpOnEveryOpcode) {
    if (!qltest::have_program("m68k-linux-gnu-objdump")) GTEST_SKIP() << "m68k-linux-gnu-objdump is not installed";
    qltest::temp_dir dir;
    std::string slots;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        be::append16(slots, op);
        slots += std::string(8, '\0');
        for (int i = 0; i < 3; ++i) be::append16(slots, 0x4E71);   // NOPs: the listing falls back into step
    }
    qltest::write_file(dir / "slots", slots);
    auto r = qltest::run({"m68k-linux-gnu-objdump", "-z", "-D", "-b", "binary", "-m", "m68k:68000", dir / "slots"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<int> valid(0x10000, -1);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        size_t colon = line.find(":\t");
        if (colon == std::string::npos) continue;
        unsigned long addr = std::strtoul(line.c_str(), nullptr, 16);
        if (addr % 16 != 0 || addr / 16 >= valid.size()) continue;
        size_t tab = line.find('\t', colon + 2);
        std::string text = tab == std::string::npos ? "" : line.substr(tab + 1);
        valid[addr / 16] = !text.starts_with(".short") && !text.starts_with("swbeg");
    }
    int shown = 0;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        ASSERT_NE(valid[op], -1) << "no listing for " << op;
        if ((op & 0xF000) == 0xA000) continue;                        // A-line
        if ((op & 0xF000) == 0xF000) continue;                        // F-line
        if ((op & 0xF1F8) == 0x5108) continue;                        // SUBQ.B to An
        uint16_t words[5] = {uint16_t(op), 0, 0, 0, 0};
        int v = qlrun::check_68000_instruction(words, 5);
        bool passes = v == 0 || v == qlrun::vec_address_error;   // the odd short branch decides later
        if (passes != bool(valid[op]) && shown++ < 20)
            ADD_FAILURE() << std::hex << "opcode " << op << (valid[op] ? " refused" : " passed") << " (vector "
                          << std::dec << v << ")";
    }
}

// Each program runs on the processors in the table; a processor that lacks
// one of its instructions stops it with the 68000's exception for it.
TEST_F(Qlrun, ProcessorModels) {
    const char *muls_l = "\tmoveq #6,d0\n\tmoveq #7,d1\n\tmuls.l d1,d0\n\texitd d0\n";
    const char *divs_l = "\tmove.l #100000,d0\n\tmoveq #-7,d1\n\tdivs.l d1,d0\n\tneg.l d0\n\texitd d0\n";
    const char *extb = "\tmove.l #0x1234F0,d0\n\textb.l d0\n\tneg.l d0\n\texitd d0\n";
    const char *fpu = "\tfmove.l #3,fp0\n\tfmul.l #5,fp0\n\tfsqrt.x fp0\n\tfmul.x fp0,fp0\n"
                      "\tfmove.l fp0,d0\n\texitd d0\n";
    const char *misaligned = "\tlea 1(a6),a0\n\tmove.w (a0),d0\n\texit 9\n";
    const char *trapv = "\tmove.l #0x7fffffff,d0\n\taddq.l #1,d0\n\ttrapv\n\texit 3\n";
    const char *rtr = "\tpea 1f(pc)\n\tmove.w #0xff04,-(a7)\n\tmoveq #1,d0\n\trtr\n\texit 1\n"
                      "1:\tbne 2f\n\texit 5\n2:\texit 2\n";
    const char *sr_read = "\tmove.w sr,d0\n\texit 4\n";
    struct {
        const char *name, *source, *as_cpu, *cpu;
        int status;
    } cases[] = {
        {"muls.l", muls_l, "-m68020", "68000", 104},   {"muls.l", muls_l, "-m68020", "68020", 42},
        {"muls.l", muls_l, "-m68020", "68030", 42},    {"muls.l", muls_l, "-mcpu=5208", "coldfire", 42},
        {"divs.l", divs_l, "-m68020", "68000", 104},   {"divs.l", divs_l, "-m68020", "68020", 14285 & 0xFF},
        {"extb.l", extb, "-m68020", "68000", 104},     {"extb.l", extb, "-m68020", "68040", 16},
        {"extb.l", extb, "-mcpu=5208", "coldfire", 16}, {"fpu", fpu, "-m68040", "68000", 111},
        {"fpu", fpu, "-m68040", "68020", 111},         {"fpu", fpu, "-m68040", "68030", 111},
        {"fpu", fpu, "-m68040", "68040", 15},          {"misaligned", misaligned, "-m68000", "68000", 103},
        {"misaligned", misaligned, "-m68020", "68020", 9}, {"misaligned", misaligned, "-mcpu=5208", "coldfire", 9},
        {"trapv", trapv, "-m68020", "68020", 107},     {"trapv", trapv, "-m68040", "68040", 107},
        {"rtr", rtr, "-m68020", "68020", 5},           {"rtr", rtr, "-m68000", "68000", 5},
        {"move from sr", sr_read, "-m68000", "68000", 4}, {"move from sr", sr_read, "-m68020", "68020", 108},
        {"move from sr", sr_read, "-m68040", "68040", 108},
    };
    for (const auto &c : cases) {
        auto r = run(c.source, {}, "", {"-c", c.cpu}, 256, c.as_cpu);
        EXPECT_EQ(r.status, c.status) << c.name << " on " << c.cpu << ": " << r.err;
    }
    // The condition codes in the register dump come from the chosen model.
    auto r = run("\tmoveq #-1,d0\n1:\tbra 1b\n", {}, "", {"-c", "68020", "-r", "-l", "10"}, 256, "-m68020");
    EXPECT_NE(r.err.find("SR: 0008"), std::string::npos) << r.err;
    r = qltest::run({qltest::bin("qlrun"), "-c", "68010", "prog"});
    EXPECT_EQ(r.status, 126);
    EXPECT_NE(r.err.find("bad value '68010' for option -c"), std::string::npos) << r.err;
}

// Writes "hello\n" to the output channel, then loops for ever.
const char *hello_then_loop = R"(
	move.l 6(a7),a0
	lea text(pc),a1
	moveq #6,d2
	moveq #-1,d3
	moveq #IO_SSTRG,d0
	trap #3
1:	addq.l #1,d0
	bra 1b
text:	.ascii "hello\n"
)";

TEST_F(Qlrun, OutputIsWrittenBeforeEveryStop) {
    struct {
        const char *name;
        std::vector<std::string> before;   // a command that runs qlrun
        std::vector<std::string> options;
        int status;
        const char *message;
    } cases[] = {
        {"instruction limit", {}, {"-l", "100000"}, 113, "instruction limit of 100000 reached"},
        {"time limit", {}, {"-t", "1"}, 114, "time limit of 1 seconds reached"},
        {"terminated", {"timeout", "--preserve-status", "-s", "TERM", "2"}, {"-t", "0"}, 128 + 15,
         "stopped by signal 15"},
        {"interrupted", {"timeout", "--preserve-status", "-s", "INT", "2"}, {"-t", "0"}, 128 + 2,
         "stopped by signal 2"},
        // Killed outright, qlrun can write nothing more: the line was written
        // while the job ran.
        {"killed", {"timeout", "--preserve-status", "-s", "KILL", "2"}, {"-t", "0"}, 128 + 9, ""},
    };
    std::string error;
    qltest::write_file(dir / "prog", executable(assemble(hello_then_loop, error)));
    for (const auto &c : cases) {
        std::vector<std::string> argv = c.before;
        argv.push_back(qltest::bin("qlrun"));
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        argv.push_back(dir / "prog");
        qltest::run_options opt;
        opt.timeout_seconds = 20;
        auto r = qltest::run(argv, opt);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "hello\n") << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
}

TEST_F(Qlrun, FailingHostOutputStopsTheJob) {
    std::string error;
    std::string code = assemble(hello_then_loop, error);
    qltest::write_file(dir / "loop", executable(code));
    qltest::write_file(dir / "hello", executable(assemble(R"(
	move.l 6(a7),a0
	lea text(pc),a1
	moveq #6,d2
	moveq #-1,d3
	moveq #IO_SSTRG,d0
	trap #3
	exit 0
text:	.ascii "hello\n"
)", error)));
    qltest::run_options opt;
    opt.timeout_seconds = 20;
    for (const char *prog : {"hello", "loop"}) {
        auto r = qltest::run({"sh", "-c", "exec \"$0\" -t 0 \"$1\" > /dev/full", qltest::bin("qlrun"), dir / prog},
                             opt);
        EXPECT_EQ(r.status, 115) << prog << ": " << r.err;
        EXPECT_NE(r.err.find("qlrun: cannot write the job's output: No space left on device"), std::string::npos)
            << prog << ": " << r.err;
    }
}

// A system call whose buffer does not lie wholly in the job's memory moves
// nothing: IO.SSTRG from near the top of the job area, FS.SAVE of 2 GB.
TEST_F(Qlrun, SystemCallBuffersStayInMemory) {
    const char *sources[] = {R"(
	move.l 6(a7),a0
	lea -100(a6,a5.l),a1
	move.w #0xffff,d2
	moveq #-1,d3
	moveq #IO_SSTRG,d0
	trap #3
	exit 0
)", R"(
	move.l 6(a7),a0
	move.l a6,a1
	move.l #0x7fffffff,d2
	moveq #-1,d3
	moveq #FS_SAVE,d0
	trap #3
	exit 0
)"};
    for (const char *src : sources) {
        auto r = run(src);
        EXPECT_EQ(r.status, 102) << r.err;
        EXPECT_NE(r.err.find("lies outside the job's memory"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// MT.SUSJB for ten minutes ends at once when a limit is reached during it.
TEST_F(Qlrun, LimitsBoundWaitsInSystemCalls) {
    std::string error_text;
    const char *suspend = "\tmoveq #-1,d1\n\tmove.w #30000,d3\n\tsub.l a1,a1\n\tmoveq #MT_SUSJB,d0\n\ttrap #1\n"
                          "\texit 0\n";
    time_t start = time(nullptr);
    auto r = run(suspend, {}, "", {"-l", "1000"});
    EXPECT_EQ(r.status, 113) << r.err;
    EXPECT_NE(r.err.find("instruction limit of 1000 reached"), std::string::npos) << r.err;
    r = run(suspend, {}, "", {"-t", "1"});
    EXPECT_EQ(r.status, 114) << r.err;
    EXPECT_LE(time(nullptr) - start, 15);
    // So does waiting ten minutes for input that does not come.
    qltest::write_file(dir / "read", executable(assemble(
        "\tmove.l 2(a7),a0\n\tmove.w #30000,d3\n\tmoveq #IO_FBYTE,d0\n\ttrap #3\n\texit 0\n", error_text)));
    qltest::run_options opt;
    opt.timeout_seconds = 20;
    ASSERT_EQ(mkfifo((dir / "silent").c_str(), 0600), 0);   // opened for both ways: no data, no end
    r = qltest::run({"sh", "-c", "exec \"$0\" -l 1000 \"$1\" 0<>\"$2\"", qltest::bin("qlrun"), dir / "read",
                     dir / "silent"},
                    opt);
    EXPECT_EQ(r.status, 113) << r.err;
    EXPECT_NE(r.err.find("instruction limit of 1000 reached"), std::string::npos) << r.err;
    // A short wait within the limit returns normally.
    r = run("\tmoveq #-1,d1\n\tmoveq #5,d3\n\tsub.l a1,a1\n\tmoveq #MT_SUSJB,d0\n\ttrap #1\n\texitd d0\n", {}, "",
            {"-l", "100000"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// 20,000 small areas from the common heap, each with its own address and
// written; all released, the heap is one piece again. A heap of 64K refuses
// more.
TEST_F(Qlrun, CommonHeap) {
    auto r = run(R"(
	move.l #20000,d5
	lea 64(a6,a4.l),a3       | a table of the areas' addresses
	move.l a3,a2
1:	moveq #40,d1
	moveq #-1,d2
	moveq #MT_ALCHP,d0
	trap #1
	tst.l d0
	bne fail
	move.l a0,(a3)+
	moveq #9,d0
2:	move.l d5,(a0)+          | the whole area holds its number
	dbra d0,2b
	subq.l #1,d5
	bne 1b
	move.l #20000,d5
3:	move.l (a2)+,a0
	cmp.l 36(a0),d5
	bne fail
	cmp.l (a0),d5
	bne fail
	moveq #MT_RECHP,d0
	trap #1
	tst.l d0
	bne fail
	subq.l #1,d5
	bne 3b
	move.l #3900000,d1       | more than was ever free in one piece
	moveq #MT_ALCHP,d0
	trap #1
	exitd d0
fail:	exit 1
)", {}, "", {"-t", "20"}, 100000);
    EXPECT_EQ(r.status, 0) << r.err;
    const char *sized = "\tmove.l #%d,d1\n\tmoveq #-1,d2\n\tmoveq #MT_ALCHP,d0\n\ttrap #1\n\tneg.l d0\n\texitd d0\n";
    char src[200];
    std::snprintf(src, sizeof src, sized, 60000);
    EXPECT_EQ(run(src, {}, "", {"-m", "64K"}).status, 0);
    std::snprintf(src, sizeof src, sized, 70000);
    EXPECT_EQ(run(src, {}, "", {"-m", "64K"}).status, 3);
    EXPECT_EQ(run(src, {}, "", {"-m", "0"}).status, 3);
}

// Stores over instructions the job has already run: a 68000 has the two
// words after the storing instruction already fetched and runs them as they
// were; anything further on runs as stored, and a fault names the stored
// opcode.
TEST_F(Qlrun, StoresOverCodeAheadAreSeen) {
    struct {
        const char *name, *source;
        int status;
        const char *message;
    } cases[] = {
        {"prefetched", "\tlea 1f(pc),a0\n\tmove.w #0x7007,(a0)\n1:\tmoveq #1,d0\n\texitd d0\n", 1, ""},
        {"further on", "\tlea 1f(pc),a0\n\tmove.w #0x7007,(a0)\n\tnop\n\tnop\n1:\tmoveq #1,d0\n\texitd d0\n", 7,
         ""},
        {"in a loop", "\tmoveq #0,d1\n2:\tlea 1f(pc),a0\n\tmove.w #0x7007,(a0)\n\tnop\n\tnop\n1:\tmoveq #1,d0\n"
                      "\taddq.l #1,d1\n\tcmp.l #3,d1\n\tbne 2b\n\tadd.l d1,d0\n\texitd d0\n",
         10, ""},
        {"illegal stored", "\tlea 1f(pc),a0\n\tmove.w #0x4afc,(a0)\n\tnop\n\tnop\n1:\tmoveq #1,d0\n\texitd d0\n",
         104, "(offset $0000000C): opcode $4AFC"},
        {"68020 stored", "\tlea 1f(pc),a0\n\tmove.w #0x49c0,(a0)\n\tnop\n\tnop\n1:\tmoveq #1,d0\n\texitd d0\n",
         104, "(offset $0000000C): opcode $49C0"},
        {"immediate patched", "\tlea 1f+2(pc),a0\n\tmove.w #9,(a0)\n\tnop\n\tnop\n1:\tmove.w #1,d0\n\texitd d0\n",
         9, ""},
    };
    for (const auto &c : cases) {
        auto r = run(c.source);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    }
}

// Code loaded by FS.LOAD over code that has run before runs as loaded.
TEST_F(Qlrun, CodeLoadedOverCodeThatRan) {
    qltest::write_file(dir / "code", std::string("\x70\x02\x4e\x75", 4));   // moveq #2,d0 / rts
    auto r = run(R"(
	lea 64(a6,a4.l),a3
	move.l #0x70014e75,(a3)  | moveq #1,d0 / rts
	jsr (a3)
	move.l d0,d5
	moveq #-1,d1
	moveq #1,d3
	lea name(pc),a0
	moveq #IO_OPEN,d0
	trap #2
	tst.l d0
	bne fail
	move.l a3,a1
	moveq #4,d2
	moveq #-1,d3
	moveq #FS_LOAD,d0
	trap #3
	tst.l d0
	bne fail
	jsr (a3)
	add.l d0,d5
	exitd d5
fail:	exit 99
name:	.word 4
	.ascii "code"
)");
    EXPECT_EQ(r.status, 3) << r.err;
}

// Instructions run from their decoded form until a store changes them:
// stores over code that ran, in the same straight run and in a loop, the
// words just ahead (run once as fetched before the store, then as stored),
// code in a heap area changed between calls, and code a system call reads
// over code that ran.
TEST_F(Qlrun, DecodedCodeFollowsStores) {
    qltest::write_file(dir / "code", std::string("\x70\x07\x4e\x75", 4));   // moveq #7,d0 / rts
    struct {
        const char *name, *source;
        int status;
    } cases[] = {
        {"an instruction that ran, patched in its own run",
         "\tmoveq #0,d1\n\tmoveq #3,d2\n\tlea 1f(pc),a0\n1:\taddq.l #1,d1\n\tmove.w #0x5481,(a0)\n"
         "\tsubq.l #1,d2\n\tbne 1b\n\texitd d1\n",
         5},   // addq.l #1, then twice addq.l #2
        {"the next instruction, in a loop",
         "\tmoveq #0,d3\n\tmoveq #3,d2\n\tlea 1f(pc),a0\n2:\tmove.w #0x7205,(a0)\n1:\tmoveq #1,d1\n"
         "\tadd.l d1,d3\n\tsubq.l #1,d2\n\tbne 2b\n\texitd d3\n",
         11},  // moveq #1 as fetched, then moveq #5 twice
        {"further on, patched back and forth",
         "\tmoveq #0,d3\n\tmoveq #4,d2\n\tlea 1f(pc),a0\n\tmove.w #0x7203,d4\n2:\tmove.w d4,(a0)\n\teor.w #0x0001,d4\n"
         "\tnop\n1:\tmoveq #1,d1\n\tadd.l d1,d3\n\tsubq.l #1,d2\n\tbne 2b\n\texitd d3\n",
         10},  // moveq #3, #2, #3, #2
        {"code in a heap area, changed between calls",
         "\tmoveq #64,d1\n\tmoveq #-1,d2\n\tmoveq #MT_ALCHP,d0\n\ttrap #1\n\ttst.l d0\n\tbne fail\n\tmove.l a0,a3\n"
         "\tmove.l #0x70014e75,(a3)\n\tmoveq #0,d5\n\tmoveq #3,d4\n2:\tjsr (a3)\n\tadd.l d0,d5\n\taddq.b #2,1(a3)\n"
         "\tsubq.l #1,d4\n\tbne 2b\n\texitd d5\nfail:\texit 99\n",
         9},   // moveq #1, #3, #5
        {"code read over code that ran",
         "\tmoveq #0,d5\n\tbsr 9f\n\tadd.l d0,d5\n\tmoveq #-1,d1\n\tmoveq #1,d3\n\tlea name(pc),a0\n\tmoveq #IO_OPEN,d0\n"
         "\ttrap #2\n\ttst.l d0\n\tbne fail\n\tlea 9f(pc),a1\n\tmoveq #4,d2\n\tmoveq #-1,d3\n\tmoveq #IO_FSTRG,d0\n"
         "\ttrap #3\n\ttst.l d0\n\tbne fail\n\tbsr 9f\n\tadd.l d0,d5\n\texitd d5\nfail:\texit 99\n"
         "9:\tmoveq #2,d0\n\trts\nname:\t.word 4\n\t.ascii \"code\"\n",
         9},   // moveq #2, then moveq #7 as read
    };
    for (const auto &c : cases) {
        auto r = run(c.source);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    }
}

// Straight runs of decoded instructions are counted as a whole; a limit, a
// fault or a system call inside one must leave the count, the time and the
// registers as running one instruction at a time does (a profile, -p, runs
// that way).
TEST_F(Qlrun, StraightRunsCountLikeSingleInstructions) {
    qltest::write_file(dir / "prog.MAP", "lunk v1 QL 68000 SROFF Linker\n\nSymbol Table:\n-------------\n"
                                         "_MAIN                00000000            TEXT          prog.o\n\n");
    const char *loop = R"(
	moveq #5,d2
	lea 64(a6,a4.l),a0
1:	moveq #1,d0
	add.l d2,d0
	move.l d0,(a0)+
	lsl.l #2,d0
	move.w d0,(a0)+
	moveq #7,d1
	sub.l d1,d0
	subq.l #1,d2
	bne 1b
	moveq #-1,d1
	moveq #0,d3
	moveq #MT_FRJOB,d0
	trap #1
)";
    const char *fault = "\tmoveq #1,d0\n\tmoveq #2,d1\n\tlea 1(a6),a0\n\tadd.l d1,d0\n\tmove.w (a0),d2\n\tmoveq #3,d3\n";
    auto without_profile = [](const std::string &err) {
        std::istringstream lines(err);
        std::string line, out;
        while (std::getline(lines, line))
            if (line.rfind("qlrun: profile", 0) != 0 && line.rfind("qlrun: hottest", 0) != 0) out += line + "\n";
        return out;
    };
    // Every place in the first rounds of the loop, and past the end.
    for (int limit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 25, 47, 60}) {
        std::vector<std::string> options{"-i", "-r", "-l", std::to_string(limit)};
        auto whole = run(loop, {}, "", options, 1000);
        options.insert(options.end(), {"-p", dir / "prog.MAP"});
        auto single = run(loop, {}, "", options, 1000);
        EXPECT_EQ(whole.status, single.status) << "limit " << limit;
        EXPECT_EQ(whole.err, without_profile(single.err)) << "limit " << limit;
        if (limit < 40) {
            EXPECT_NE(whole.err.find("qlrun: " + std::to_string(limit) + " instructions\n"), std::string::npos)
                << whole.err;
        }
    }
    auto whole = run(fault, {}, "", {"-i", "-r"});
    auto single = run(fault, {}, "", {"-i", "-r", "-p", dir / "prog.MAP"});
    EXPECT_EQ(whole.status, 103);
    EXPECT_NE(whole.err.find("(offset $0000000A)"), std::string::npos) << whole.err;
    EXPECT_NE(whole.err.find("qlrun: 5 instructions\n"), std::string::npos) << whole.err;
    EXPECT_EQ(whole.err, without_profile(single.err));
}

TEST_F(Qlrun, RefusesProgramsThatAreNotFiles) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    qltest::run_options opt;
    opt.timeout_seconds = 20;
    for (const std::string &path : {dir / "fifo", dir.path}) {
        auto r = qltest::run({qltest::bin("qlrun"), path}, opt);
        EXPECT_EQ(r.status, 126) << path;
        EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
    }
}

TEST_F(Qlrun, InstructionLimitAndRegisters) {
    auto r = run("\tmoveq #3,d7\n1:\taddq.l #1,d0\n\tbra 1b\n", {}, "", {"-l", "1001", "-r"});
    EXPECT_EQ(r.status, 113) << r.err;
    EXPECT_NE(r.err.find("instruction limit of 1001 reached"), std::string::npos) << r.err;
    // 1 moveq, then 500 rounds of addq and bra.
    EXPECT_NE(r.err.find("D0-D7: 000001F4 00000000 00000000 00000000 00000000 00000000 00000000 00000003"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("instructions: 1001"), std::string::npos) << r.err;
    // The condition codes show in SR: moveq #0 sets Z, moveq #-1 sets N.
    r = run("\tmoveq #9,d5\n\tmoveq #0,d0\n1:\tbra 1b\n", {}, "", {"-r", "-l", "10"});
    EXPECT_NE(r.err.find("00000009"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SR: 0004"), std::string::npos) << r.err;
    r = run("\tmoveq #-1,d0\n1:\tbra 1b\n", {}, "", {"-r", "-l", "10"});
    EXPECT_NE(r.err.find("SR: 0008"), std::string::npos) << r.err;
}

// -i reports the count of a program that ends normally: moveq, five rounds
// of subq and bne, then the three instructions of the exit call.
TEST_F(Qlrun, InstructionCountAtTheEnd) {
    auto r = run("\tmoveq #5,d3\n1:\tsubq.l #1,d3\n\tbne 1b\n\tmoveq #-1,d1\n\tmoveq #0,d3\n\tmoveq #5,d0\n"
                 "\ttrap #1\n", {}, "", {"-i"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("qlrun: 15 instructions\n"), std::string::npos) << r.err;
    r = run("\tmoveq #3,d7\n1:\tbra 1b\n", {}, "", {"-i", "-l", "50"});
    EXPECT_EQ(r.status, 113) << r.err;
    EXPECT_NE(r.err.find("qlrun: 50 instructions\n"), std::string::npos) << r.err;
}

// -i also gives the time on the 68000 and on the QL's 68008, from the
// manuals' tables: moveq 4(1/0), subq.l #1,Dn 8(1/0), bne.s taken 10(2/0)
// and not 8(1/0), trap 34(4/3); the 68008 takes 4 more cycles for every word
// read or written. 68000: 4 + 5*8 + 4*10 + 8 + 3*4 + 34 = 138; 68008:
// 8 + 5*12 + 4*18 + 12 + 3*8 + 62 = 238, 31.7 microseconds at 7.5 MHz.
TEST_F(Qlrun, CyclesAndTimeOnThe68008) {
    auto r = run("\tmoveq #5,d3\n1:\tsubq.l #1,d3\n\tbne.s 1b\n\tmoveq #-1,d1\n\tmoveq #0,d3\n\tmoveq #5,d0\n"
                 "\ttrap #1\n", {}, "", {"-i"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("qlrun: 15 instructions\nqlrun: 238 cycles on a 68008 at 7.5 MHz, 0.000032 seconds "
                         "(138 cycles on a 68000)\n"),
              std::string::npos)
        << r.err;
    // The Unicorn engine counts no cycles.
    r = run("\tmoveq #0,d3\n\tmoveq #-1,d1\n\tmoveq #5,d0\n\ttrap #1\n", {}, "", {"-i", "-u"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "qlrun: 4 instructions\n");
}

// -p sums instructions and 68008 cycles per symbol of a link map as lunk
// writes it (-MS): main calls hot twice; hot counts down from 100 (move.w,
// 100 subq and bne, rts: 202 instructions a call).
TEST_F(Qlrun, ProfileByFunction) {
    qltest::write_file(dir / "prog.MAP", "lunk v1 QL 68000 SROFF Linker\n\nSymbol Table:\n-------------\n"
                                         "_MAIN                00000000            TEXT          prog.o\n"
                                         "_HOT                 00000020            TEXT          prog.o\n"
                                         "_UNUSED              00000040*           TEXT          prog.o\n\n");
    auto r = run(R"(
	moveq #2,d4
1:	bsr.w hot
	subq.l #1,d4
	bne.s 1b
	exit 0
	.org 0x20
hot:	move.w #100,d0
2:	subq.w #1,d0
	bne.s 2b
	rts
)", {}, "", {"-p", dir / "prog.MAP"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("qlrun: hottest function: _HOT ("), std::string::npos) << r.err;
    std::istringstream lines(r.err);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        if (line.rfind("qlrun: profile ", 0) == 0 && line.find("instructions") == std::string::npos) rows.push_back(line);
    ASSERT_EQ(rows.size(), 2u) << r.err;   // the unused function is left out
    std::istringstream hot(rows[0]), main(rows[1]);
    std::string word;
    uint64_t hot_count = 0, main_count = 0;
    hot >> word >> word >> hot_count;
    main >> word >> word >> main_count;
    EXPECT_EQ(hot_count, 404u) << rows[0];
    EXPECT_EQ(main_count, 11u) << rows[1];
    EXPECT_NE(rows[0].find("_HOT"), std::string::npos);
    EXPECT_NE(rows[1].find("_MAIN"), std::string::npos);
    // A file that is no map: a message, and the job's status is kept.
    r = run("\texit 3\n", {}, "", {"-p", dir / "nothing.MAP"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("no profile"), std::string::npos) << r.err;
}

TEST_F(Qlrun, RefusesWhatIsNoExecutable) {
    std::mt19937 gen(12345);
    std::string noise(4000, '\0');
    for (auto &ch : noise) ch = char(gen());
    qltest::write_file(dir / "noise", noise);
    qltest::write_file(dir / "empty", "");
    std::string huge = "\x4e\x75" + std::string(8, '\0') + "XTcc\xff\xff\xff\xf0";
    qltest::write_file(dir / "huge", huge);
    struct { std::string file; const char *message; } cases[] = {
        {dir / "noise", "no \"XTcc\" trailer"},
        {dir / "empty", "no \"XTcc\" trailer"},
        {dir / "huge", "data space"},
        {dir / "absent", "cannot open"},
    };
    for (const auto &c : cases) {
        auto r = qltest::run({qltest::bin("qlrun"), c.file});
        EXPECT_EQ(r.status, 126) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
    }
    // Forced to run with a data space, random bytes stop with a message.
    for (int seed = 1; seed <= 20; ++seed) {
        gen.seed(unsigned(seed));
        for (auto &ch : noise) ch = char(gen());
        qltest::write_file(dir / "noise", noise);
        qltest::run_options opt;
        opt.timeout_seconds = 20;
        auto r = qltest::run({qltest::bin("qlrun"), "-l", "1000000", "-s", "4096", dir / "noise"}, opt);
        EXPECT_GT(r.status, 0) << seed;
        EXPECT_LT(r.status, 128) << seed << r.err;
        EXPECT_NE(r.err.find("qlrun: "), std::string::npos) << seed;
    }
}

TEST_F(Qlrun, MissingDirectory) {
    auto r = run("\texit 0\n", {}, "", {"-d", dir / "missing"});
    EXPECT_EQ(r.status, 126);
    EXPECT_NE(r.err.find("cannot open directory"), std::string::npos) << r.err;
}

TEST_F(Qlrun, UsageErrors) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"-l"}, {"-l", "x", "p"}, {"-q", "p"},
                                          {"-m", "-1", "p"}, {"-t", "1M", "p"}, {"-t", "x", "p"}}) {
        std::vector<std::string> argv{qltest::bin("qlrun")};
        argv.insert(argv.end(), args.begin(), args.end());
        auto r = qltest::run(argv);
        EXPECT_EQ(r.status, 126);
        EXPECT_NE(r.err.find("qlrun"), std::string::npos);
    }
}

} // namespace
