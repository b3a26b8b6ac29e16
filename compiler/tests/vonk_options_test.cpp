// vonk's command line: the help listing, option words of every action kind,
// the VONK variable, file names and the banner.
#include "run_tool.h"
#include "vonk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds the argument list from the vonk binary path followed by the given words, feeds the input
// text on stdin and adds the extra environment entries. It always removes VONK from the child's
// environment, so a value set where the tests run never reaches vonk.
qltest::run_result run_vonk(const std::vector<std::string> &args, const std::string &input = "",
                            const std::vector<std::string> &env = {})
{
    std::vector<std::string> argv{qltest::bin("vonk")};
    argv.insert(argv.end(), args.begin(), args.end());
    qltest::run_options options;
    options.input = input;
    options.env = env;
    options.unset_env = {"VONK"};
    return qltest::run(argv, options);
}

// The help listing with the default settings, built line by line.
std::string default_listing(const std::string &regtemp_first_column = "-regtemp=d0,d1,d2,a0,a1,fp0,fp1,fp2")
{
    // All 24 register names, in bit order: d0-d7 are bits 0-7, a0-a7 bits 8-15 and fp0-fp7 bits
    // 16-23, the same numbering the mask checks below rely on.
    const std::string regs = "{d0|d1|d2|d3|d4|d5|d6|d7|a0|a1|a2|a3|a4|a5|a6|a7|fp0|fp1|fp2|fp3|fp4|fp5|fp6|fp7}";
    // Each setting line holds the current value, tabs, then the accepted forms. Words without a
    // value (-v, -g, -O, -ack68k, -qmc68k) show an empty first column while off. -prefix is
    // followed by a single tab, not two. Only the -regtemp first column varies between calls.
    return "\nUsage: vonk [options] [input_file [output_file [listing_file]]]\n"
           "\nCommon Option settings:\n"
           "\t\t\t-v\n"
           "-error=0\t\t-error=n\n"
           "-warn=3\t\t-warn=n\n"
           "-maxerr=200\t\t-maxerr=n\n"
           "-align=no\t\t-align=yes|no\n"
           "-extension=no\t\t-extension=yes|no\n"
           "-format=yes\t\t-format=yes|no\n"
           "-int=32\t\t-int=16|32\n"
           "-lattice=no\t\t-lattice=yes|no\n"
           "-obsolete=no\t\t-obsolete=yes|no\n"
           "-packenum=no\t\t-packenum=yes|no\n"
           "-revbit=no\t\t-revbit=yes|no\n"
           "-topspeed=no\t\t-topspeed=yes|no\n"
           "-trad=no\t\t-trad=yes|no\n"
           "-uchar=no\t\t-uchar=yes|no\n"
           "\t\t\t-g\n"
           "\t\t\t-O\n"
           "-code=yes\t\t-code=yes|no\n"
           "-longdouble=no\t\t-longdouble=yes|no\n"
           "-opt=yes\t\t-opt=yes|no\n"
           "-pointer=32\t\t-pointer=16|32\n"
           "-separate=no\t\t-separate=yes|no\n"
           "\n68k Option settings:\n"
           "-target=68000\t\t-target=68000|68010|68020|68030|68040|coldfire\n"
           "-codemodel=absolute\t\t-codemodel=absolute|small|large\n"
           "-datamodel=absolute\t\t-datamodel=absolute|small|large\n"
           "-fpu=no\t\t-fpu=yes|no\n"
           "-fpureturn=no\t\t-fpureturn=yes|no\n"
           "-peep=yes\t\t-peep=yes|no\n"
           "-prefix=_\t-prefix=str\n"
           "-reg=yes\t\t-reg=yes|no\n"
           "-regframe=a6\t\t-regframe=a0|a1|a2|a3|a4|a5|a6|a7\n"
           "-regdata=a5\t\t-regdata=a0|a1|a2|a3|a4|a5|a6|a7\n" +
           regtemp_first_column + "\t\t-regtemp=" + regs + "\n" + "-regunused=\t\t-regunused=" + regs + "\n" +
           "-stackcheck=no\t\t-stackcheck=yes|no\n"
           "-stackopt=minimum\t\t-stackopt=safest|minimum|average|maximum\n"
           "\t\t\t-ack68k\n"
           "\t\t\t-qmc68k\n"
           "\n";
}

TEST(VonkOptions, HelpListsEverySettingAndExitsWithOne)
{
    // Help goes to stderr only, with nothing on stdout, and ends the run with status 1.
    qltest::run_result r = run_vonk({"-?"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, default_listing());
    EXPECT_EQ(r.out, "");
}

TEST(VonkOptions, HelpShowsRegisterListFirstColumn)
{
    // Words before -? are applied first, so the first column shows the value just set rather than
    // the default.
    qltest::run_result r = run_vonk({"-regtemp=d0,a0", "-?"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, default_listing("-regtemp=d0,a0"));
}

TEST(VonkOptions, HelpAnywhereStopsBeforeCompiling)
{
    qltest::temp_dir dir;
    qltest::write_file(dir / "a.i", "@\n");
    // The input holds '@', which would be reported if it were compiled. The exact listing on
    // stderr and the missing a.s show that -Q? between file names stops the run before any reading
    // or writing.
    qltest::run_result r = run_vonk({dir / "a.i", "-Q?", dir / "a.s"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, default_listing());
    EXPECT_FALSE(qltest::file_exists(dir / "a.s"));
}

TEST(VonkOptions, HelpShowsChangedSettingsOfEveryKind)
{
    // One word of each action kind: a flag, a number with trailing text, an empty enumerated
    // value, an enumerated value, a string and register lists.
    qltest::run_result r = run_vonk({"-v", "-warn=5x", "-int=", "-target=coldfire", "-prefix=my_", "-qmc68k",
                                     "-regunused=fp7,d3", "-regframe=a4", "-?"});
    EXPECT_EQ(r.status, 1);
    std::string listing = r.err;
    // The register list is shown in bit order, so "fp7,d3" appears as "d3,fp7". "-warn=5x" is
    // shown as 5, and "-int=" as its first entry, 16.
    for (const char *line : {"\n-v\t\t-v\n", "\n-warn=5\t\t-warn=n\n", "\n-int=16\t\t-int=16|32\n",
                             "\n-target=coldfire\t\t", "\n-prefix=my_\t-prefix=str\n", "\n-regunused=d3,fp7\t\t",
                             "\n-regframe=a4\t\t"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    // The default warn line must be gone, so the changed value replaces the line rather than
    // adding a second one.
    EXPECT_EQ(listing.find("\n-warn=3\t"), std::string::npos);
}

TEST(VonkOptions, BannerWithV)
{
    // With no file names and empty stdin, -v prints only the banner on stderr, and the status is
    // 0.
    qltest::run_result r = run_vonk({"-v"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "vonk v1.0 (Dec 2024)\n");
    EXPECT_EQ(run_vonk({"-Qv"}).err, "vonk v1.0 (Dec 2024)\n");
}

TEST(VonkOptions, BadValuesAreReportedAndCompilationGoesOn)
{
    // Bad enumerated values are reported without location, in argument order, and the run goes on
    // to read stdin. "-warn=abc" produces no message at all. The status of 1 comes from the '@' in
    // the source.
    qltest::run_result r = run_vonk({"-align=maybe", "-warn=abc", "-regtemp=d0,q1"}, "@\n");
    EXPECT_EQ(r.err,
              "unknown enumerated value 'maybe' to option '-align='\n"
              "unknown enumerated value 'd0,q1' to option '-regtemp='\n"
              "\"<stdin>\", line 1: error: illegal character '@'\n");
    EXPECT_EQ(r.status, 1);
}

TEST(VonkOptions, UnknownOptionEndsTheRunBeforeReading)
{
    // The unknown word does not stop later words from being processed: -align=maybe is still
    // reported. The '@' on stdin is never reported, because the run ends before the input is read.
    qltest::run_result r = run_vonk({"-vv", "-align=maybe"}, "@\n");
    EXPECT_EQ(r.err,
              "option '-vv' not recognised\n"
              "unknown enumerated value 'maybe' to option '-align='\n");
    EXPECT_EQ(r.status, 1);
}

// Code generation needs D0 and D1 and two address registers among the
// temporaries: a set without them is refused before any code is written,
// with a message instead of an internal error; two of each class do.
TEST(VonkOptions, TooFewTemporariesAreRefused)
{
    const char *source = "int f(int *a, int i, int j) { return a[i] + a[j] * 3 + (a[i + 1] - a[j + 2]); }\n";
    // The first set lacks d1 and the second lacks d0. The third names a6, which is the default
    // -regframe register (14 in the Defaults test).
    for (const char *set : {"-regtemp=d0,a0,a1", "-regtemp=d1,d2,a0,a1", "-regtemp=d0,d1,a0,a6"}) {
        qltest::run_result r = run_vonk({set}, source);
        EXPECT_EQ(r.status, 1) << set;
        EXPECT_EQ(r.out, "") << set;
        // The refusal is an option message and not a FATAL internal-error report, and stdout stays
        // empty.
        EXPECT_NE(r.err.find("option '-regtemp=' leaves"), std::string::npos) << set << r.err;
        EXPECT_EQ(r.err.find("FATAL"), std::string::npos) << set << r.err;
    }
    // The smallest accepted set; "_f:" is the function name with the default "_" prefix.
    qltest::run_result r = run_vonk({"-regtemp=d0,d1,a0,a1"}, source);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("_f:"), std::string::npos);
}

TEST(VonkOptions, FourFileNamesAreTooMany)
{
    // At most three names are accepted: input, output and listing.
    qltest::run_result r = run_vonk({"a.i", "b.s", "c.lst", "d"});
    EXPECT_EQ(r.err, "too many parameters supplied\n");
    EXPECT_EQ(r.status, 1);
}

TEST(VonkOptions, UnreadableInput)
{
    qltest::temp_dir dir;
    qltest::run_result r = run_vonk({dir / "missing.i"});
    EXPECT_EQ(r.err, "Cannot open file '" + dir / "missing.i" + "' for input\n");
    EXPECT_EQ(r.status, 1);
    // A directory given as input fails with the same message as a missing file.
    qltest::run_result d = run_vonk({dir.path});
    EXPECT_EQ(d.err, "Cannot open file '" + dir.path + "' for input\n");
    EXPECT_EQ(d.status, 1);
}

TEST(VonkOptions, UnwritableOutput)
{
    qltest::temp_dir dir;
    qltest::write_file(dir / "a.i", "int x;\n");
    qltest::run_result r = run_vonk({dir / "a.i", dir / "no/such/dir.s"});
    EXPECT_EQ(r.err, "Cannot open file '" + dir / "no/such/dir.s" + "' for output\n");
    EXPECT_EQ(r.status, 1);
}

TEST(VonkOptions, ThreeFileNamesAreAccepted)
{
    qltest::temp_dir dir;
    qltest::write_file(dir / "a.i", "int x;\n");
    qltest::run_result r = run_vonk({dir / "a.i", dir / "a.s", dir / "a.lst"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // The third name is accepted without a message, yet no file appears at that path for this
    // source.
    EXPECT_FALSE(qltest::file_exists(dir / "a.lst"));
}

// In-process checks of the settings each action kind writes.
class VonkOptionWords : public ::testing::Test {
protected:
    // Settings are globals shared by every test, so defaults are restored here. Messages go to a
    // temporary file so they can be read back. suppress_count is cleared because a nonzero count
    // drops messages.
    void SetUp() override
    {
        vonk::set_default_settings();
        vonk::msg_stream = std::tmpfile();
        vonk::suppress_count = 0;
    }
    void TearDown() override { std::fclose(vonk::msg_stream); }
    // Rewinds the temporary file and reads everything written to it so far.
    std::string messages()
    {
        std::string text;
        std::rewind(vonk::msg_stream);
        for (int c; (c = std::fgetc(vonk::msg_stream)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }
};

TEST_F(VonkOptionWords, Defaults)
{
    EXPECT_EQ(vonk::opt_warn, 3);
    EXPECT_EQ(vonk::opt_error, 0);
    EXPECT_EQ(vonk::opt_maxerr, 200);
    // The mask matches d0,d1,d2,a0,a1,fp0,fp1,fp2 from the listing. Register 14 is a6 and register
    // 13 is a5.
    EXPECT_EQ(vonk::opt_regtemp, (1 << 0) | (1 << 1) | (1 << 2) | (1 << 8) | (1 << 9) | (1 << 16) | (1 << 17) | (1 << 18));
    EXPECT_EQ(vonk::opt_regframe, 14);
    EXPECT_EQ(vonk::opt_regdata, 13);
    EXPECT_EQ(vonk::opt_stackopt, vonk::stackopt_minimum);
    EXPECT_EQ(vonk::code_enabled, 1);
    EXPECT_STREQ(vonk::opt_prefix, "_");
}

TEST_F(VonkOptionWords, EachKindAppliesItsValue)
{
    // Each row is a word, the global it should change and the expected value. The loop restores
    // defaults before each row, so rows are independent. Prefixes select entries: "3" picks 32,
    // "y" picks yes, "max" picks maximum. Target values are not listing positions (coldfire gives
    // 2, 68020 gives 3). Numbers above the warn and error range are stored as 8, and an
    // overflowing -maxerr is stored as 2147483647. "-regunused=" with empty text gives mask 0.
    struct {
        const char *word;
        int *setting;
        int expected;
    } cases[] = {
        {"-int=", &vonk::opt_int16, vonk::int_size_16},        // empty text: first entry
        {"-int=3", &vonk::opt_int16, vonk::int_size_32},       // prefix of "32"
        {"-align=y", &vonk::opt_align, 1},
        {"-target=coldfire", &vonk::opt_target, 2},
        {"-target=68020", &vonk::opt_target, 3},
        {"-warn=5x", &vonk::opt_warn, 5},
        {"-warn=12", &vonk::opt_warn, 8},
        {"-error=99999999999999", &vonk::opt_error, 8},
        {"-maxerr=99999999999999", &vonk::opt_maxerr, 2147483647},
        {"-Qv", &vonk::opt_v, 1},
        {"-g", &vonk::opt_g, 1},
        {"-O", &vonk::opt_O, 1},
        {"-code=no", &vonk::code_enabled, 0},
        {"-regtemp=d0,a0", &vonk::opt_regtemp, (1 << 0) | (1 << 8)},
        {"-regunused=fp7", &vonk::opt_regunused, 1 << 23},
        {"-regunused=", &vonk::opt_regunused, 0},
        {"-regdata=a2", &vonk::opt_regdata, 10},
        {"-stackopt=max", &vonk::opt_stackopt, vonk::stackopt_maximum},
        {"-codemodel=large", &vonk::opt_codemodel, vonk::model_large},
        {"-qmc68k", &vonk::opt_output_syntax, vonk::syntax_section},
    };
    for (const auto &c : cases) {
        vonk::set_default_settings();
        vonk::option_word(c.word);
        EXPECT_EQ(*c.setting, c.expected) << c.word;
    }
    // No accepted word in the table writes any message.
    EXPECT_EQ(messages(), "");
}

TEST_F(VonkOptionWords, RejectedValuesLeaveTheSetting)
{
    // A numeric value with no digits leaves the setting unchanged and writes no message.
    vonk::option_word("-warn=abc");
    EXPECT_EQ(vonk::opt_warn, 3);
    vonk::option_word("-align=maybe");
    EXPECT_EQ(vonk::opt_align, 0);
    // One bad name (d9) rejects the whole list: 0x070307 is still the default mask, bits 0-2, 8-9
    // and 16-18.
    vonk::option_word("-regtemp=d0,d9");
    EXPECT_EQ(vonk::opt_regtemp, 0x070307);
    // In-process, option_word only reports the unknown word and returns. Ending the run happens
    // later, as the binary test above shows.
    vonk::option_word("-vv");
    EXPECT_EQ(vonk::opt_v, 0);
    EXPECT_EQ(messages(), "unknown enumerated value 'maybe' to option '-align='\n"
                          "unknown enumerated value 'd0,d9' to option '-regtemp='\n"
                          "option '-vv' not recognised\n");
}

TEST_F(VonkOptionWords, StringSettingKeepsTheArgumentText)
{
    static const char word[] = "-prefix=abc";
    vonk::option_word(word);
    // Compared as pointers: the setting points into the argument text just past "-prefix=" (8
    // characters). The argument therefore has to outlive the setting, which is why word is static.
    EXPECT_EQ(vonk::opt_prefix, word + 8);
    vonk::option_word("-ack68k");
    EXPECT_EQ(vonk::opt_output_syntax, vonk::syntax_native);
}

} // namespace
