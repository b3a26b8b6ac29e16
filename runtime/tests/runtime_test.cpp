// The start-up module and the library, end to end: programs assembled by
// tesk, linked by lunk with crt.o and libc.a, run by qlrun.
#include <bigendian.h>
#include <gtest/gtest.h>
#include <run_tool.h>

#include <cinttypes>
#include <cstdio>
#include <functional>

namespace {

// Each test builds one program into dir and runs it; SetUp turns a missing tool or runtime file
// into a skip rather than a failure.
class Runtime : public ::testing::Test {
protected:
    // Holds prog.s, prog.o and prog, plus any file a program creates: run hands it to qlrun with
    // -d, and FilesAndMemory finds win1_f.txt here as f.txt.
    qltest::temp_dir dir;

    void SetUp() override {
        for (const char *p : {"tesk", "lunk", "qlrun"})
            if (!qltest::file_exists(qltest::bin(p))) GTEST_SKIP() << p << " is not built yet";
        for (const char *f : {"crt.o", "libc.a"})
            if (!qltest::file_exists(std::string(QL_RUNTIME_DIR) + "/lib/" + f))
                GTEST_SKIP() << f << " is not built yet";
    }

    // Assembles and links source into dir/prog; false with the messages in
    // error when a step fails.
    bool build(const std::string &source, std::string &error) {
        qltest::write_file(dir / "prog.s", source);
        qltest::run_options opt;
        opt.cwd = dir.path;
        auto as = qltest::run({qltest::bin("tesk"), "prog.s", "-o", "prog.o"}, opt);
        if (as.status != 0) {
            error = "tesk: " + as.err;
            return false;
        }
        opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
        auto ln = qltest::run({qltest::bin("lunk"), "-Oprog", "prog.o"}, opt);
        // A link also counts as failed when lunk's standard output mentions Undefined, whatever
        // its exit status.
        if (ln.status != 0 || ln.out.find("Undefined") != std::string::npos) {
            error = "lunk: " + ln.out + ln.err;
            return false;
        }
        return true;
    }

    // Arguments go after the program path, so they reach the program itself; input becomes its
    // standard input, with a 30-second limit.
    qltest::run_result run(const std::string &source, std::vector<std::string> args = {},
                           const std::string &input = "") {
        std::string error;
        if (!build(source, error)) {
            ADD_FAILURE() << error;
            // ADD_FAILURE does not end the test, so an empty result comes back and the caller's
            // expectations fail against it as well.
            return {};
        }
        std::vector<std::string> argv{qltest::bin("qlrun"), "-d", dir.path, "-l", "50000000", dir / "prog"};
        argv.insert(argv.end(), args.begin(), args.end());
        qltest::run_options opt;
        opt.input = input;
        opt.timeout_seconds = 30;
        return qltest::run(argv, opt);
    }
};

// Writes the C string at A0 to the output (a routine for test programs).
const char *puts_routine = R"(
puts:	move.l	a0,a1
1:	tst.b	(a1)+
	bne	1b
	sub.l	a0,a1
	subq.l	#1,a1
	move.l	a1,-(a7)
	move.l	a0,-(a7)
	move.l	#1,-(a7)
	jsr	__write
	lea	12(a7),a7
	rts
)";

TEST_F(Runtime, MainReturnValueIsTheExitStatus) {
    auto r = run("\t.text\n\t.globl\t_main\n_main:\tmoveq\t#42,d0\n\trts\n");
    EXPECT_EQ(r.status, 42) << r.err;
    EXPECT_EQ(r.out, "");
    // The library search takes only what the start-up module needs.
    qltest::run_options opt;
    opt.cwd = dir.path;
    opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
    // Relinks the same object with -M so that lunk writes prog.MAP, which names each module the
    // link took.
    auto ln = qltest::run({qltest::bin("lunk"), "-M", "-Oprog", "prog.o"}, opt);
    std::string map = qltest::read_file(dir / "prog.MAP");
    // The trailing space makes each match end where the module name ends.
    for (const char *m : {"crt.o", "prog.o", "exit.o", "sysexit.o", "mem.o", "stack.o"})
        EXPECT_NE(map.find(std::string(m) + " "), std::string::npos) << m << "\n" << map;
    for (const char *m : {"xmul.o", "xdiv.o", "write.o", "stackchk.o", "ybfasop.o"})
        EXPECT_EQ(map.find(std::string(m) + " "), std::string::npos) << m << "\n" << map;
}

// The start-up module runs on every target processor, ColdFire included
// (no byte or word compares, no dbra): relocation, the stack, argc and argv
// reach a main that ends the job itself with the count of its arguments and
// the second character of its first one.
TEST_F(Runtime, StartUpRunsOnColdFire) {
    std::string error;
    // main builds its status in D3: argc shifted left four bits, plus the second byte of argv[1],
    // plus the long read through ptr, which reaches val only once relocation has fixed ptr. trap
    // #1 then ends the job without returning.
    ASSERT_TRUE(build("\t.text\n\t.globl\t_main\n_main:\tmove.l\t4(a7),d3\n\tmove.l\t8(a7),a0\n"
                      "\tmove.l\t4(a0),a0\n\tmoveq\t#0,d0\n\tmove.b\t1(a0),d0\n\tlsl.l\t#4,d3\n\tadd.l\td0,d3\n"
                      "\tmove.l\t#ptr,a1\n\tmove.l\t(a1),a1\n\tadd.l\t(a1),d3\n"
                      "\tmoveq\t#-1,d1\n\tmoveq\t#5,d0\n\ttrap\t#1\n"
                      "\t.data\nptr:\t.dc.l\tval\nval:\t.dc.l\t0\n",
                      error))
        << error;
    // Runs under -c coldfire. An argc of 4 shows 'b c' stayed one argument, and argv[1] keeps its
    // lone double quote.
    auto r = qltest::run({qltest::bin("qlrun"), "-c", "coldfire", dir / "prog", "a\"", "'b c'", "d"});
    EXPECT_EQ(r.err, "");
    // Worked: 4 * 16 + 34 + 0 = 98.
    EXPECT_EQ(r.status, 4 * 16 + '"');   // argc 4, argv[1] a", the relocated pointer's target 0
}

// Without memory for its stack (qlrun -m 0: no heap) a program says so.
TEST_F(Runtime, NoMemoryToStart) {
    std::string error;
    ASSERT_TRUE(build("\t.text\n\t.globl\t_main\n_main:\tmoveq\t#0,d0\n\trts\n", error)) << error;
    auto r = qltest::run({qltest::bin("qlrun"), "-m", "0", dir / "prog"});
    EXPECT_EQ(r.status, 253);
    EXPECT_EQ(r.err, "C_PROG: not enough memory to start\n");
    // With qlrun's default memory the same program exits 0, so the failure comes from -m 0 alone.
    EXPECT_EQ(qltest::run({qltest::bin("qlrun"), dir / "prog"}).status, 0);
}

TEST_F(Runtime, WriteHello) {
    // __write takes descriptor, buffer and count, pushed last to first, and the caller removes the
    // 12 bytes; main returns 0 only if D0 reports all 6 bytes.
    auto r = run(R"(
	.text
	.globl	_main
_main:	move.l	#6,-(a7)
	pea	msg
	move.l	#1,-(a7)
	jsr	__write
	lea	12(a7),a7
	cmp.l	#6,d0
	bne	1f
	moveq	#0,d0
	rts
1:	moveq	#1,d0
	rts
	.data
msg:	.ascii	"hello\n"
)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "hello\n");
}

TEST_F(Runtime, JobHeaderAndRelocation) {
    // Pointers in data, 600 bytes apart (the table needs skip entries), and
    // an uninitialised variable that must read 0 although the relocation
    // table lay on it.
    auto r = run(std::string(R"(
	.text
	.globl	_main
_main:	tst.l	zero
	bne	bad
	lea	.Xdata,a0		; A5: the start of the data area
	cmp.l	a0,a5
	bne	bad
	lea	p1,a0			; which lies below this module's data
	cmp.l	a0,a5
	bcc	bad
	move.l	p1,a0
	bsr	puts
	move.l	p2,a0
	bsr	puts
	lea	p1,a0
	cmp.l	#$F00000,a0
	bcc	bad
	moveq	#0,d0
	rts
bad:	moveq	#1,d0
	rts
)") + puts_routine + R"(
	.data
p1:	.dc.l	s1
	.ds.b	600
p2:	.dc.l	s2
s1:	.asciz	"one "
s2:	.asciz	"two"
	.bss
zero:	.ds.l	4
)");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "one two");
    std::string exe = qltest::read_file(dir / "prog");
    ASSERT_GT(exe.size(), 16u);
    EXPECT_EQ(uint8_t(exe[0]), 0x60);   // a branch over the header
    EXPECT_EQ(be::get16(reinterpret_cast<const uint8_t *>(exe.data()) + 6), 0x4AFB);
    // A length word of 6 followed by the six bytes C_PROG, the name that also reaches programs as
    // argv[0].
    EXPECT_EQ(exe.substr(8, 8), std::string("\0\6C_PROG", 8));
}

TEST_F(Runtime, ArgumentsFromTheCommandString) {
    // Prints each argv entry, argv[0] included, followed by a bar, then the command string: if the
    // word at __params is n, its length word lies 2 + 4n bytes on and the text follows.
    auto r = run(std::string(R"(
	.text
	.globl	_main
_main:	move.l	4(a7),d3
	move.l	8(a7),a3
1:	move.l	(a3)+,a0
	cmp.l	#0,a0
	beq	2f
	bsr	puts
	lea	bar,a0
	bsr	puts
	bra	1b
2:	move.l	__params,a0		; then the command string as passed
	move.w	(a0),d0
	ext.l	d0
	lsl.l	#2,d0
	lea	2(a0,d0.l),a0
	moveq	#0,d1
	move.w	(a0)+,d1
	move.l	d1,-(a7)
	move.l	a0,-(a7)
	move.l	#1,-(a7)
	jsr	__write
	lea	12(a7),a7
	move.l	d3,d0
	rts
)") + puts_routine + "\t.data\nbar:\t.asciz\t\"|\"\n",
                 {"one", "two words", "x\"y z", ""});
    // Status 5 is argc, the job name plus four arguments. In the command string an argument with a
    // blank is in double quotes, one that also holds a double quote is in single quotes, and the
    // empty one is a pair of double quotes.
    EXPECT_EQ(r.status, 5) << r.err;
    EXPECT_EQ(r.out, "C_PROG|one|two words|x\"y z||one \"two words\" 'x\"y z' \"\"");
    // Quotes of every kind, blanks and tabs reach argv byte for byte.
    std::vector<std::string> args = {"it's", "5\"", "'", "\"", "a\"b'c d", "\"\"'x'\"", "\t", "'a b'", "x\ty", "\"'\""};
    r = run(std::string(R"(
	.text
	.globl	_main
_main:	move.l	4(a7),d3
	move.l	8(a7),a3
	addq.l	#4,a3
1:	move.l	(a3)+,a0
	cmp.l	#0,a0
	beq	2f
	bsr	puts
	lea	bar,a0
	bsr	puts
	bra	1b
2:	move.l	d3,d0
	rts
)") + puts_routine + "\t.data\nbar:\t.asciz\t\"|\"\n", args);
    EXPECT_EQ(r.status, int(args.size()) + 1) << r.err;
    std::string expected;
    for (const auto &a : args) expected += a + "|";
    EXPECT_EQ(r.out, expected);
}

// dbra runs D0 + 1 times, so 24999 covers 25000 longs, all 100000 bytes. 1200(a0) is argv[300],
// the last argument, whose first byte must be 120, an x.
TEST_F(Runtime, ManyArgumentsAndLargeUninitialisedData) {
    // 300 one-letter words (the most the command string can split into for
    // its length) and 100000 bytes of uninitialised data, all zero.
    auto r = run(R"(
	.text
	.globl	_main
_main:	lea	big,a0
	move.l	#24999,d0
1:	tst.l	(a0)+
	bne	2f
	dbra	d0,1b
	move.l	#$12345678,big+99996
	move.l	8(a7),a0
	move.l	1200(a0),a0
	cmp.b	#120,(a0)
	bne	2f
	move.l	4(a7),d0
	rts
2:	moveq	#1,d0
	rts
	.bss
big:	.ds.b	100000
)", std::vector<std::string>(300, "x"));
    // main returns argc 301 and only the low byte survives: 301 % 256 = 45.
    EXPECT_EQ(r.status, 301 % 256) << r.err;
}

// Rows of (routine, left, right, expected) for the six plain routines.
struct op_row {
    const char *routine;
    uint32_t left, right, expected;
};

// Reference results; right must not be 0 for division or remainder. Signed division runs in 64
// bits, so 0x80000000 / 0xFFFFFFFF gives 2147483648, which truncates to 0x80000000 instead of
// overflowing int32_t. Remainders take the dividend's sign: -7 % 3 = -1.
uint32_t apply(const std::string &routine, uint32_t l, uint32_t r) {
    int64_t sl = int32_t(l), sr = int32_t(r);
    if (routine == ".Xlmul" || routine == ".Xulmul") return uint32_t(uint64_t(l) * r);
    if (routine == ".Xuldiv") return l / r;
    if (routine == ".Xulrem") return l % r;
    if (routine == ".Xldiv") return uint32_t(int64_t(sl / sr));
    return uint32_t(int64_t(sl % sr));   // .Xlrem
}

const uint32_t operands[] = {0, 1, 0xFFFFFFFF, 2, 0xFFFFFFFE, 7, 0xFFFFFFF9, 3, 100, 0xFFFFFF9C, 65535, 65536,
                             0xFFFF0000, 0x7FFFFFFF, 0x80000000, 0x12345678, 0x9ABCDEF0, 0x80000001,
                             1000000007, 46341, 0x10001, 0xFFFF, 0x1FFFF};
// assign and the bit-field loop pair plain[i] with the i-th compound operation, so this order must
// be kept.
const char *const plain[] = {".Xlmul", ".Xulmul", ".Xldiv", ".Xuldiv", ".Xlrem", ".Xulrem"};

// The checking loop: for each row, call with known values in every register
// that must survive, then write '.' (right), 'X' (wrong result), 'S' (stack
// pointer moved) or 'R' (a register changed).
const char *check_harness = R"(
	.text
	.globl	_main
_main:	movem.l	d3-d7/a2-a6,-(a7)
	move.l	#plain,rowp
1:	move.l	rowp,a0
	move.l	(a0),d0
	beq	2f
	move.l	a7,spsave
	move.l	8(a0),-(a7)
	move.l	4(a0),-(a7)
	move.l	d0,a1
	bsr	fill
	jsr	(a1)
	move.l	rowp,a0
	move.l	12(a0),d1
	bsr	verdict
	add.l	#16,rowp
	bra	1b
2:	move.l	#assign,rowp
3:	move.l	rowp,a0
	move.l	(a0),d0
	beq	4f
	move.l	4(a0),var
	move.l	a7,spsave
	move.l	8(a0),-(a7)
	pea	var
	move.l	d0,a1
	bsr	fill
	jsr	(a1)
	move.l	rowp,a0
	move.l	12(a0),d1
	cmp.l	var,d1
	beq	5f
	moveq	#0,d0
	not.l	d1
5:	bsr	verdict
	add.l	#16,rowp
	bra	3b
4:	move.l	#fields,rowp
6:	move.l	rowp,a0
	move.l	(a0),d0
	beq	7f
	move.l	4(a0),var
	move.l	a7,spsave
	move.l	12(a0),-(a7)
	move.l	d0,-(a7)
	move.w	10(a0),-(a7)
	pea	var
	move.l	#.Ybfasop,a1
	bsr	fill
	jsr	(a1)
	move.l	rowp,a0
	move.l	20(a0),d1
	move.l	16(a0),d2
	cmp.l	var,d2
	beq	8f
	moveq	#0,d0
	not.l	d1
8:	bsr	verdict
	add.l	#24,rowp
	bra	6b
7:	movem.l	(a7)+,d3-d7/a2-a6
	moveq	#0,d0
	rts

fill:	move.l	#$D3D3D303,d3
	move.l	#$D4D4D404,d4
	move.l	#$D5D5D505,d5
	move.l	#$D6D6D606,d6
	move.l	#$D7D7D707,d7
	move.l	#$A2A2A202,a2
	move.l	#$A3A3A303,a3
	move.l	#$A4A4A404,a4
	move.l	#$A5A5A505,a5
	move.l	#$A6A6A606,a6
	rts

; D0 result, D1 expected; the stack must be back where it was.
verdict:
	move.b	#46,d2		; '.'
	cmp.l	d1,d0
	beq	1f
	move.b	#88,d2		; 'X'
1:	move.l	a7,a0
	addq.l	#4,a0
	cmp.l	spsave,a0
	beq	2f
	move.b	#83,d2		; 'S'
	move.l	spsave,a7
	subq.l	#4,a7
2:	cmp.l	#$D3D3D303,d3
	bne	3f
	cmp.l	#$D4D4D404,d4
	bne	3f
	cmp.l	#$D5D5D505,d5
	bne	3f
	cmp.l	#$D6D6D606,d6
	bne	3f
	cmp.l	#$D7D7D707,d7
	bne	3f
	cmp.l	#$A2A2A202,a2
	bne	3f
	cmp.l	#$A3A3A303,a3
	bne	3f
	cmp.l	#$A4A4A404,a4
	bne	3f
	cmp.l	#$A5A5A505,a5
	bne	3f
	cmp.l	#$A6A6A606,a6
	beq	4f
3:	move.b	#82,d2		; 'R'
4:	move.b	d2,outch
	move.l	#1,-(a7)
	pea	outch
	move.l	#1,-(a7)
	jsr	__write
	lea	12(a7),a7
	rts
	.bss
rowp:	.ds.l	1
spsave:	.ds.l	1
var:	.ds.l	1
outch:	.ds.w	1
)";

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "$%08" PRIX32, v);
    return b;
}

// Each of the three tables ends in a zero long. An assign routine gets var's address and must
// leave its result in both var and D0. Every routine must remove its own arguments, which verdict
// checks against spsave. rows follows table order, so output character i belongs to rows[i].
TEST_F(Runtime, IntegerRoutinesOnATableOfValues) {
    std::string src = check_harness;
    std::vector<std::string> rows;
    src += "\t.data\nplain:\n";
    for (const char *routine : plain)
        for (uint32_t l : operands)
            for (uint32_t r : operands) {
                // Zero divisors are left to DivisionByZeroIsTheProcessorsException; multiply rows
                // keep them.
                if (r == 0 && std::string(routine).find("mul") == std::string::npos) continue;
                uint32_t e = apply(routine, l, r);
                src += "\t.dc.l\t" + std::string(routine) + "," + hex(l) + "," + hex(r) + "," + hex(e) + "\n";
                rows.push_back(std::string(routine) + " " + hex(l) + " " + hex(r) + " -> " + hex(e));
            }
    src += "\t.dc.l\t0\nassign:\n";
    const char *assign[] = {".Xaslmul", ".Xasulmul", ".Xasldiv", ".Xasuldiv", ".Xaslrem", ".Xasulrem"};
    for (int i = 0; i < 6; ++i)
        for (uint32_t l : {0u, 7u, 0xFFFFFFF9u, 0x80000000u, 0x12345678u, 0xFFFFFFFFu})
            for (uint32_t r : {1u, 3u, 0xFFFFFFFDu, 0x10000u, 0x7FFFFFFFu}) {
                uint32_t e = apply(plain[i], l, r);
                src += "\t.dc.l\t" + std::string(assign[i]) + "," + hex(l) + "," + hex(r) + "," + hex(e) + "\n";
                rows.push_back(std::string(assign[i]) + " " + hex(l) + " " + hex(r) + " -> " + hex(e));
            }
    src += "\t.dc.l\t0\nfields:\n";
    // Bit-fields: routine, unit, descriptor, right, new unit, result.
    const uint32_t unit = 0x9E3779B9;
    for (int i = 0; i < 6; ++i)
        for (int width : {1, 3, 8, 15, 16, 31, 32})
            for (int offset : {0, 5, 16})
                for (bool is_unsigned : {false, true})
                    for (uint32_t r : {3u, 0xFFFFFFFEu}) {
                        if (offset + width > 32) continue;
                        // offset counts from the least significant bit and shift is the number of
                        // bits above the field: width 8 at offset 5 gives shift 19, and unit << 19
                        // puts the field in the top byte for the right shift of 24.
                        int shift = 32 - offset - width;
                        uint32_t field = uint32_t(unit << shift);
                        field = is_unsigned ? (width == 32 ? field : field >> (32 - width))
                                            : uint32_t(int32_t(field) >> (32 - width));
                        uint32_t res = apply(plain[i], field, r);
                        // Width 32 is kept apart because 1u << 32 is undefined. Width 8 at offset
                        // 5 gives 0xFF << 5 = 0x1FE0.
                        uint32_t mask = (width == 32 ? 0xFFFFFFFFu : ((1u << width) - 1)) << offset;
                        // The result is cut to the field and merged; back rereads it, so the
                        // expected value is truncated and extended like the stored field.
                        uint32_t nu = (unit & ~mask) | ((res << offset) & mask);
                        uint32_t back = uint32_t(nu << shift);
                        back = is_unsigned ? (width == 32 ? back : back >> (32 - width))
                                           : uint32_t(int32_t(back) >> (32 - width));
                        // For width 8 at offset 5, signed: 8 * 256 + 19 = $00000813. The harness
                        // pushes only the low word.
                        uint32_t desc = uint32_t(width * 256 + shift + (is_unsigned ? 0x8000 : 0));
                        // Six longs, 24 bytes per row, matching the harness's step.
                        src += "\t.dc.l\t" + std::string(plain[i]) + "," + hex(unit) + "," + hex(desc) + "," +
                               hex(r) + "\n\t.dc.l\t" + hex(nu) + "," + hex(back) + "\n";
                        rows.push_back(std::string(".Ybfasop ") + plain[i] + " width " + std::to_string(width) +
                                       " offset " + std::to_string(offset) + (is_unsigned ? " unsigned" : " signed") +
                                       " right " + hex(r) + " -> unit " + hex(nu) + " value " + hex(back));
                    }
    src += "\t.dc.l\t0\n";
    auto r = run(src);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), rows.size()) << r.err;
    int shown = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (r.out[i] != '.' && shown++ < 20) ADD_FAILURE() << "'" << r.out[i] << "' for " << rows[i];
}

TEST_F(Runtime, DivisionByZeroIsTheProcessorsException) {
    for (const char *routine : {".Xldiv", ".Xuldiv", ".Xlrem", ".Xulrem"}) {
        // Pushed right first, as in the harness: divisor 0, dividend 5. The status 105 rather than
        // 0 shows main never returns.
        auto r = run(std::string("\t.text\n\t.globl\t_main\n_main:\tclr.l\t-(a7)\n\tmove.l\t#5,-(a7)\n\tjsr\t") +
                     routine + "\n\tmoveq\t#0,d0\n\trts\n");
        EXPECT_EQ(r.status, 105) << routine << r.err;
        EXPECT_NE(r.err.find("division by zero"), std::string::npos) << r.err;
    }
}

TEST_F(Runtime, StackCheck) {
    // A small need passes and the argument is removed; a need larger than the
    // stack stops the program.
    auto r = run(R"(
	.text
	.globl	_main
_main:	move.l	a7,d3
	move.l	#1000,-(a7)
	jsr	.stackcheck
	cmp.l	a7,d3
	bne	1f
	move.l	#$100000,-(a7)
	jsr	.stackcheck
	moveq	#0,d0
	rts
1:	moveq	#1,d0
	rts
)");
    // The $100000-byte need stopped the program; the first call must have removed its argument, or
    // main would have returned 1.
    EXPECT_EQ(r.status, 253) << r.err;
    EXPECT_EQ(r.err, "Stack overflow\n");
}

TEST_F(Runtime, FilesAndMemory) {
    auto r = run(std::string(R"(
	.text
	.globl	_main
_main:	move.l	#2,-(a7)		; new file
	pea	name
	jsr	__open
	addq.l	#8,a7
	move.l	d0,d3
	bmi	bad
	move.l	#4,-(a7)
	pea	content
	move.l	d3,-(a7)
	jsr	__write
	lea	12(a7),a7
	cmp.l	#4,d0
	bne	bad
	move.l	d3,-(a7)
	jsr	__close
	jsr	__close			; closed already
	addq.l	#4,a7
	cmp.l	#-6,d0
	bne	bad
	move.l	#1,-(a7)
	pea	name
	jsr	__open
	addq.l	#8,a7
	move.l	d0,d3
	bmi	bad
	clr.l	-(a7)			; from the start: 2
	move.l	#2,-(a7)
	move.l	d3,-(a7)
	jsr	__lseek
	lea	12(a7),a7
	cmp.l	#2,d0
	bne	bad
	bsr	readout
	move.l	#2,-(a7)		; from the end: -1
	move.l	#-1,-(a7)
	move.l	d3,-(a7)
	jsr	__lseek
	lea	12(a7),a7
	cmp.l	#3,d0
	bne	bad
	bsr	readout
	bsr	readout			; end of file: nothing
	tst.l	d0
	bne	bad
	move.l	#100000,-(a7)
	jsr	__allocmem
	addq.l	#4,a7
	tst.l	d0
	beq	bad
	move.l	d0,a0
	move.b	#1,99999(a0)
	tst.l	(a0)
	bne	bad
	move.l	d0,-(a7)
	jsr	__freemem
	addq.l	#4,a7
	moveq	#0,d0
	rts
bad:	moveq	#1,d0
	rts

readout:
	move.l	#16,-(a7)
	pea	buf
	move.l	d3,-(a7)
	jsr	__read
	lea	12(a7),a7
	move.l	d0,d4
	move.l	d0,-(a7)
	pea	buf
	move.l	#1,-(a7)
	jsr	__write
	lea	12(a7),a7
	move.l	d4,d0
	rts
	.data
name:	.asciz	"win1_f.txt"
content:	.ascii	"data"
	.bss
buf:	.ds.b	16
)"));
    EXPECT_EQ(r.status, 0) << r.err;
    // ta comes from offset 2 and a from offset 3; the read at end of file adds nothing. The
    // 100000-byte block must take a store to its last byte and read 0 in its first long.
    EXPECT_EQ(r.out, "taa");
    EXPECT_EQ(qltest::read_file(dir / "f.txt"), "data");
}

TEST_F(Runtime, ReadingStandardInputByLines) {
    auto r = run(std::string(R"(
	.text
	.globl	_main
_main:	moveq	#0,d3
1:	move.l	#64,-(a7)
	pea	buf
	clr.l	-(a7)
	jsr	__read
	lea	12(a7),a7
	tst.l	d0
	ble	2f
	addq.l	#1,d3
	move.l	d0,-(a7)
	pea	buf
	move.l	#1,-(a7)
	jsr	__write
	lea	12(a7),a7
	bra	1b
2:	move.l	d3,d0
	rts
	.bss
buf:	.ds.b	64
)"), {}, "first\nsecond\nlast");
    // Three reads for three lines show each __read on standard input stops at a line end; the last
    // line ends at end of input.
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, "first\nsecond\nlast");
}

} // namespace
