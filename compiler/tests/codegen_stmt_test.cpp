// Statement code, calls, frames, switch dispatch and register candidates,
// end to end: the instructions vonk writes for the cases where their exact
// form matters, and C programs built with zarn and run under qlrun, under
// the options that change how calls, frames and registers are laid out.
#include <gtest/gtest.h>
#include <run_tool.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using strings = std::vector<std::string>;

// The assembly vonk writes for the source (peephole pass off, so that the
// generated sequences are seen as they are made).
std::string assembly(const std::string &source, const strings &options = {})
{
    // vonk reads the source from standard input; the case's options are appended after "-peep=no",
    // so they come later on the command line than it.
    strings argv{qltest::bin("vonk"), "-peep=no"};
    argv.insert(argv.end(), options.begin(), options.end());
    qltest::run_options opt;
    opt.input = source;
    // The VONK variable is removed from the child's environment, so whatever the caller's
    // environment holds under that name does not reach the run.
    opt.unset_env = {"VONK"};
    auto r = qltest::run(argv, opt);
    // EXPECT rather than ASSERT: a failed run is recorded but its output is still returned, so the
    // caller's own checks also run and report. Any text on standard error, a warning included,
    // fails the case as well.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
}

// The lines of the assembly with the leading tab dropped and the tab
// between mnemonic and operands made a space.
strings lines_of(const std::string &text)
{
    // getline splits at each newline; empty lines are kept, and a last line without a newline is
    // still returned, so the vector holds one entry per line of the text.
    strings lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Only a single leading tab is removed, and a label line that starts in column 0 is left
        // as it is. Every later tab becomes a space, so "\tmove.l\t#2,-(a7)" becomes "move.l
        // #2,-(a7)", the form the tables are written in.
        if (!line.empty() && line[0] == '\t')
            line.erase(0, 1);
        for (char &c : line)
            if (c == '\t')
                c = ' ';
        lines.push_back(line);
    }
    return lines;
}

// Whether a line matches a pattern in which "I_*" stands for any label.
bool line_matches(const std::string &line, const std::string &pattern)
{
    // i walks the line and j the pattern. Each character outside a wildcard must match exactly;
    // "I_*" consumes "I_" and then the whole run of digits, which must hold at least one. So "bra
    // I_*" matches "bra I_12" but neither "bra I_" nor "bra I_12x", and "I_*:" matches "I_7:".
    size_t i = 0, j = 0;
    while (j < pattern.size()) {
        // When fewer than three pattern characters remain, compare sees a shorter substring and
        // reports a difference, so a trailing "I_" or "I" in a pattern is matched literally.
        if (pattern.compare(j, 3, "I_*") == 0) {
            // At the end of the line compare(i, 2, ...) sees an empty substring, which differs
            // from "I_", so the match fails instead of reading past the end.
            if (line.compare(i, 2, "I_") != 0)
                return false;
            i += 2;
            size_t start = i;
            // The digit run is taken greedily with no backtracking, so a digit written right after
            // the wildcard in a pattern can never match.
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
    // The whole line must be used up, so patterns are anchored at both ends: "jsr _f" does not
    // match "jsr _foo".
    return i == line.size();
}

// Whether the lines hold the sequence as consecutive lines.
bool has_sequence(const strings &lines, const strings &sequence)
{
    // Each start position is tried where the sequence still fits. Writing the bound as an addition
    // avoids the unsigned wrap that lines.size() - sequence.size() would give for a short listing.
    // An empty sequence is found in any listing, an empty one included.
    for (size_t start = 0; start + sequence.size() <= lines.size(); ++start) {
        size_t k = 0;
        // k counts how many lines match from start; the first mismatch ends this attempt and the
        // window moves on by one line.
        while (k < sequence.size() && line_matches(lines[start + k], sequence[k]))
            ++k;
        if (k == sequence.size())
            return true;
    }
    return false;
}

// Rebuilds the listing with a newline after each line; it serves only as failure text, so a failed
// check prints the whole assembly.
std::string joined(const strings &lines)
{
    std::string text;
    for (const auto &l : lines)
        text += l + "\n";
    return text;
}

// One row of the sequence table; name is both the test name and the printed form of the parameter.
struct sequence_case {
    const char *name;
    strings options;
    const char *source;
    strings present;                 // consecutive lines that must appear
    strings absent = {};             // lines that must not appear anywhere
};

// gtest finds this overload by argument-dependent lookup in the same namespace and uses it to
// print the parameter, so failures show the case name rather than the bytes of the struct.
void PrintTo(const sequence_case &c, std::ostream *os) { *os << c.name; }

class Sequences : public ::testing::TestWithParam<sequence_case> {};

TEST_P(Sequences, InstructionsAsStated)
{
    const auto &c = GetParam();
    // present is checked once as an ordered run of adjacent lines; each absent pattern is checked
    // against every line, so a pattern that matches several lines gives one failure per line.
    strings lines = lines_of(assembly(c.source, c.options));
    EXPECT_TRUE(has_sequence(lines, c.present)) << joined(lines);
    for (const auto &a : c.absent)
        for (const auto &l : lines)
            EXPECT_FALSE(line_matches(l, a)) << a << "\n" << joined(lines);
}

// A 40000-byte local array. On the 68000 link takes a signed 16-bit displacement, so the expected
// frame is link with -32768 followed by sub.l of the rest, 32768 + 7232 = 40000; for -target=68020
// the whole -40000 is expected in the link and the sub.l must not appear.
const char *const big_frame = "int f(int k){ char b[40000]; b[k] = 1; return b[1]; }";
// A 12-byte structure result of three ints. The caller's row expects the address of a 12-byte
// frame slot, -12(a6), pushed right before jsr _make; the callee's row expects the buffer address
// taken from 8(a6) into d0 before the branch to the return label.
const char *const struct_result =
    "struct s { int a, b, c; };\n"
    "struct s make(void) { struct s v; v.a = 1; v.b = 2; v.c = 3; return v; }\n"
    "int use(void) { return make().b; }\n";
const char *const odd_cases =
    "int f(int v) { switch (v) { case 1: return 1; case 3: return 3; case 5: return 5; case 7: return 7;\n"
    " case 9: return 9; case 11: return 11; case 13: return 13; case 15: return 15; } return 0; }";

// Five register pointers all aimed at s. With the default absolute data model the expected saved
// set is d3/a2/a3/a4/a5; under -datamodel=small that set must appear in neither the save nor the
// restore, and the frame is expected to be 24 bytes.
const char *const five_pointers =
    "int f(void) { register int *a, *b, *c, *d, *e; int s = 0; a = b = c = d = e = &s;\n"
    " *a += *b; *c += *d; *e += *a; *b += *c; *d += *e; *a += *b; *c += *d; return *e + *a + *b + *c + *d; }";

// Worked numbers behind the rows: two long arguments are pushed last first and take 8 bytes, so
// -stackopt=maximum with -O merges the removals of two calls into one add.l #16, while without -O
// the 8 bytes go right after the first call. In the compare chain d0 = v - 1 is tested unsigned
// against 2, covering 1 to 3, then a further sub.l #6 leaves v - 7 for beq. Cases 0 to 7 give one
// range test, cmp.l #7 with bls, and no jmp (a0).
const sequence_case sequence_cases[] = {
    {"ArgumentsPushedLastFirstAndRemovedAfterTheCall", {}, "void f(int, int); void a(void) { f(1, 2); }",
     {"move.l #2,-(a7)", "move.l #1,-(a7)", "jsr _f", "add.l #8,a7"}},
    {"MaximumStackoptCombinesTheRemovalOfTwoCalls", {"-O", "-stackopt=maximum"},
     "void f(int, int); void b(void) { f(1, 2); f(3, 4); return; }",
     {"jsr _f", "move.l #4,-(a7)", "move.l #3,-(a7)", "jsr _f", "add.l #16,a7", "bra I_*"}},
    {"StackoptTakesEffectOnlyWithO", {"-stackopt=maximum"}, "void f(int, int); void b(void) { f(1, 2); f(3, 4); }",
     {"jsr _f", "add.l #8,a7", "move.l #4,-(a7)"}},
    {"ArgumentThatIsACallRemovesItsArgumentsAtOnce", {"-O", "-stackopt=maximum"},
     "int h(int); void g(int); void c(int x) { g(h(x)); }",
     {"move.l 8(a6),-(a7)", "jsr _h", "add.l #4,a7", "move.l d0,-(a7)", "jsr _g"}},
    {"AllocaAlwaysHasThePendingRemovalFlushedFirst", {"-O", "-stackopt=maximum"},
     "void *alloca(int); void f(int); void m(void) { f(1); alloca(8); }",
     {"jsr _f", "add.l #4,a7", "move.l #8,-(a7)", "jsr _alloca"}},
    {"FrameAbove32KOn68000", {}, big_frame, {"link a6,#-32768", "sub.l #7232,a7"}},
    {"FrameAbove32KOn68020", {"-target=68020"}, big_frame, {"link a6,#-40000"}, {"sub.l #7232,a7"}},
    {"StructureResultCopiedToTheCallersBufferAndReturnedInD0", {}, struct_result,
     {"move.l 8(a6),d0", "bra I_*"}},
    {"StructureResultBufferPushedAfterTheArguments", {}, struct_result, {"pea -12(a6)", "jsr _make"}},
    {"OneReturnLabelForEveryReturn", {}, "int d(int x) { if (x) return 1; return 2; }",
     {"move.l #2,d0", "bra I_*", "I_*:", "unlk a6", "rts"}},
    {"CompareChainRunsAndSingleValues", {},
     "int s(int v) { switch (v) { case 1: case 2: case 3: return 1; case 7: return 2; } return 0; }",
     {"move.l 8(a6),d0", "sub.l #1,d0", "cmp.l #2,d0", "bls I_*", "sub.l #6,d0", "beq I_*", "bra I_*"}},
    {"BackToBackEightCasesAreOneRunNotATable", {},
     "int s(int v) { switch (v) { case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: return 1; }"
     " return 0; }",
     {"move.l 8(a6),d0", "tst.l d0", "cmp.l #7,d0", "bls I_*"}, {"jmp (a0)"}},
    {"SevenDenseCasesUseACompareChain", {},
     "int s(int v) { switch (v) { case 1: return 1; case 2: return 2; case 3: return 3; case 4: return 4;"
     " case 5: return 5; case 6: return 6; case 7: return 7; } return 0; }",
     {"sub.l #1,d0", "beq I_*", "sub.l #1,d0", "beq I_*"}, {"jmp (a0)"}},
    {"EightSeparateOddCasesUseAJumpTable", {}, odd_cases,
     {"move.l 8(a6),d0", "lea I_*,a0", "sub.l #1,d0", "cmp.l #14,d0", "bhi I_*", "add.w d0,d0",
      "add.w 0(a0,d0.w),a0", "jmp (a0)"}},
    {"JumpTableWithTheConstantsInData", {"-separate=yes"}, odd_cases,
     {"cmp.l #14,d0", "bhi I_*", "add.w d0,d0", "add.l d0,a0", "move.w (a0),d0", "lea I_*,a0", "add.w d0,a0",
      "jmp (a0)", "I_*:"}},
    {"SwitchWithoutCasesEvaluatesAndLeaves", {}, "int g(void); void s(void) { switch (g()) { } }",
     {"jsr _g", "bra I_*"}},
    {"RuntimeRoutinesAreCalledByName", {}, "long m(long a, long b) { return a * b; }",
     {"move.l 12(a6),-(a7)", "move.l 8(a6),-(a7)", "jsr .Xlmul"}, {"move.l #.Xlmul,a0"}},
    {"FloatToLongDoubleHasItsOwnRoutine", {"-longdouble=yes"}, "long double f(float x) { return x; }",
     {"jsr .Ysftolf"}},
    {"StackCheckBeforeTheFrame", {"-stackcheck=yes"}, "int f(void) { char b[100]; b[0] = 1; return b[0]; }",
     {"move.l #100,-(a7)", "jsr .stackcheck", "link a6,#-100"}},
    {"RegisterVariablesSavedAndRestoredInALeafFunction", {},
     "int loc(void) { int i, s = 0; for (i = 0; i < 10; i++) s += i; return s; }",
     {"movem.l (a7)+,d3/d4", "unlk a6"}},
    {"RegisterVariablesRestoredFromTheFrameAfterCalls", {},
     "void g(int); void w(int n) { register int i; for (i = 0; i < n; i++) g(i); }",
     {"movem.l -8(a6),d3", "unlk a6", "rts", "I_*:", "link a6,#-4", "movem.l d3,-(a7)"}},
    {"FewerTemporariesLeaveD2ToRegisterVariablesAndSaveIt", {"-regtemp=d0,d1,a0,a1"},
     "int f(int n) { register int a, b; a = n; b = n; a += b; b += a; return a + b; }",
     {"link a6,#-8", "movem.l d2/d3,-(a7)"}},
    {"ScratchRegistersHoldNoRegisterVariableAcrossCalls", {"-regtemp=d0,d1,a0,a1"},
     "void g(int); int f(int n) { register int a, b; a = n; b = n; g(a); a += b; return a + b; }",
     {"link a6,#-8", "movem.l d3/d4,-(a7)"}},
    {"PointerUsedThroughStarGetsA2", {},
     "int f(int *q) { int *p = q; return *p + p[1] + p[2] + p[3] + p[4]; }", {"movem.l a2,-(a7)"}},
    {"RegEqualsNoKeepsOrdinaryVariablesInMemory", {"-reg=no"},
     "int loc(void) { int i, s = 0; for (i = 0; i < 10; i++) s += i; return s; }", {"add.l #1,-4(a6)"},
     {"movem.l (a7)+,d3/d4"}},
    {"ColdFireSavesRegistersWithoutPredecrementMovem", {"-target=coldfire"},
     "int loc(void) { int i, s = 0; for (i = 0; i < 10; i++) s += i; return s; }",
     {"link a6,#-8", "sub.l #8,a7", "movem.l d3/d4,(a7)"}},
    {"SmallDataModelNeverGivesA5ToAVariable", {"-datamodel=small"}, five_pointers, {"link a6,#-24"},
     {"movem.l (a7)+,d3/a2/a3/a4/a5", "movem.l d3/a2/a3/a4/a5,-(a7)"}},
    {"AbsoluteDataModelMayGiveA5ToAVariable", {}, five_pointers, {"movem.l d3/a2/a3/a4/a5,-(a7)"}},
    {"LineRecordsWithG", {"-g"}, "int f(int x)\n{\n  return x;\n}\n", {".line 3", "!>>>>   return x;"}},
};

// The generator names each test after its case; gtest needs these names unique within the
// instantiation and made of letters, digits and underscores, which the table's names keep.
INSTANTIATE_TEST_SUITE_P(Codegen, Sequences, ::testing::ValuesIn(sequence_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Cases 0 to n - 1 index the table directly. For 16384 entries the largest index, 16383, doubles
// to 32766 and fits a signed word, so word arithmetic is expected; for 16385 the largest, 16384,
// doubles to 32768, past 32767, so the index is expected doubled as a long and used as d0.l.
TEST(SwitchTables, IndexIsLongAbove16384Entries)
{
    for (int n : {16384, 16385}) {
        std::string src = "int f(int v) { switch (v) {\n";
        for (int i = 0; i < n; ++i)
            src += "case " + std::to_string(i) + ":" + (i % 1024 == 1023 || i == n - 1 ? " return 1;\n" : "\n");
        src += "} return 0; }\n";
        strings lines = lines_of(assembly(src));
        if (n == 16384)
            EXPECT_TRUE(has_sequence(lines, {"add.w d0,d0", "add.w 0(a0,d0.w),a0"})) << n;
        else
            EXPECT_TRUE(has_sequence(lines, {"add.l d0,d0", "add.w 0(a0,d0.l),a0"})) << n;
    }
}

// ---------------------------------------------------------------------------
// Programs run under qlrun.
// ---------------------------------------------------------------------------

// Output through the runtime's _write, in the test programs.
const char *const print_helpers = R"(
long _write(long fd, const char *buf, long n);
static void text(const char *s) { long n = 0; while (s[n]) n++; _write(1, s, n); }
static void num(long v) {
    char buf[16]; int i = 15; int neg = v < 0;
    unsigned long u = neg ? -(unsigned long)v : (unsigned long)v;
    buf[i] = 0;
    do { buf[--i] = (char)('0' + u % 10); u /= 10; } while (u);
    if (neg) buf[--i] = '-';
    text(buf + i); text(" ");
}
)";

// One program to run: source is compiled together with print_helpers, output is the exact standard
// output, and status is the exit status main returns.
struct program_case {
    const char *name;
    const char *source;
    const char *output;
    int status;
};

void PrintTo(const program_case &c, std::ostream *os) { *os << c.name; }

// Since num prints each value followed by one space, every expected output ends with a space.
// Worked through Loops: the first loop adds 0 to 7 except 3, giving 25; the while loop stops at
// 56, the first multiple of 7 above 50; the do loop goes 1, 2 to 12, 13, 14 to 24, 25, 26 to 36,
// 37, 38 to 48 and stops at 48; the for loop counts j up to 61; the goto loop adds 0 to 4, giving
// 10; main returns 7, the expected status.
const program_case programs[] = {
    {"Loops", R"(
int main(void) {
    int i, j, s = 0;
    for (i = 0; i < 10; i++) { if (i == 3) continue; if (i == 8) break; s += i; }
    num(s);
    i = 0; while (i < 100) { i += 7; if (i > 50) break; } num(i);
    j = 0; do { j++; if (j & 1) continue; j += 10; } while (j < 40); num(j);
    for (;;) { if (++j > 60) break; } num(j);
    i = 0; s = 0;
again: s += i; if (++i < 5) goto again;
    num(s);
    return 7;
})",
     "25 56 48 61 10 ", 7},
    {"Switches", R"(
static long sparse(long v) {
    switch (v) { case -1000: return 1; case 3: return 2; case 70000: return 3; default: return 0; }
}
static int dense(int v) {
    switch (v) {
    case 10: return 1; case 12: return 2; case 14: return 3; case 16: return 4;
    case 18: return 5; case 20: return 6; case 22: return 7; case 24: return 8;
    case 25: case 26: return 9;
    }
    return -1;
}
static int stacked(int v) {
    switch (v) { case 5: case 4: case 3: return 1; case 9: return 2; case 8: return 3; default: return 0; }
}
static int fall(int v) {
    int r = 0;
    switch (v) { case 1: r += 1; case 2: r += 2; break; case 3: r += 3; default: r += 10; }
    return r;
}
int main(void) {
    long i, s = 0;
    num(sparse(-1000)); num(sparse(3)); num(sparse(70000)); num(sparse(4));
    for (i = 8; i < 28; i++) s = (s * 3 + dense((int)i) + 1) % 1000003;
    num(s);
    for (i = 2; i < 11; i++) num(stacked((int)i));
    for (i = 0; i < 5; i++) num(fall((int)i));
    return 0;
})",
     "1 2 3 0 724864 0 1 1 1 0 0 3 2 0 10 3 2 13 10 ", 0},
    {"Recursion", R"(
static int ack(int m, int n) { return m == 0 ? n + 1 : n == 0 ? ack(m - 1, 1) : ack(m - 1, ack(m, n - 1)); }
static long depth(long n) { return n == 0 ? 0 : 1 + depth(n - 1); }
int main(void) { num(ack(2, 3)); num(ack(3, 3)); num(depth(1000)); return 0; })",
     "9 61 1000 ", 0},
    {"FunctionPointers", R"(
static int twice(int x) { return 2 * x; }
static int inc(int x) { return x + 1; }
static int (*ops[3])(int);
static int apply(int (*f)(int), int x) { return f(x) + (*f)(x); }
int main(void) {
    int i, v = 1;
    ops[0] = twice; ops[1] = inc; ops[2] = twice;
    for (i = 0; i < 3; i++) v = ops[i](v);
    num(v); num(apply(inc, 4)); num((*ops[1])(10));
    return 0;
})",
     "6 10 11 ", 0},
    {"StructuresByValue", R"(
struct pt { int x, y; char tag; };
struct big { long a[60]; };
static struct pt make(int x, int y) { struct pt p; p.x = x; p.y = y; p.tag = 'a'; return p; }
static int sum(struct pt p) { return p.x + p.y + p.tag; }
static struct big bump(struct big b, int k) { b.a[k] += 100; return b; }
int main(void) {
    struct pt p = make(3, 4), q;
    struct big b;
    int i;
    q = p; q.x = 10;
    for (i = 0; i < 60; i++) b.a[i] = i;
    b = bump(bump(b, 59), 1);
    num(sum(p)); num(sum(q)); num(sum(make(1, 2))); num(make(5, 6).y);
    num(b.a[59]); num(b.a[1]); num(b.a[2]);
    return 0;
})",
     "104 111 100 6 159 101 2 ", 0},
    {"VariableArguments", R"(
typedef char *va_list;
#define va_start(ap, last) ((ap) = (char *)&(last) + sizeof(last))
#define va_arg(ap, t) (*(t *)(((ap) += sizeof(t)) - sizeof(t)))
static long total(int n, ...) {
    va_list ap; long s = 0;
    va_start(ap, n);
    while (n-- > 0) s += va_arg(ap, long);
    return s;
}
int main(void) { num(total(3, 1L, 20L, 300L)); num(total(0)); num(total(5, 1L, 1L, 1L, 1L, 5L)); return 0; })",
     "321 0 9 ", 0},
    {"FramesAbove32K", R"(
long _stack = 200000;
static int fill(int k) {
    char buf[40000]; long i; long s = 0;
    for (i = 0; i < 40000; i++) buf[i] = (char)i;
    for (i = 0; i < 40000; i += 1000) s += buf[i];
    return (int)s + buf[k];
}
int main(void) { num(fill(39999)); return 0; })",
     "-225 ", 0},
    {"RegisterVariablesAndManyLiveValues", R"(
static long many(long a, long b, long c) {
    register long x = a + 1, y = b + 2, z = c + 3;
    register char *p;
    char s[8];
    long r;
    s[0] = 'x'; s[1] = 'y'; s[2] = 0;
    r = ((a + b) * (b + c) + (c + a) * (a - b)) - ((x * y) + (y * z) + (z * x)) + (a + (b + (c + (x + (y + z)))));
    for (p = s; *p; p++) r += *p;
    return r;
}
int main(void) { num(many(1, 2, 3)); num(many(-5, 7, 100)); return 0; })",
     "226 -954 ", 0},
    // A converted value held in D0/D1 (D0-D2 for a 12-byte long double)
    // stored at an index computed afterwards: with every data temporary
    // busy the index goes to an address register.
    {"WideValueStoredAtComputedIndex", R"(
double d[6];
long double e[6];
static void put(int k, int v) { register double *p = d; register long double *q = e; p[k + 1] = v; q[k * 2] = v; }
int main(void) { put(1, 7); put(2, -3); num((long)d[2]); num((long)d[3]); num((long)e[2]); num((long)e[4]); return 0; })",
     "7 -3 7 -3 ", 0},
};

// The option sets every program must pass under.
const strings option_sets[] = {
    {},
    {"-O", "-Qstackopt=maximum"},
    {"-O", "-Qstackopt=minimum"},
    {"-O", "-Qstackopt=average"},
    {"-O", "-Qcodemodel=small"},
    {"-Qopt=no"},
    {"-Qreg=no"},
    {"-Qstackcheck=yes"},
    {"-Qregtemp=d0,d1,a0,a1"},
    {"-Qlongdouble=yes"},
};

// Skips rather than fails when any of the tool binaries is absent; GTEST_SKIP in SetUp keeps the
// test body from running.
class Programs : public ::testing::TestWithParam<program_case> {
protected:
    void SetUp() override
    {
        // Only zarn and qlrun are started here, but every listed tool is required, so a partial
        // build skips the suite instead of failing it.
        for (const char *p : {"zarn", "pelk", "vonk", "tesk", "lunk", "qlrun"})
            if (!qltest::file_exists(qltest::bin(p)))
                GTEST_SKIP() << p << " is not built";
    }
};

TEST_P(Programs, RunUnderEveryOptionSet)
{
    const auto &c = GetParam();
    // All option sets run inside one test per program, and label names the failing set in each
    // message.
    for (const auto &options : option_sets) {
        std::string label;
        for (const auto &o : options)
            label += o + " ";
        // A fresh temporary directory for each option set. The build's cwd is set to it, so the
        // relative "prog.c" and "-o prog" land there and no build sees another's files.
        qltest::temp_dir dir;
        qltest::write_file(dir / "prog.c", std::string(print_helpers) + c.source);
        qltest::run_options opt;
        opt.cwd = dir.path;
        // The driver gets the built binaries and the runtime library directory, the QLLIB path
        // ending in a slash. VONK and ZARN_OPTS are removed so that no options from the caller's
        // environment join the listed ones.
        opt.env = {std::string("VONKPATH=") + QL_BIN_DIR, std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
        opt.unset_env = {"VONK", "ZARN_OPTS"};
        strings argv{qltest::bin("zarn"), "-o", "prog"};
        // The option set goes between "-o prog" and the source name.
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back("prog.c");
        auto built = qltest::run(argv, opt);
        // ASSERT: a build failure ends the test, so the remaining option sets for this program are
        // not tried.
        ASSERT_EQ(built.status, 0) << label << built.out << built.err;
        // The run gets default run_options, not the build's cwd or environment, so the program is
        // named by its full path in the directory.
        auto ran = qltest::run({qltest::bin("qlrun"), "-l", "100000000", dir / "prog"});
        // Output and status are compared separately, and each failure is tagged with the option
        // set and the run's standard error.
        EXPECT_EQ(ran.out, c.output) << label << ran.err;
        EXPECT_EQ(ran.status, c.status) << label << ran.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Codegen, Programs, ::testing::ValuesIn(programs),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
