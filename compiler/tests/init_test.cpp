// Initialised data end to end: a C file with file-level data of every kind
// is compiled by vonk, assembled by tesk and linked by lunk, and the bytes
// of every object in the executable are compared with the values the
// source states (addresses found through the linker's map). Beside it, the
// data lines vonk writes for the layout rules, and a program that copies
// automatic aggregates from their constant data and runs under qlrun.
#include <gtest/gtest.h>

#include <cstring>
#include <run_tool.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

class InitData : public ::testing::Test {
protected:
    qltest::temp_dir dir;

    // vonk's output for source (status 0 and no message required).
    std::string assembly(const std::string &source, std::vector<std::string> options = {})
    {
        qltest::write_file(dir / "t.i", source);
        std::vector<std::string> argv{qltest::bin("vonk")};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(dir / "t.i");
        argv.push_back(dir / "t.s");
        qltest::run_result r = qltest::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return qltest::read_file(dir / "t.s");
    }

    // Compiles, assembles and links source into dir/prog with a map of the
    // symbols; every step must succeed without a message.
    bool build(const std::string &source, std::vector<std::string> options = {})
    {
        std::string s = assembly(source, std::move(options));
        if (s.empty())
            return false;
        qltest::run_options opt;
        opt.cwd = dir.path;
        qltest::run_result a = qltest::run({qltest::bin("tesk"), "t.s", "t.o"}, opt);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.out + a.err, "");
        opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
        qltest::run_result l = qltest::run({qltest::bin("lunk"), "-Oprog", "-MS", "t.o"}, opt);
        EXPECT_EQ(l.status, 0) << l.out << l.err;
        EXPECT_EQ(l.out.find("Undefined"), std::string::npos) << l.out;
        return a.status == 0 && l.status == 0;
    }

    // Symbol addresses from the map's symbol table (names in upper case).
    std::map<std::string, uint32_t> symbols()
    {
        std::map<std::string, uint32_t> table;
        std::istringstream map(qltest::read_file(dir / "prog.MAP"));
        std::string line;
        bool in_table = false;
        while (std::getline(map, line)) {
            if (line.rfind("Symbol Table:", 0) == 0)
                in_table = true;
            std::istringstream words(line);
            std::string name, address;
            if (in_table && words >> name >> address && name[0] == '_' && address.size() >= 8)
                table[name] = static_cast<uint32_t>(std::stoul(address.substr(0, 8), nullptr, 16));
        }
        return table;
    }
};

// Hex text of n bytes of the image at an address.
std::string bytes_at(const std::string &image, uint32_t address, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < n && address + i < image.size(); ++i) {
        auto b = static_cast<unsigned char>(image[address + i]);
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

uint32_t long_at(const std::string &image, uint32_t address)
{
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(image[address + i]);
    return v;
}

const char every_kind_of_data[] = R"(
char s_exact[] = "abc";
char s_cut[3] = "abc";
char s_padded[6] = "a\"b";
int partial[4] = { 1, 2 };
struct { char c; int i; } padded = { 1, 2 };
struct { unsigned a:3, b:5; int c; } fields = { 1, 2, 3 };
struct { int x; struct { char n[2]; short w; } in[2]; } nested = { 9, { { "p", -2 }, { { 'q', 'r' }, 3 } } };
union { short s; long l; } un = { -2 };
static int hidden = 7;
int *to_static = &hidden;
int *into_array = &partial[2];
char *into_string = "hello" + 1;
int main(void);
int (*to_function)(void) = main;
float f_tenth = 0.1f;
double d_tenth = 0.1;
float f_huge = 1e39;
float f_tiny = 1e-40;
double d_minus_zero = -0.0;
double d_max = 1.7976931348623157e308;
double d_min = 2.2250738585072014e-308;
double d_denorm_min = 4.9406564584124654e-324;
double d_long_digits = 123456789012345678901234567890.0;
double d_small = 7.0e-10;
float f_max = 3.40282347e+38f;
float f_min = 1.17549435e-38f;
float f_below_tie = 1.00000005960464477539f;
float f_above_tie = 1.00000005960464477540f;
short negative = -3;
unsigned char uc = 200;
long big = 0x12345678;
long lows[3] = { -1, 0x7fffffff };
int main(void) { return 0; }
)";

TEST_F(InitData, LinkedImageHoldsTheStatedValues)
{
    ASSERT_TRUE(build(every_kind_of_data));
    std::string image = qltest::read_file(dir / "prog");
    std::map<std::string, uint32_t> at = symbols();
    const struct {
        const char *name;
        const char *bytes;
    } expected[] = {
        {"_S_EXACT", "61626300"},
        {"_S_CUT", "616263"},
        {"_S_PADDED", "612262000000"},
        {"_PARTIAL", "00000001000000020000000000000000"},
        {"_PADDED", "010000000002"},
        {"_FIELDS", "0000001100000003"},
        {"_NESTED", "000000097000fffe71720003"},
        {"_UN", "fffe0000"},
        {"_F_TENTH", "3dcccccd"},
        {"_D_TENTH", "3fb999999999999a"},
        {"_F_HUGE", "7f800000"},
        {"_F_TINY", "000116c2"},
        {"_D_MINUS_ZERO", "8000000000000000"},
        {"_D_MAX", "7fefffffffffffff"},
        {"_D_MIN", "0010000000000000"},
        {"_D_DENORM_MIN", "0000000000000001"},
        {"_D_LONG_DIGITS", "45f8ee90ff6c373e"},
        {"_D_SMALL", "3e080d43de9cc603"},
        {"_F_MAX", "7f7fffff"},
        {"_F_MIN", "00800000"},
        {"_F_BELOW_TIE", "3f800000"},
        {"_F_ABOVE_TIE", "3f800001"},
        {"_NEGATIVE", "fffd"},
        {"_UC", "c8"},
        {"_BIG", "12345678"},
        {"_LOWS", "ffffffff7fffffff00000000"},
    };
    for (const auto &e : expected) {
        ASSERT_TRUE(at.count(e.name)) << e.name;
        std::string want = e.bytes;
        EXPECT_EQ(bytes_at(image, at[e.name], want.size() / 2), want) << e.name;
    }
    // Addresses: linked for address 0, so a pointer holds its target's offset.
    EXPECT_EQ(long_at(image, at["_INTO_ARRAY"]), at["_PARTIAL"] + 8);
    EXPECT_EQ(long_at(image, at["_TO_FUNCTION"]), at["_MAIN"]);
    EXPECT_EQ(long_at(image, long_at(image, at["_TO_STATIC"])), 7u);
    EXPECT_EQ(bytes_at(image, long_at(image, at["_INTO_STRING"]), 5), "656c6c6f00");
}

// The data lines of the layout rules, as vonk writes them.
struct layout_case {
    const char *name;
    const char *source;
    const char *lines;
    std::vector<std::string> options;
};

const layout_case layout_cases[] = {
    {"string_exactly_filling_its_array", "char s[3] = \"abc\";\n", "_s:\n\t.ascii\t\"abc\"\n", {}},
    {"bit_fields_from_the_other_end", "struct { unsigned a:3, b:5; int c; } s = { 1, 2, 3 };\n",
     "_s:\n\t.data1\t0x22,0x0,0x0,0x0\n\t.align\t2\n\t.data4\t0x3\n", {"-revbit=yes"}},
    {"int16_bit_field_unit", "struct { unsigned a:4, b:4; int c; } s = { 1, 2, 3 };\n",
     "_s:\n\t.data1\t0x0\n\t.ascii\t\"!\"\n\t.data1\t0x0,0x3\n", {"-int=16"}},
    {"numbers_as_longs_text_as_text", "struct { long n[2]; char t[4]; long k; } s = { { 1, -1 }, \"ab\", 0x41 };\n",
     "_s:\n\t.data4\t0x1,0xffffffff\n\t.ascii\t\"ab\"\n\t.data1\t0x0,0x0,0x0,0x0,0x0\n\t.ascii\t\"A\"\n", {}},
    {"union_takes_its_first_member", "union { char c; long l; } u = { 'A' };\n",
     "_u:\n\t.ascii\t\"A\"\n\t.data1\t0x0,0x0,0x0\n", {}},
    {"static_and_its_address", "static char c = 1;\nchar *p = &c + 1;\n",
     "I_1:\n\t.data1\t0x1\n\t.align\t2\n\t.extern _p\n_p:\n\t.data4\tI_1+1\n", {}},
    {"prefix_and_function_address", "int f(void);\nint (*t[2])(void) = { f, 0 };\n",
     "\t.extern __t\n__t:\n\t.data4\t__f,0x0\n", {"-prefix=__"}},
    {"uninitialised_in_bss", "int g;\nstatic char h[3];\nchar *use(void) { return h; }\n",
     "\t.sect\t.bss\n\t.align\t2\n\t.extern _g\n_g:\n\t.space\t4\nI_1:\n\t.space\t3\n", {}},
    {"local_aggregate_as_constant_data", "int f(void) { int a[2] = { 1, 2 }; return a[1]; }\n",
     "\t.sect\t.text\n\t.align\t2\nI_1:\n\t.data4\t0x1,0x2\n", {}},
    {"separate_puts_constant_data_in_data", "int f(void) { int a[2] = { 1, 2 }; return a[1]; }\n",
     "\t.sect\t.data\n\t.align\t2\nI_1:\n\t.data4\t0x1,0x2\n", {"-separate=yes"}},
    {"long_double_in_extended_layout", "long double x = -2.0L;\n",
     "_x:\n\t.data4\t0xc0000000,0x80000000,0x0\n", {"-longdouble=yes"}},
};

// A floating division by zero in a static initialiser is the IEEE result
// (after the warning, turned off here).
TEST_F(InitData, FloatingDivisionByZeroGivesInfinityOrNaN)
{
    ASSERT_TRUE(build("double d_inf = 1.0 / 0.0;\ndouble d_minus_inf = 1.0 / -0.0;\n"
                      "float f_minus_inf = -1.0f / 0.0f;\ndouble d_nan = 0.0 / 0.0;\n"
                      "static double twice = 2 * (1.0 / 0.0);\ndouble *keep = &twice;\n"
                      "int main(void) { return 0; }\n",
                      {"-warn=0"}));
    std::string image = qltest::read_file(dir / "prog");
    std::map<std::string, uint32_t> at = symbols();
    const std::pair<const char *, const char *> expected[] = {
        {"_D_INF", "7ff0000000000000"}, {"_D_MINUS_INF", "fff0000000000000"},
        {"_F_MINUS_INF", "ff800000"},   {"_D_NAN", "7ff8000000000000"},
    };
    for (const auto &[name, want] : expected) {
        ASSERT_TRUE(at.count(name)) << name;
        EXPECT_EQ(bytes_at(image, at[name], std::strlen(want) / 2), want) << name;
    }
    EXPECT_EQ(bytes_at(image, long_at(image, at["_KEEP"]), 8), "7ff0000000000000");
}

TEST_F(InitData, LayoutLines)
{
    for (const layout_case &c : layout_cases) {
        std::string s = assembly(c.source, c.options);
        EXPECT_NE(s.find(c.lines), std::string::npos) << c.name << "\n" << s;
    }
}

TEST_F(InitData, FloatingConstantOncePerType)
{
    std::string s = assembly("double a(void) { return 0.1; }\ndouble b(void) { return 0.1; }\n"
                             "float c(void) { return 0.1f; }\ndouble d(void) { return -0.0; }\n");
    auto count = [&](const std::string &text) {
        int n = 0;
        for (size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\t.data4\t0x3fb99999,0x9999999a\n"), 1) << s;
    EXPECT_EQ(count("\t.data4\t0x3dcccccd\n"), 1) << s;
    EXPECT_EQ(count("\t.data4\t0x80000000,0x0\n"), 1) << s;
}

// A unit of data alone, ending in the middle of what could be an open data
// line, is complete assembly: every line closed, tesk silent.
TEST_F(InitData, DataOnlyUnitAssemblesCleanly)
{
    std::string s = assembly("int g;\nchar text[] = \"ab\\001\";\nchar *p = \"tail\";\nshort w = 5;\n");
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), '\n');
    EXPECT_NE(s.find("I_1:\n\t.ascii\t\"tail\"\n\t.data1\t0x0\n"), std::string::npos) << s;
    qltest::run_options opt;
    opt.cwd = dir.path;
    qltest::run_result a = qltest::run({qltest::bin("tesk"), "t.s", "t.o"}, opt);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out + a.err, "");
}

// Automatic arrays, strings and structures start from their constant data;
// the program adds up what it finds and exits with the sum.
TEST_F(InitData, AutomaticAggregatesRunUnderQlrun)
{
    const std::string source = R"(
struct pt { short x; char tag; long y; };
static long total;
int f(int i)
{
    int a[3] = { 10, 20, 30 };
    char s[] = "xyz";
    struct pt p = { 5, 'k', 100000 };
    static int calls = 1;
    total += p.y;
    return a[i] + s[i] + p.x + p.tag + calls++;
}
int main(void)
{
    int sum = f(0) + f(1) + f(2);
    return sum - 60 - ('x' + 'y' + 'z') - 3 * (5 + 'k') - 6 + (total == 300000 ? 42 : 0);
}
)";
    ASSERT_TRUE(build(source));
    qltest::run_options ro;
    ro.timeout_seconds = 60;
    qltest::run_result r = qltest::run({qltest::bin("qlrun"), "-d", dir.path, dir / "prog"}, ro);
    EXPECT_EQ(r.status, 42) << r.out << r.err;
}

} // namespace
