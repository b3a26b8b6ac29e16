// End-to-end checks of vonk's messages: source snippets run through the
// binary, with the exact message lines and exit status expected.
#include "run_tool.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One source text run through vonk, with the exact standard error and exit status it must give.
struct snippet_case {
    const char *name;
    std::vector<std::string> args;
    std::string source;
    std::string messages;   // expected standard error, exactly
    int status;
};

// Runs vonk on the source given on standard input.
qltest::run_result run_vonk(const std::vector<std::string> &args, const std::string &source,
                            const std::vector<std::string> &env = {})
{
    // No working directory is set. VONK is unset so the caller's environment cannot add options.
    std::vector<std::string> argv{qltest::bin("vonk")};
    argv.insert(argv.end(), args.begin(), args.end());
    qltest::run_options options;
    options.input = source;
    options.env = env;
    options.unset_env = {"VONK"};
    return qltest::run(argv, options);
}

// The prefix of every message for source read from standard input.
const std::string at = "\"<stdin>\", line ";

const snippet_case snippet_cases[] = {
    {"empty_input", {}, "", "", 0},
    {"clean_source", {}, "int main(void) { return 0; }\n", "", 0},
    {"at_sign", {}, "int x;\n@\n", at + "2: error: illegal character '@'\n", 1},
    {"unprintable_byte", {}, "int \x01 x;\n", at + "1: error: illegal unprintable character (value=0x1)\n", 1},
    {"high_byte", {}, "int \xe9 y;\n", at + "1: error: illegal unprintable character (value=0xe9)\n", 1},
    {"nul_byte", {}, std::string("int \0 x;\n", 9), at + "1: error: illegal unprintable character (value=0x0)\n", 1},
    {"hash_inside_line", {}, "int # x;\n", at + "1: error: illegal character '#'\n", 1},
    {"line_directive", {}, "int x;\n#line 7 \"a.c\"\n@\n", "\"a.c\", line 7: error: illegal character '@'\n", 1},
    {"gnu_line_marker_with_flags", {}, "# 7 \"a.c\" 1 3 4\n\n@\n", "\"a.c\", line 8: error: illegal character '@'\n", 1},
    {"line_marker_without_name", {}, "# 40\n@\n", at + "40: error: illegal character '@'\n", 1},
    {"directive_on_first_line", {}, "#line 3 \"b.c\"\n@", "\"b.c\", line 3: error: illegal character '@'\n", 1},
    {"last_line_without_newline", {}, "int x;\nint y; @", at + "2: error: illegal character '@'\n", 1},
    {"unknown_directive_read_as_tokens", {}, "int a;\n#extern int b;\n", at + "2: error: problem with pre-processor output\n", 1},
    {"line_word_without_number", {}, "#line abc\n", at + "1: error: problem with pre-processor output\n", 1},
    {"ident_and_file_ignored", {}, "#ident \"v1 @\"\n#file x @\nint x;\n", "", 0},
    {"pragma_warn_8_from_next_line",
     {},
     "unsigned a = 0x80000000;\n#pragma warn=8\nextern unsigned b;\nunsigned b = 0x80000000;\n",
     at + "4: warning [6]: constant promoted to 'unsigned'\n",
     0},
    {"pragma_error_level", {}, "#pragma error=3\nchar *s = \"\\q\";\n", at + "2: error [3]: escape ignored in sequence '\\q'\n", 1},
    {"pragma_unknown_option", {}, "int x;\n#pragma pack(1)\n", at + "2: warning [3]: option 'pack(1)' not recognised\n", 0},
    {"pragma_unknown_option_hidden", {"-warn=0"}, "#pragma once\n", "", 0},
    {"consecutive_errors_print_once", {}, "int @@ x;\n", at + "1: error: illegal character '@'\n", 1},
    {"error_within_three_tokens_dropped", {}, "int @ a, @ b;\n", at + "1: error: illegal character '@'\n", 1},
    {"error_after_three_tokens_printed",
     {},
     "int @ a, b, @ c;\n",
     at + "1: error: illegal character '@'\n" + at + "1: error: illegal character '@'\n",
     1},
    {"maxerr_1", {"-maxerr=1"}, "int @ x;\nint y;\n@\n",
     at + "1: error: illegal character '@'\nProgram terminated due to maximum error count\n", 1},
    {"maxerr_2_not_reached", {"-maxerr=2"}, "int @ x;\n", at + "1: error: illegal character '@'\n", 1},
    {"level3_warning_shown", {}, "char *s = \"\\q\";\n", at + "1: warning [3]: escape ignored in sequence '\\q'\n", 0},
    {"error_3_counts_level3", {"-error=3"}, "char *s = \"\\q\";\n",
     at + "1: error [3]: escape ignored in sequence '\\q'\n", 1},
    {"error_2_leaves_level3", {"-error=2"}, "char *s = \"\\q\";\n",
     at + "1: warning [3]: escape ignored in sequence '\\q'\n", 0},
    {"warn_0_hides_warnings", {"-warn=0"}, "char *s = \"\\q\\x\";\n", "", 0},
    {"warn_0_still_shows_errors", {"-warn=0"}, "int @ x;\n", at + "1: error: illegal character '@'\n", 1},
    {"warn_2_hides_level3", {"-warn=2"}, "char *s = \"\\q\\x\";\n",
     at + "1: warning [2]: \\x not followed by any hex characters\n", 0},
    {"empty_declaration", {"-warn=4"}, ";\nint x;;\n",
     at + "1: warning [4]: empty statement\n" + at + "2: warning [4]: empty statement\n", 0},
    {"octal_escape_out_of_range", {}, "char c = '\\400';\n", at + "1: error: value of escape sequence out of valid range\n", 1},
    {"hex_escape_out_of_range", {}, "char *s = \"\\x100\";\n", at + "1: error: value of escape sequence out of valid range\n", 1},
    {"hex_escape_without_digits", {}, "char *s = \"a\\xg\";\n", at + "1: warning [2]: \\x not followed by any hex characters\n", 0},
    {"empty_character_constant", {}, "int c = '';\n", at + "1: error: character constant unterminated or too long\n", 1},
    {"unterminated_character_constant", {}, "int c = 'a\n;\n", at + "1: error: character constant unterminated or too long\n", 1},
    {"unterminated_string", {}, "char *s = \"abc\n;\n", at + "1: error: string constant unterminated or too long\n", 1},
    {"unterminated_string_at_eof", {}, "char *s = \"abc", at + "1: error: string constant unterminated or too long\n", 1},
    {"unterminated_comment_at_eof", {}, "int x; /* abc\n", "", 0},
    {"comment_lines_counted", {}, "/* a\n b\n */ @\n", at + "3: error: illegal character '@'\n", 1},
    {"backslash_newline_in_string", {}, "char *s = \"a\\\nb\"; @\n", at + "2: error: illegal character '@'\n", 1},
    {"joined_across_lines", {}, "char *s = \"a\"\n\n  \"b\"; @\n", at + "3: error: illegal character '@'\n", 1},
    {"two_dots", {}, "int a, ..b;\n", at + "1: error: unexpected symbol '..' found\n", 1},
    {"hex_without_digits", {}, "int x = 0x;\n", at + "1: error: unexpected symbol ';' found\n", 1},
    {"exponent_without_digits", {}, "double d = 1e+;\n", at + "1: error: unexpected symbol ';' found\n", 1},
    {"exponent_too_large", {}, "double d = 1e1500;\n", at + "1: error: floating point constant expected\n", 1},
    {"integer_overflow", {}, "unsigned long x = 4294967296;\n",
     at + "1: error: constant expression exceeds representable range of type 'unsigned long'\n", 1},
    {"hex_overflow", {}, "unsigned long x = 0x100000000;\n",
     at + "1: error: constant expression exceeds representable range of type 'unsigned long'\n", 1},
    {"largest_constant_fits", {"-warn=7"}, "unsigned long x = 4294967295UL;\n", "", 0},
    {"int16_hex_unsigned", {"-int=16", "-warn=7"}, "unsigned x = 0x8000;\n", at + "1: warning [6]: constant promoted to 'unsigned'\n", 0},
    {"int16_decimal_long", {"-int=16", "-warn=7"}, "long x = 32768;\n", at + "1: warning [6]: constant promoted to 'long'\n", 0},
    {"int16_unsigned_long", {"-int=16", "-warn=7"}, "unsigned long x = 70000U;\n",
     at + "1: warning [6]: constant promoted to 'unsigned long'\n", 0},
    {"int16_big_long", {"-int=16", "-warn=7"}, "long x = 70000;\n", at + "1: warning [6]: constant promoted to 'long'\n", 0},
    {"int16_fits", {"-int=16", "-warn=7"}, "int x = 32767; int y = 0x7fff; unsigned z = 65535u;\n", "", 0},
    {"int32_unsigned", {"-warn=7"}, "unsigned x = 0x80000000;\n", at + "1: warning [6]: constant promoted to 'unsigned'\n", 0},
    {"int32_long_suffix", {"-warn=7"}, "unsigned long x = 0x80000000L; long y = 2147483647L;\n",
     at + "1: warning [6]: constant promoted to 'unsigned long'\n", 0},
    {"cplusplus_word", {"-warn=7"}, "int class;\n", at + "1: warning [7]: C++ keyword 'class' used\n", 0},
    {"cplusplus_word_hidden_by_default", {}, "int new;\n", "", 0},
    {"new_with_extension", {"-warn=7", "-extension=yes"}, "int new;\n", at + "1: warning [7]: C++ keyword 'new' used\n", 0},
    {"escape_of_unprintable_byte", {}, "char *s = \"\\\x01\";\n", at + "1: warning [3]: escape ignored in sequence '\\\x01'\n", 0},
};

// Lets gtest print a failing parameter by its name instead of a byte dump of the struct.
void PrintTo(const snippet_case &c, std::ostream *os) { *os << c.name; }

class VonkSnippet : public ::testing::TestWithParam<snippet_case> {};

// Each case runs twice, and the second run adds -code=no. Its messages and status must match the
// first run, and it must write nothing to standard output.
TEST_P(VonkSnippet, PrintsExactMessages)
{
    const snippet_case &c = GetParam();
    qltest::run_result r = run_vonk(c.args, c.source);
    EXPECT_EQ(r.err, c.messages);
    EXPECT_EQ(r.status, c.status);
    // Without code generation the same messages come and nothing is written.
    std::vector<std::string> no_code = c.args;
    no_code.push_back("-code=no");
    qltest::run_result quiet = run_vonk(no_code, c.source);
    EXPECT_EQ(quiet.err, c.messages);
    EXPECT_EQ(quiet.status, c.status);
    EXPECT_EQ(quiet.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, VonkSnippet, ::testing::ValuesIn(snippet_cases),
                         [](const ::testing::TestParamInfo<snippet_case> &info) { return std::string(info.param.name); });

// VONK options are applied first, then the command line. In the last run, -warn=3 replaces warn=0,
// while -error=3 from VONK stays in force, so the warning becomes a counted error with status 1.
// Tabs and repeated spaces separate words in VONK, and the -Q form is accepted there.
TEST(VonkMessages, EnvironmentOptionsAreOverriddenByCommandLine)
{
    const std::string source = "char *s = \"\\q\";\n";
    qltest::run_result only_env = run_vonk({}, source, {"VONK=-warn=0"});
    EXPECT_EQ(only_env.err, "");
    EXPECT_EQ(only_env.status, 0);
    qltest::run_result both = run_vonk({"-warn=3"}, source, {"VONK=-warn=0"});
    EXPECT_EQ(both.err, at + "1: warning [3]: escape ignored in sequence '\\q'\n");
    qltest::run_result several = run_vonk({}, source, {"VONK=\t-Qwarn=0  -error=3\t"});
    EXPECT_EQ(several.err, "");
    EXPECT_EQ(several.status, 0);
    qltest::run_result counted = run_vonk({"-warn=3"}, source, {"VONK=-warn=0 -error=3"});
    EXPECT_EQ(counted.err, at + "1: error [3]: escape ignored in sequence '\\q'\n");
    EXPECT_EQ(counted.status, 1);
}

// With an input file named, messages use its path as given, and standard input (empty here) is not
// read for source.
TEST(VonkMessages, InputFileNameIsTheCurrentFile)
{
    qltest::temp_dir dir;
    qltest::write_file(dir / "prog.i", "int x;\n\n  @\n");
    qltest::run_result r = run_vonk({dir / "prog.i"}, "");
    EXPECT_EQ(r.err, "\"" + dir / "prog.i" + "\", line 3: error: illegal character '@'\n");
    EXPECT_EQ(r.status, 1);
}

} // namespace
