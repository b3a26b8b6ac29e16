// Valid C that the compiler must take without false errors or warnings, and
// the messages that stay where they are deserved: source snippets through
// the vonk binary, plus a corpus of complete C89 programs.
#include "run_tool.h"
#include "snippet_case.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using vonktest::at;
using vonktest::case_name;
using vonktest::compile;
using valid_case = vonktest::snippet_case;

// Each case is a name, option words, source text, the exact expected stderr and the expected
// status.
class ValidC : public ::testing::TestWithParam<valid_case> {};

TEST_P(ValidC, ExactMessagesAndStatus)
{
    const valid_case &c = GetParam();
    // The comparison is exact, so any extra, missing or reordered message fails the case.
    qltest::run_result r = compile(c.options, c.source);
    EXPECT_EQ(r.err, c.messages);
    EXPECT_EQ(r.status, c.status);
}

// Type names that begin with a qualifier.
const valid_case type_name_cases[] = {
    {"cast_to_const_pointer", {"-warn=7"}, "int f(char *p);\nint f(char *p) { return *(const char *)p; }\n", "", 0},
    {"cast_to_volatile_pointer", {"-warn=8"}, "char f(char *p);\nchar f(char *p) { return *(volatile char *)p; }\n",
     "", 0},
    {"sizeof_const_int", {"-warn=7"}, "unsigned long n = sizeof(const int) + sizeof(volatile const char *);\n", "", 0},
    {"va_arg_const_char_pointer", {},
     "typedef char *va_list;\n"
     "int f(int n, ...) { va_list ap; const char *s; ap = (char *)&n + sizeof n;\n"
     "  s = (*(const char **)((ap += sizeof(const char *)) - sizeof(const char *))); return *s; }\n",
     "", 0},
    {"const_alone_is_const_int", {}, "int f(long x) { return (const)x + sizeof(const); }\n", "", 0},
};
// The high -warn levels make hidden warning levels visible, so any spurious message shows.
// "(const)" alone is accepted as const int.
INSTANTIATE_TEST_SUITE_P(TypeNames, ValidC, ::testing::ValuesIn(type_name_cases), case_name);

// The address of an array element that is itself an array, and of the
// whole array.
const valid_case address_cases[] = {
    {"first_row_is_a_row", {},
     "int rows[2][3];\nint (*f(int w))[3] { return w ? &rows[1] : &rows[0]; }\nint (*g(void))[2][3] { return &rows; }\n",
     "", 0},
    {"whole_array_is_not_a_row", {}, "int rows[2][3];\nint (*f(void))[3] { return &rows; }\n",
     at(2, "warning [3]: conversion between incompatible pointer types"), 0},
};
// &rows[1] has type int (*)[3], while &rows has type int (*)[2][3]. Returning &rows where int
// (*)[3] is expected is a level-3 warning with status 0.
INSTANTIATE_TEST_SUITE_P(Addresses, ValidC, ::testing::ValuesIn(address_cases), case_name);

// Old-style definitions after a prototype: the promoted parameter types
// must match the prototype's.
const valid_case old_style_cases[] = {
    {"pointer_parameters", {},
     "void f(int *); void f(p) int *p; { *p = 0; }\n"
     "void g(char *, short **); void g(p, q) char *p; short **q; { *p = 0; **q = 0; }\n",
     "", 0},
    {"array_parameter", {}, "void f(char *); void f(x) char x[]; { x[0] = 0; }\n", "", 0},
    {"float_against_double", {}, "void f(double); void f(x) float x; { x = 1; }\n", "", 0},
    {"char_against_int", {}, "void f(int); void f(c) char c; { c = 1; }\n", "", 0},
    {"char_against_char", {}, "void f(char); void f(c) char c; { c = 1; }\n",
     at(1, "error: function 'f()' default promotion / prototype mismatch"), 1},
    {"float_against_float", {}, "void f(float); void f(x) float x; { x = 1; }\n",
     at(1, "error: function 'f()' default promotion / prototype mismatch"), 1},
    {"prototype_kept_after_definition", {},
     "void put(char *);\nvoid put(s) char *s; { *s = 0; }\nvoid g(void) { int i; put(&i); }\n",
     at(3, "warning [3]: conversion between incompatible pointer types"), 0},
    {"different_pointers", {}, "void f(char *); void f(p) int *p; { *p = 0; }\n",
     at(1, "error: function 'f()' prototype mismatch"), 1},
};
// Old-style char and float parameters promote to int and double, so prototypes with int or double
// match them and prototypes with char or float are errors. After the definition, the prototype
// still checks calls, so passing an int pointer to put warns.
INSTANTIATE_TEST_SUITE_P(OldStyle, ValidC, ::testing::ValuesIn(old_style_cases), case_name);

// Character and floating constants.
const valid_case constant_cases[] = {
    {"multi_character_hidden_by_default", {}, "int a = 'ab';\nlong q = 'QLCC';\n", "", 0},
    {"multi_character_at_level_6", {"-warn=7"}, "int a = 'ab';\n",
     at(1, "warning [6]: multi-character constant 'ab' is possibly non-portable"), 0},
    {"multi_character_value", {}, "int a[('AB' == 0x4142) + ('QLCC' == 0x514C4343L)];\nint a[2];\n", "", 0},
    {"five_characters", {}, "int a = 'abcde';\n", at(1, "error: character constant unterminated or too long"), 1},
    {"question_mark_escape", {"-warn=7"}, "char q = '\\?';\nchar *s = \"\\?\\?=\";\nint a['\\?' == 63];\n", "", 0},
    {"double_out_of_range", {}, "double d = 1e1000;\n",
     at(1, "warning [3]: floating point constant not within range of type 'double'"), 0},
    {"float_out_of_range", {}, "float f = 1e39f;\nfloat g = 3e38f;\n",
     at(1, "warning [3]: floating point constant not within range of type 'float'"), 0},
    {"long_double_exponents", {"-longdouble=yes"}, "long double a = 1e-4000L;\nlong double b = 1.5e4932L;\n",
     at(2, "warning [3]: floating point constant not within range of type 'double'"), 0},
    {"long_double_exponent_beyond", {"-longdouble=yes"}, "long double a = 1e4933L;\n",
     at(1, "error: floating point constant expected"), 1},
    {"double_exponent_limit", {}, "double a = 1e1499;\ndouble b = 1e-1500;\n",
     at(1, "warning [3]: floating point constant not within range of type 'double'") +
         at(2, "error: floating point constant expected"),
     1},
};
// The array is declared twice; the second declaration has size 2, so both comparisons must be
// true, with 'AB' packed as 0x4142. Five characters are too long. 1e39f is outside float and 3e38f
// is not. For long double, 1.5e4932L warns (naming 'double') and 1e4933L is an error. For double,
// 1e1499 warns and 1e-1500 is an error.
INSTANTIATE_TEST_SUITE_P(Constants, ValidC, ::testing::ValuesIn(constant_cases), case_name);

// Comparisons of unsigned operands: message 95 exactly when the result is
// fixed; no range warning for the operands of a binary operator.
const valid_case comparison_cases[] = {
    {"not_constant", {},
     "int f(unsigned u) { return (0 < u) + (u == -1) + (u == ~0) + (u != -1) + (u > 0) + (u <= 0) + (u < -1); }\n",
     "", 0},
    {"always_true_and_false", {},
     "int f(unsigned u) { return (u >= 0) + (u < 0) + (0 > u) + (0 <= u); }\n",
     at(1, "warning [3]: 'unsigned int' is always positive") + at(1, "warning [3]: 'unsigned int' is always positive") +
         at(1, "warning [3]: 'unsigned int' is always positive") + at(1, "warning [3]: 'unsigned int' is always positive"),
     0},
    {"promoted_to_int", {},
     "struct s { unsigned b : 3; };\n"
     "int f(unsigned char c, struct s *p) { return (c == -1) + (p->b < 0) + (p->b == 7) + (0 < p->b); }\n",
     at(2, "warning [3]: 'unsigned char' is always positive") + at(2, "warning [3]: 'unsigned int' is always positive"),
     0},
    {"operands_not_range_checked", {},
     "struct s { unsigned b : 5; };\n"
     "int f(unsigned u, char c, struct s *p) { return (u & ~1) + ((unsigned short)c ^ (signed char)-103) + (p->b & ~7)"
     " + (u | -2) + (u + -1); }\n",
     "", 0},
    {"assignment_still_range_checked", {},
     "unsigned char c = -1;\nint f(unsigned u) { u = -2; return u; }\n",
     at(1, "warning [3]: constant -1 not within range of type 'unsigned char'") +
         at(2, "warning [3]: constant -2 not within range of type 'unsigned int'"),
     0},
};
INSTANTIATE_TEST_SUITE_P(Comparisons, ValidC, ::testing::ValuesIn(comparison_cases), case_name);

// Sequence points (shown with -warn=5) and reachability.
const valid_case sequence_cases[] = {
    {"initialiser_ends_full_expression", {"-warn=5"}, "int f(int i) { int n = i++; return i + n; }\n", "", 0},
    {"object_through_pointer", {"-warn=5"},
     "struct d { int *p; };\n"
     "int f(int *p, struct d *d) { return p[0]++ + (p != 0) + (*d->p++ + (d != 0)) + ((*p)++ + (p == 0)); }\n",
     "", 0},
    {"conditional_arms", {"-warn=5"}, "int f(int i) { return i ? i++ : i--; }\nint g(int i) { return i ? i++ : i; }\n",
     "", 0},
    {"genuine_faults_kept", {"-warn=5"},
     "int f(int i) { return i++ + i++; }\nint g(int *p) { return *p++ + (p != 0); }\n"
     "int h(int i) { return (i ? i++ : 0) + i; }\n",
     at(1, "warning [5]: 'i' modified more than once between sequence points") +
         at(2, "warning [5]: 'p' modified and accessed between sequence points") +
         at(3, "warning [5]: 'i' modified and accessed between sequence points"),
     0},
    {"empty_statement_after_break", {"-warn=8"},
     "int f(int i);\nint f(int i) { switch (i) { case 1: break;; default: break; } for (;;) { break;; } return 0; }\n",
     "", 0},
    {"code_after_empty_statement", {"-warn=4"}, "int f(int i) { for (;;) { break;;\n i = 2; } return i; }\n",
     at(2, "warning [4]: statement not reached"), 0},
};
// Increments through a pointer or in separate conditional arms are not reported. An empty
// statement after break is not "not reached", but a real statement after it is.
INSTANTIATE_TEST_SUITE_P(Sequence, ValidC, ::testing::ValuesIn(sequence_cases), case_name);

// Unknown "pragma" lines are located warnings of level 3.
const valid_case pragma_cases[] = {
    {"unknown_pragma", {}, "int x;\n#pragma pack(1)\nint y;\n", at(2, "warning [3]: option 'pack(1)' not recognised"), 0},
    {"unknown_pragma_hidden", {"-warn=2"}, "#pragma pack(1)\nint y;\n", "", 0},
    {"unknown_pragma_counted", {"-error=4"}, "#pragma pack(1)\nint y;\n", at(1, "error [3]: option 'pack(1)' not recognised"),
     1},
};
// The unknown text is quoted in the message. Level 3 is hidden at -warn=2, and with -error=4 it is
// printed as an error and counted, so the status is 1.
INSTANTIATE_TEST_SUITE_P(Pragmas, ValidC, ::testing::ValuesIn(pragma_cases), case_name);

// Every program of the corpus, preprocessed by pelk, compiles without a
// message at the default level.
TEST(ValidCPrograms, CorpusCompilesClean)
{
    const std::filesystem::path dir = std::string(VONK_TEST_DATA) + "/valid";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code form means a missing directory yields no entries instead of throwing; the
    // ASSERT below then catches the empty list.
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".c")
            files.push_back(entry.path());
    ASSERT_FALSE(files.empty()) << dir;
    qltest::temp_dir tmp;
    for (const auto &file : files) {
        std::string preprocessed = tmp / (file.stem().string() + ".i");
        qltest::run_options opt;
        // Removes CPP_OPTS and QLINC, so values set where the tests run do not reach pelk.
        opt.unset_env = {"CPP_OPTS", "QLINC"};
        // pelk writes the preprocessed .i file, and any failure here stops the test at that file.
        qltest::run_result p = qltest::run({qltest::bin("pelk"), file.string(), preprocessed}, opt);
        ASSERT_EQ(p.status, 0) << file << p.err;
        // The preprocessed text is compiled with no option words, so only default-level messages
        // can appear.
        qltest::run_result r = compile({}, qltest::read_file(preprocessed));
        EXPECT_EQ(r.err, "") << file;
        EXPECT_EQ(r.status, 0) << file;
    }
}

} // namespace
