// Expression code of the 68000 generator, end to end: the instruction lines
// vonk writes for the cases whose sequences are fixed, and C programs
// compiled by vonk, assembled by tesk, linked by lunk and run under qlrun,
// whose output is compared with the same program built by the host's C
// compiler.
#include <gtest/gtest.h>
#include <run_tool.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CodegenExpr : public ::testing::Test {
protected:
    qltest::temp_dir dir;

    // The assembly vonk writes for source (no peephole pass).
    std::string assembly(const std::string &source, std::vector<std::string> options = {})
    {
        qltest::write_file(dir / "t.i", source);
        std::vector<std::string> argv{qltest::bin("vonk"), "-peep=no"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(dir / "t.i");
        argv.push_back(dir / "t.s");
        auto r = qltest::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        return qltest::read_file(dir / "t.s");
    }

    bool have_tools()
    {
        for (const char *p : {"vonk", "tesk", "lunk", "qlrun"})
            if (!qltest::file_exists(qltest::bin(p)))
                return false;
        return qltest::file_exists(std::string(QL_RUNTIME_DIR) + "/lib/crt.o");
    }

    // Compiles, assembles, links and runs source; the program's output and
    // exit status.
    qltest::run_result run_program(const std::string &source, std::vector<std::string> options = {})
    {
        qltest::write_file(dir / "p.i", source);
        std::vector<std::string> argv{qltest::bin("vonk")};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(dir / "p.i");
        argv.push_back(dir / "p.s");
        auto c = qltest::run(argv);
        if (c.status != 0) {
            ADD_FAILURE() << "vonk: " << c.err;
            return c;
        }
        qltest::run_options opt;
        opt.cwd = dir.path;
        auto a = qltest::run({qltest::bin("tesk"), "p.s", "-o", "p.o"}, opt);
        if (a.status != 0) {
            ADD_FAILURE() << "tesk: " << a.out << a.err;
            return a;
        }
        opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
        auto l = qltest::run({qltest::bin("lunk"), "-Oprog", "p.o"}, opt);
        if (l.status != 0 || l.out.find("Undefined") != std::string::npos) {
            ADD_FAILURE() << "lunk: " << l.out << l.err;
            return l;
        }
        qltest::run_options ro;
        ro.timeout_seconds = 60;
        return qltest::run({qltest::bin("qlrun"), "-d", dir.path, "-l", "400000000", dir / "prog"}, ro);
    }

    // The output of source built by the host compiler (int and long are
    // both 32 bits in the programs given here).
    std::string host_output(std::string source)
    {
        source = std::regex_replace(source, std::regex("\\blong\\b"), "int");
        qltest::write_file(dir / "h.c", "#include <unistd.h>\nint _write(int f, const char *b, int n) { return "
                                        "(int)write(f, b, (unsigned)n); }\n" + source);
        auto c = qltest::run({"cc", "-O0", "-fwrapv", "-w", "-o", dir / "h", dir / "h.c"});
        EXPECT_EQ(c.status, 0) << c.err;
        return qltest::run({dir / "h"}).out;
    }
};

// The lines of one function's body in the output, one string.
bool has_sequence(const std::string &text, const std::string &lines) { return text.find(lines) != std::string::npos; }

struct line_case {
    const char *name;
    const char *source;
    const char *expected;   // consecutive output lines
    const char *option = nullptr;
};

// Sequences the generator fixes: shift-and-add products, word multiply and
// divide, compares with their branches, the compare against a null pointer.
const line_case line_cases[] = {
    {"times_ten_by_shifts", "int y; int f(int x) { y = x * 10; return x; }",
     "\tmove.l\t8(a6),d0\n\tmove.l\td0,d1\n\tasl.l\t#2,d0\n\tadd.l\td1,d0\n\tasl.l\t#1,d0\n"},
    {"times_seven_subtracts", "int f(int x) { return x * 7; }",
     "\tmove.l\td0,d1\n\tasl.l\t#3,d0\n\tsub.l\td1,d0\n"},
    {"times_variable_calls_routine", "int f(int x, int y) { return x * y; }", "\tjsr\t.Xlmul\n"},
    {"short_product_one_muls", "int f(short a, short b) { return a * b; }", "\tmuls\t"},
    {"signed_less_branches", "int g(void); int f(int a, int b) { if (a < b) g(); return 0; }",
     "\tmove.l\t8(a6),d0\n\tcmp.l\t12(a6),d0\n\tbge\t"},
    {"unsigned_less_branches", "int g(void); int f(unsigned a, unsigned b) { if (a < b) g(); return 0; }",
     "\tmove.l\t8(a6),d0\n\tcmp.l\t12(a6),d0\n\tbcc\t"},
    {"unsigned_less_sets_scs", "int f(unsigned a, unsigned b) { return a < b; }",
     "\tcmp.l\t12(a6),d0\n\tscs\td0\n"},
    // A fourth live data value pushes D0, and D0 is popped before its use.
    {"fourth_value_pushes_d0", "int f(int a, int b, int c, int d) { return a << (b << (c << (d << 1))); }",
     "\tmove.l\t8(a6),d0\n\tmove.l\t12(a6),d1\n\tmove.l\t16(a6),d2\n\tmove.l\td0,-(a7)\n"
     "\tmove.l\t20(a6),d0\n\tasl.l\t#1,d0\n\tasl.l\td0,d2\n\tasl.l\td2,d1\n\tmove.l\t(a7)+,d0\n\tasl.l\td1,d0\n",
     "-reg=no"},
    // With two data temporaries the third value already pushes D0.
    {"two_temporaries_alternate", "int f(int a, int b, int c) { return a << (b << (c << 1)); }",
     "\tmove.l\t8(a6),d0\n\tmove.l\t12(a6),d1\n\tmove.l\td0,-(a7)\n\tmove.l\t16(a6),d0\n", "-regtemp=d0,d1,a0,a1"},
    // A quick constant goes to a data register, a word constant of a long
    // value that may also go to an address register goes there.
    {"quick_constant_to_data_register", "int g(int y) { return 100 - y; }", "\tmove.l\t#100,d0\n\tsub.l\t8(a6),d0\n"},
    {"word_constant_to_address_register", "int g(int y) { int x; x = 1000 - y; return x; }",
     "\tmove.l\t#1000,a0\n\tsub.l\t8(a6),a0\n", "-reg=no"},
    // *p++ through a register pointer reads with postincrement; discarded,
    // it is a separate increment.
    {"postincrement_read", "short h(register short *p) { return *p++; }", "\tmove.w\t(a2)+,d0\n"},
    {"postincrement_discarded", "void h(register short *p) { *p++; }", "\tmove.l\ta2,a0\n\tadd.l\t#2,a2\n"},
    // Globals of the small and large data models.
    {"small_data_model", "int z; int k(void) { return z; }", "\tmove.l\t_z-.Xdata(a5),d0\n", "-datamodel=small"},
    {"large_data_model", "int z; int k(void) { return z; }", "\tmove.l\t#_z-.Xdata,a0\n\tmove.l\t0(a0,a5.l),d0\n",
     "-datamodel=large"},
    // Long multiply and divide of the 68020; the remainder stays a routine.
    {"long_multiply_68020", "int f(int a, int b) { return a * b; }", "\tmove.l\t8(a6),d0\n\tmuls.l\t12(a6),d0\n",
     "-target=68020"},
    {"long_divide_68020", "unsigned f(unsigned a, unsigned b) { return a / b; }",
     "\tmove.l\t8(a6),d0\n\tdivu.l\t12(a6),d0\n", "-target=68020"},
    {"remainder_routine_68020", "int a, b; void f(void) { a = a % b; }", "\tjsr\t.Xlrem\n", "-target=68020"},
    {"sign_extend_byte_68020", "signed char c; int a; void f(void) { a = c; }", "\tmove.b\t_c,d0\n\textb.l\td0\n",
     "-target=68020"},
    {"sign_extend_byte_68000", "signed char c; int a; void f(void) { a = c; }",
     "\tmove.b\t_c,d0\n\text.w\td0\n\text.l\td0\n"},
    // A remainder or quotient of 16-bit unsigned operands divides inline.
    {"unsigned_short_remainder_inline", "unsigned short u; int f(void) { return u % 10; }",
     "\tmove.w\t_u,d0\n\tand.l\t#65535,d0\n\tdivu\t#10,d0\n\tswap\td0\n"},
    {"unsigned_short_quotient_inline", "unsigned short u; int f(void) { return u / 10; }",
     "\tmove.w\t_u,d0\n\tand.l\t#65535,d0\n\tdivu\t#10,d0\n"},
    // With the FPU a floating negation is fneg, not a routine call.
    {"fpu_negation", "double d; double f(void) { return -d; }", "\tfneg.x\tfp0\n", "-fpu=yes"},
    // ColdFire has only long adds: a word destination goes through a register.
    {"coldfire_word_add", "short s; void f(void) { s += 1; }", "\tmove.w\t_s,d1\n\tadd.l\td0,d1\n\tmove.w\td1,_s\n",
     "-target=coldfire"},
};

TEST_F(CodegenExpr, InstructionSequences)
{
    for (const auto &c : line_cases) {
        std::string s = c.option ? assembly(c.source, {c.option}) : assembly(c.source);
        EXPECT_TRUE(has_sequence(s, c.expected)) << c.name << ":\n" << s;
    }
}

// y = x * 10 must leave x alone: nothing is stored back into x's slot.
TEST_F(CodegenExpr, ShiftAndAddLeavesOperand)
{
    std::string s = assembly("int y; void f(int x) { y = x * 10; }");
    EXPECT_EQ(s.find(",8(a6)"), std::string::npos) << s;
}

// A signed bit field never shifts by an immediate count above 8.
TEST_F(CodegenExpr, BitFieldShiftCountsFitQuickForms)
{
    std::string s = assembly("struct s { int a : 3; int b : 20; int c : 9; } v;"
                             "int f(void) { return v.a + v.b + v.c; } void g(int x) { v.b = x; v.c = x; }");
    std::regex big_count("\t(asr|asl|rol|ror|lsr)\\.[bwl]\t#(9|[1-9][0-9]),");
    EXPECT_FALSE(std::regex_search(s, big_count)) << s;
    EXPECT_NE(s.find("\tasr.l\t"), std::string::npos) << s;
}

// Twelve bytes are copied by three unrolled long moves, large blocks by a
// dbra loop.
TEST_F(CodegenExpr, StructureCopies)
{
    std::string s = assembly("struct t { long a, b, c; } p, q; void f(void) { p = q; }");
    std::regex three("(\tmove\\.l\t\\(a[0-7]\\)\\+,\\(a[0-7]\\)\\+\n){3}");
    EXPECT_TRUE(std::regex_search(s, three)) << s;
    s = assembly("struct t { long a[40]; } p, q; void f(void) { p = q; }");
    EXPECT_NE(s.find("\tmove.w\t#39,d"), std::string::npos) << s;
    EXPECT_NE(s.find("\tdbra\td"), std::string::npos) << s;
}

// A structure assignment whose value is used (a chain, an argument) keeps
// every register it holds: the copies land and the value is the source's.
TEST_F(CodegenExpr, ChainedStructureAssignmentRuns)
{
    const char *program =
        "struct p { long x, y; char c; } a, b, c;\n"
        "static long get(struct p v) { return v.x * 100 + v.y * 10 + v.c; }\n"
        "int main(void) { struct p d, e, f[2]; long r;\n"
        "  c.x = 1; c.y = 2; c.c = 3; f[1] = c;\n"
        "  a = b = c; d = e = f[1];\n"
        "  r = get(b = a) + get(e) * 1000;\n"
        "  return (int)((r + a.x + d.c) % 250); }\n";
    for (auto options : {std::vector<std::string>{}, std::vector<std::string>{"-O"}}) {
        auto r = run_program(program, options);
        // 123 + 123000 + 1 + 3 = 123127, modulo 250
        EXPECT_EQ(r.status, 123127 % 250) << r.out << r.err;
    }
}

// An array reached through a pointer to it, that pointer kept in memory or in
// a register: the array starts where the pointer points.
TEST_F(CodegenExpr, ArrayThroughPointerToArrayRuns)
{
    const char *program =
        "long grid[5][7];\n"
        "int main(void) { long (*rowp)[7]; int i;\n"
        "  for (i = 0; i < 35; ++i) grid[i / 7][i % 7] = i;\n"
        "  rowp = grid + 2;\n"
        "  return (int)((*rowp)[5] * 4 + (*rowp)[1] + sizeof *rowp + rowp[1][1] * 2 + (*(rowp + 2))[0] - 44); }\n";
    for (auto options : {std::vector<std::string>{}, std::vector<std::string>{"-reg=no"}}) {
        auto r = run_program(program, options);
        // 19 * 4 + 15 + 28 + 22 * 2 + 28 - 44
        EXPECT_EQ(r.status, 147) << r.out << r.err;
    }
}

// Comparing structures and casting to an array are errors of the source,
// reported where they are parsed, never internal errors of the generator.
TEST_F(CodegenExpr, StructureCompareAndArrayCastAreErrors)
{
    qltest::write_file(dir / "e.i", "struct s { int a; } x, y;\ntypedef int arr[3];\n"
                                    "int f(void) { return x == y; }\nint g(void) { return x < y; }\n"
                                    "int h(int *p) { return ((arr)p)[0]; }\n");
    auto r = qltest::run({qltest::bin("vonk"), dir / "e.i", dir / "e.s"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 3: error: scalar type expected"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 4: error: scalar type expected"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("line 5: error: illegal cast from 'pointer' to 'array'"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("FATAL"), std::string::npos) << r.err;
}

// Automatic objects whose frame offsets leave the 32-bit range are an
// error of the source with its line, not a wrapped offset.
TEST_F(CodegenExpr, FrameBeyondThirtyTwoBitsIsAnError)
{
    qltest::write_file(dir / "f.i", "int f(void)\n{\n    char buf[2147483647];\n    int i;\n"
                                    "    i = 1; buf[0] = 1; return i + buf[0];\n}\n");
    auto r = qltest::run({qltest::bin("vonk"), dir / "f.i", dir / "f.s"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 4: error: constant expression exceeds representable range of type 'long'"),
              std::string::npos) << r.err;
}

// --- Programs run under qlrun ------------------------------------------------

// An array compared with an integer compares the array's address: the
// integer becomes a pointer, never an array (an internal error of g_cast).
TEST_F(CodegenExpr, ArrayComparedWithInteger)
{
    if (!have_tools())
        GTEST_SKIP() << "the toolchain is not built";
    auto r = run_program(R"(
int _write(int fd, const char *buf, int n);
static int at(int d)
{
    char buf[10];
    int i = (int)buf + d;
    char r[7];
    r[0] = '0' + (buf >= i); r[1] = '0' + (i < buf); r[2] = '0' + (buf == i);
    r[3] = '0' + (i != buf); r[4] = '0' + (buf >= 16); r[5] = '0' + (buf == 0); r[6] = ' ';
    _write(1, r, 7);
    return 0;
}
int main(void) { at(-1); at(0); at(1); return 3; }
)");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(r.out, "110110 101010 000110 ");
}


const char *print_helpers = R"(
long _write(long fd, const char *buf, long n);
static unsigned long sum;
static void put(const char *name)
{
    char b[16];
    int i, n = 0;
    while (name[n]) n++;
    _write(1, name, n);
    for (i = 7; i >= 0; i--) { b[i] = (sum & 15) < 10 ? '0' + (sum & 15) : 'a' + (sum & 15) - 10; sum >>= 4; }
    b[8] = '\n';
    _write(1, " ", 1);
    _write(1, b, 9);
    sum = 0;
}
static void mix(unsigned long v) { sum = sum * 31 + v; }
)";

// The programs below must give the same results whatever the options that
// change the code but not the meaning.
const std::vector<std::vector<std::string>> option_sets = {
    {}, {"-O"}, {"-reg=no"}, {"-stackopt=maximum", "-O"}, {"-target=68010"}, {"-regtemp=d0,d1,a0,a1"},
};

// One test function per type: every operator over a table of values,
// folded into one checksum line per operator.
std::string operator_program(const char *type, const char *tag, const char *values)
{
    // The values are stored at run time, so that the test does not depend
    // on initialised data.
    std::ostringstream s;
    std::istringstream list(values);
    std::string v;
    int n = 0;
    s << "static " << type << " v_" << tag << "[16];\n";
    s << "static void t_" << tag << "(void)\n{\n  int i, j, n;\n  " << type << " x, y, z;\n";
    while (std::getline(list, v, ','))
        s << "  v_" << tag << "[" << n++ << "] = " << v << ";\n";
    s << "  n = " << n << ";\n";
    struct op {
        const char *name, *expr;
        bool divides;
    };
    const op ops[] = {
        {"add", "z = x + y", false},   {"sub", "z = x - y", false},    {"mul", "z = x * y", false},
        {"div", "z = x / y", true},    {"mod", "z = x % y", true},     {"and", "z = x & y", false},
        {"or", "z = x | y", false},    {"xor", "z = x ^ y", false},    {"shl", "z = x << (y & 7)", false},
        {"shr", "z = x >> (y & 7)", false}, {"lt", "z = x < y", false}, {"le", "z = x <= y", false},
        {"gt", "z = x > y", false},    {"ge", "z = x >= y", false},    {"eq", "z = x == y", false},
        {"ne", "z = x != y", false},   {"neg", "z = -x", false},       {"com", "z = ~x", false},
        {"not", "z = !x", false},      {"land", "z = x && y", false},  {"lor", "z = x || y", false},
        {"cond", "z = x < y ? x : y", false},
        {"addas", "z = x; z += y", false}, {"subas", "z = x; z -= y", false}, {"mulas", "z = x; z *= y", false},
        {"divas", "z = x; z /= y", true}, {"modas", "z = x; z %= y", true}, {"andas", "z = x; z &= y", false},
        {"oras", "z = x; z |= y", false}, {"xoras", "z = x; z ^= y", false},
        {"shlas", "z = x; z <<= (y & 7)", false}, {"shras", "z = x; z >>= (y & 7)", false},
        {"inc", "z = x; mix(z++); mix(++z)", false}, {"dec", "z = x; mix(z--); mix(--z)", false},
        {"mul10", "z = x * 10", false}, {"mulm7", "z = x * -7", false}, {"mul9", "z = x * 9", false},
        {"div10", "z = x / 10", false}, {"mod10", "z = x % 10", false},
    };
    for (const auto &o : ops) {
        s << "  for (i = 0; i < n; i++) for (j = 0; j < n; j++) {\n    x = v_" << tag << "[i]; y = v_" << tag
          << "[j];\n";
        if (o.divides)
            s << "    if (y == 0 || (y == -1 && x < 0 && (" << type << ")(x - 1) > x)) continue;\n";
        s << "    " << o.expr << "; mix((unsigned long)z);\n  }\n  put(\"" << tag << " " << o.name << "\");\n";
    }
    s << "}\n";
    return s.str();
}

TEST_F(CodegenExpr, EveryOperatorAtEveryWidthMatchesHost)
{
    if (!have_tools())
        GTEST_SKIP() << "the toolchain is not built";
    struct type_case {
        const char *type, *tag, *values;
    };
    const type_case types[] = {
        {"signed char", "sc", "0, 1, -1, 2, 7, -3, 100, 127, -128, 85"},
        {"unsigned char", "uc", "0, 1, 255, 2, 7, 200, 128, 127, 85"},
        {"short", "ss", "0, 1, -1, 3, 300, -7, 32767, -32768, 12345, -2"},
        {"unsigned short", "us", "0, 1, 65535, 3, 300, 40000, 32768, 12345, 2"},
        {"int", "si", "0, 1, -1, 3, 100000, -7, 2147483647, -2147483647 - 1, 123456789, -65536"},
        {"unsigned int", "ui", "0, 1, 4294967295u, 3, 100000, 3000000000u, 2147483648u, 65536, 77"},
        {"long", "sl", "0, 5, -5, 65535, -70000, 2147483647"},
        {"unsigned long", "ul", "0, 5, 4294967291u, 65535, 70000, 2147483648u"},
    };
    // With 16-bit int every type but int itself must give the same results.
    for (bool int16 : {false, true}) {
        std::string program = print_helpers;
        std::string calls;
        for (const auto &t : types) {
            if (int16 && std::string(t.type).find("int") != std::string::npos)
                continue;
            program += operator_program(t.type, t.tag, t.values);
            calls += std::string("  t_") + t.tag + "();\n";
        }
        program += "int main(void)\n{\n" + calls + "  return 7;\n}\n";
        std::string expected = host_output(program);
        ASSERT_FALSE(expected.empty());
        for (const auto &options : int16 ? std::vector<std::vector<std::string>>{{"-int=16"}} : option_sets) {
            auto r = run_program(program, options);
            EXPECT_EQ(r.status, 7) << r.err;
            // Compare line by line so that a failure names the operator.
            std::istringstream got(r.out), want(expected);
            std::string g, w;
            while (std::getline(want, w)) {
                std::getline(got, g);
                EXPECT_EQ(g, w) << (options.empty() ? "" : options[0]);
            }
        }
    }
}

// Pointers, structures, bit fields, casts, conditions and more live values
// than there are temporary registers.
TEST_F(CodegenExpr, MixedExpressionsMatchHost)
{
    if (!have_tools())
        GTEST_SKIP() << "the toolchain is not built";
    std::string program = std::string(print_helpers) + R"(
struct bits { int a : 3; unsigned b : 5; int c : 12; unsigned d : 1; int e : 9; } bf;
struct big { int v[30]; char tag; } b1, b2;
struct small { short s; char c; } s1, s2;
static int arr[10], *ip;
static char *text;
static int call_count;
static int f(int x) { call_count++; return x + 1; }
static int deep(int a, int b, int c, int d, int e, int f2, int g)
{
    return (a + (b * (c - (d ^ (e | (f2 & g)))))) + ((a << 2) - (b >> 1)) * (c + d);
}
int main(void)
{
    int i, j, t;
    signed char sc; unsigned char uc; short ss; unsigned short us; unsigned int u;
    for (i = -20; i < 20; i += 3) {
        bf.a = i; bf.b = i; bf.c = i * 100; bf.d = i; bf.e = -i;
        t = bf.a; mix(t); t = bf.b; mix(t); t = bf.c; mix(t); t = bf.d; mix(t); t = bf.e; mix(t);
        bf.a += 3; bf.b -= 7; bf.c *= 3; bf.e |= 5; bf.b++; bf.c--; bf.e <<= 2; bf.c >>= 1;
        t = bf.a; mix(t); t = bf.b; mix(t); t = bf.c; mix(t); t = bf.e; mix(t);
        t = (bf.a = i + 1); mix(t); t = (bf.b = i); mix(t); t = bf.e++; mix(t); t = bf.c; mix(t);
    }
    put("bitfields");
    text = "Hello";
    for (i = 0; i < 10; i++) arr[i] = i * i;
    ip = arr;
    mix(*ip++); mix(*++ip); mix(ip[3]); mix(*(ip + 2)); mix(ip - arr); mix(&arr[7] - ip);
    for (i = 0; i < 10; i++) { int *p = &arr[i]; *p += i; mix(*p); }
    mix(text[1]); mix(*(text + 4));
    put("pointers");
    for (i = 0; i < 30; i++) b1.v[i] = i * 3 - 7;
    b1.tag = 'x';
    b2 = b1;
    for (i = 0; i < 30; i++) mix(b2.v[i]);
    mix(b2.tag);
    s1.s = -5; s1.c = 9; s2 = s1; mix(s2.s); mix(s2.c);
    put("structs");
    for (i = -300; i < 300; i += 37) {
        sc = i; uc = i; ss = i * 200; us = i * 300; u = i;
        mix(sc); mix(uc); mix(ss); mix(us); mix(u >> 3);
        mix((signed char)ss); mix((unsigned char)us); mix((short)(u * 1000)); mix((unsigned short)i);
        mix(sc * uc); mix(ss * 3); mix(us / 7); mix(ss % 9); mix(uc << 3);
    }
    for (i = 0; i < 9; i++) {
        static int w3, w4;
        w3 = 67097 + i * 7777; w4 = 38029 - i * 4321;
        w4 -= ((short)(255 - w4) == 0 || (short)(255 - w4) == -1 ? w3 : w3 / (short)(255 - w4));
        mix(w4); mix((short)(w3 * 3) < -5); mix((short)(w3 - w4) == (short)(w4 - w3));
    }
    put("casts");
    call_count = 0;
    for (i = -3; i < 4; i++) for (j = -3; j < 4; j++) {
        mix(i < j && f(i) > 0); mix(i > j || f(j) < 0); mix(i ? j : f(i)); mix(!(i == j)); mix(i >= 0 ? i : -i);
    }
    mix(call_count);
    put("conditions");
    for (i = 0; i < 5; i++) mix(deep(i, i + 1, i + 2, i + 3, i + 4, i + 5, i + 6));
    mix(f(f(f(1))) + f(2) * f(3));
    put("pressure");
    return 3;
}
)";
    std::string expected = host_output(program);
    for (const auto &options : option_sets) {
        auto r = run_program(program, options);
        EXPECT_EQ(r.status, 3) << r.err;
        EXPECT_EQ(r.out, expected) << (options.empty() ? "" : options[0]);
    }
}

// Random expression programs (a fixed generator, so every run checks the
// same programs): integer variables of every width, every operator, nested
// deep enough to use more temporaries than there are registers.
struct program_generator {
    uint32_t state;
    explicit program_generator(uint32_t seed) : state(seed * 2654435761u + 1) {}
    uint32_t next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

    static constexpr const char *types[5] = {"unsigned char", "short", "unsigned short", "int", "unsigned int"};
    int var_type[8];

    std::string leaf()
    {
        static const char *const constants[] = {"0", "1", "2", "3", "7", "10", "100", "255", "1000", "65535", "32767"};
        if (below(10) < 3)
            return constants[below(11)];
        return "v" + std::to_string(below(8));
    }
    std::string expr(int depth)
    {
        if (depth <= 0 || below(4) == 0)
            return leaf();
        static const char *const ops[] = {"+", "-", "*", "&", "|", "^", "<", "<=", ">", ">=", "==", "!=", "&&", "||"};
        std::string a = expr(depth - 1), b = expr(depth - 1);
        switch (below(10)) {
        case 0:
            return "((" + b + ") == 0 || (" + b + ") == -1 ? (" + a + ") : (" + a + ") / (" + b + "))";
        case 1:
            return "((" + b + ") == 0 || (" + b + ") == -1 ? (" + a + ") : (" + a + ") % (" + b + "))";
        case 2:
            return "(" + a + (below(2) ? " << (" : " >> (") + b + " & 15))";
        case 3:
            return "(" + a + " ? " + b + " : " + expr(depth - 1) + ")";
        case 4:
            return std::string("(") + (below(2) ? "- " : below(2) ? "~ " : "! ") + a + ")";
        default:
            return "(" + a + " " + ops[below(14)] + " " + b + ")";
        }
    }
    std::string program()
    {
        std::ostringstream s;
        s << print_helpers;
        for (int i = 0; i < 8; ++i)
            s << "static " << types[var_type[i] = below(5)] << " v" << i << ";\n";
        s << "int main(void)\n{\n  int round;\n  for (round = 0; round < 3; round++) {\n";
        for (int i = 0; i < 8; ++i)
            s << "    v" << i << " = (" << types[var_type[i]] << ")(" << (below(140001) - 70000)
              << " * (round + 1) + round);\n";
        static const char *const assign[] = {"=", "+=", "-=", "*=", "&=", "|=", "^=", "<<=", ">>="};
        for (int i = 0; i < 20; ++i) {
            int op = below(9);
            std::string e = expr(3);
            if (op >= 7)
                e = "((" + e + ") & 7)";
            s << "    v" << below(8) << " " << assign[op] << " " << e << ";\n";
            s << "    mix((unsigned int)v" << below(8) << "); mix((unsigned int)(" << expr(3) << "));\n";
        }
        s << "    put(\"round\");\n  }\n  return 0;\n}\n";
        return s.str();
    }
};

TEST_F(CodegenExpr, RandomExpressionProgramsMatchHost)
{
    if (!have_tools())
        GTEST_SKIP() << "the toolchain is not built";
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::string program = program_generator(seed).program();
        std::string expected = host_output(program);
        for (const auto &options : option_sets) {
            auto r = run_program(program, options);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, expected) << "seed " << seed << " " << (options.empty() ? "" : options[0]) << "\n"
                                       << program;
        }
    }
}

// Mixed-type comparisons and arithmetic: every pair of integer types, each
// operand also cast to every type first, over values at the edges of each
// type, checked against the host's results (short 16 and int 32 bits on
// both).
std::string conversion_program()
{
    static const char *const types[] = {"signed char", "unsigned char", "short", "unsigned short",
                                        "int", "unsigned int", "long", "unsigned long"};
    static const char *const values = "-62, 43447, -1, 1, 0, 127, 128, 255, 32767, 32768, 65535, -32768, "
                                      "100, 2147483647, -7";
    static const char *const ops[] = {"<", "<=", ">", ">=", "==", "!=", "+", "-", "*", "&", "|", "^", ">>"};
    std::ostringstream s;
    s << print_helpers << "static long w[] = {" << values << "};\n";
    int n = 0;
    for (const char *a : types)
        for (const char *b : types) {
            s << "static void p" << n << "(void)\n{\n  int i, j;\n  " << a << " x; " << b << " y;\n"
              << "  for (i = 0; i < 15; i++) for (j = 0; j < 15; j++) {\n    x = (" << a << ")w[i]; y = (" << b
              << ")w[j];\n";
            for (const char *op : ops) {
                std::string rhs = std::string(op) == ">>" ? "(y & 7)" : "y";
                s << "    mix((unsigned int)(x " << op << " " << rhs << "));\n";
                s << "    mix((unsigned int)((" << b << ")x " << op << " " << rhs << "));\n";
                s << "    mix((unsigned int)(x " << op << " (" << a << ")" << rhs << "));\n";
                s << "    mix((unsigned int)((x ^ 100) " << op << " " << rhs << "));\n";
            }
            s << "    mix((unsigned int)((x ^ 100) >= 32767u)); mix((unsigned int)(x >= 1u));\n"
              << "  }\n  put(\"p" << n << "\");\n}\n";
            ++n;
        }
    s << "int main(void)\n{\n";
    for (int i = 0; i < n; ++i)
        s << "  p" << i << "();\n";
    s << "  return 0;\n}\n";
    return s.str();
}

TEST_F(CodegenExpr, MixedTypeConversionsMatchHost)
{
    if (!have_tools())
        GTEST_SKIP() << "the toolchain is not built";
    std::string program = conversion_program();
    std::string expected = host_output(program);
    ASSERT_FALSE(expected.empty());
    for (const auto &options : std::vector<std::vector<std::string>>{{}, {"-O"}, {"-opt=no"}}) {
        auto r = run_program(program, options);
        EXPECT_EQ(r.status, 0) << r.err;
        std::istringstream got(r.out), want(expected);
        std::string g, w;
        while (std::getline(want, w)) {
            std::getline(got, g);
            EXPECT_EQ(g, w) << (options.empty() ? "" : options[0]);
        }
    }
}

// A bit field read as one byte keeps the field's type: passed straight as
// an argument it is pushed as a long, and stores through it still work.
TEST_F(CodegenExpr, ByteBitFieldsKeepTheirType)
{
    if (!have_tools())
        GTEST_SKIP() << "the toolchain is not built";
    std::string program = std::string(print_helpers) + R"(
struct s { unsigned a : 3; unsigned b : 4; int c : 5; unsigned d : 8; } v;
static void two(unsigned int x, int y) { mix(x); mix((unsigned int)y); put("two"); }
int main(void)
{
    unsigned t;
    v.a = 5; v.b = 9; v.c = -3; v.d = 200;
    two(v.b, v.c); two(v.a, v.c); two(v.d, v.c);
    t = (v.b = 7); mix(t); put("t");
    v.b++; v.d += 100; two(v.b, ++v.c); two(v.d, v.c--); two(v.a, v.c);
    return 0;
}
)";
    std::string expected = host_output(program);
    ASSERT_FALSE(expected.empty());
    for (const auto &options : std::vector<std::vector<std::string>>{{}, {"-O"}, {"-opt=no"}}) {
        auto r = run_program(program, options);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected) << (options.empty() ? "" : options[0]);
    }
}

} // namespace
