// The peephole pass and the SECTION-syntax output: the rewrites seen in the
// assembly vonk writes for small C functions (native and -qmc68k), the
// SECTION syntax's own forms, and the pass's running time on long code lists
// (in-process, on a list built through the code-list interface).
#include <gtest/gtest.h>
#include <run_tool.h>

#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <sstream>
#include <string>
#include <vector>

#include "gen68k.h"

namespace {

using strings = std::vector<std::string>;

// The lines vonk writes for the source, the leading tab dropped and the
// other tabs made single spaces.
strings compile(const std::string &source, const strings &options)
{
    strings argv{qltest::bin("vonk")};
    argv.insert(argv.end(), options.begin(), options.end());
    qltest::run_options opt;
    opt.input = source;
    opt.unset_env = {"VONK"};
    auto r = qltest::run(argv, opt);
    EXPECT_EQ(r.status, 0) << r.err;
    strings lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '\t')
            line.erase(0, 1);
        std::replace(line.begin(), line.end(), '\t', ' ');
        lines.push_back(line);
    }
    return lines;
}

// Whether the line matches the pattern, in which "I_*" stands for any label.
bool line_matches(const std::string &line, const std::string &pattern)
{
    size_t i = 0, j = 0;
    while (j < pattern.size()) {
        if (pattern.compare(j, 3, "I_*") == 0) {
            if (line.compare(i, 2, "I_") != 0)
                return false;
            i += 2;
            size_t start = i;
            while (i < line.size() && isdigit(static_cast<unsigned char>(line[i])))
                ++i;
            if (i == start)
                return false;
            j += 3;
            continue;
        }
        if (i >= line.size() || line[i] != pattern[j])
            return false;
        ++i;
        ++j;
    }
    return i == line.size();
}

bool has_sequence(const strings &lines, const strings &sequence)
{
    for (size_t start = 0; start + sequence.size() <= lines.size(); ++start) {
        size_t k = 0;
        while (k < sequence.size() && line_matches(lines[start + k], sequence[k]))
            ++k;
        if (k == sequence.size())
            return true;
    }
    return false;
}

std::string joined(const strings &lines)
{
    std::string text;
    for (const auto &l : lines)
        text += l + "\n";
    return text;
}

struct peep_case {
    const char *name;
    strings options;
    const char *source;
    strings present;       // consecutive lines that must appear
    strings absent = {};   // lines that must not appear anywhere
};

void PrintTo(const peep_case &c, std::ostream *os) { *os << c.name; }

class Rewrites : public ::testing::TestWithParam<peep_case> {};

TEST_P(Rewrites, AsStated)
{
    const auto &c = GetParam();
    strings lines = compile(c.source, c.options);
    EXPECT_TRUE(has_sequence(lines, c.present)) << joined(lines);
    for (const auto &a : c.absent)
        for (const auto &l : lines)
            EXPECT_FALSE(line_matches(l, a)) << a << "\n" << joined(lines);
}

const char *const inverted =
    "void h(int); int f(int a, int b) { if (a > b) goto out; h(1); out: return 2; }";
const char *const loads = "void h(int); int f(int *p) { int x = *p; if (x) h(x); return 0; }";

const peep_case rewrite_cases[] = {
    // A long move of 0 to a data register is a quick move (printed move.l
    // in the native syntax, MOVEQ in the SECTION syntax).
    {"ZeroToDataRegisterIsMoveq", {"-qmc68k"}, "int f(void) { return 0; }", {"MOVEQ #0,D0"}, {"MOVE.L #0,D0"}},
    {"ZeroToDataRegisterNative", {}, "int f(void) { return 0; }", {"move.l #0,d0"}},
    {"WithoutThePassTheMoveStays", {"-qmc68k", "-peep=no"}, "int f(void) { return 0; }", {"MOVE.L #0,D0"}},
    // On the 68000 a zero stored to memory or pushed is a clr.
    {"ZeroToMemoryIsClr", {}, "int g; void f(void) { g = 0; }", {"clr.l _g"}, {"move.l #0,_g"}},
    {"ZeroPushIsClr", {}, "void h(int); void f(void) { h(0); }", {"clr.l -(a7)", "jsr _h"}},
    {"NoClrOn68020", {"-target=68020"}, "int g; void f(void) { g = 0; }", {"move.l #0,_g"}, {"clr.l _g"}},
    // Other long constants pushed become pea.
    {"ConstantPushIsPea", {}, "void h(long); void f(void) { h(100000L); }", {"pea 100000", "jsr _h"}},
    // A conditional branch over a branch to the following label is inverted.
    {"BranchOverBranchInverted", {"-O"}, inverted, {"cmp.l 12(a6),d0", "bgt I_*", "pea 1"}},
    {"BranchOverBranchWithoutPass", {"-O", "-peep=no"}, inverted, {"ble I_*", "bra I_*"}},
    // With O the entry code stands first and the branches around it go.
    {"EntryCodeFirst", {"-O"}, "int f(int a) { return a; }",
     {"_f:", "link a6,#0", "move.l 8(a6),d0", "unlk a6", "rts"}, {"bra I_*"}},
    {"EntryCodeStaysLastWithoutO", {}, "int f(int a) { return a; }", {"_f:", "bra I_*"}},
    // The test after a load from memory goes; the loaded register is tested.
    {"TestAfterLoadRemoved", {"-O"}, loads, {"move.l (a0),d3", "beq I_*"}, {"tst.l d3"}},
    // The stack adjustment after the last call goes before unlk.
    {"StackAdjustmentBeforeUnlkRemoved", {}, "void h(int); void f(void) { h(0); }", {"jsr _h", "unlk a6"}},
    {"StackAdjustmentKeptWithoutPass", {"-peep=no"}, "void h(int); void f(void) { h(0); }",
     {"jsr _h", "add.l #4,a7"}},
    // A single saved register is moved, not moved as a list.
    {"SingleRegisterSaveIsMove", {"-O"}, loads, {"move.l d3,-(a7)"}, {"movem.l d3,-(a7)"}},
    // A lea into a temporary pushed at once becomes pea.
    {"LeaThenPeaIsPea", {}, "void h(char *); void f(void) { char b[4]; h(b); }", {"pea -4(a6)"},
     {"pea (a0)"}},
    // A byte load masked to 8 bits becomes clear and load.
    {"ByteMaskIsClearAndLoad", {"-O"},
     "unsigned char *p; unsigned long f(void) { return *p; }", {"clr.l d0", "move.b (a0),d0"},
     {"and.l #255,d0"}},
    // The SECTION syntax names the quick and immediate forms.
    {"QuickAddInSectionSyntax", {"-qmc68k"}, "int f(int a) { return a + 1; }", {"ADDQ.L #1,D0"}},
    {"QuickAddNative", {}, "int f(int a) { return a + 1; }", {"add.l #1,d0"}},
    {"ImmediateAddInSectionSyntax", {"-qmc68k"}, "int f(int a) { return a + 300; }", {"ADDI.L #300,D0"}},
    // Every access to a volatile object stays: repeated loads, the load
    // before a test of the same object, a store of the object to itself,
    // repeated stores (no clr, which reads on the 68000), through pointers.
    {"VolatileLoadedTwice", {"-O"}, "volatile int v; int a, b; void f(void) { a = v; b = v; }",
     {"move.l _v,_a", "move.l _v,_b"}},
    {"VolatileTestedAfterLoad", {"-O"}, "volatile int v; int a; int f(void) { a = v; return v != 0; }",
     {"move.l _v,_a", "tst.l _v"}},
    {"VolatileLoopReloads", {"-O"}, "volatile char v; void f(void) { while (v == 0); }",
     {"I_*:", "tst.b _v", "beq I_*"}},
    {"VolatileIntoRegisterTwice", {"-O"},
     "volatile int v; int f(void) { register int r = v; r = v; return r; }", {"move.l _v,d3", "move.l _v,d3"}},
    {"VolatileStoredToItself", {"-O"}, "volatile int v; void f(void) { v = v; }", {"move.l _v,_v"}},
    {"VolatileStoresKept", {"-O"}, "volatile int v; void f(void) { v = 0; v = 0; }",
     {"move.l #0,_v", "move.l #0,_v"}, {"clr.l _v"}},
    {"VolatileThroughPointer", {"-O"}, "int f(volatile int *p) { int x = *p; x += *p; return x + *p; }",
     {"move.l (a2),d3", "move.l (a2),d0", "add.l d0,d3", "move.l d3,d0", "add.l (a2),d0"}},
    {"VolatileReadModifyWrite", {"-O"}, "volatile short v; void f(void) { v += 0; v |= 0; }",
     {"add.w #0,_v", "or.w #0,_v"}},
    {"NonVolatileLoadShared", {"-O"}, "int v; int a, b; void f(void) { a = v; if (v) b = 1; }",
     {"move.l _v,_a", "beq I_*"}, {"tst.l _v"}},
};

INSTANTIATE_TEST_SUITE_P(Peephole, Rewrites, ::testing::ValuesIn(rewrite_cases),
                         [](const auto &info) { return std::string(info.param.name); });

const peep_case section_cases[] = {
    {"HeaderAndSectionOrder", {"-qmc68k"}, "int x;",
     {"SECTION TEXT", "SECTION ROM", "SECTION DATA", "SECTION BSS"}},
    {"StringLiteralAsHexBytes", {"-qmc68k"}, "char *s(void) { return \"ab\"; }",
     {"I_*:", "DC.B 0x61,0x62,0x0"}},
    // Floating constants go out as longs: "$" and upper-case hexadecimal.
    {"LongDataInDollarHex", {"-qmc68k"}, "double d(void) { return 1.5; }", {"DC.L $3FF80000,$0"}},
    // Initialised data is written byte by byte, in hexadecimal.
    {"ByteDataInHex", {"-qmc68k"}, "short w = -1;", {"_w:", "DC.B 0xff,0xff"}},
    {"StorageIsDsB", {"-qmc68k"}, "int u[3]; int *f(void) { return u; }", {"_u:", "DS.B 12"}},
    {"WordAlignmentIsDsW", {"-qmc68k"}, "int f(void) { return 1; }", {"DS.W 0", "XDEF _f", "_f:"}},
    {"ExternUsedIsXref", {"-qmc68k"}, "extern int g; int f(void) { return g; }", {"XREF _g"}},
    {"ExternNotDeclaredNative", {}, "extern int g; int f(void) { return g; }", {"_f:"}, {".extern _g"}},
    {"RegisterListUpperCase", {"-qmc68k", "-O"},
     "int f(int a, int b) { register int x = a, y = b; while (x < y) x += y; return x * 2 + y; }",
     {"MOVEM.L D3/D4,-(A7)"}},
    {"OperandsUpperCase", {"-qmc68k"}, "int f(int *p) { return p[1]; }", {"MOVEA.L 8(A6),A0", "MOVE.L 4(A0),D0"}},
};

INSTANTIATE_TEST_SUITE_P(SectionSyntax, Rewrites, ::testing::ValuesIn(section_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// An extern variable is declared once, however often it is used.
TEST(SectionSyntax, OneXrefPerSymbol)
{
    strings lines = compile("extern int g; int f(void) { return g + g; } int k(void) { return g; }", {"-qmc68k"});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "XREF _g"), 1) << joined(lines);
}

// Builds a code list shaped like a function of n statements (loads,
// quick constants, tests, branches around assignments, calls with their
// stack adjustments, the entry code after the body) and returns the
// processor seconds the peephole pass takes over it.
double peephole_seconds(int n)
{
    using namespace vonk;
    pool_release_local();
    pool_mode = pool_local;
    code_head = code_tail = nullptr;
    switch_tables = nullptr;
    int32_t entry = static_cast<int32_t>(next_label()), body = static_cast<int32_t>(next_label());
    int32_t exit_label = static_cast<int32_t>(next_label());
    append_branch(opc_bra, entry);
    append_label(body);
    operand *d0 = make_register_operand(reg_d0), *d3 = make_register_operand(reg_d3);
    operand *a7 = make_register_operand(reg_a7);
    for (int i = 0; i < n; ++i) {
        int32_t skip = static_cast<int32_t>(next_label());
        append_item(opc_move, len_long, make_disp(reg_a6, make_int_node(-4 * (1 + i % 8))), d0);
        append_item(opc_tst, len_long, d0, nullptr);
        append_branch(opc_beq, skip);
        append_item(opc_add, len_long, make_immediate(1 + i % 8), d3);
        append_item(opc_move, len_long, make_immediate(i % 100), push_operand);
        append_item(opc_jsr, len_none, make_name_operand("h"), nullptr);
        append_item(opc_add, len_long, make_immediate(4), a7);
        append_item(opc_cmp, len_long, make_immediate(0), d3);
        append_label(skip);
        if (i % 50 == 49)
            append_branch(opc_bra, exit_label);
    }
    append_label(exit_label);
    append_item(opc_unlk, len_none, make_register_operand(reg_a6), nullptr);
    append_item(opc_rts, len_none, nullptr, nullptr);
    append_label(entry);
    append_item(opc_link, len_none, make_register_operand(reg_a6), make_immediate(-32));
    append_branch(opc_bra, body);
    // Processor time of this process: other programs running on the machine
    // do not count.
    // Both sizes start with nothing of the list in the processor's caches.
    static std::vector<char> evict(64 << 20);
    for (size_t i = 0; i < evict.size(); i += 64)
        evict[i] = static_cast<char>(evict[i] + 1);
    std::clock_t start = std::clock();
    peephole();
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    // The pass did its work: the entry code is first now.
    EXPECT_EQ(code_head->op, opc_link);
    code_head = code_tail = nullptr;
    pool_release_local();
    return seconds;
}

// The pass is linear in practice: five times the statements take well
// under the twenty-five times a quadratic step would take (the best of
// three runs of each size). The bound is 7.5 times rather than 5 because
// the processor's caches favour the smaller list: 10,000 statements (about
// 3 MB with their operands) stay cached while the pass sweeps them, so per
// statement they run faster than any larger list (measured on an idle
// machine: 10,000 against 50,000 about 5.5 times, 50,000 against 250,000
// about 5.1 times; from 50,000 to 500,000 the time per statement stays
// level), and other programs sharing the caches widen the gap.
TEST(Peephole, LinearInTheLengthOfTheList)
{
    vonk::set_default_settings();
    vonk::opt_O = 1;
    vonk::init_register_attributes();
    // Memory handed back between the runs stays with the process, so that
    // neither size pays for fresh pages that the other one reuses.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    peephole_seconds(50000);
    for (int base : {10000, 20000}) {
        double small = 1e9, large = 1e9;
        for (int run = 0; run < 3; ++run) {
            small = std::min(small, peephole_seconds(base));
            large = std::min(large, peephole_seconds(5 * base));
        }
        EXPECT_LT(large, 7.5 * small) << base << " statements: " << small << " s, " << 5 * base << ": " << large
                                    << " s";
    }
}

} // namespace
