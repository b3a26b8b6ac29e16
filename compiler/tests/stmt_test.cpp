// Statements and function bodies through the compiler vonk: placement of
// break, continue and case, switch labels, reachability, conditions,
// returns, labels, local declarations and initialisers; a realistic
// program that must pass cleanly; and deeply nested input that must end
// with a message or success, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snippet_case.h"

namespace {

using vonktest::compile;

using stmt_case = vonktest::snippet_case;
using vonktest::at;
using vonktest::case_name;

// A file of the test data directory.
std::string data_file(const std::string &name) { return std::string(VONK_TEST_DATA) + "/" + name; }

class StmtMessages : public ::testing::TestWithParam<stmt_case> {};

// Compiles each case with `compile()`, whose default `check_only` puts `-code=no` ahead of the
// case options. It then compares the whole standard-error text and the exit status exactly, so an
// extra or reordered message fails the case. The source is streamed with each failure, because the
// case name alone does not show what was compiled.
TEST_P(StmtMessages, ExactMessagesAndStatus)
{
    const stmt_case &c = GetParam();
    qltest::run_result r = compile(c.options, c.source);
    EXPECT_EQ(r.err, c.messages) << c.source;
    EXPECT_EQ(r.status, c.status) << c.source;
}

// break, continue, case and default, and the labels of a switch.
const stmt_case placement_cases[] = {
    {"break_outside", {}, "void g(void) {\n break;\n}\n", at(2, "error: break not allowed here"), 1},
    {"continue_outside", {}, "void g(void) {\n continue;\n}\n", at(2, "error: continue not allowed here"), 1},
    {"continue_in_switch", {}, "void g(int k) {\n switch (k) { default: continue; }\n}\n",
     at(2, "error: continue not allowed here"), 1},
    {"break_in_loops", {}, "void g(int k) { while (k) break; do { if (k) continue; break; } while (k); for (;;) break; }\n",
     "", 0},
    {"case_outside", {}, "void g(int k) {\n case 1: k++;\n}\n", at(2, "error: case not allowed here"), 1},
    {"default_outside", {}, "void g(int k) {\n default: k++;\n}\n", at(2, "error: case not allowed here"), 1},
    {"duplicate_case", {}, "void g(int k) {\n switch (k) { case 1: case 1: break; default: break; }\n}\n",
     at(3, "error: duplicate case label 'case 1'"), 1},
    {"duplicate_default", {}, "void g(int k) {\n switch (k) { default: break; case 2: default: break; }\n}\n",
     at(3, "error: duplicate 'default' label"), 1},
    {"first_duplicate_reported", {}, "void g(int k) {\n switch (k) { case 1: case 2: case 2: case 1: default: ; }\n}\n",
     at(3, "error: duplicate case label 'case 1'"), 1},
    {"nested_switch_labels_apart", {"-warn=7"},
     "void g(int k) { switch (k) { case 1: switch (k) { case 1: break; default: break; } default: break; } }\n", "", 0},
    {"switch_without_default", {"-warn=7"}, "void g(int k) {\n switch (k) { case 1: break; }\n}\n",
     at(3, "warning [7]: 'switch' has no 'default' statement"), 0},
    {"empty_switch", {"-warn=7"}, "void g(int k) {\n switch (k) { }\n}\n",
     at(3, "warning [7]: 'switch' has no 'default' statement"), 0},
    {"case_not_constant", {}, "void g(int k) {\n switch (k) { case k: break; default: ; }\n}\n",
     at(2, "error: constant integer expression expected"), 1},
    {"switch_on_double", {}, "void g(double d) {\n switch (d) { default: ; }\n}\n", at(2, "error: integral type expected"), 1},
    {"many_cases", {"-warn=7"},
     [] {
         // Builds one switch with 3000 labels, `case 0:` through `case 20993:`, each a multiple of
         // 7 and so all distinct. Under warn level 7 the expected output is empty, so a large
         // label set must give neither a false duplicate report nor a missing-default warning.
         std::string s = "int g(int k) { switch (k) {";
         for (int i = 0; i < 3000; ++i)
             s += " case " + std::to_string(i * 7) + ":";
         // All 3000 labels fall through to the single `return 1`, and the `default` that follows
         // keeps the warn-7 missing-default warning from firing.
         return s + " return 1; default: return 0; } }\n";
     }(),
     "", 0},
};
// `case_name` turns each table entry's name into the instance suffix, giving test names such as
// `Placement/StmtMessages.ExactMessagesAndStatus/break_outside`. Each name in a table must
// therefore be a valid identifier and unique within that table.
INSTANTIATE_TEST_SUITE_P(Placement, StmtMessages, ::testing::ValuesIn(placement_cases), case_name);

// Unreachable statements and suspicious conditions.
const stmt_case flow_cases[] = {
    {"after_return", {"-warn=4"}, "int x;\nvoid g(void) {\n return;\n x = 1;\n}\n", at(4, "warning [4]: statement not reached"), 0},
    {"label_after_return", {"-warn=5"}, "int x;\nvoid g(void) {\n return;\n lab: x = 1;\n goto lab;\n}\n", "", 0},
    {"before_first_case", {"-warn=7"}, "int x;\nvoid g(int k) {\n switch (k) { x = 1; case 1: ; }\n}\n",
     at(3, "warning [4]: statement not reached") + at(4, "warning [7]: 'switch' has no 'default' statement"), 0},
    {"after_break_in_block", {"-warn=4"}, "void g(int k) {\n while (k) {\n  break;\n  k--;\n }\n}\n",
     at(4, "warning [4]: statement not reached"), 0},
    {"if_both_branches_return", {"-warn=4"}, "int g(int k) {\n if (k) return 1; else return 2;\n k++;\n}\n",
     at(3, "warning [4]: statement not reached"), 0},
    {"if_one_branch_returns", {"-warn=4"}, "int g(int k) {\n if (k) return 1;\n return 2;\n}\n", "", 0},
    {"else_if_chain_all_return", {"-warn=4"},
     "int g(int k) {\n if (k == 1) return 1; else if (k == 2) return 2; else return 3;\n k++;\n}\n",
     at(3, "warning [4]: statement not reached"), 0},
    {"else_if_chain_open_end", {"-warn=4"},
     "int g(int k) {\n if (k == 1) return 1; else if (k == 2) return 2;\n return 3;\n}\n", "", 0},
    {"else_if_chain_empty_last", {"-warn=4"}, "void g(int k) {\n if (k) k++; else if (k > 2) ; else ;\n}\n",
     at(3, "warning [4]: 'if' statement has no effect"), 0},
    {"long_else_if_chain", {"-warn=4"},
     [] {
         std::string s = "int g(int k) {\n";
         for (int i = 0; i < 5000; ++i)
             s += " if (k == " + std::to_string(i) + ") return " + std::to_string(i) + "; else\n";
         return s + " return -1;\n k++;\n}\n";
     }(),
     at(5003, "warning [4]: statement not reached"), 0},
    {"assignment_condition", {"-warn=5"}, "void g(int a) {\n if (a = 2)\n  a++;\n}\n",
     at(2, "warning [5]: assignment in conditional context"), 0},
    {"assignment_in_while", {"-warn=5"}, "int h(void);\nvoid g(int a) {\n while (a = h())\n  ;\n}\n",
     at(3, "warning [5]: assignment in conditional context"), 0},
    {"compared_assignment", {"-warn=5"}, "int h(void);\nvoid g(int a) {\n while ((a = h()) != 0)\n  ;\n}\n", "", 0},
    {"dangling_else", {"-warn=5"}, "void f(void);\nvoid g(int a, int b) {\n if (a) if (b) f(); else f();\n}\n",
     at(4, "warning [5]: dangling 'else' statement"), 0},
    {"braced_else", {"-warn=5"}, "void f(void);\nvoid g(int a, int b) {\n if (a) { if (b) f(); } else f();\n}\n", "", 0},
    {"empty_if", {"-warn=4"}, "void g(int a) {\n if (a);\n}\n", at(3, "warning [4]: 'if' statement has no effect"), 0},
    {"empty_if_else_blocks", {"-warn=4"}, "void g(int a) {\n if (a) {} else {}\n}\n",
     at(3, "warning [4]: 'if' statement has no effect"), 0},
    {"constant_if", {"-warn=5"}, "void f(void);\nvoid g(void) {\n if (3) f();\n}\n",
     at(3, "warning [5]: constant expression used in 'if' statement"), 0},
    {"constant_switch", {"-warn=5"}, "void g(void) {\n switch (2) { default: ; }\n}\n",
     at(2, "warning [5]: constant expression used in 'switch' statement"), 0},
    {"address_condition", {"-warn=5"}, "int x;\nvoid f(void);\nvoid g(void) {\n if (&x) f();\n}\n",
     at(4, "warning [5]: constant expression used in 'if' statement"), 0},
    {"while_one_is_fine", {"-warn=8"}, "void f(void);\nvoid g(void);\nvoid g(void) { while (1) f(); }\n", "", 0},
    {"array_condition", {"-warn=5"}, "int arr[4];\nvoid f(void);\nvoid g(void) {\n if (arr) f();\n}\n",
     at(4, "warning [4]: array type used in 'if' statement"), 0},
    {"structure_condition", {}, "struct s { int a; } x;\nvoid g(void) {\n if (x) ;\n}\n",
     at(3, "error: scalar type expected"), 1},
    {"missing_condition", {}, "void g(void) {\n if ;\n}\n", at(2, "error: expression expected"), 1},
};
// Shares the `StmtMessages` fixture; the `Flow` prefix keeps these instance names apart from the
// other tables even where case names could overlap.
INSTANTIATE_TEST_SUITE_P(Flow, StmtMessages, ::testing::ValuesIn(flow_cases), case_name);

// return statements and the end of a function.
const stmt_case return_cases[] = {
    {"empty_int_function", {"-warn=5"}, "int g(void) {\n}\n", at(2, "warning [5]: no value specified in implicit 'return' statement"),
     0},
    {"return_without_value", {"-warn=5"}, "int g(void) {\n return;\n}\n",
     at(2, "warning [3]: no value specified in 'return' statement"), 0},
    {"value_from_void", {}, "void g(void) {\n return 1;\n}\n", at(2, "error: return value specified to void function"), 1},
    {"void_value_returned", {}, "void f(void);\nint g(void) {\n return f();\n}\n", at(3, "error: return expression of type void"), 1},
    {"local_address", {}, "int *g(void) {\n int x = 1;\n return &x;\n}\n", at(3, "warning [3]: returning address of a local variable"),
     0},
    {"local_array", {}, "char *g(void) {\n char b[4];\n b[0] = 0;\n return b;\n}\n",
     at(4, "warning [3]: returning address of a local variable"), 0},
    {"static_address_fine", {}, "int *g(void) {\n static int x;\n return &x;\n}\n", "", 0},
    {"return_converted", {}, "char g(void) {\n return 300;\n}\n", at(2, "warning [3]: constant 300 not within range of type 'char'"),
     0},
    {"return_pointer_as_int", {}, "int g(int *p) {\n return p;\n}\n",
     at(2, "warning [2]: conversion between incompatible types 'pointer' and 'int'"), 0},
    {"return_loses_const", {}, "char *g(const char *p) {\n return p;\n}\n", at(2, "error: qualifier mismatch"), 1},
    {"return_structure", {"-warn=7"}, "struct s { int a; };\nstruct s make(int a) { struct s r; r.a = a; return r; }\n", "", 0},
};
// The return cases run through the same exact-text check; several expect status 0 despite a
// message, since warnings alone do not fail the compile.
INSTANTIATE_TEST_SUITE_P(Returns, StmtMessages, ::testing::ValuesIn(return_cases), case_name);

// Labels, local declarations, initialisers and function definitions.
const stmt_case body_cases[] = {
    {"undefined_label", {}, "void g(void) {\n goto nowhere;\n}\n", at(3, "error: undefined label 'nowhere'"), 1},
    {"unused_label", {"-warn=5"}, "void g(void) {\n here: ;\n}\n", at(3, "warning [5]: label 'here' declared but not used"), 0},
    {"duplicate_label", {}, "void g(void) {\n a: ;\n a: ;\n goto a;\n}\n", at(3, "error: duplicate label 'a'"), 1},
    {"labels_per_function", {}, "void f(void) { a: goto a; }\nvoid g(void) { a: goto a; }\n", "", 0},
    {"many_labels", {},
     [] {
         std::string s = "void f(int k) {";
         // Because 7 and 3000 share no factor, `i * 7 % 3000` visits every index exactly once, so
         // each label is jumped to by exactly one goto. For example, `i = 1` jumps to `l7` and `i
         // = 429` jumps to `l3`. No label is therefore undefined or unused inside `f`.
         for (int i = 0; i < 3000; ++i)
             s += " l" + std::to_string(i) + ": if (k) goto l" + std::to_string(i * 7 % 3000) + ";";
         return s + "\n l5: ;\n}\nvoid g(void) {\n goto l7;\n}\n";
     }(),
     at(2, "error: duplicate label 'l5'") + at(6, "error: undefined label 'l7'"), 1},
    {"unused_local", {"-warn=5"}, "void g(void) {\n int unused;\n}\n", at(3, "warning [5]: variable/function 'unused' not used"), 0},
    {"unused_parameter", {"-warn=5"}, "void g(int p) {\n}\n", at(2, "warning [5]: variable/function 'p' not used"), 0},
    {"used_before_set", {"-warn=5"}, "int g(void) {\n int x;\n return x;\n}\n",
     at(3, "warning [5]: variable 'x' may be used before set"), 0},
    {"initialised_is_set", {"-warn=5"}, "int g(void) {\n int x = 2;\n return x;\n}\n", "", 0},
    {"block_scopes", {"-warn=4"}, "int g(void) {\n int a = 1;\n { int a = 2; return a; }\n}\n",
     at(3, "warning [4]: definition of 'a' hides an earlier definition"), 0},
    {"parameter_not_hidden", {"-warn=5"}, "int g(int a) {\n { int a = 1; return a; }\n}\n",
     at(3, "warning [5]: variable/function 'a' not used"), 0},
    {"local_initialisers", {"-warn=7"},
     "struct p { int x, y; };\nint g(int a) { int b = a * 2; int arr[] = { 1, 2, 3 }; char s[] = \"ab\";\n"
     " struct p q = { 1, 2 }; struct p r = q; static int c = 4;\n"
     " return b + arr[2] + s[0] + q.x + r.y + c + (int)(sizeof arr + sizeof s); }\n",
     "", 0},
    {"local_initialiser_converted", {}, "int g(void) {\n char c = 300;\n return c;\n}\n",
     at(2, "warning [3]: constant 300 not within range of type 'char'"), 0},
    {"static_initialiser_not_constant", {}, "int g(int a) {\n static int s = a;\n return s;\n}\n",
     at(2, "error: constant expression expected"), 1},
    {"initialiser_too_long", {}, "char s[2] = \"abc\";\n", at(1, "error: too many initialisers"), 1},
    {"initialiser_incomplete", {"-warn=6"}, "int a[4] = { 1, 2 };\n",
     at(1, "warning [6]: initialisation incomplete - remaining fields zeroed"), 0},
    {"initialiser_braces_elided", {"-warn=7"}, "int x[2][2] = { 1, 2, 3, 4 };\n",
     at(1, "warning [7]: partially elided braces on initializer") + at(1, "warning [7]: partially elided braces on initializer"),
     0},
    {"structure_without_braces", {}, "struct s { int a; } x = 5;\n", at(1, "error: '{' expected on initialiser"), 1},
    {"array_size_from_initialiser", {}, "int a[] = { 1, 2, 3 };\nchar s[] = \"abcd\";\n"
     "char t[sizeof a == 12 && sizeof s == 5 ? 1 : -1];\n", "", 0},
    {"function_defined_twice", {}, "int f(void) { return 0; }\nint f(void) { return 1; }\n",
     at(2, "error: illegal redeclaration of 'f'"), 1},
    {"static_redefined_plain", {"-warn=4"}, "static int f(void);\nint f(void) { return 0; }\nint g(void) { return f(); }\n",
     at(2, "warning [4]: function 'f' redeclared, assumed static"), 0},
    {"nested_definition", {}, "void g(void) {\n int h(void) { return 1; }\n}\n", at(2, "error: cannot nest function definition 'h()'"),
     1},
    {"old_style_against_prototype", {}, "int f(char);\nint f(c)\nchar c;\n{ return c; }\n",
     at(4, "error: function 'f()' default promotion / prototype mismatch"), 1},
    {"old_style_parameters", {"-warn=5"}, "int f(a, b)\nint a;\nchar *b;\n{ return a + b[0]; }\n", "", 0},
    {"float_parameter_old_style", {"-warn=5"}, "double f(x)\nfloat x;\n{ return x * 2; }\n", "", 0},
    {"array_parameter_is_pointer", {"-warn=5"}, "int f(char s[]) { int n = 0; while (*s++) n++; return n; }\n", "", 0},
    {"expression_missing_once_silently", {}, "void g(void) {\n ) ;\n ] ;\n}\n", at(3, "error: expression expected"), 1},
};
// The label, declaration and initialiser cases also mix file-scope snippets, such as
// `initialiser_too_long`, into the same statement fixture.
INSTANTIATE_TEST_SUITE_P(Bodies, StmtMessages, ::testing::ValuesIn(body_cases), case_name);

TEST(StmtPrograms, RealisticProgramIsClean)
{
    // Reads the shared sample program from the directory given by `VONK_TEST_DATA` at build time.
    std::string source = qltest::read_file(data_file("realistic.c"));
    // An empty source stops the test here rather than being compiled and counted as clean.
    ASSERT_FALSE(source.empty());
    // The program must stay silent, with status 0, at both warn level 3 and warn level 6.
    for (const char *warn : {"-warn=3", "-warn=6"}) {
        qltest::run_result r = compile({warn}, source);
        EXPECT_EQ(r.err, "") << warn;
        EXPECT_EQ(r.status, 0) << warn;
    }
}

// Unlike `compile()`, this builds the command line by hand with no `-code=no`, so the run goes
// past checking into code generation. `VONK` is unset here as it is in `compile()`. Only standard
// error and the status are checked, not the generated output.
TEST(StmtPrograms, RealisticProgramWithCodeOnEndsWell)
{
    std::string source = qltest::read_file(data_file("realistic.c"));
    qltest::run_options opt;
    opt.input = source;
    opt.unset_env = {"VONK"};
    qltest::run_result r = qltest::run({qltest::bin("vonk")}, opt);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// Deeply nested input ends with a message or with success, never a crash.
struct deep_case {
    // Used by gtest's `PrintTo` hook and by `case_name` to label instances.
    const char *name;
    std::string source;
};

// Without this overload gtest would print the raw object; with it, a failure shows only the case
// name instead of a 100000-fold source.
void PrintTo(const deep_case &c, std::ostream *os) { *os << c.name; }

// Concatenates `n` copies of `s`; `n = 0` gives an empty string.
std::string repeat(const std::string &s, int n)
{
    std::string r;
    // Reserves the final length once, so the 100000 appends per fragment do not reallocate
    // repeatedly.
    r.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// Each `deep_case` repeats its fragment this many times.
constexpr int deep = 100000;

const deep_case deep_cases[] = {
    {"parentheses", "int f(int x) { return " + repeat("(", deep) + "x" + repeat(")", deep) + "; }\n"},
    {"blocks", "void f(void) " + repeat("{", deep) + repeat("}", deep) + "\n"},
    {"ifs", "void f(int a) { " + repeat("if (a) ", deep) + "a++; }\n"},
    {"loops", "void f(int a) { " + repeat("while (a) ", deep) + "a--; }\n"},
    {"else_ifs", "void f(int a) { " + repeat("if (a) a++; else ", deep) + "a--; }\n"},
    {"unary_minus", "int f(int a) { return " + repeat("- ", deep) + "a; }\n"},
    {"casts", "int f(int a) { return " + repeat("(int)", deep) + "a; }\n"},
    {"assignments", "void f(void) { int a; " + repeat("a = ", deep) + "1; }\n"},
    {"commas", "int f(int a) { return " + repeat("a, ", deep) + "a; }\n"},
    {"sums", "int f(int a) { return " + repeat("a + ", deep) + "a; }\n"},
    {"logical", "int f(int a) { return " + repeat("a && ", deep) + "a; }\n"},
    {"conditionals", "int f(int a) { return " + repeat("a ? 1 : ", deep) + "a; }\n"},
    {"subscripts", "int f(int *a) { return " + repeat("a[", deep) + "0" + repeat("]", deep) + "; }\n"},
    {"calls", "int g(int); int f(void) { return " + repeat("g(", deep) + "1" + repeat(")", deep) + "; }\n"},
    {"initialiser_braces", "int x = " + repeat("{", deep) + "1" + repeat("}", deep) + ";\n"},
    {"array_dimension", "int a[" + repeat("(", deep) + "1" + repeat(")", deep) + "];\n"},
    {"sizeofs", "long f(void) { return " + repeat("sizeof ", deep) + "1; }\n"},
};

class StmtDeep : public ::testing::TestWithParam<deep_case> {};

TEST_P(StmtDeep, EndsWithAMessageOrSuccess)
{
    // Compiles check-only with no options, so only the front end's handling of the depth is
    // exercised.
    qltest::run_result r = compile({}, GetParam().source);
    // Only 0 (success) and 1 (reported error) are accepted; any other status, such as one from a
    // signal or abort, fails the case.
    EXPECT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status;
    // Sanitizer and fatal-error reports on standard error fail the case even when the status is 0
    // or 1.
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos);
    EXPECT_EQ(r.err.find("FATAL"), std::string::npos);
    // On success the compiler must print nothing at all. On failure the output must begin with a
    // line-1 error, since `rfind(prefix, 0) == 0` is true only when the text starts with `prefix`.
    if (r.status == 0)
        EXPECT_EQ(r.err, "");
    else
        EXPECT_EQ(r.err.rfind("\"<stdin>\", line 1: error: ", 0), 0u) << r.err.substr(0, 300);
}
// The instance suffix comes from `case_name`, so each nesting form reports separately.
INSTANTIATE_TEST_SUITE_P(Nesting, StmtDeep, ::testing::ValuesIn(deep_cases), case_name);

// Long flat constructs are handled without nesting and without errors.
TEST(StmtDeep, LongFlatConstructsSucceed)
{
    // These names pick a subset of `deep_cases` that must compile outright, which is stricter than
    // the status-0-or-1 rule above. A name with no matching entry in the table runs nothing.
    const char *sources[] = {"blocks", "else_ifs", "sums", "logical", "commas", "assignments"};
    for (const deep_case &c : deep_cases) {
        for (const char *name : sources) {
            // Matches each table entry against the chosen names, so each selected source is
            // compiled once.
            if (std::string(c.name) != name)
                continue;
            // Uses the same check-only compile as the parameterised nesting test, and requires
            // empty output with status 0.
            qltest::run_result r = compile({}, c.source);
            EXPECT_EQ(r.err, "") << name;
            EXPECT_EQ(r.status, 0) << name;
        }
    }
}

} // namespace
