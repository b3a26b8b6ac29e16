// Expressions through the compiler vonk: operand checks, conversions,
// comparisons, sequence points, sizeof, calls with prototype and format
// checks, and constant folding seen through constant expressions. Each case
// is a snippet with the exact message lines and exit status it must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snippet_case.h"

namespace {

using vonktest::compile;

using expr_case = vonktest::snippet_case;
using vonktest::at;
using vonktest::case_name;

// Empty fixture: TestWithParam supplies GetParam, and every suite instantiated below runs the one
// test body through this class, once per row. A row gives, in order, a label, the compiler
// options, the snippet source, the exact message text expected and the exit status expected. The
// table names set each gtest prefix, such as Operands or Folding. Labels only need to be unique
// within one table, because rows in different suites sit under different prefixes.
class ExprMessages : public ::testing::TestWithParam<expr_case> {};

// Compiles one snippet and checks the whole result against its row. No fixture state is set up or
// shared, so rows are independent and may run in any order. Adding a case means adding a row to a
// table and nothing here. A new kind of check, such as inspecting generated code, would need a new
// test body, because this one only looks at messages and status.
TEST_P(ExprMessages, ExactMessagesAndStatus)
{
    // The reference points at the row gtest is running. The row lives in a namespace-scope array
    // that outlives the test, so the reference never dangles.
    const expr_case &c = GetParam();
    // The snippet is compiled with exactly the row's options: an empty brace list means default
    // settings. The result carries the message text in err and the exit status in status. Line
    // numbers in the expected messages count lines of c.source, so prepending text to a snippet
    // shifts every expected line.
    qltest::run_result r = compile(c.options, c.source);
    // The message text is compared as one string, so the count, wording and order of messages must
    // all match. For example, trad_float_arithmetic_in_double expects five warnings in a fixed
    // sequence, including the same float-to-double cast twice, and any extra, missing or reordered
    // line fails the row. Rows that expect no messages use an empty string. On failure the source
    // is streamed after the diff, which identifies the snippet.
    EXPECT_EQ(r.err, c.messages) << c.source;
    // EXPECT rather than ASSERT, so a wrong status is still reported when the messages also
    // differed. In every row that expects an "error:" line the status is 1. Rows whose messages
    // are only warnings, or that expect nothing, use 0. This holds for division_by_zero_stays as
    // well: its warning does not lower the status its error brings.
    EXPECT_EQ(r.status, c.status) << c.source;
}

// Operands that are not lvalues, not of the required type, or not there.
const expr_case operand_cases[] = {
    {"assign_to_constant", {}, "int g(void) { 3 = 4; return 0; }\n", at(1, "error: l-value required"), 1},
    {"assign_to_enum_constant", {}, "enum { A };\nvoid g(void) { A = 1; }\n", at(2, "error: l-value required"), 1},
    {"assign_to_array", {}, "void g(int *p) { int a[3]; a = p; }\n", at(1, "error: l-value required"), 1},
    {"increment_const", {}, "void g(void) { const int c = 1; c++; }\n", at(1, "error: modified 'const' value"), 1},
    {"assign_const_member", {}, "const struct { int a; } s = { 1 };\nvoid g(void) { s.a = 2; }\n",
     at(2, "error: modified 'const' value"), 1},
    {"no_such_member", {}, "struct s { int a; } x;\nint g(void) { return x.b; }\n",
     at(2, "error: 'b' is not a struct/union member"), 1},
    {"member_of_int", {}, "int g(int i) { return i.a; }\n", at(1, "error: 'a' is not a struct/union member"), 1},
    {"deref_int", {}, "int g(int i) { return *i; }\n", at(1, "error: error dereferencing a pointer"), 1},
    {"call_int", {}, "int g(int i) { return i(); }\n", at(1, "error: function type expected"), 1},
    {"index_int", {}, "int g(int i) { return i[2]; }\n", at(1, "error: pointer type expected"), 1},
    {"arrow_on_int", {}, "int g(int i) { return i->a; }\n", at(1, "error: pointer type expected"), 1},
    {"pointer_plus_pointer", {}, "int *g(int *p, int *q) { return p + q; }\n", at(1, "error: integral type expected"), 1},
    {"int_minus_pointer", {}, "long g(int *p, int i) { return i - p; }\n",
     at(1, "error: cannot subtract a pointer from an integral value"), 1},
    {"double_modulo", {}, "int g(double d) { return d % 2; }\n", at(1, "error: integral type expected"), 1},
    {"pointer_times", {}, "int g(int *p) { return p * 2; }\n", at(1, "error: arithmetic type expected"), 1},
    {"double_shift", {}, "int g(double d) { return d << 2; }\n", at(1, "error: integral type expected"), 1},
    {"complement_double", {}, "int g(double d) { return ~d; }\n", at(1, "error: integral type expected"), 1},
    {"not_structure", {}, "struct s { int a; } x;\nint g(void) { return !x; }\n", at(2, "error: scalar type expected"), 1},
    {"minus_structure", {}, "struct s { int a; } x;\nint g(void) { return -x; }\n",
     at(2, "error: arithmetic type expected"), 1},
    {"void_pointer_arithmetic", {}, "void *g(void *p) { return p + 1; }\n", at(1, "error: an object type expected"), 1},
    {"pointer_difference_types", {"-warn=4"}, "long g(int *p, char *q) { return p - q; }\n",
     at(1, "warning [4]: pointer difference between different pointer types"), 0},
    {"undefined_identifier", {}, "int g(void) { return y; }\n", at(1, "error: undefined identifier 'y'"), 1},
    {"implicit_function", {}, "int g(void) { return h(1); }\n", at(1, "warning [3]: implicitly declared function: 'int h()'"), 0},
    {"unsigned_negation", {"-warn=5"}, "long g(unsigned u) { return -u; }\n",
     at(1, "warning [5]: unary '-' applied to unsigned expression"), 0},
    {"not_of_constant", {"-warn=7"}, "int g(void) { return !0; }\n",
     at(1, "warning [7]: '!' operator used with a constant expression"), 0},
    {"char_index_reversed", {"-warn=6"}, "int a[4];\nint g(char c) { return c[a]; }\n",
     at(2, "warning [6]: use of 'char' as array index is possibly non-portable"), 0},
    {"missing_operand", {}, "int g(int a) { return a * ; }\n", at(1, "error: identifier expected"), 1},
};
// Registers the operand rows under the Operands prefix, with case_name producing each instance's
// suffix. In these rows a warning above level 3 appears only when an option -warn=N with N at
// least that level is passed; rows without options show only levels 1 to 3. For example,
// implicit_function gets warning [3] with no options, while unsigned_negation needs -warn=5 for
// its level-5 warning. Among these rows only missing_operand is a syntax error; the others fail or
// warn on types.
INSTANTIATE_TEST_SUITE_P(Operands, ExprMessages, ::testing::ValuesIn(operand_cases), case_name);

// Assignments, casts and the implicit conversions with their warnings.
const expr_case conversion_cases[] = {
    {"pointer_to_int", {}, "int g(int *p) { int i; i = p; return i; }\n",
     at(1, "warning [2]: conversion between incompatible types 'pointer' and 'int'"), 0},
    {"pointer_to_short", {"-warn=6"}, "short g(int *p) { short s; s = p; return s; }\n",
     at(1, "warning [2]: conversion between incompatible types 'pointer' and 'short'") +
         at(1, "warning [3]: dangerous truncation of pointer to 'short'") +
         at(1, "warning [6]: a cast from 'pointer' to 'short' loses accuracy"),
     0},
    {"int_to_pointer", {}, "int *g(int i) { int *p; p = i; return p; }\n",
     at(1, "warning [2]: conversion between incompatible types 'int' and 'pointer'"), 0},
    {"zero_to_pointer", {"-warn=7"}, "int *g(void) { int *p; p = 0; return p; }\n",
     at(1, "warning [7]: implicit cast of 0 to pointer type"), 0},
    {"constant_out_of_char", {}, "char c;\nvoid g(void) { c = 300; }\n",
     at(2, "warning [3]: constant 300 not within range of type 'char'"), 0},
    {"negative_into_unsigned_char", {}, "unsigned char c;\nvoid g(void) { c = -1; }\n",
     at(2, "warning [3]: constant -1 not within range of type 'unsigned char'"), 0},
    {"unsigned_constant_into_int", {}, "int i;\nvoid g(void) { i = 0x80000000; }\n",
     at(2, "warning [3]: constant 0x80000000 not within range of type 'int'"), 0},
    {"narrowing_loses_accuracy", {"-warn=6"}, "char g(long l) { char c; c = l; return c; }\n",
     at(1, "warning [6]: a cast from 'long' to 'char' loses accuracy"), 0},
    {"widening_is_silent", {"-warn=7"}, "long g(char c) { long l; l = c; return l; }\n", "", 0},
    {"implicit_cast_level_8", {"-warn=8"}, "extern long l;\nvoid g(char c);\nvoid g(char c) { l = c; }\n",
     at(3, "warning [8]: implicit cast from 'char' to 'long'"), 0},
    {"incompatible_pointers", {}, "int *p;\nvoid g(char *q) { p = q; }\n",
     at(2, "warning [3]: conversion between incompatible pointer types"), 0},
    {"incompatible_structures", {}, "struct a { int x; } s;\nstruct b { int x; } t;\nvoid g(void) { s = t; }\n",
     at(3, "warning [2]: conversion between incompatible types 'b' and 'a'"), 0},
    {"qualifier_lost", {"-warn=4"}, "char *p;\nvoid g(const char *q) { p = q; }\n",
     at(2, "error: qualifier mismatch"), 1},
    {"qualifier_lost_in_argument", {"-warn=4"}, "void f(char *);\nvoid g(const char *q) { f(q); }\n",
     at(2, "warning [4]: implicit cast of pointer loses const/volatile qualifier"), 0},
    {"void_pointer_both_ways", {"-warn=7"}, "void *v;\nint *p;\nvoid g(void) { v = p; p = v; }\n", "", 0},
    {"int_to_enumeration", {"-warn=6"}, "enum e { A, B } x;\nvoid g(void) { x = 1; x = B; }\n",
     at(2, "warning [6]: implicit cast of 'int' to enumeration value"), 0},
    {"qualified_enumerations_apart", {"-warn=6"},
     "enum a { A1, A2 };\nenum b { B1, B2 };\nvoid f(const enum a);\nvoid h(const enum b);\n"
     "void g(enum a x, const enum a y) {\n f(x); f(A1); f(y);\n h(y);\n h(B1);\n}\n",
     at(7, "warning [6]: implicit cast of 'a' to enumeration value"), 0},
    {"cast_structure", {}, "struct s { int a; } x;\nint g(void) { return (int)x; }\n",
     at(2, "error: illegal cast from 's' to 'int'"), 1},
    {"cast_void_value", {}, "void f(void);\nint g(void) { return (int)f(); }\n",
     at(2, "error: illegal cast from 'void' to 'int'"), 1},
    {"cast_pointer_to_double", {}, "double g(int *p) { return (double)p; }\n",
     at(1, "error: illegal cast from 'pointer' to 'double'"), 1},
    {"cast_void_to_void", {"-warn=7"}, "void f(void);\nvoid g(void) { (void)f(); }\n",
     at(2, "warning [7]: unnecessary cast to 'void'"), 0},
    {"cast_pointer_to_int_silent", {"-warn=7"}, "long g(int *p) { return (long)p; }\n", "", 0},
    {"assign_void", {}, "void f(void);\nint g(void) { int i; i = f(); return i; }\n",
     at(2, "error: illegal cast from 'void' to 'int'"), 1},
    {"float_arithmetic_stays_float", {"-warn=8"},
     "float g(float x);\nfloat g(float x) { float y; y = x * x; return y; }\n", "", 0},
    {"trad_float_arithmetic_in_double", {"-warn=8", "-trad=yes"}, "float g(x) float x; { float y; y = x * x; return y; }\n",
     at(1, "warning [7]: function not using ANSI style parameters") +
         at(1, "warning [8]: 'g' has not been previously declared") +
         at(1, "warning [8]: implicit cast from 'float' to 'double'") +
         at(1, "warning [8]: implicit cast from 'float' to 'double'") +
         at(1, "warning [8]: implicit cast from 'double' to 'float'"),
     0},
    // Structures cannot be compared (no code could do it): an error.
    {"structure_compared", {}, "struct s { int a; } x, y;\nint g(void) { return x == y; }\n",
     at(2, "error: scalar type expected"), 1},
    {"pointer_compared_with_int", {}, "int g(int *p, double d) { return p == d; }\n", at(1, "error: type mismatch error"), 1},
};
// Conversion rows. Several show one construct treated differently by context. Assigning a const
// char pointer to a char pointer is an error ("qualifier mismatch"), but passing it to a char
// pointer parameter is only warning [4]. Widening char to long is silent at -warn=7 but reported
// at -warn=8. An enumeration passed to a parameter of a different enumeration type warns even when
// both are const-qualified, while the same type with and without const is silent. Assigning a
// pointer to a short yields three warnings in a fixed order.
INSTANTIATE_TEST_SUITE_P(Conversions, ExprMessages, ::testing::ValuesIn(conversion_cases), case_name);

// Comparisons, divisions and shifts.
const expr_case comparison_cases[] = {
    {"unsigned_below_zero", {}, "int g(unsigned u) { return u < 0; }\n",
     at(1, "warning [3]: 'unsigned int' is always positive"), 0},
    {"unsigned_equals_minus_one", {}, "int g(unsigned long u) { return u == -1; }\n", "", 0},
    {"unsigned_equals_zero", {}, "int g(unsigned u) { return u == 0; }\n", "", 0},
    {"zero_above_unsigned", {}, "int g(unsigned u) { return 0 > u; }\n",
     at(1, "warning [3]: 'unsigned int' is always positive"), 0},
    {"char_against_minus_one", {"-warn=6"}, "int g(char c) { return c == -1; }\n",
     at(1, "warning [6]: use of 'char' is possibly non-portable"), 0},
    {"incompatible_pointer_compare", {}, "int g(int *p, char *q) { return p < q; }\n",
     at(1, "warning [3]: conversion between incompatible pointer types"), 0},
    {"pointer_against_zero", {"-warn=6"}, "int g(int *p) { return p != 0; }\n", "", 0},
    {"division_by_zero", {}, "int g(int i) { return i / 0; }\n", at(1, "warning [3]: division by zero"), 0},
    {"remainder_by_zero", {}, "int g(int i) { return i % 0; }\n", at(1, "warning [3]: division by zero"), 0},
    {"constant_division_by_zero", {}, "int g(void) { return 1 / 0; }\n", at(1, "warning [3]: division by zero"), 0},
    {"shift_too_far", {"-warn=4"}, "int g(int i) { return i << 32; }\n",
     at(1, "warning [4]: shift by 32 outside range of 'int'"), 0},
    {"shift_negative", {"-warn=4"}, "int g(int i) { return i >> -1; }\n",
     at(1, "warning [4]: shift by -1 outside range of 'int'"), 0},
    {"shift_char_promoted", {"-warn=4"}, "int g(char c) { return c << 31; }\n", "", 0},
    {"shift_assign_too_far", {"-warn=4"}, "short s;\nvoid g(void) { s <<= 16; }\n",
     at(2, "warning [4]: shift by 16 outside range of 'short'"), 0},
};
// Comparison, division and shift rows. An unsigned value tested with < 0 or 0 > u warns that it is
// always positive, but == 0 and == -1 against an unsigned long stay silent. Shift counts are
// checked against the width of the left operand's type: int allows 0 to 31, so 32 and -1 warn, and
// short warns at 16. A char operand is promoted to int first, so c << 31 is within range and
// silent. Division by a literal zero warns for both / and %, constant or not.
INSTANTIATE_TEST_SUITE_P(Comparisons, ExprMessages, ::testing::ValuesIn(comparison_cases), case_name);

// Sequence points, use before set and discarded values.
const expr_case sequence_cases[] = {
    {"modified_twice", {"-warn=5"}, "int g(void) { int i = 0; i = i++ + i++; return i; }\n",
     at(1, "warning [5]: 'i' modified more than once between sequence points"), 0},
    {"assigned_index_is_fine", {"-warn=5"}, "int g(void) { int i = 0, a[4]; a[i] = i++; return a[0]; }\n", "", 0},
    {"modified_and_accessed", {"-warn=5"}, "int g(void) { int i = 0; return i++ + i; }\n",
     at(1, "warning [5]: 'i' modified and accessed between sequence points"), 0},
    {"separated_by_comma", {"-warn=5"}, "int g(void) { int i = 0; return i++, i++; }\n", "", 0},
    {"separated_by_and", {"-warn=5"}, "int g(void) { int i = 0; return i++ && i++; }\n", "", 0},
    {"compound_with_itself", {"-warn=5"}, "int g(void) { int i = 1; i += i; return i; }\n", "", 0},
    {"compound_and_increment", {"-warn=5"}, "int g(void) { int i = 1; i += i++; return i; }\n",
     at(1, "warning [5]: 'i' modified more than once between sequence points"), 0},
    {"argument_modified_and_read", {"-warn=5"}, "int f(int, int);\nint g(void) { int i = 0; return f(i++, i); }\n",
     at(2, "warning [5]: 'i' modified and accessed between sequence points"), 0},
    {"used_before_set", {"-warn=5"}, "int g(void) { int x; return x + 1; }\n",
     at(1, "warning [5]: variable 'x' may be used before set"), 0},
    {"used_before_set_once", {"-warn=5"}, "int g(void) { int x, y; y = x; y = x + y; return y; }\n",
     at(1, "warning [5]: variable 'x' may be used before set"), 0},
    {"set_through_address", {"-warn=5"}, "void f(int *);\nint g(void) { int x; f(&x); return x; }\n", "", 0},
    {"set_by_assignment", {"-warn=5"}, "int g(void) { int x; x = 2; return x; }\n", "", 0},
    {"pointer_used_before_set", {"-warn=5"}, "int g(void) { int *p; return *p; }\n",
     at(1, "warning [5]: variable 'p' may be used before set"), 0},
    {"sizeof_does_not_use", {"-warn=5"}, "long g(void) { int x; return sizeof(x + 1); }\n", "", 0},
    {"discarded_value", {"-warn=5"}, "void g(int i) { i + 1; }\n", at(1, "warning [5]: result of expression has been discarded"),
     0},
    {"ignored_return", {"-warn=5"}, "int f(void);\nvoid g(void) { f(); }\n",
     at(2, "warning [5]: ignored return value from function f"), 0},
    {"ignored_through_pointer", {"-warn=5"}, "void g(int (*fp)(void)) { fp(); }\n",
     at(1, "warning [5]: ignored return value from function "), 0},
    {"cast_to_void_is_silent", {"-warn=7"}, "int f(void);\nvoid g(void) { (void)f(); }\n", "", 0},
    {"assignment_condition", {"-warn=5"}, "int g(int a, int b) { return (a = b) ? 1 : 2; }\n",
     at(1, "warning [5]: assignment in conditional context"), 0},
};
// Sequence-point and use rows, all at -warn=5 or above. The comma operator and && each separate
// two increments of i, so those rows are silent. In contrast, i++ + i++ and i += i++ modify i
// twice, and i++ + i or f(i++, i) read and write it without a separator. The operand of sizeof is
// not evaluated, so an unset x inside it is not a use. Passing &x counts as setting x.
// used_before_set_once expects a single warning although x is read twice.
INSTANTIATE_TEST_SUITE_P(Sequences, ExprMessages, ::testing::ValuesIn(sequence_cases), case_name);

// sizeof, the address operator and the conditional operator.
const expr_case unary_cases[] = {
    {"sizeof_values", {}, "struct s { char c; int i; } x;\nint a[10];\n"
     "char t[sizeof a == 40 && sizeof x == 6 && sizeof \"abc\" == 4 && sizeof a[0] == 4 && sizeof(struct s *) == 4"
     " && sizeof(short) == 2 && sizeof &a == 4 ? 1 : -1];\n", "", 0},
    {"sizeof_int16", {"-int=16"}, "char t[sizeof(int) == 2 && sizeof 1 == 2 && sizeof 1L == 4 ? 1 : -1];\n", "", 0},
    {"sizeof_function", {}, "int f(void);\nlong g(void) { return sizeof f; }\n", at(2, "error: illegal 'sizeof' operation"), 1},
    {"sizeof_function_type", {}, "long g(void) { return sizeof(int (void)); }\n", at(1, "error: illegal 'sizeof' operation"), 1},
    {"sizeof_incomplete", {}, "struct later;\nextern struct later l;\nlong g(void) { return sizeof l; }\n",
     at(3, "error: illegal 'sizeof' operation"), 1},
    {"sizeof_bit_field", {}, "struct s { unsigned b : 3; } x;\nlong g(void) { return sizeof x.b; }\n",
     at(2, "error: illegal 'sizeof' operation"), 1},
    {"sizeof_void", {}, "long g(void) { return sizeof(void); }\n", at(1, "error: illegal 'sizeof' operation"), 1},
    {"sizeof_string_makes_no_literal", {}, "long g(void) { return sizeof \"abc\"; }\n", "", 0},
    {"address_of_bit_field", {}, "struct s { unsigned b : 3; } x;\nvoid *g(void) { return &x.b; }\n",
     at(2, "error: & operator may not be applied to bitfields"), 1},
    {"address_of_register", {}, "int *g(void) { register int r = 1; return &r; }\n",
     at(1, "error: & operator on register variable 'r'"), 1},
    {"address_of_register_array", {}, "void f(int *);\nvoid g(void) { register int a[2]; f(&a[0]); }\n",
     at(2, "error: & operator on register variable 'a'"), 1},
    {"register_array_as_pointer", {}, "void f(int *);\nvoid g(void) { register int a[2]; f(a); }\n",
     at(2, "error: implicit conversion to pointer on register variable 'a'"), 1},
    {"address_of_constant", {}, "int *g(void) { return &3; }\n", at(1, "error: l-value required"), 1},
    {"address_of_function", {"-warn=7"}, "int f(void);\nint (*g(void))(void) { return &f; }\n", "", 0},
    {"address_of_function_pointer_value", {"-warn=4"}, "int (*h(void))(void);\nvoid *g(void) { return &h(); }\n",
     at(2, "warning [4]: & operator on function ignored"), 0},
    {"conditional_void_arm", {"-warn=4"}, "void f(void);\nvoid g(int a) { a ? f() : 1; }\n",
     at(2, "warning [4]: 3 expression to '?:' operator cast to 'void'"), 0},
    {"conditional_mixed", {}, "struct s { int a; } x;\nint g(int a) { return a ? x : 1; }\n",
     at(2, "error: illegal type combination"), 1},
    {"conditional_pointers", {}, "int *g(int a, int *p, char *q) { return a ? p : q; }\n",
     at(1, "warning [3]: conversion between incompatible pointer types"), 0},
    {"conditional_pointer_and_zero", {"-warn=6"}, "int *g(int a, int *p) { return a ? p : 0; }\n", "", 0},
};
// sizeof, address and conditional rows. sizeof_values pins the default target sizes through one
// array dimension: int a[10] is 40, so int is 4; pointers and &a are 4; short is 2; a string
// literal counts its terminator, so "abc" is 4. struct { char c; int i; } is 6, so the int member
// sits at offset 2. With -int=16, int and the constant 1 become 2 bytes while 1L stays 4. If any
// test is false the dimension is -1 and an error appears, failing the row.
INSTANTIATE_TEST_SUITE_P(Unary, ExprMessages, ::testing::ValuesIn(unary_cases), case_name);

// Calls against prototypes and by the default promotions.
const expr_case call_cases[] = {
    {"too_few_arguments_once", {}, "int f(int, int, int);\nint g(void) { return f(1); }\n",
     at(2, "error: parameter count incorrect for function f"), 1},
    {"too_many_arguments", {}, "int f(int);\nint g(void) { return f(1, 2); }\n",
     at(2, "error: parameter count incorrect for function f"), 1},
    {"argument_to_void_list", {}, "int f(void);\nint g(void) { return f(1); }\n",
     at(2, "error: parameter count incorrect for function f"), 1},
    {"void_argument", {}, "void v(void);\nint f();\nint g(void) { return f(v()); }\n",
     at(3, "error: void parameter is passed to function f"), 1},
    {"no_prototype", {"-warn=5"}, "int f();\nint g(void) { return f(1); }\n",
     at(2, "warning [5]: no prototype defined on called function f"), 0},
    {"promoted_without_prototype", {"-warn=5"}, "int f();\nint g(char c) { return f(c); }\n",
     at(2, "warning [5]: no prototype defined on called function f") +
         at(2, "warning [4]: parameter 1 to function f() promoted to 'int'"),
     0},
    {"float_promoted", {"-warn=5"}, "int f();\nint g(void) { return f(1.5f); }\n",
     at(2, "warning [5]: no prototype defined on called function f") +
         at(2, "warning [4]: parameter 1 to function f() promoted to 'double'"),
     0},
    {"float_with_prototype", {"-warn=7"}, "void f(float);\nvoid g(void) { f(1.5f); }\n", "", 0},
    {"trad_promotion_silent", {"-warn=5", "-trad=yes"}, "int f();\nint g(c) char c; { return f(c); }\n", "", 0},
    {"size_changed", {}, "int f(double);\nint g(void) { return f(1); }\n",
     at(2, "warning [2]: size of parameter 1 changed by prototype on function f"), 0},
    {"size_same_after_promotion", {}, "int f(int);\nint g(char c) { return f(c); }\n", "", 0},
    {"pointer_argument_mismatch", {}, "int f(int *);\nint g(char *p) { return f(p); }\n",
     at(2, "warning [3]: conversion between incompatible pointer types"), 0},
    {"array_argument", {"-warn=7"}, "int f(char *);\nint g(void) { char b[4]; b[0] = 0; return f(b); }\n", "", 0},
    {"ellipsis_promotes_silently", {"-warn=4"}, "int f(int, ...);\nint g(char c) { return f(1, c); }\n", "", 0},
    {"function_pointer_call", {"-warn=7"}, "int g(int (*fp)(int)) { return fp(1) + (*fp)(2); }\n", "", 0},
    {"call_through_structure", {"-warn=7"}, "struct ops { int (*run)(int); } o;\nint g(void) { return o.run(3); }\n", "", 0},
};
// Call rows against prototypes. An argument count that does not match a prototype, including any
// argument to a (void) list, is an error. Without a prototype, calls get warning [5], and each
// promoted argument gets its own warning [4], naming the parameter by its position from 1.
// Arguments matching a prototype's ellipsis, and calls in -trad=yes mode, promote silently. When a
// prototype converts an argument to a type of a different size, such as int to double, warning [2]
// is given.
INSTANTIATE_TEST_SUITE_P(Calls, ExprMessages, ::testing::ValuesIn(call_cases), case_name);

const std::string stdio = "int printf(const char *, ...);\nint scanf(const char *, ...);\n";

// printf and scanf format strings against their arguments.
const expr_case format_cases[] = {
    {"printf_wrong_conversion", {"-warn=5"}, stdio + "void g(void) { (void)printf(\"%ld\", 1); }\n",
     at(3, "warning [5]: format mismatch with parameter 2 on function 'printf()'"), 0},
    {"printf_too_few", {}, stdio + "void g(void) { (void)printf(\"%d %d\", 1); }\n",
     at(3, "warning [1]: parameter count incorrect for function printf"), 0},
    {"printf_too_many", {}, stdio + "void g(void) { (void)printf(\"%d\", 1, 2); }\n",
     at(3, "warning [1]: parameter count incorrect for function printf"), 0},
    {"printf_text_after_last", {}, stdio + "void g(void) { (void)printf(\"%d\\n\", 1, 2); }\n", "", 0},
    {"printf_star_width", {"-warn=5"}, stdio + "void g(void) { (void)printf(\"%*d\", 3, 4); (void)printf(\"%*d\", 3L, 4); }\n",
     at(3, "warning [5]: format mismatch with parameter 2 on function 'printf()'"), 0},
    {"printf_star_precision", {"-warn=5"}, stdio + "void g(double d) { (void)printf(\"%-8.*f|%%\", 2, d); }\n", "", 0},
    {"printf_all_kinds", {"-warn=5"},
     stdio + "void g(char *s, long l, unsigned u, double d, short h, int *n, char c) {\n"
             "(void)printf(\"%s %ld %u %x %f %e %hd %n %c %p %lu %o\", s, l, u, u, d, d, h, n, c, s, 1UL, u); }\n",
     "", 0},
    {"printf_long_double", {"-warn=5", "-longdouble=yes"}, stdio + "void g(long double x) { (void)printf(\"%Lf %f\", x, x); }\n",
     at(3, "warning [5]: format mismatch with parameter 3 on function 'printf()'"), 0},
    {"printf_string_mismatch", {"-warn=5"}, stdio + "void g(void) { (void)printf(\"%s\", 1); }\n",
     at(3, "warning [5]: format mismatch with parameter 2 on function 'printf()'"), 0},
    {"printf_percent_at_end", {}, stdio + "void g(void) { (void)printf(\"%d %\", 1); }\n",
     at(3, "warning [2]: format string for 'printf()' incorrect"), 0},
    {"printf_variable_format", {"-warn=5"}, stdio + "void g(char *f) { (void)printf(f, 1L, 2.0); }\n", "", 0},
    {"printf_unknown_conversion", {"-warn=5"}, stdio + "void g(void) { (void)printf(\"%y %d\", 1); }\n",
     at(3, "warning [1]: parameter count incorrect for function printf"), 0},
    {"fprintf_position", {"-warn=5"},
     "struct file;\nint fprintf(struct file *, const char *, ...);\nvoid g(struct file *f) { (void)fprintf(f, \"%d\", 1.0); }\n",
     at(3, "warning [5]: format mismatch with parameter 3 on function 'fprintf()'"), 0},
    {"format_off", {"-warn=5", "-format=no"}, stdio + "void g(void) { (void)printf(\"%ld\", 1); }\n", "", 0},
    {"scanf_suppressed", {"-warn=5"}, stdio + "void g(void) { int i; (void)scanf(\"%*d%d\", &i); }\n", "", 0},
    {"scanf_needs_pointer", {"-warn=5"}, stdio + "void g(void) { int i = 0; (void)scanf(\"%d\", i); }\n",
     at(3, "warning [5]: format mismatch with parameter 2 on function 'scanf()'"), 0},
    {"scanf_kinds", {"-warn=5"},
     stdio + "void g(void) { short h; long l; float f; double d; char b[8]; unsigned u; char *p;\n"
             "(void)scanf(\"%hd %ld %f %lf %s %[^]x] %u %c %p\", &h, &l, &f, &d, b, b, &u, b, &p); }\n",
     "", 0},
    {"scanf_double_for_float", {"-warn=5"}, stdio + "void g(void) { double d; (void)scanf(\"%f\", &d); }\n",
     at(3, "warning [5]: format mismatch with parameter 2 on function 'scanf()'"), 0},
    {"scanf_too_few", {}, stdio + "void g(void) { int i; (void)scanf(\"%d %d\", &i); }\n",
     at(3, "warning [1]: parameter count incorrect for function scanf"), 0},
    {"undeclared_printf_checked", {"-warn=5"}, "void g(void) { printf(\"%s\", 2); }\n",
     at(1, "warning [3]: implicitly declared function: 'int printf()'") +
         at(1, "warning [5]: no prototype defined on called function printf") +
         at(1, "warning [5]: format mismatch with parameter 2 on function 'printf()'") +
         at(1, "warning [5]: ignored return value from function printf"),
     0},
};
// Format rows. The format string is parameter 1, so the first value after it is parameter 2, and
// for fprintf, whose stream comes first, the first value is parameter 3. A mismatch between a
// conversion and its argument is warning [5]. Too many or too few arguments is warning [1], and
// -format=no turns the checks off. A variable format string is not checked, and neither is an
// undeclared printf. A star width or precision consumes an int argument of its own: in "%*d", 3L
// makes parameter 2 mismatch. In scanf, a suppressed "%*d" takes no argument.
INSTANTIATE_TEST_SUITE_P(Formats, ExprMessages, ::testing::ValuesIn(format_cases), case_name);

// Constant folding, observed through array dimensions that must come out
// positive: each dimension is 1 when the folded condition holds, else -1.
std::string holds(const std::string &condition) { return "char t[(" + condition + ") ? 1 : -1];\n"; }

// Each holds condition must fold to true, because a false one gives a dimension of -1 and an
// error, while every holds row expects no messages. Traced values: (char)300 is 300 - 256 = 44;
// (signed char)200 is 200 - 256 = -56; (short)65537 is 65537 - 65536 = 1. Division truncates
// toward zero, so -7 / 2 is -3 and -7 % 2 is -1, and -8 >> 1 shifts arithmetically to -4. In the
// enumeration row B is 4 and sizeof(long) is 4, giving 16. In the switch row, 2 * 3 and 'a' - 91
// (97 - 91 in ASCII) both fold to 6, producing the duplicate label.
const expr_case folding_cases[] = {
    {"unsigned_comparison", {}, holds("(unsigned)-1 > 1 && !(-1 > 1)"), "", 0},
    {"char_truncation", {}, holds("(char)300 == 44 && (unsigned char)-1 == 255 && (signed char)200 == -56"), "", 0},
    {"short_truncation", {}, holds("(short)65537 == 1 && (unsigned short)-2 == 65534"), "", 0},
    {"uchar_plain_char", {"-uchar=yes"}, holds("(char)200 == 200"), "", 0},
    {"wrap_around", {}, holds("2147483647 + 1 == -2147483647 - 1 && 0x7fffffffU * 2 == 0xfffffffeU"), "", 0},
    {"division", {}, holds("-7 / 2 == -3 && -7 % 2 == -1 && 7U / 2 == 3 && (-8 >> 1) == -4 && (0x80000000U >> 31) == 1"), "", 0},
    {"floating", {}, holds("(int)(2.5 * 3.0) == 7 && 1.5 < 2.0 && (int)-2.7 == -2 && 1e3 == 1000"), "", 0},
    {"logical", {}, holds("(1 && 0) == 0 && (0 || 3) == 1 && !0 == 1 && (5 ? 2 : 3) == 2 && (0 ? 2 : 3) == 3"), "", 0},
    {"bitwise", {}, holds("(0xf0 | 0x0f) == 0xff && (6 & 3) == 2 && (5 ^ 1) == 4 && ~0 == -1 && (1 << 4) == 16"), "", 0},
    {"enumeration_and_sizeof", {}, "enum { A = 3, B };\n" + holds("B * sizeof(long) == 16"), "", 0},
    {"comma_not_constant", {}, "char t[(1, 2)];\n", at(1, "error: constant integer expression expected"), 1},
    {"variable_not_constant", {}, "int n;\nchar t[n];\n", at(2, "error: constant integer expression expected"), 1},
    {"division_by_zero_stays", {}, "char t[1 / 0];\n",
     at(1, "warning [3]: division by zero") + at(1, "error: constant integer expression expected"), 1},
    {"case_values_folded", {}, "void g(int k) { switch (k) { case 2 * 3: case 'a' - 91: break; default: break; } }\n",
     at(1, "error: duplicate case label 'case 6'"), 1},
    {"string_tail_is_constant", {}, "char *p = \"xabc\";\nchar *q = \"abc\";\nchar *r = \"abc\" + 1;\n", "", 0},
    {"address_constants", {}, "int a[10];\nstruct { int x, y; } s;\nint *p = &a[3];\nint *q = &s.y + 2;\nint *r = a + 1 - 1;\n",
     "", 0},
    {"non_constant_initialiser", {}, "int i;\nint j = i;\n", at(2, "error: constant expression expected"), 1},
    {"local_address_not_constant", {}, "void g(void) { int x; static int *p = &x; }\n",
     at(1, "error: constant expression expected"), 1},
    {"floating_initialiser", {}, "double d = 1;\nfloat f = 2.5 * 2;\ndouble e = d;\n",
     at(3, "error: floating point constant expected"), 1},
};
// Registers the folding rows as the last suite. The rows without holds check other constant
// contexts: a comma expression or a variable as an array size is an error, and 1 / 0 gives a
// warning and then an error, with status 1. Addresses of static objects plus or minus an integer,
// and a string literal plus an offset, are accepted as initialisers. The address of a local is
// rejected, even for a static pointer. A floating initialiser may fold 2.5 * 2, but it may not
// read another variable.
INSTANTIATE_TEST_SUITE_P(Folding, ExprMessages, ::testing::ValuesIn(folding_cases), case_name);

} // namespace
