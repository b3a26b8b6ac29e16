// Declarations, symbol tables and types through the compiler vonk: source
// snippets with the exact message lines and exit status they must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snippet_case.h"

namespace {

using decl_case = vonktest::snippet_case;
using vonktest::at;
using vonktest::case_name;

// Every test here compiles through this wrapper, with vonktest::compile's third argument fixed to
// false.
qltest::run_result compile(const std::vector<std::string> &options, const std::string &source)
{
    return vonktest::compile(options, source, false);
}

// One fixture serves all five message tables below.
class DeclMessages : public ::testing::TestWithParam<decl_case> {};

// Standard error must equal the expected text exactly, so both the set and the order of messages
// matter. In the tables, a case whose messages include an error expects status 1; one with only
// warnings or no message expects 0.
TEST_P(DeclMessages, ExactMessagesAndStatus)
{
    const decl_case &c = GetParam();
    qltest::run_result r = compile(c.options, c.source);
    EXPECT_EQ(r.err, c.messages) << c.source;
    EXPECT_EQ(r.status, c.status) << c.source;
}

// Specifier rows worth noting: 'int static' warns only with both -obsolete=yes and -warn=4 and is
// silent at -warn=4 alone. restrict and the visibility words need -extension=yes; restrict is then
// allowed only after a star, and private or public only inside a class. cdecl is accepted only
// under -topspeed=yes; without it, the same word leads to an unexpected-symbol message about the
// name that follows.
const decl_case specifier_cases[] = {
    {"long_long", {}, "long long int x;\n", at(1, "error: type specifier 'long' already specified"), 1},
    {"int_int", {}, "int int x;\n", at(1, "error: type specifier 'int' already specified"), 1},
    {"long_float", {}, "long float y;\n", at(1, "error: illegal type combination"), 1},
    {"struct_after_int", {}, "int struct s { int a; } x;\n", at(1, "error: illegal type combination"), 1},
    {"file_auto", {}, "auto int z;\n", at(1, "error: illegal storage class"), 1},
    {"file_register", {}, "register int z;\n", at(1, "error: illegal storage class"), 1},
    {"two_storage", {}, "static extern int z;\n", at(1, "error: illegal storage class"), 1},
    {"const_twice", {}, "const const int x = 1;\n", at(1, "error: qualifier already specified"), 1},
    {"typedef_const_twice", {}, "typedef const int ci;\nconst ci x = 1;\n", at(2, "error: qualifier already specified"), 1},
    {"restrict_specifier", {"-extension=yes"}, "restrict int *p;\n",
     at(1, "error: 'restrict' only allowed on pointer types"), 1},
    {"restrict_pointer", {"-extension=yes"}, "int *restrict p;\n", "", 0},
    {"private_outside_class", {"-extension=yes"}, "private int x;\n",
     at(1, "error: visibility specifier 'private' only allowed with 'class'"), 1},
    {"storage_not_first_obsolete", {"-obsolete=yes", "-warn=4"}, "int static x;\nint *p = &x;\n",
     at(1, "warning [4]: storage specifier not at start of definition"), 0},
    {"storage_not_first_default", {"-warn=4"}, "int static x;\nint *p = &x;\n", "", 0},
    {"param_static", {}, "int f(static int x);\n", at(1, "error: illegal storage class"), 1},
    {"param_register_ok", {}, "int f(register int x);\n", "", 0},
    {"cdecl_with_topspeed", {"-topspeed=yes"}, "int cdecl f(void);\nint (cdecl *g)(int);\n", "", 0},
    {"cdecl_without_topspeed", {}, "int cdecl f;\n", at(1, "error: unexpected symbol 'f' found"), 1},
    {"class_members", {"-extension=yes"},
     "class k { int f(void); int a; public: int x; private: long y; };\nint k::f(void) { return 0; }\n", "", 0},
    {"public_in_struct", {"-extension=yes"}, "struct s { public: int a; };\n",
     at(1, "error: visibility specifier 'public' only allowed with 'class'"), 1},
    {"const_uninitialised", {"-warn=5"}, "const int c;\n",
     at(1, "warning [5]: 'c' has 'const' qualifier but is not initialised"), 0},
};
// Each table is registered under its own prefix against the same test, so case names need to be
// unique only within one table.
INSTANTIATE_TEST_SUITE_P(Specifiers, DeclMessages, ::testing::ValuesIn(specifier_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Before ', ...', char, float, register and array parameters warn at the default level, a function
// parameter only at -warn=6, and int not at all. Under -lattice=yes a trailing comma in a
// parameter list agrees with a later ', ...' declaration, and a char before it draws the same
// ellipsis warning; without the option the second declaration is an illegal redeclaration.
const decl_case declarator_cases[] = {
    {"void_result_qualified", {}, "const void f(void);\n", at(1, "warning [3]: qualifier inconsistent with type 'void'"), 0},
    {"function_returning_array", {}, "int f(void)[3];\n", at(1, "error: function returning array type"), 1},
    {"function_returning_function", {}, "int f(void)(void);\n", at(1, "error: function declarator not allowed here"), 1},
    {"array_size_zero", {}, "int a[0];\n", at(1, "error: type/operand has unknown size"), 1},
    {"array_size_variable", {}, "int n;\nint a[n];\n", at(2, "error: constant integer expression expected"), 1},
    {"array_size_expression", {}, "enum { N = 4 };\nint a[N * 2 + (int)sizeof(long) - 3 % 2];\nchar b[sizeof a / sizeof a[0] == 11 ? 1 : -1];\n", "", 0},
    {"char_before_ellipsis", {}, "int f(char c, ...);\n", at(1, "warning [3]: parameter before ', ...' causes undefined behaviour"), 0},
    {"float_before_ellipsis", {}, "int f(float c, ...);\n", at(1, "warning [3]: parameter before ', ...' causes undefined behaviour"), 0},
    {"register_before_ellipsis", {}, "int f(register int c, ...);\n", at(1, "warning [3]: parameter before ', ...' causes undefined behaviour"), 0},
    {"array_before_ellipsis", {}, "int f(int a[], ...);\n", at(1, "warning [3]: parameter before ', ...' causes undefined behaviour"), 0},
    {"int_before_ellipsis", {}, "int f(int c, ...);\n", "", 0},
    {"function_before_ellipsis", {"-warn=6"}, "int f(int g(void), ...);\n",
     at(1, "warning [6]: parameter before ', ...' causes undefined behaviour"), 0},
    {"lattice_trailing_comma", {"-lattice=yes"}, "int f(int a, );\nint f(int a, ...);\n", "", 0},
    {"plain_trailing_comma", {}, "int f(int a, );\nint f(int a, ...);\n", at(2, "error: illegal redeclaration of 'f'"), 1},
    {"lattice_trailing_char", {"-lattice=yes"}, "int f(char c, );\n", at(1, "warning [3]: parameter before ', ...' causes undefined behaviour"), 0},
    {"non_ansi_empty", {"-warn=7"}, "int f();\n", at(1, "warning [7]: function not using ANSI style parameters"), 0},
    {"kr_obsolete", {"-obsolete=yes", "-warn=4"}, "int f();\n", at(1, "warning [4]: K&R style function f"), 0},
    {"identifier_list_declaration", {}, "int f(a, b);\n", at(1, "error: identifier list not allowed on function declaration"), 1},
    {"identifier_list_then_comma", {}, "int f(a), g;\n", at(1, "error: identifier list not allowed on function declaration"), 1},
    {"bad_parameter_list", {}, "int f(1);\n", at(1, "error: error while scanning a parameter list"), 1},
    {"unnamed_parameter_in_definition", {}, "int f(int) { return 0; }\n", at(1, "error: error while scanning a parameter list"), 1},
    {"trad_rejects_prototype", {"-trad=yes"}, "int f(int a);\n", at(1, "error: error while scanning a parameter list"), 1},
    {"dubious_struct_parameter", {}, "int f(struct s *p);\n", at(1, "warning [3]: dubious struct declaration; use tag only"), 0},
    {"function_pointer_declarators", {}, "int (*signal(int, void (*)(int)))(int);\nvoid (*table[4])(void);\nchar *(*(*x)(void))[3];\n", "", 0},
    {"abstract_function_parameter", {}, "void f(int (int), int (*)[4], char *const *);\n", "", 0},
};
INSTANTIATE_TEST_SUITE_P(Declarators, DeclMessages, ::testing::ValuesIn(declarator_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Width rules shown here: 33 bits is too wide for a 32-bit int, and 17 bits is too wide under
// -int=16. A zero width is accepted only when unnamed, and under -align=yes a struct or union
// containing itself has unknown size. When one source draws two messages, the expected text joins
// them in source-line order. enum_after_max fails because B would be 2147483647 + 1.
const decl_case struct_cases[] = {
    {"char_bit_field", {}, "struct s { char c : 3; };\n", at(1, "warning [1]: bit field type should be unsigned or int"), 0},
    {"short_bit_field", {}, "struct s { short c : 3; };\n", at(1, "warning [1]: bit field type should be unsigned or int"), 0},
    {"int_kinds_bit_fields", {}, "enum e { A };\nstruct s { signed int a : 3; unsigned b : 4; int c : 5; enum e d : 2; };\n", "", 0},
    {"width_33", {}, "struct s { int a : 33; };\n", at(1, "error: illegal field width"), 1},
    {"width_16_with_short_int", {"-int=16"}, "struct s { int a : 17; };\n", at(1, "error: illegal field width"), 1},
    {"named_width_0", {}, "struct s { int a : 1; int b : 0; };\n", at(1, "error: illegal field width"), 1},
    {"unnamed_width_0", {}, "struct s { int a : 1; int : 0; int b : 2; };\n", "", 0},
    {"tag_struct_then_union", {}, "struct s { int a; };\nunion s u;\n", at(2, "error: tag usage 's' mismatch"), 1},
    {"tag_enum_then_struct", {}, "enum e { A };\nstruct e *p;\n", at(2, "error: tag usage 'e' mismatch"), 1},
    {"struct_defined_twice", {}, "struct s { int a; };\nstruct s { int b; };\n", at(2, "error: illegal redeclaration of 's'"), 1},
    {"struct_without_members", {}, "struct s { };\n", at(1, "error: incomplete 's' declaration"), 1},
    {"struct_without_tag_or_body", {}, "struct;\n", at(1, "error: incomplete 'struct' declaration"), 1},
    {"member_twice", {}, "struct s { int a; long a; };\n", at(1, "error: illegal redeclaration of 'a'"), 1},
    {"function_member", {}, "struct s { int f(void); };\n", at(1, "error: function declarator not allowed here"), 1},
    {"incomplete_member", {}, "struct t;\nstruct s { struct t m; };\n", at(2, "error: type/operand has unknown size"), 1},
    {"member_of_own_type_aligned", {"-align=yes"}, "struct s { struct s x; int v; };\n",
     at(1, "error: type/operand has unknown size"), 1},
    {"members_of_each_other_aligned", {"-align=yes"},
     "struct b;\nstruct a { struct b y; };\nstruct b { struct a z; };\nunion u { union u w[2]; char c; } v;\n",
     at(2, "error: type/operand has unknown size") + at(4, "error: type/operand has unknown size"), 1},
    {"tag_hidden_in_block", {}, "struct s { int a; };\nvoid f(void) { union s { int b; } u; u.b = 1; }\n", "", 0},
    {"forward_then_complete", {}, "struct s;\nstruct s *p;\nstruct s { int a; };\nchar c[sizeof(struct s) == 4 ? 1 : -1];\n", "", 0},
    {"nested_tag_visible_outside", {}, "struct o { struct i { int a; } x; };\nstruct i y;\n", "", 0},
    {"enum_after_max", {}, "enum { A = 2147483647, B };\n", at(1, "error: enumeration constant too large"), 1},
    {"enum_after_max_16", {"-int=16"}, "enum { A = 32767, B };\n", at(1, "error: enumeration constant too large"), 1},
    {"enum_out_of_range_16", {"-int=16"}, "enum { A = 40000L };\n",
     at(1, "error: constant expression exceeds representable range of type 'int'"), 1},
    {"enum_unsigned_out_of_range", {}, "enum { A = 4294967295u };\n",
     at(1, "error: constant expression exceeds representable range of type 'int'"), 1},
    {"enum_not_constant", {}, "int n;\nenum { A = n };\n", at(2, "error: constant integer expression expected"), 1},
    {"enum_empty", {}, "enum e { };\n", at(1, "error: incomplete 'enum' declaration"), 1},
    {"enum_unknown_tag", {}, "enum e x;\n", at(1, "error: incomplete 'e' declaration"), 1},
    {"enum_values", {}, "enum e { A, B = 10, C, D = C * 2 };\nchar c[D == 22 && A == 0 ? 1 : -1];\n", "", 0},
    {"enum_constant_twice", {}, "enum { A };\nenum { A };\n", at(2, "error: illegal redeclaration of 'A'"), 1},
};
INSTANTIATE_TEST_SUITE_P(StructsAndEnums, DeclMessages, ::testing::ValuesIn(struct_cases),
                         [](const auto &info) { return std::string(info.param.name); });

const decl_case scope_cases[] = {
    {"static_after_extern", {}, "extern int x;\nstatic int x;\n", at(2, "error: extern definition of 'x' redeclared static"), 1},
    {"static_function_after_extern", {"-warn=1"}, "extern int f(void);\nstatic int f(void) { return 0; }\n",
     at(2, "warning [1]: extern definition of 'f' redeclared static"), 0},
    {"typedef_other_type", {}, "typedef int T;\ntypedef long T;\n", at(2, "error: illegal redeclaration of 'T'"), 1},
    {"typedef_same_type", {}, "typedef int T;\ntypedef int T;\n", at(2, "warning [3]: redeclaration of 'T'"), 0},
    {"extern_twice_level_8", {"-warn=8"}, "extern int e;\nextern int e;\n", at(2, "warning [8]: 'e' has already been declared"), 0},
    {"extern_twice_default", {}, "extern int e;\nextern int e;\n", "", 0},
    {"two_tentative_definitions", {}, "int a;\nint a;\n", "", 0},
    {"two_initialised_definitions", {}, "int a = 1;\nint a = 2;\n", at(2, "error: illegal redeclaration of 'a'"), 1},
    {"global_after_static", {}, "static int a;\nint a;\n", at(2, "error: illegal redeclaration of 'a'"), 1},
    {"conflicting_types", {}, "int a;\nlong a;\n", at(2, "error: illegal redeclaration of 'a'"), 1},
    {"typedef_then_object", {}, "typedef int T;\nint T;\n", at(2, "error: illegal redeclaration of 'T'"), 1},
    {"first_definition_level_8", {"-warn=8"}, "int g;\n", at(1, "warning [8]: 'g' has not been previously declared"), 0},
    {"static_function_never_defined", {"-warn=5"}, "static int f(void);\n",
     at(2, "warning [3]: function 'f' declared but never defined") + at(2, "warning [5]: variable/function 'f' not used"), 0},
    {"static_function_used_never_defined", {}, "static int f(void);\nint g(void) { return f(); }\n",
     at(3, "error: function 'f' declared but never defined"), 1},
    {"unused_static_object", {"-warn=5"}, "static int s;\n", at(2, "warning [5]: variable/function 's' not used"), 0},
    {"static_redeclared_global", {"-warn=4"}, "static int f();\nint f() { return 0; }\nint (*p)() = f;\n",
     at(2, "warning [4]: function 'f' redeclared, assumed static"), 0},
    {"static_redeclared_global_trad", {"-trad=yes"}, "static int f();\nint f() { return 0; }\nint (*p)() = f;\n",
     at(2, "error: illegal redeclaration of 'f'"), 1},
    {"function_defined_twice", {}, "int f(void) { return 0; }\nint f(void) { return 1; }\n",
     at(2, "error: illegal redeclaration of 'f'"), 1},
    {"block_static_function", {}, "void f(void) { static int g(void); }\n", at(1, "error: illegal storage class"), 1},
    {"block_extern_function", {}, "void f(void) { extern int g(void); int h(void); g(); h(); }\n", "", 0},
    {"nested_function_definition", {}, "void f(void) { int g(void) { return 1; } }\n",
     at(1, "error: cannot nest function definition 'g()'"), 1},
    {"hides_static", {"-warn=4"}, "static int x;\nint f(void) { int x = 1; return x; }\nint *p = &x;\n",
     at(2, "warning [4]: definition of 'x' hides an earlier definition"), 0},
    {"hides_global_silently", {"-warn=7"}, "int x;\nint f(void) { int x = 1; return x; }\n", "", 0},
    {"out_of_scope_extern", {}, "void f(void) { extern int y; }\nint g(void) { return y; }\n",
     at(2, "warning [3]: using out of scope declaration for 'y'"), 0},
    {"unused_local", {"-warn=5"}, "void f(void) {\n  int unused;\n}\n", at(3, "warning [5]: variable/function 'unused' not used"), 0},
    {"unused_parameter", {"-warn=5"}, "int f(int a) {\n  return 0;\n}\n", at(3, "warning [5]: variable/function 'a' not used"), 0},
    {"auto_twice_in_block", {}, "void f(void) { int a; int a; a = 0; }\n", at(1, "error: illegal redeclaration of 'a'"), 1},
    {"block_extern_initialised", {}, "void f(void) { extern int a = 1; }\n", at(1, "error: illegal initialisation"), 1},
    {"trad_local_aggregate_initialised", {"-trad=yes"}, "f() { static int s[2]; int a[2] = s; }\n",
     at(1, "error: illegal initialisation"), 1},
    {"local_aggregate_initialised", {}, "void f(void) { int a[2] = { 1, 2 }; a[0] = 0; }\n", "", 0},
    {"empty_declaration", {"-warn=4"}, "int a;;\n", at(1, "warning [4]: empty statement"), 0},
};
INSTANTIATE_TEST_SUITE_P(Scopes, DeclMessages, ::testing::ValuesIn(scope_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Old-style definitions against an earlier prototype: a char parameter in a K&R definition is
// promoted, so it meets f(char) as a promotion mismatch and f(long) as a plain mismatch, while a
// double meets double and agrees. A prototype with void matches an empty K&R list.
const decl_case old_style_cases[] = {
    {"promotion_mismatch", {}, "int f(char);\nint f(c) char c; { return c; }\n",
     at(2, "error: function 'f()' default promotion / prototype mismatch"), 1},
    {"prototype_mismatch", {}, "int f(long);\nint f(c) char c; { return c; }\n",
     at(2, "error: function 'f()' prototype mismatch"), 1},
    {"count_mismatch", {}, "int f(int);\nint f(a, b) int a, b; { return a + b; }\n",
     at(2, "error: function 'f()' mismatched number of arguments"), 1},
    {"matching_definition", {}, "int f(int, double);\nint f(a, d) int a; double d; { return a; }\n", "", 0},
    {"void_prototype_empty_definition", {}, "int f(void);\nint f() { return 0; }\n", "", 0},
    {"declared_argument_missing", {}, "int f(a) int a; int b; { return a; }\n", at(1, "error: declared argument 'b' missing"), 1},
    {"implicit_int_argument", {"-warn=4"}, "int f(a) { return a; }\n", at(1, "warning [4]: argument 'a' implicitly declared 'int'"), 0},
    {"old_style_static_parameter", {}, "int f(a) static int a; { return a; }\n", at(1, "error: illegal storage class"), 1},
    {"parameter_initialised", {}, "int f(a) int a = 1; { return a; }\n", at(1, "error: illegal initialisation"), 1},
};
INSTANTIATE_TEST_SUITE_P(OldStyle, DeclMessages, ::testing::ValuesIn(old_style_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Sizes and signedness seen through array dimensions: a negative dimension
// (the condition failing) draws message 60.
const char *const size_fail = "\"<stdin>\", line 1: error: type/operand has unknown size\n";

// condition is a C constant expression pasted into the source; holds says whether it is expected
// to be true.
struct size_case {
    const char *name;
    std::vector<std::string> options;
    std::string condition;
    bool holds;
};

void PrintTo(const size_case &c, std::ostream *os) { *os << c.name; }

class TypeSizes : public ::testing::TestWithParam<size_case> {};

TEST_P(TypeSizes, ConditionHolds)
{
    const size_case &c = GetParam();
    // The condition picks the array size: true gives 1 and compiles silently, false gives -1,
    // which draws the unknown-size message. For example, sizeof(int) == 2 under the default 32-bit
    // int gives -1.
    std::string source = "char check[(" + c.condition + ") ? 1 : -1];\n";
    qltest::run_result r = compile(c.options, source);
    EXPECT_EQ(r.err, c.holds ? "" : size_fail) << c.condition;
    EXPECT_EQ(r.status, c.holds ? 0 : 1) << c.condition;
}

// The default sizes follow 2-byte alignment: struct { char c; int i; char d; } puts i at 2 and d
// at 6, so its 7 bytes pad to 8. char[3] pads to 4, so four of them take 16. After one char, a
// 4-byte bit-field unit starts at 2, giving 6. A lone char is 2 bytes unless -align=yes makes it
// 1. With -packenum=yes an enum takes the smallest type holding its values; -1 and 200 need a
// signed short.
const size_case size_cases[] = {
    {"int_32", {}, "sizeof(int) == 4 && sizeof(unsigned) == 4", true},
    {"int_16", {"-int=16"}, "sizeof(int) == 2 && sizeof(unsigned int) == 2 && sizeof(long) == 4", true},
    {"basic_sizes", {}, "sizeof(char) == 1 && sizeof(short) == 2 && sizeof(long) == 4 && sizeof(float) == 4 && sizeof(double) == 8 && sizeof(char *) == 4", true},
    {"long_double_is_double", {}, "sizeof(long double) == 8", true},
    {"long_double_own", {"-longdouble=yes"}, "sizeof(long double) == 12", true},
    {"char_signed", {}, "(char)255 < 0", true},
    {"char_unsigned", {"-uchar=yes"}, "(char)255 > 0", true},
    {"char_promotes_to_int", {"-uchar=yes"}, "(char)255 + 0 - 256 < 0", true},
    {"char_promotes_to_unsigned_16", {"-uchar=yes", "-int=16"}, "sizeof((char)1 + 0) == 2 && (unsigned char)1 - 2 < 0", true},
    {"struct_char_align_no", {}, "sizeof(struct { char c; }) == 2", true},
    {"struct_char_align_yes", {"-align=yes"}, "sizeof(struct { char c; }) == 1", true},
    {"struct_padding", {}, "sizeof(struct { char c; int i; char d; }) == 8", true},
    {"struct_odd_chars", {}, "sizeof(struct { char a, b, c; }) == 4", true},
    {"union_size", {}, "sizeof(union { char c[5]; short s; }) == 6", true},
    {"array_of_struct", {}, "sizeof(struct { char c[3]; }[4]) == 16", true},
    {"bit_fields_share_unit", {}, "sizeof(struct { unsigned a : 3, b : 3; }) == 4", true},
    {"bit_field_new_unit", {}, "sizeof(struct { unsigned a : 3, b : 3; unsigned c : 30; }) == 8", true},
    {"bit_field_after_char", {}, "sizeof(struct { char x; unsigned a : 3; }) == 6", true},
    {"bit_fields_16", {"-int=16"}, "sizeof(struct { unsigned a : 9, b : 9; }) == 4", true},
    {"packenum_schar", {"-packenum=yes"}, "sizeof(enum { A, B }) == 1 && (enum { C, D })-1 < 0", true},
    {"packenum_uchar", {"-packenum=yes"}, "sizeof(enum { X = 200 }) == 1 && (enum { Q = 200 })-1 > 0", true},
    {"packenum_short", {"-packenum=yes"}, "sizeof(enum { Y = -1, Z = 200 }) == 2", true},
    {"packenum_ushort", {"-packenum=yes"}, "sizeof(enum { Y = 40000 }) == 2 && (enum { W = 40000 })-1 > 0", true},
    {"packenum_long", {"-packenum=yes"}, "sizeof(enum { L = 65536 }) == 4", true},
    {"enum_is_int", {}, "sizeof(enum { A, B }) == 4", true},
    {"condition_fails", {}, "sizeof(int) == 2", false},
    {"unsigned_arithmetic", {}, "0u - 1 > 0 && -1 < 0 && (unsigned short)-1 == 65535", true},
    {"shifts_and_bits", {}, "(1 << 4 | 3) == 19 && (~0 & 0xff) == 255 && (-16 >> 2) == -4", true},
    {"long_constant_16", {"-int=16"}, "sizeof(40000) == 4 && sizeof(0x8000) == 2", true},
    {"string_size", {}, "sizeof \"abc\" == 4", true},
    {"typedef_array", {}, "sizeof(int [3][5]) == 60", true},
};
// Same name generator as the message tables.
INSTANTIATE_TEST_SUITE_P(Sizes, TypeSizes, ::testing::ValuesIn(size_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A header-like unit with the usual declaration forms gives no message.
TEST(DeclHeader, RealisticHeaderIsSilent)
{
    // Common header forms together: a tagged typedef for FILE, a self-referencing struct with an
    // anonymous union, bit fields and a callback member, function-pointer typedefs and
    // declarators, and qualified pointers.
    const std::string header = R"(typedef unsigned long size_t;
typedef struct _iobuf { char *ptr; int cnt; unsigned char *base; int flag, fd; } FILE;
extern FILE _iob[];
struct tm { int tm_sec, tm_min, tm_hour; long tm_gmtoff; const char *tm_zone; };
enum color { RED, GREEN = 5, BLUE, LAST = BLUE + 10 };
typedef enum color color_t;
typedef int (*compare_fn)(const void *, const void *);
extern void qsort(void *base, size_t n, size_t size, compare_fn cmp);
extern int (*signal(int sig, void (*handler)(int)))(int);
extern void (*handlers[16])(int);
extern char *argv_copy[10];
extern const char *const names[];
extern volatile unsigned short *const port;
struct node {
    struct node *next, *prev;
    union { int i; float f; void *p; } u;
    struct { unsigned a : 3, b : 5; signed int c : 4; } bits;
    void (*visit)(struct node *, void *);
    char name[32];
};
typedef struct node node_t, *node_p;
extern int printf(const char *fmt, ...);
extern int sprintf(char *, const char *, ...);
extern size_t strlen(const char *);
extern char *strcpy(char *, const char *);
extern double atof(const char *);
extern long labs(long);
extern void *malloc(size_t);
extern void (*atexit_table[32])(void);
extern int matrix[3][4];
extern const struct tm *const epoch;
typedef void (*sig_t)(int);
extern sig_t handler_of(int);
typedef struct { short x, y; } point;
extern point corners[4];
extern int main(int argc, char **argv);
)";
    // Checked at warning levels 3 and 7; neither may give any message.
    for (const char *warn : {"-warn=3", "-warn=7"}) {
        qltest::run_result r = compile({warn}, header);
        EXPECT_EQ(r.err, "") << warn;
        EXPECT_EQ(r.status, 0) << warn;
    }
}

// Nesting and breadth far beyond what anyone writes end with a message or
// success, never with a crash.
TEST(DeclLimits, DeepNestingEndsWithAMessage)
{
    // Each source nests one construct 50000 deep: parentheses around a declarator or an array
    // size, struct definitions inside each other, function-pointer parameters, casts, unary minus,
    // sizeof and the conditional operator. Only status 0 or 1 passes, and status 1 must come with
    // an error message, so a crash or any other exit status fails.
    const int n = 50000;
    const std::vector<std::string> sources = {
        "int " + std::string(n, '(') + "x" + std::string(n, ')') + ";\n",
        [&] { std::string s; for (int i = 0; i < n; ++i) s += "struct a { "; s += "int x; "; for (int i = 0; i < n; ++i) s += "} y; "; return s + "};\n"; }(),
        "int a[" + std::string(n, '(') + "1" + std::string(n, ')') + "];\n",
        [&] { std::string s = "void f("; for (int i = 0; i < n; ++i) s += "void (*)("; s += std::string(n, ')'); return s + ");\n"; }(),
        "int a[" + [&] { std::string s; for (int i = 0; i < n; ++i) s += "(int)"; return s; }() + "1];\n",
        "int a[" + [&] { std::string s; for (int i = 0; i < n; ++i) s += "- "; return s; }() + "1];\n",
        "int a[" + [&] { std::string s; for (int i = 0; i < n; ++i) s += "sizeof "; return s; }() + "1];\n",
        "int a[" + [&] { std::string s; for (int i = 0; i < n; ++i) s += "1 ? "; s += "1"; for (int i = 0; i < n; ++i) s += " : 0"; return s; }() + "];\n",
    };
    for (const std::string &source : sources) {
        qltest::run_result r = compile({}, source);
        EXPECT_TRUE(r.status == 0 || r.status == 1) << source.substr(0, 60) << " status " << r.status;
        if (r.status == 1) {
            // Only the first 60 characters of a source go into a failure message, enough to tell
            // which construct failed.
            EXPECT_NE(r.err.find("error:"), std::string::npos) << source.substr(0, 60);
        }
    }
}

TEST(DeclLimits, LongChainsAndWideListsSucceed)
{
    // Here 20000 of each must compile silently: parameters in a prototype, struct members, stars
    // in one declarator and nested blocks. The prototype is then declared a second time.
    const int n = 20000;
    std::string params, members, stars(n, '*'), blocks;
    for (int i = 0; i < n; ++i) {
        // Builds "int a0, int a1, ..., int a19999"; the comma goes before every name but the
        // first.
        params += (i ? ", int a" : "int a") + std::to_string(i);
        members += "int m" + std::to_string(i) + "; ";
    }
    for (int i = 0; i < n; ++i)
        blocks += "{ int v" + std::to_string(i) + "; ";
    blocks += std::string(n, '}');
    // Each member is a 4-byte int that needs no padding, so the struct is expected to be 4 * n =
    // 80000 bytes, checked with the same negative-size trick as the size table. The final
    // prototype matches the first, so it is a compatible redeclaration across all 20000
    // parameters.
    std::string source = "int f(" + params + ");\nstruct s { " + members + "};\n" +
                         "char check[sizeof(struct s) == " + std::to_string(4 * n) + " ? 1 : -1];\n" +
                         "int " + stars + "p;\nvoid g(void) " + "{ " + blocks + " }\n" +
                         "int f(" + params + ");\n";
    qltest::run_result r = compile({}, source);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// A function with tens of thousands of labels: each mention finds its label
// directly, and the end-of-function check still names the odd ones out.
TEST(DeclLimits, ManyLabelsInOneFunction)
{
    const int n = 30000;
    std::string body;
    // Label Li jumps to L(i+1), so every label but L0 is used; the last label, Ln, jumps to a
    // label that does not exist.
    for (int i = 0; i < n; ++i)
        body += "L" + std::to_string(i) + ": goto L" + std::to_string(i + 1) + ";\n";
    body += "L" + std::to_string(n) + ": goto missing;\n";
    // With -warn=5 the unused L0 is reported as a warning and the missing label as an error, which
    // gives status 1.
    qltest::run_result r = compile({"-warn=5"}, "void f(void) {\n" + body + "}\n");
    EXPECT_EQ(r.err, at(n + 3, "warning [5]: label 'L0' declared but not used") +
                         at(n + 3, "error: undefined label 'missing'"));
    EXPECT_EQ(r.status, 1);
}

} // namespace
