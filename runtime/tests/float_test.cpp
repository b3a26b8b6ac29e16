// The floating-point runtime routines against the host's IEEE arithmetic.
// For each routine a small driver program (assembled by tesk, linked by lunk
// with crt.o and libc.a, run by qlrun) reads operand records from a file,
// calls the routine on each as generated code does, checks that the
// registers the routine must keep are unchanged, and writes the results to
// another file, which is compared bit for bit with the host's results. A NaN
// result must be a NaN; its sign and payload are not compared.
//
// Operands: boundary values (zeros of both signs, subnormals, the largest
// finite values, infinities, NaNs, integers at the limits) in every
// combination, then random ones from a fixed seed: arbitrary bit patterns,
// typical values, operands of nearby exponents (cancellation) and halfway
// cases. QL_FLOAT_OPERANDS=n sets the number of random operands per routine
// (default 4000); the long run is QL_FLOAT_OPERANDS=2000000.
#include <gtest/gtest.h>
#include <run_tool.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Operand and result kinds: float, double, the 12-byte long double, long,
// unsigned long, and the flags a compare leaves (eq, gt, lt, ge, le).
enum kind { k_float, k_double, k_ldouble, k_long, k_ulong, k_flags, k_desc };

// Bytes an operand or result of kind k takes in a record. Float, long, unsigned long and the
// descriptor take 4. Flags take 6: the five set-instruction bytes and a cleared pad byte.
int size_of(kind k) {
    switch (k) {
    case k_double: return 8;
    case k_ldouble: return 12;
    case k_flags: return 6;
    default: return 4;
    }
}

// Records hold every value most significant byte first, the order the driver's move.l instructions
// read and write. get32 and put32 convert whatever the host's own byte order.
uint32_t get32(const uint8_t *p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
void put32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
// A 64-bit value is two big-endian words, the high one first.
uint64_t get64(const uint8_t *p) { return uint64_t(get32(p)) << 32 | get32(p + 4); }
void put64(uint8_t *p, uint64_t v) {
    put32(p, uint32_t(v >> 32));
    put32(p + 4, uint32_t(v));
}

// to_float, put_float, to_double and put_double reinterpret the bit pattern through memcpy rather
// than converting it arithmetically.
float to_float(const uint8_t *p) {
    uint32_t b = get32(p);
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}
void put_float(uint8_t *p, float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    put32(p, b);
}
double to_double(const uint8_t *p) {
    uint64_t b = get64(p);
    double d;
    std::memcpy(&d, &b, 8);
    return d;
}
void put_double(uint8_t *p, double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    put64(p, b);
}
// The target's long double: sign and exponent in the first word's upper 16
// bits, 16 zero bits, the 64-bit significand; the host's x87 extended format
// holds the same fields.
long double to_ldouble(const uint8_t *p) {
    // The buffer is zeroed so host bytes beyond the meaningful ten are defined. Bytes 0..7 take
    // the significand, and bytes 8..9 take the sign and exponent word, low byte first.
    unsigned char h[16] = {};
    uint64_t m = get64(p + 4);
    std::memcpy(h, &m, 8);
    h[8] = p[1];
    h[9] = p[0];
    long double x;
    std::memcpy(&x, h, sizeof x < 16 ? sizeof x : 16);
    return x;
}
// Inverse of to_ldouble: only the first 10 host bytes are read, and the two bytes after the
// exponent word are written as zero, so a routine's result must leave them zero to match.
void put_ldouble(uint8_t *p, long double x) {
    unsigned char h[16] = {};
    std::memcpy(h, &x, 10);
    uint64_t m;
    std::memcpy(&m, h, 8);
    p[0] = h[9];
    p[1] = h[8];
    p[2] = p[3] = 0;
    put64(p + 4, m);
}

// Integer conversions out of range: NaN gives 0, long saturates, unsigned
// long saturates above and takes the long conversion's bits for negative
// values (so -1.0 gives $FFFFFFFF).
template <class T> uint32_t host_tol(T x) {
    // NaN is tested first because every comparison with it is false and converting it to int32_t
    // is undefined. Example: 3e9 gives 0x7FFFFFFF, -3e9 gives 0x80000000, and -2.7 truncates to
    // -2, 0xFFFFFFFE.
    if (std::isnan(x)) return 0;
    if (x >= T(2147483648.0)) return 0x7FFFFFFF;
    if (x < T(-2147483648.0)) return 0x80000000;
    return uint32_t(int32_t(x));
}
// Negative values reuse host_tol: -0.5 gives 0, -1.0 gives 0xFFFFFFFF and -3e9 gives 0x80000000,
// while 5e9 saturates to 0xFFFFFFFF.
template <class T> uint32_t host_toul(T x) {
    if (std::isnan(x)) return 0;
    if (x < 0) return host_tol(x);
    if (x >= T(4294967296.0)) return 0xFFFFFFFF;
    return uint32_t(x);
}
// The condition codes of the compare routines, as the set instructions after
// them record them; an unordered compare reads as right < left.
void host_flags(uint8_t *o, bool unordered, bool eq, bool right_gt) {
    // gt means right is greater than left. Example: left 1, right 2 gives 00 FF 00 FF 00 00. A NaN
    // operand gives 00 00 FF 00 FF 00, the same bytes as left 2, right 1.
    bool gt = !unordered && !eq && right_gt, lt = unordered || (!eq && !right_gt);
    uint8_t v[6] = {uint8_t(eq && !unordered ? 0xFF : 0), uint8_t(gt ? 0xFF : 0), uint8_t(lt ? 0xFF : 0),
                    uint8_t(!lt ? 0xFF : 0), uint8_t(!gt ? 0xFF : 0), 0};
    std::memcpy(o, v, 6);
}

// x op= right on an integer destination described as the mixed assignment
// routines receive it: computed in T, the destination's new bits and value.
template <class T> void host_mixed(const uint8_t *in, uint8_t *out, T right, char op) {
    // The input record is the 32-bit unit at 0, the descriptor at 4 (only its low 16 bits count)
    // and the right operand at 8. In the descriptor, bit 15 marks unsigned, bits 8..14 give the
    // field width and the low byte the bits above the field, so below counts the bits under it.
    uint32_t unit = get32(in), desc = get32(in + 4) & 0xFFFF;
    bool uns = desc & 0x8000;
    int above = int(desc & 0xFF), below = 32 - int(desc >> 8 & 0x7F);
    // value drops the bits above the field with a left shift, then moves the field down with a
    // logical or arithmetic shift, giving its zero- or sign-extended value. Example: unsigned,
    // width 8, above 0, unit 0x12345678 gives 0x12.
    auto value = [&](uint32_t u) {
        uint32_t v = u << above;
        return uns ? v >> below : uint32_t(int32_t(v) >> below);
    };
    uint32_t old = value(unit);
    T x = uns ? T(old) : T(int32_t(old));
    // Any op other than '*', '/' or '+' subtracts.
    T r = op == '*' ? x * right : op == '/' ? x / right : op == '+' ? x + right : x - right;
    // The result converts as the routines' own conversions do, and then only its low width bits
    // are stored. Example: 300 into an unsigned 8-bit field keeps 0x2C, that is 44.
    uint32_t n = uns ? host_toul(r) : host_tol(r);
    // mask covers the field's bits within the unit, and bits outside it keep their old values.
    // Example: width 8, above 0, unit 0x12345678, times 2.0 gives unit 0x24345678 and value 0x24.
    uint32_t mask = (0xFFFFFFFFu << below) >> above;
    unit = (unit & ~mask) | ((n << below) >> above & mask);
    // The output record is the value the routine returns in D0, then the unit as the variable
    // holds it afterwards, matching out_size for cf_mixed.
    put32(out, value(unit));
    put32(out + 4, unit);
}

// How a routine is called.
enum call_form {
    cf_values,   // the operands pushed, the first listed on top; result in D0..
    cf_compare,  // pea left, pea right
    cf_incdec,   // pea variable; returns the old value, stores the new one
    cf_assign,   // right operand pushed, then pea variable; returns and stores the new value
    cf_mixed,    // right operand, descriptor word, pea variable (integer variable, floating right)
};

// One table entry: the routine's symbol, how it is called, the kinds in its operand record, its
// result kind, and the host computation that writes the expected output record.
struct routine {
    // The symbol written after jsr; instructions_per_call replaces it with a stub label.
    const char *name;
    call_form form;
    std::vector<kind> in;  // operand record, in C order (left, right)
    // Kind of the returned value. For cf_incdec, cf_assign and cf_mixed, the output record also
    // carries the variable afterwards, of kind in[0].
    kind out;
    // Fills the expected output record from an operand record in the layout the driver writes,
    // result first.
    std::function<void(const uint8_t *in, uint8_t *out)> host;
};

// The snippet calling one routine: A2 addresses the operand record, A3 the
// result record.
std::string call_snippet(const routine &r) {
    // The snippet ends after storing results and nothing removes the pushed arguments. The
    // driver's check that A7 is back at loopsp therefore requires each routine to pop its own
    // arguments.
    std::string s;
    char line[96];
    // Each line takes at most two integer arguments and must fit the 96-byte line buffer, since
    // snprintf truncates anything longer.
    auto emit = [&](const char *fmt, int a = 0, int b = 0) {
        std::snprintf(line, sizeof line, fmt, a, b);
        s += line;
        s += '\n';
    };
    // offset[i] is operand i's place in the record, the sizes summed in C order. Example: a long,
    // a descriptor and a double lie at 0, 4 and 8.
    std::vector<int> offset;
    int total = 0;
    for (kind k : r.in) {
        offset.push_back(total);
        total += size_of(k);
    }
    // Pushes the last word first, so the value lies on the stack in record order, with the high
    // word at the lower address. Example: a double at offset 8 becomes move.l 12(a2) and then
    // move.l 8(a2).
    auto push_value = [&](int off, int size) {
        for (int w = size - 4; w >= 0; w -= 4) emit("\tmove.l\t%d(a2),-(a7)", off + w);
    };
    switch (r.form) {
    case cf_values:
        // Pushing from the last operand back leaves the first operand on top of the stack.
        for (int i = int(r.in.size()) - 1; i >= 0; --i) push_value(offset[i], size_of(r.in[i]));
        break;
    case cf_compare:
        // Only addresses are passed: left's is pushed first, so right's address ends up on top.
        emit("\tpea\t%d(a2)", offset[0]);
        emit("\tpea\t%d(a2)", offset[1]);
        break;
    case cf_incdec:
        // The variable is the first operand, at the record's start, and the routine updates it in
        // place.
        emit("\tpea\t(a2)");
        break;
    case cf_assign:
        push_value(offset[1], size_of(r.in[1]));
        emit("\tpea\t(a2)");
        break;
    case cf_mixed:
        push_value(offset[2], size_of(r.in[2]));
        // The descriptor occupies four record bytes; the +2 pushes only its low word, the part
        // host_mixed decodes.
        emit("\tmove.w\t%d(a2),-(a7)", offset[1] + 2);
        emit("\tpea\t(a2)");
        break;
    }
    s += std::string("\tjsr\t") + r.name + "\n";
    int out = size_of(r.out);
    // Each set instruction writes 0xFF or 0 to result byte i in the order seq, sgt, slt, sge, sle,
    // the layout host_flags produces. Byte 5 is cleared to match its pad.
    if (r.form == cf_compare) {
        const char *sets[] = {"seq", "sgt", "slt", "sge", "sle"};
        for (int i = 0; i < 5; ++i) emit((std::string("\t") + sets[i] + "\t%d(a3)").c_str(), i);
        emit("\tclr.b\t5(a3)");
    } else {
        // Results come back in D0, D0-D1 or D0-D2 for 4, 8 or 12 bytes and are stored high
        // register first.
        emit(out == 4 ? "\tmove.l\td0,(a3)" : out == 8 ? "\tmovem.l\td0-d1,(a3)" : "\tmovem.l\td0-d2,(a3)");
    }
    // The variable, updated in place in the operand record, is copied right after the result so
    // check can compare both parts.
    if (r.form == cf_incdec || r.form == cf_assign || r.form == cf_mixed)   // the variable afterwards
        for (int w = 0; w < size_of(r.in[0]); w += 4) emit("\tmove.l\t%d(a2),%d(a3)", w, out + w);
    return s;
}

// One routine's part of a driver: the call snippet, its record sizes, and
// code placed outside the loop.
struct job {
    // snippet is call_snippet's text, in_size and out_size are the steps A2 and A3 advance by per
    // record, and extra is assembled after the job's exit code.
    std::string snippet;
    int in_size, out_size;
    std::string extra;
};

// The driver: for each job k in turn, reads records from "ink", calls the
// snippet on each, and writes the results to "outk". Exit status 0, or for
// job k 4 * (k + 1) plus 2 on an I/O failure, plus 3 when the routine
// changed a register it must keep or left the stack unbalanced.
std::string driver(const std::vector<job> &jobs) {
    // _main calls each job's _run in order and stops at the first nonzero D0, adding 4 * (k + 1).
    // Example: job 2 leaving a register changed exits with 4 * 3 + 3 = 15.
    std::string s = "\t.text\n\t.globl\t_main\n_main:\n";
    for (size_t k = 0; k < jobs.size(); ++k)
        s += "\tbsr\tj" + std::to_string(k) + "_run\n\ttst.l\td0\n\tbeq\t1f\n\tadd.l\t#" +
             std::to_string(4 * (k + 1)) + ",d0\n\trts\n1:\n";
    s += "\tmoveq\t#0,d0\n\trts\n";
    int largest = 0;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const job &j = jobs[k];
        // Records per chunk keep each read and write within 30000 bytes. Example: a double add
        // with 16-byte operands and 8-byte results takes 1875 records, 30000 bytes in and 15000
        // out.
        int per_chunk = 30000 / std::max(j.in_size, j.out_size);
        // The buffers and saved values in .bss are shared by all jobs, which run one after
        // another, so they are sized for the job needing the most bytes.
        largest = std::max(largest, per_chunk * std::max(j.in_size, j.out_size));
        // Per job, the code opens in@n and out@n with __open. For each chunk it reads whole
        // records, calls the snippet on each, checks the kept registers, and writes the chunk's
        // results. divu leaves the remainder in the high word, and a nonzero remainder means a
        // partial record, which fails. Marker values go into D3-D6 and A4 once per chunk, and A5,
        // A6 and A7 are compared with their saved values. D0-D2, A0 and A1 are not checked. @_exit
        // restores A7 from savesp, so a failure in mid-loop still returns to _main.
        std::string body = R"(
@_IN = @in
@_OUT = @out
@_K = @k
@_run:	movem.l	d2-d7/a2-a6,-(a7)
	move.l	a7,savesp
	move.l	a5,savea5
	move.l	a6,savea6
	move.l	#1,-(a7)
	pea	@_inname
	jsr	__open
	addq.l	#8,a7
	move.l	d0,infd
	bmi	@_fail
	move.l	#3,-(a7)
	pea	@_outname
	jsr	__open
	addq.l	#8,a7
	move.l	d0,outfd
	bmi	@_fail
@_chunk:
	move.l	#@_IN*@_K,-(a7)
	pea	inbuf
	move.l	infd,-(a7)
	jsr	__read
	lea	12(a7),a7
	tst.l	d0
	beq	@_done
	bmi	@_fail
	divu	#@_IN,d0
	swap	d0
	tst.w	d0
	bne	@_fail
	clr.w	d0
	swap	d0
	move.l	d0,count
	move.l	d0,d7
	lea	inbuf,a2
	lea	outbuf,a3
	move.l	a7,loopsp
	move.l	#$D3D3D3D3,d3
	move.l	#$D4D4D4D4,d4
	move.l	#$D5D5D5D5,d5
	move.l	#$D6D6D6D6,d6
	move.l	#$A4A4A4A4,a4
@_rec:
@snippet
	cmp.l	#$D3D3D3D3,d3
	bne	@_clob
	cmp.l	#$D4D4D4D4,d4
	bne	@_clob
	cmp.l	#$D5D5D5D5,d5
	bne	@_clob
	cmp.l	#$D6D6D6D6,d6
	bne	@_clob
	cmp.l	#$A4A4A4A4,a4
	bne	@_clob
	cmp.l	savea5,a5
	bne	@_clob
	cmp.l	savea6,a6
	bne	@_clob
	cmp.l	loopsp,a7
	bne	@_clob
	lea	@_IN(a2),a2
	lea	@_OUT(a3),a3
	subq.l	#1,d7
	bne	@_rec
	move.l	count,d0
	mulu	#@_OUT,d0
	move.l	d0,-(a7)
	pea	outbuf
	move.l	outfd,-(a7)
	jsr	__write
	lea	12(a7),a7
	bra	@_chunk
@_done:	move.l	infd,-(a7)
	jsr	__close
	move.l	outfd,(a7)
	jsr	__close
	addq.l	#4,a7
	moveq	#0,d0
	bra	@_exit
@_clob:	moveq	#3,d0
	bra	@_exit
@_fail:	moveq	#2,d0
@_exit:	move.l	savesp,a7
	movem.l	(a7)+,d2-d7/a2-a6
	rts
@extra
	.data
@_inname:	.asciz	"in@n"
@_outname:	.asciz	"out@n"
	.even
	.text
)";
        // The placeholders become this job's sizes, counts and file numbers. @_ becomes jk_, so
        // each job's labels and symbols are distinct, while savesp and the other .bss names stay
        // shared.
        std::string prefix = "j" + std::to_string(k);
        auto put = [&](const std::string &key, const std::string &value) {
            // Replaces every occurrence, searching from the start each time, so a value containing
            // its own key would never end the loop.
            for (size_t at; (at = body.find(key)) != std::string::npos;) body.replace(at, key.size(), value);
        };
        put("@snippet", j.snippet);
        put("@extra", j.extra);
        put("@in", std::to_string(j.in_size));
        put("@out", std::to_string(j.out_size));
        put("@k", std::to_string(per_chunk));
        put("@n", std::to_string(k));
        put("@_", prefix + "_");
        s += body;
    }
    // The shared storage is emitted once, after every job, with inbuf and outbuf both sized to
    // largest.
    s += "\t.bss\nsavesp:\t.space\t4\nsavea5:\t.space\t4\nsavea6:\t.space\t4\nloopsp:\t.space\t4\n"
         "infd:\t.space\t4\noutfd:\t.space\t4\ncount:\t.space\t4\n"
         "inbuf:\t.space\t" + std::to_string(largest) + "\noutbuf:\t.space\t" + std::to_string(largest) + "\n";
    return s;
}

// Builds the driver in dir; "" or the failing step's messages.
std::string build_driver(const qltest::temp_dir &dir, const std::vector<job> &jobs) {
    // drv.s is assembled in dir and then linked there with QLLIB set to the runtime's lib
    // directory.
    qltest::write_file(dir / "drv.s", driver(jobs));
    qltest::run_options opt;
    opt.cwd = dir.path;
    auto as = qltest::run({qltest::bin("tesk"), "drv.s", "-o", "drv.o"}, opt);
    if (as.status != 0) return "tesk: " + as.out + as.err;
    opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
    auto ln = qltest::run({qltest::bin("lunk"), "-Odrv", "drv.o"}, opt);
    // An undefined symbol counts as failure even when lunk's status is 0; searching for "ndefined"
    // matches it with either capital.
    if (ln.status != 0 || ln.out.find("ndefined") != std::string::npos) return "lunk: " + ln.out + ln.err;
    return "";
}

// Runs the driver on one set of records per job; the results and the
// instruction count.
bool run_driver(const qltest::temp_dir &dir, const std::vector<bytes> &records, std::vector<bytes> &results,
                uint64_t &instructions, std::string &error) {
    // Every job's input file is rewritten on each run, empty ones included, so no records from an
    // earlier run remain.
    for (size_t k = 0; k < records.size(); ++k)
        qltest::write_file(dir / ("in" + std::to_string(k)), std::string(records[k].begin(), records[k].end()));
    qltest::run_options opt;
    // The large timeout allows the long run with millions of operands per routine.
    opt.timeout_seconds = 3000;
    auto r = qltest::run({qltest::bin("qlrun"), "-r", "-d", dir.path, dir / "drv"}, opt);
    if (r.status != 0) {
        error = "qlrun status " + std::to_string(r.status);
        // Decodes the driver's exit status of 4 * (k + 1) plus 2 or 3. Example: 15 means job 2
        // changed a register, and 10 means job 1 failed input or output.
        if (r.status >= 4 && r.status < 4 * int(records.size() + 1))
            error += std::string(r.status % 4 == 3 ? " (registers not kept" : " (input or output failed") +
                     " in job " + std::to_string(r.status / 4 - 1) + ")";
        error += "\n" + r.err;
        return false;
    }
    // 14 is the length of "instructions: "; without that line in qlrun's error output the count is
    // 0.
    auto at = r.err.find("instructions: ");
    instructions = at == std::string::npos ? 0 : std::strtoull(r.err.c_str() + at + 14, nullptr, 10);
    results.clear();
    for (size_t k = 0; k < records.size(); ++k) {
        std::string out = qltest::read_file(dir / ("out" + std::to_string(k)));
        results.emplace_back(out.begin(), out.end());
    }
    return true;
}

// Tells whether an expected result is a NaN, in which case check accepts any NaN back. For the
// long double the explicit integer bit is shifted out, so exponent 0x7FFF with only that bit set
// is an infinity, not a NaN.
bool is_nan_result(kind k, const uint8_t *p) {
    switch (k) {
    case k_float: return std::isnan(to_float(p));
    case k_double: return std::isnan(to_double(p));
    case k_ldouble: return (get32(p) & 0x7FFF0000) == 0x7FFF0000 && (get64(p + 4) << 1) != 0;
    default: return false;
    }
}

// Two hex digits per byte with a space after every four, e.g. 3F800000 00000001 for eight bytes.
std::string hex(const uint8_t *p, int n) {
    std::string s;
    char b[4];
    for (int i = 0; i < n; ++i) {
        if (i && i % 4 == 0) s += ' ';
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

// Operand generation ------------------------------------------------------

const uint32_t float_edges[] = {0x00000000, 0x00000001, 0x00000002, 0x007FFFFF, 0x00800000, 0x00800001,
                                0x00FFFFFF, 0x7F7FFFFF, 0x7F7FFFFE, 0x7F000000, 0x7F800000, 0x7FC00000,
                                0x7F800001, 0x3F800000, 0x3F800001, 0x3F7FFFFF, 0x3FFFFFFF, 0x3F000000,
                                0x3FC00000, 0x40200000, 0x4B000000, 0x4B800000, 0x4B000001, 0x33800000,
                                0x34000000, 0x33FFFFFF, 0x4EFFFFFF, 0x4F000000, 0x4F7FFFFF, 0x4F800000,
                                0x0C000000, 0x32FFFFFF};
// Each bit pattern here, as in float_edges, is used with both signs: put_edge takes entry i >> 1
// and sets the sign bit when i is odd.
const uint64_t double_edges[] = {
    0x0000000000000000, 0x0000000000000001, 0x000FFFFFFFFFFFFF, 0x0010000000000000, 0x0010000000000001,
    0x7FEFFFFFFFFFFFFF, 0x7FE0000000000000, 0x7FF0000000000000, 0x7FF8000000000000, 0x7FF0000000000001,
    0x3FF0000000000000, 0x3FF0000000000001, 0x3FEFFFFFFFFFFFFF, 0x3FE0000000000000, 0x3FF8000000000000,
    0x4330000000000000, 0x4340000000000000, 0x3CA0000000000000, 0x3CB0000000000000, 0x41DFFFFFFFC00000,
    0x41E0000000000000, 0x41EFFFFFFFE00000, 0x41F0000000000000, 0x47EFFFFFE0000000, 0x47EFFFFFF0000000,
    0x3690000000000000, 0x36A0000000000000, 0x380FFFFFFFFFFFFF, 0x3810000000000000, 0x3E70000000000000,
    0x3FF0000010000000, 0x3FF0000030000000, 0x0000000080000000};
// Integer boundary values are used as listed, without a sign variant.
const uint32_t long_edges[] = {0,          1,          2,          3,          0x7FFFFFFF, 0x80000000, 0x80000001,
                               0xFFFFFFFF, 0xFFFFFFFE, 0x00FFFFFF, 0x01000000, 0x01000001, 0x01000003, 0x7FFFFFC0,
                               0x7FFFFF80, 0xFFFFFF81, 0x00800001, 0x12345678};

// Long double boundary values of its own: exponent word, significand.
const std::pair<uint16_t, uint64_t> ldouble_edges[] = {
    {0x0000, 0x0000000000000001}, {0x0000, 0x7FFFFFFFFFFFFFFF}, {0x0000, 0x4000000000000000},
    {0x0001, 0x8000000000000000}, {0x0001, 0x8000000000000001}, {0x7FFE, 0xFFFFFFFFFFFFFFFF},
    {0x7FFE, 0x8000000000000000}, {0x7FFF, 0xC000000000000001}, {0x3FFF, 0x8000000000000001},
    {0x3FFF, 0xFFFFFFFFFFFFFFFF}, {0x3FFE, 0xFFFFFFFFFFFFFFFF}, {0x3FBF, 0x8000000000000000},
    {0x3FC0, 0x8000000000000000}, {0x401D, 0xFFFFFFFF00000000}, {0x401E, 0xFFFFFFFF80000000},
    {0x401E, 0x8000000000000000}, {0x401F, 0x8000000000000000}, {0x3FFF, 0x8000010000000000},
    {0x3FFF, 0x8000000000000800}, {0x3FFF, 0x8000000000000400}, {0x3C00, 0x8000000000000000},
    {0x3F80, 0x8000000000000000}, {0x3F6A, 0x8000000000000000}, {0x43FF, 0xFFFFFFFFFFFFF800},
    {0x43FE, 0xFFFFFF8000000000}};

// The fixed seed makes every run produce the same operands. Each make_records and typical_records
// call builds its own generator, so every routine sees the same random stream from its start.
struct generator {
    std::mt19937_64 rng{20261213};
    uint64_t bits() { return rng(); }
    // A value from 0 to n - 1, taken by remainder; n must be positive.
    int below(int n) { return int(rng() % uint64_t(n)); }

    // Writes boundary operand i of kind k; i runs from 0 to edges(k) - 1.
    void put_edge(kind k, uint8_t *p, int i) {
        switch (k) {
        case k_float: put32(p, float_edges[i >> 1] | (i & 1 ? 0x80000000u : 0)); break;
        case k_double: put64(p, double_edges[i >> 1] | (i & 1 ? 0x8000000000000000u : 0)); break;
        case k_ldouble: {
            int own = 2 * int(std::size(ldouble_edges));
            if (i < own) {
                // The sign goes into bit 15 of the exponent word, which becomes the upper half of
                // the first word; the lower half stays zero.
                put32(p, uint32_t(ldouble_edges[i >> 1].first | (i & 1 ? 0x8000 : 0)) << 16);
                put64(p + 4, ldouble_edges[i >> 1].second);
            } else {
                // Indexes past the long double's own values continue with the double patterns,
                // widened exactly. Example: index own + 3 is the negated double_edges[1].
                put_ldouble(p, to_double_edge(i - own));
            }
            break;
        }
        default: put32(p, long_edges[i]); break;
        }
    }
    static long double to_double_edge(int i) {
        uint64_t b = double_edges[i >> 1] | (i & 1 ? 0x8000000000000000u : 0);
        double d;
        std::memcpy(&d, &b, 8);
        return d;
    }
    // Counts of boundary operands: both signs for the floating kinds, 12 double patterns added for
    // long double, and the integer list once. Example: 32 float patterns give 64.
    static int edges(kind k) {
        switch (k) {
        case k_float: return 2 * int(std::size(float_edges));
        case k_double: return 2 * int(std::size(double_edges));
        case k_ldouble: return 2 * int(std::size(ldouble_edges) + 12);   // and the first double ones
        default: return int(std::size(long_edges));
        }
    }

    // A fraction of the given width with two or three bits set, one of them
    // often the last: products and quotients of such operands are often
    // exact or exactly halfway.
    uint64_t sparse(int width) {
        // Both positions may coincide, leaving one bit. Example: width 23 with positions 5 and 17
        // gives 0x20020, or 0x20021 with the last bit.
        uint64_t m = uint64_t(1) << below(width) | uint64_t(1) << below(width);
        return below(2) ? m | 1 : m;
    }

    // A destination descriptor: a plain variable of 1, 2 or 4 bytes or a
    // bit-field of any width and place, signed or unsigned.
    void put_desc(uint8_t *p) {
        uint32_t d;
        // One descriptor in three is plain: 0x800, 0x1000 or 0x2000, widths 8, 16 and 32 with
        // nothing above. Otherwise a width of 1 to 32 goes in bits 8..14, with 0 to 32 - width
        // bits above it in the low byte, so the field always lies within the 32-bit unit.
        if (below(3) == 0) {
            d = uint32_t(2048 << below(3));
        } else {
            int width = 1 + below(32);
            d = uint32_t(width * 256 + below(33 - width));
        }
        // Half the time bit 15 marks the field unsigned.
        put32(p, d | (below(2) ? 0x8000 : 0));
    }

    // A random operand; near (if not null) is an earlier operand of the
    // same kind to place this one close to.
    void put_random(kind k, uint8_t *p, const uint8_t *near) {
        // A descriptor operand always comes from put_desc, whatever the mode.
        if (k == k_desc) return put_desc(p);
        // Mode 0, one time in eight, repeats a boundary value, and modes 1 and 2 keep raw random
        // bits. Modes 3 and 4 use a typical exponent, with a sparse fraction in 4. Modes 5 to 7
        // place the exponent near near's when one is given, and mode 7 then reduces the fraction
        // to a halfway pattern.
        int mode = below(8);
        if (mode == 0) {
            put_edge(k, p, below(edges(k)));
            return;
        }
        switch (k) {
        case k_float: {
            uint32_t v = uint32_t(bits());
            if (mode >= 3) {   // a typical or a nearby value
                // Typical biased exponents run 97..156, and a near one runs from 26 below near's
                // exponent to 3 above it. Example: an exponent of 130 gives 104..133. Clamping at
                // 254 keeps out infinities and NaNs.
                int e = near && mode >= 5 ? int(get32(near) >> 23 & 0xFF) - below(30) + 3 : 97 + below(60);
                e = std::clamp(e, 0, 254);
                v = (v & 0x807FFFFF) | uint32_t(e) << 23;
                if (near && mode == 7) v = (v & 0xFF800000) | 0x400000 * below(2);   // halfway bits
                if (mode == 4) v = (v & 0xFF800000) | uint32_t(sparse(23));           // exact products, ties
            }
            put32(p, v);
            break;
        }
        case k_double: {
            uint64_t v = bits();
            if (mode >= 3) {
                // The double follows the same plan over 993..1052, or from 56 below to 3 above
                // near's exponent, clamped below 2047.
                int e = near && mode >= 5 ? int(get64(near) >> 52 & 0x7FF) - below(60) + 3 : 993 + below(60);
                e = std::clamp(e, 0, 2046);
                v = (v & 0x800FFFFFFFFFFFFF) | uint64_t(e) << 52;
                if (near && mode == 7) v = (v & 0xFFF0000000000000) | 0x0008000000000000 * below(2);
                if (mode == 4) v = (v & 0xFFF0000000000000) | sparse(52);
            }
            put64(p, v);
            break;
        }
        case k_ldouble: {
            // The sign is random and the explicit integer bit is set, except in modes 1 and 2 with
            // exponent 0, where it is cleared.
            uint32_t top = uint32_t(bits()) & 0x80000000;
            uint64_t m = bits() | 0x8000000000000000;
            int e;
            if (mode < 3) {
                // Any exponent, 0x7FFF included, so infinities and NaNs occur.
                e = below(0x7FFF + 1);
                if (e == 0) m &= 0x7FFFFFFFFFFFFFFF;
            } else {
                // Typical exponents run 16353..16412, and near ones from 66 below to 3 above,
                // clamped to 1..0x7FFE. Mode 7 keeps only the integer bit and perhaps the last
                // one.
                e = near && mode >= 5 ? int(get32(near) >> 16 & 0x7FFF) - below(70) + 3 : 16383 - 30 + below(60);
                e = std::clamp(e, 1, 0x7FFE);
                if (near && mode == 7) m = 0x8000000000000000 | uint64_t(below(2));
                if (mode == 4) m = 0x8000000000000000 | sparse(63);
            }
            put32(p, top | uint32_t(e) << 16);
            put64(p + 4, m);
            break;
        }
        // A right shift of 0 to 31 bits mixes small and large integers.
        default: put32(p, uint32_t(bits()) >> below(32)); break;
        }
    }
};

// Records for a routine: every pair of boundary operands, then n random ones.
bytes make_records(const routine &r, int n, int &count) {
    // Each call starts a fresh generator, so a routine's records are the same on every run.
    generator g;
    int size = 0;
    for (kind k : r.in) size += size_of(k);
    bytes rec;
    count = 0;
    // add grows rec by one record and returns its start. The pointer is only good until the next
    // add, since resize may move the data.
    auto add = [&]() {
        rec.resize(rec.size() + size_t(size));
        ++count;
        return rec.data() + rec.size() - size;
    };
    // Mixed routines pair each floating boundary value with six plain destinations (1, 2 and 4
    // bytes, signed then unsigned), their units cycling through long_edges.
    if (r.form == cf_mixed) {
        for (int i = 0; i < g.edges(r.in[2]); ++i)
            for (int d = 0; d < 6; ++d) {   // plain destinations of each size and signedness
                uint8_t *p = add();
                put32(p, long_edges[(i + d) % std::size(long_edges)]);
                put32(p + 4, uint32_t((2048 << d % 3) | (d >= 3 ? 0x8000 : 0)));
                g.put_edge(r.in[2], p + 8, i);
            }
    } else if (r.in.size() == 1) {
        for (int i = 0; i < g.edges(r.in[0]); ++i) g.put_edge(r.in[0], add(), i);
    } else {
        // Two operands give every pair of boundary values: 64 float edges make 4096 records before
        // the random ones.
        for (int i = 0; i < g.edges(r.in[0]); ++i)
            for (int j = 0; j < g.edges(r.in[1]); ++j) {
                uint8_t *p = add();
                g.put_edge(r.in[0], p, i);
                g.put_edge(r.in[1], p + size_of(r.in[0]), j);
            }
    }
    for (int i = 0; i < n; ++i) {
        uint8_t *p = add();
        g.put_random(r.in[0], p, nullptr);
        // The second operand is placed near the first when both have the same kind, giving
        // cancellations and close quotients; the third gets no neighbour.
        if (r.in.size() > 1) g.put_random(r.in[1], p + size_of(r.in[0]), r.in[1] == r.in[0] ? p : nullptr);
        if (r.in.size() > 2) g.put_random(r.in[2], p + size_of(r.in[0]) + size_of(r.in[1]), nullptr);
    }
    return rec;
}

// Unset or empty gives 4000, and text atoi cannot read gives 0, leaving only the boundary records.
int random_operands() {
    const char *e = std::getenv("QL_FLOAT_OPERANDS");
    return e && *e ? std::atoi(e) : 4000;
}

class FloatRoutines : public ::testing::Test {
protected:
    // Each test gets its own temporary directory for the driver's source, objects and data files.
    qltest::temp_dir dir;

    // Skips rather than fails while the assembler, linker, runner or libc.a has not been built.
    void SetUp() override {
        for (const char *p : {"tesk", "lunk", "qlrun"})
            if (!qltest::file_exists(qltest::bin(p))) GTEST_SKIP() << p << " is not built yet";
        if (!qltest::file_exists(std::string(QL_RUNTIME_DIR) + "/lib/libc.a")) GTEST_SKIP() << "no libc.a";
    }

    // Sum of the operand sizes, the bytes per record in a job's input file.
    static int in_size(const routine &r) {
        int n = 0;
        for (kind k : r.in) n += size_of(k);
        return n;
    }
    // The result, then, for the forms that update a variable, the variable's new bytes.
    static int out_size(const routine &r) {
        return size_of(r.out) + (r.form == cf_values || r.form == cf_compare ? 0 : size_of(r.in[0]));
    }

    // Runs every routine of the table over boundary and random operands,
    // all in one driver, and compares the results with the host's.
    void check(const std::vector<routine> &table) {
        // One job per routine, so the table order gives each routine its job number and its files
        // in k and out k.
        std::vector<job> jobs;
        std::vector<bytes> records;
        std::vector<int> counts;
        for (auto &r : table) {
            jobs.push_back({call_snippet(r), in_size(r), out_size(r), ""});
            int count;
            records.push_back(make_records(r, random_operands(), count));
            counts.push_back(count);
        }
        std::string error = build_driver(dir, jobs);
        ASSERT_EQ(error, "");
        std::vector<bytes> got;
        uint64_t instructions;
        ASSERT_TRUE(run_driver(dir, records, got, instructions, error)) << error;
        for (size_t k = 0; k < table.size(); ++k) {
            const routine &r = table[k];
            int isz = in_size(r), osz = out_size(r);
            // A wrong size means the driver handled a different number of records than were
            // generated.
            ASSERT_EQ(got[k].size(), size_t(counts[k]) * size_t(osz)) << r.name;
            int failures = 0;
            bytes want(static_cast<size_t>(osz));
            // Stops comparing a routine after 10 mismatches. Each record is compared in up to two
            // parts: the result, then the variable for updating forms; a compare's 6 bytes reach
            // osz after the first part.
            for (int i = 0; i < counts[k] && failures < 10; ++i) {
                const uint8_t *in = records[k].data() + size_t(i) * size_t(isz);
                const uint8_t *g = got[k].data() + size_t(i) * size_t(osz);
                r.host(in, want.data());
                bool ok = true;
                for (int part = 0, at = 0; part < 2 && at < osz; ++part) {
                    kind kd = part == 0 ? r.out : r.in[0];
                    int n = size_of(kd);
                    // An expected NaN only requires a NaN back; every other value must match bit
                    // for bit, the sign of zero included.
                    if (is_nan_result(kd, want.data() + at) ? !is_nan_result(kd, g + at)
                                                            : std::memcmp(want.data() + at, g + at, size_t(n)) != 0)
                        ok = false;
                    at += n;
                }
                if (!ok) {
                    ++failures;
                    ADD_FAILURE() << r.name << "(" << hex(in, isz) << ") gave " << hex(g, osz) << ", the host "
                                  << hex(want.data(), osz);
                }
            }
        }
    }

    // n records of typical operands for r: ordinary magnitudes, mixed signs.
    static bytes typical_records(const routine &r, int n) {
        // A fresh generator makes the measured operands the same on every run.
        generator g;
        bytes rec(size_t(n) * size_t(in_size(r)));
        for (int i = 0; i < n; ++i) {
            uint8_t *q = rec.data() + size_t(i) * size_t(in_size(r));
            for (kind k : r.in) {
                switch (k) {
                // Floats are multiples of 0.001 in [-1000, 1000), and doubles and long doubles
                // multiples of 0.000001 in the same range. Integers run from -1000000 to 999999 as
                // two's complement bits.
                case k_float: put_float(q, float((g.bits() % 2000000) / 1000.0 - 1000.0)); break;
                case k_double: put_double(q, double(int64_t(g.bits() % 2000000000)) / 1e6 - 1000.0); break;
                case k_ldouble: put_ldouble(q, (long double)(int64_t(g.bits() % 2000000000)) / 1e6L - 1000); break;
                default: put32(q, uint32_t(g.bits() % 2000000) - 1000000); break;
                }
                q += size_of(k);
            }
        }
        return rec;
    }

    // Instructions per call on typical operands, for each routine: the
    // driver run with n records for that routine, less the same with a
    // stub that only removes the arguments (three instructions, added back).
    std::vector<double> instructions_per_call(const std::vector<routine> &rs, int n = 1000) {
        // The measured routines come first, at their own indexes, and then one stub job per
        // distinct call shape, so routines with the same form and record sizes share a stub.
        std::vector<job> jobs;
        std::vector<size_t> stub_of;
        std::map<std::string, size_t> stubs;   // stub jobs by call shape
        for (auto &r : rs) jobs.push_back({call_snippet(r), in_size(r), out_size(r), ""});
        for (auto &r : rs) {
            std::string shape = std::to_string(r.form) + ":" + std::to_string(in_size(r)) + ":" +
                                std::to_string(out_size(r));
            if (!stubs.count(shape)) {
                std::string label = "stub" + std::to_string(jobs.size());
                // The stub job runs the routine's own snippet with jsr replaced by bsr to a stub.
                // The stub pops the return address, removes the arguments and jumps back, three
                // instructions.
                std::string snippet = call_snippet(r);
                snippet.replace(snippet.find(std::string("jsr\t") + r.name), 4 + std::strlen(r.name),
                                "bsr\t" + label);
                // Argument bytes the stub removes: the operands for cf_values, two addresses for
                // cf_compare, one address for cf_incdec, and otherwise an address plus the right
                // operand.
                int args = r.form == cf_values ? in_size(r) : r.form == cf_compare ? 8 : r.form == cf_incdec ? 4
                                                                                        : 4 + size_of(r.in[1]);
                stubs[shape] = jobs.size();
                jobs.push_back({snippet, in_size(r), out_size(r),
                                label + ":\tmove.l\t(a7)+,a0\n\tlea\t" + std::to_string(args) + "(a7),a7\n\tjmp\t(a0)\n"});
            }
            stub_of.push_back(stubs[shape]);
        }
        std::string error = build_driver(dir, jobs);
        EXPECT_EQ(error, "");
        // Instructions with records for job k only (none at all for k = -1).
        auto run_with = [&](int k, const bytes &rec) {
            std::vector<bytes> records(jobs.size()), got;
            if (k >= 0) records[size_t(k)] = rec;
            uint64_t count = 0;
            EXPECT_TRUE(run_driver(dir, records, got, count, error)) << error;
            return double(count);
        };
        // none is the cost of a run with every input file empty: startup, opening, closing and
        // exit.
        double none = run_with(-1, {});
        std::map<size_t, double> stub_cost;
        std::vector<double> result;
        for (size_t i = 0; i < rs.size(); ++i) {
            bytes rec = typical_records(rs[i], n);
            // Each stub's cost is measured once, with the records of the first routine that uses
            // it.
            if (!stub_cost.count(stub_of[i])) stub_cost[stub_of[i]] = run_with(int(stub_of[i]), rec) - none;
            // Per call: (routine run - none - stub run) / n + 3, which cancels the pushes and
            // stores of the snippet. Example: with n = 1000, runs of none + 250000 and none +
            // 100000 give 150 + 3 = 153.
            result.push_back((run_with(int(i), rec) - none - stub_cost[stub_of[i]]) / n + 3);
        }
        return result;
    }
};

// Routine tables ---------------------------------------------------------

#define F(p) to_float(p)
// F, D and X read a float, double or long double from a big-endian record at p; each lambda's i
// and o are the operand and output records.
#define D(p) to_double(p)

// Expected results use float arithmetic on the host. Negation flips only the sign bit, NaNs
// included. Inc and dec return the old value and store old plus or minus 1, and the assignments
// return and store the new value.
std::vector<routine> single_routines() {
    return {
        {".Ysfadd", cf_values, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) + F(i + 4)); }},
        {".Ysfsub", cf_values, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) - F(i + 4)); }},
        {".Ysfmul", cf_values, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) * F(i + 4)); }},
        {".Ysfdiv", cf_values, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) / F(i + 4)); }},
        {".Ysfneg", cf_values, {k_float}, k_float, [](auto i, auto o) { put32(o, get32(i) ^ 0x80000000); }},
        {".Xsfcmp", cf_compare, {k_float, k_float}, k_flags,
         [](auto i, auto o) {
             float l = F(i), r = F(i + 4);
             host_flags(o, std::isnan(l) || std::isnan(r), l == r, r > l);
         }},
        {".Ysftol", cf_values, {k_float}, k_long, [](auto i, auto o) { put32(o, host_tol(F(i))); }},
        {".Ysftoul", cf_values, {k_float}, k_ulong, [](auto i, auto o) { put32(o, host_toul(F(i))); }},
        {".Ysfltosf", cf_values, {k_long}, k_float, [](auto i, auto o) { put_float(o, float(int32_t(get32(i)))); }},
        {".Ysfutosf", cf_values, {k_ulong}, k_float, [](auto i, auto o) { put_float(o, float(get32(i))); }},
        {".Ysftodf", cf_values, {k_float}, k_double, [](auto i, auto o) { put_double(o, double(F(i))); }},
        {".Ysfinc", cf_incdec, {k_float}, k_float, [](auto i, auto o) { std::memcpy(o, i, 4), put_float(o + 4, F(i) + 1); }},
        {".Ysfdec", cf_incdec, {k_float}, k_float, [](auto i, auto o) { std::memcpy(o, i, 4), put_float(o + 4, F(i) - 1); }},
        {".Yassfadd", cf_assign, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) + F(i + 4)), std::memcpy(o + 4, o, 4); }},
        {".Yassfsub", cf_assign, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) - F(i + 4)), std::memcpy(o + 4, o, 4); }},
        {".Yassfmul", cf_assign, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) * F(i + 4)), std::memcpy(o + 4, o, 4); }},
        {".Yassfdiv", cf_assign, {k_float, k_float}, k_float, [](auto i, auto o) { put_float(o, F(i) / F(i + 4)), std::memcpy(o + 4, o, 4); }},
        {".Yasmulsf", cf_mixed, {k_long, k_desc, k_float}, k_long, [](auto i, auto o) { host_mixed(i, o, F(i + 8), '*'); }},
        {".Yasdivsf", cf_mixed, {k_long, k_desc, k_float}, k_long, [](auto i, auto o) { host_mixed(i, o, F(i + 8), '/'); }},
        {".Yasaddsf", cf_mixed, {k_long, k_desc, k_float}, k_long, [](auto i, auto o) { host_mixed(i, o, F(i + 8), '+'); }},
        {".Yassubsf", cf_mixed, {k_long, k_desc, k_float}, k_long, [](auto i, auto o) { host_mixed(i, o, F(i + 8), '-'); }},
    };
}

// The same checks for double, with operands 8 bytes apart; mixed routines still find the right
// operand at 8, after the unit and descriptor.
std::vector<routine> double_routines() {
    return {
        {".Ydfadd", cf_values, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) + D(i + 8)); }},
        {".Ydfsub", cf_values, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) - D(i + 8)); }},
        {".Ydfmul", cf_values, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) * D(i + 8)); }},
        {".Ydfdiv", cf_values, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) / D(i + 8)); }},
        {".Ydfneg", cf_values, {k_double}, k_double, [](auto i, auto o) { put64(o, get64(i) ^ 0x8000000000000000); }},
        {".Xdfcmp", cf_compare, {k_double, k_double}, k_flags,
         [](auto i, auto o) {
             double l = D(i), r = D(i + 8);
             host_flags(o, std::isnan(l) || std::isnan(r), l == r, r > l);
         }},
        {".Ydftol", cf_values, {k_double}, k_long, [](auto i, auto o) { put32(o, host_tol(D(i))); }},
        {".Ydftoul", cf_values, {k_double}, k_ulong, [](auto i, auto o) { put32(o, host_toul(D(i))); }},
        {".Ydfltodf", cf_values, {k_long}, k_double, [](auto i, auto o) { put_double(o, double(int32_t(get32(i)))); }},
        {".Ydfutodf", cf_values, {k_ulong}, k_double, [](auto i, auto o) { put_double(o, double(get32(i))); }},
        {".Ydftosf", cf_values, {k_double}, k_float, [](auto i, auto o) { put_float(o, float(D(i))); }},
        {".Ydfinc", cf_incdec, {k_double}, k_double, [](auto i, auto o) { std::memcpy(o, i, 8), put_double(o + 8, D(i) + 1); }},
        {".Ydfdec", cf_incdec, {k_double}, k_double, [](auto i, auto o) { std::memcpy(o, i, 8), put_double(o + 8, D(i) - 1); }},
        {".Yasdfadd", cf_assign, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) + D(i + 8)), std::memcpy(o + 8, o, 8); }},
        {".Yasdfsub", cf_assign, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) - D(i + 8)), std::memcpy(o + 8, o, 8); }},
        {".Yasdfmul", cf_assign, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) * D(i + 8)), std::memcpy(o + 8, o, 8); }},
        {".Yasdfdiv", cf_assign, {k_double, k_double}, k_double, [](auto i, auto o) { put_double(o, D(i) / D(i + 8)), std::memcpy(o + 8, o, 8); }},
        {".Yasmuldf", cf_mixed, {k_long, k_desc, k_double}, k_long, [](auto i, auto o) { host_mixed(i, o, D(i + 8), '*'); }},
        {".Yasdivdf", cf_mixed, {k_long, k_desc, k_double}, k_long, [](auto i, auto o) { host_mixed(i, o, D(i + 8), '/'); }},
        {".Yasadddf", cf_mixed, {k_long, k_desc, k_double}, k_long, [](auto i, auto o) { host_mixed(i, o, D(i + 8), '+'); }},
        {".Yassubdf", cf_mixed, {k_long, k_desc, k_double}, k_long, [](auto i, auto o) { host_mixed(i, o, D(i + 8), '-'); }},
    };
}

#define X(p) to_ldouble(p)

// Computed in the host's long double, which relies on it being the extended format to_ldouble and
// put_ldouble assume.
std::vector<routine> ldouble_routines() {
    return {
        {".Ylfadd", cf_values, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) + X(i + 12)); }},
        {".Ylfsub", cf_values, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) - X(i + 12)); }},
        {".Ylfmul", cf_values, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) * X(i + 12)); }},
        {".Ylfdiv", cf_values, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) / X(i + 12)); }},
        {".Ylfneg", cf_values, {k_ldouble}, k_ldouble, [](auto i, auto o) { std::memcpy(o, i, 12), o[0] ^= 0x80; }},
        {".Xlfcmp", cf_compare, {k_ldouble, k_ldouble}, k_flags,
         [](auto i, auto o) {
             long double l = X(i), r = X(i + 12);
             host_flags(o, std::isnan(l) || std::isnan(r), l == r, r > l);
         }},
        {".Ylftol", cf_values, {k_ldouble}, k_long, [](auto i, auto o) { put32(o, host_tol(X(i))); }},
        {".Ylftoul", cf_values, {k_ldouble}, k_ulong, [](auto i, auto o) { put32(o, host_toul(X(i))); }},
        {".Ylfltodf", cf_values, {k_long}, k_ldouble, [](auto i, auto o) { put_ldouble(o, (long double)int32_t(get32(i))); }},
        {".Ylfutolf", cf_values, {k_ulong}, k_ldouble, [](auto i, auto o) { put_ldouble(o, (long double)get32(i)); }},
        {".Ylftosf", cf_values, {k_ldouble}, k_float, [](auto i, auto o) { put_float(o, float(X(i))); }},
        {".Ylftodf", cf_values, {k_ldouble}, k_double, [](auto i, auto o) { put_double(o, double(X(i))); }},
        {".Ydftolf", cf_values, {k_double}, k_ldouble, [](auto i, auto o) { put_ldouble(o, (long double)D(i)); }},
        {".Ysftolf", cf_values, {k_float}, k_ldouble, [](auto i, auto o) { put_ldouble(o, (long double)F(i)); }},
        {".Ylfinc", cf_incdec, {k_ldouble}, k_ldouble, [](auto i, auto o) { std::memcpy(o, i, 12), put_ldouble(o + 12, X(i) + 1); }},
        {".Ylfdec", cf_incdec, {k_ldouble}, k_ldouble, [](auto i, auto o) { std::memcpy(o, i, 12), put_ldouble(o + 12, X(i) - 1); }},
        {".Yaslfadd", cf_assign, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) + X(i + 12)), std::memcpy(o + 12, o, 12); }},
        {".Yaslfsub", cf_assign, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) - X(i + 12)), std::memcpy(o + 12, o, 12); }},
        {".Yaslfmul", cf_assign, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) * X(i + 12)), std::memcpy(o + 12, o, 12); }},
        {".Yaslfdiv", cf_assign, {k_ldouble, k_ldouble}, k_ldouble, [](auto i, auto o) { put_ldouble(o, X(i) / X(i + 12)), std::memcpy(o + 12, o, 12); }},
        {".Yaslfmullf", cf_mixed, {k_long, k_desc, k_ldouble}, k_long, [](auto i, auto o) { host_mixed(i, o, X(i + 8), '*'); }},
        {".Yasdivlf", cf_mixed, {k_long, k_desc, k_ldouble}, k_long, [](auto i, auto o) { host_mixed(i, o, X(i + 8), '/'); }},
        {".Yasaddlf", cf_mixed, {k_long, k_desc, k_ldouble}, k_long, [](auto i, auto o) { host_mixed(i, o, X(i + 8), '+'); }},
        {".Yassublf", cf_mixed, {k_long, k_desc, k_ldouble}, k_long, [](auto i, auto o) { host_mixed(i, o, X(i + 8), '-'); }},
    };
}

// Linear search by symbol; nullptr when the name is not in the table.
const routine *find(const std::vector<routine> &table, const std::string &name) {
    for (auto &r : table)
        if (name == r.name) return &r;
    return nullptr;
}

// The library search takes only the modules a program uses: a float
// addition brings its rounding module and nothing of the other operations.
TEST_F(FloatRoutines, LinkOnlyWhatIsUsed) {
    // Builds the one-routine driver, then links it again with -M so that drv.MAP exists for the
    // module checks below.
    routine add = *find(single_routines(), ".Ysfadd");
    ASSERT_EQ(build_driver(dir, {{call_snippet(add), 8, 4, ""}}), "");
    qltest::run_options opt;
    opt.cwd = dir.path;
    opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
    auto ln = qltest::run({qltest::bin("lunk"), "-M", "-Odrv", "drv.o"}, opt);
    std::string map = qltest::read_file(dir / "drv.MAP");
    // The trailing space makes each name match only where it ends in the map, not as the start of
    // a longer name.
    for (const char *m : {"sfadd.o", "sfround.o"}) EXPECT_NE(map.find(std::string(m) + " "), std::string::npos) << m;
    for (const char *m : {"sfmul.o", "sfdiv.o", "sfcmp.o", "dfadd.o", "dfround.o", "lfadd.o", "mul32.o", "yasfop.o"})
        EXPECT_EQ(map.find(std::string(m) + " "), std::string::npos) << m << "\n" << map;
}

// Each table runs as one driver, one job per routine.
TEST_F(FloatRoutines, SingleMatchesHost) { check(single_routines()); }

TEST_F(FloatRoutines, DoubleMatchesHost) { check(double_routines()); }

TEST_F(FloatRoutines, LongDoubleMatchesHost) { check(ldouble_routines()); }

// Instructions per call on typical operands, printed as a small benchmark;
// single add and multiply stay below 150, double below 300.
TEST_F(FloatRoutines, InstructionCounts) {
    struct limit {
        const char *name;
        double most;
    };
    // A limit of 1e9 only records and prints a routine's count. The lower bound of 3 in the loop
    // checks that the routine costs more than its stub.
    const limit limits[] = {{".Ysfadd", 150}, {".Ysfmul", 150},   {".Ysfdiv", 1e9},  {".Ysfltosf", 1e9},
                            {".Ysftol", 1e9}, {".Ydfadd", 300},   {".Ydfmul", 300},  {".Ydfdiv", 1e9},
                            {".Ydfltodf", 1e9}, {".Ydftol", 1e9}, {".Ysftodf", 1e9}, {".Ydftosf", 1e9},
                            {".Ylfadd", 1e9}, {".Ylfmul", 1e9},   {".Ylfdiv", 1e9},  {".Xdfcmp", 1e9}};
    // All three tables are joined so any routine can be looked up by name.
    std::vector<routine> all = single_routines(), more = double_routines(), most = ldouble_routines(), measured;
    all.insert(all.end(), more.begin(), more.end());
    all.insert(all.end(), most.begin(), most.end());
    for (auto &l : limits) {
        const routine *r = find(all, l.name);
        ASSERT_NE(r, nullptr) << l.name;
        measured.push_back(*r);
    }
    std::vector<double> counts = instructions_per_call(measured);
    ASSERT_EQ(counts.size(), std::size(limits));
    for (size_t i = 0; i < counts.size(); ++i) {
        std::printf("%-10s %6.1f instructions per call\n", limits[i].name, counts[i]);
        EXPECT_LT(counts[i], limits[i].most) << limits[i].name;
        EXPECT_GT(counts[i], 3) << limits[i].name;
    }
}

} // namespace
