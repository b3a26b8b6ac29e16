// vonk's files and command line through the binary: an output that is the
// input, inputs that are not regular files, unknown options and a failed
// write of the output.
#include "run_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds the argument list from the built vonk binary and the given arguments, then runs it in cwd
// with the extra environment entries. VONK is removed from the environment so options set in the
// caller's shell cannot change the outcome. The 20 second timeout bounds any run that would
// otherwise hang.
qltest::run_result run_vonk(const std::vector<std::string> &args, const std::string &cwd = "",
                            const std::vector<std::string> &env = {})
{
    std::vector<std::string> argv{qltest::bin("vonk")};
    argv.insert(argv.end(), args.begin(), args.end());
    qltest::run_options opt;
    opt.cwd = cwd;
    opt.env = env;
    opt.unset_env = {"VONK"};
    opt.timeout_seconds = 20;
    return qltest::run(argv, opt);
}

// One way of naming the input twice on the command line. The case name is also used as the gtest
// suffix.
struct same_file_case {
    const char *name;
    std::vector<std::string> args;   // run in a directory holding p.i and its hard link q.i
    std::string output;              // the name the message gives
};

// The checks are by name, by a second spelling of the same path, and by a hard link. Each expects
// the output name exactly as written on the command line, so "./p.i" appears in its message
// unchanged.
const same_file_case same_file_cases[] = {
    {"same_name", {"p.i", "p.i"}, "p.i"},
    {"check_only", {"-code=no", "p.i", "p.i"}, "p.i"},
    {"other_spelling", {"p.i", "./p.i"}, "./p.i"},
    {"hard_link", {"p.i", "q.i"}, "q.i"},
};

class VonkSameFile : public ::testing::TestWithParam<same_file_case> {};

// Fails if the refusal depends on comparing file names rather than the file itself (hard_link), or
// if the output is opened for writing before the check, which would empty p.i.
TEST_P(VonkSameFile, OutputOverInputIsRefusedBeforeWriting)
{
    const same_file_case &c = GetParam();
    qltest::temp_dir dir;
    const std::string source = "int x;\n";
    qltest::write_file(dir / "p.i", source);
    // q.i becomes a second directory entry for the same file as p.i, not a copy.
    ASSERT_EQ(link((dir / "p.i").c_str(), (dir / "q.i").c_str()), 0);
    qltest::run_result r = run_vonk(c.args, dir.path);
    EXPECT_EQ(r.err, "Cannot open file '" + c.output + "' for output: it is the input file\n");
    EXPECT_EQ(r.status, 1);
    // Comparing the content, not just the status, proves the input was never truncated or
    // rewritten.
    EXPECT_EQ(qltest::read_file(dir / "p.i"), source);
}

INSTANTIATE_TEST_SUITE_P(Cases, VonkSameFile, ::testing::ValuesIn(same_file_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A pre-existing output file other than the input must be replaced, with no message and status 0.
TEST(VonkFiles, DifferentOutputIsWritten)
{
    qltest::temp_dir dir;
    qltest::write_file(dir / "p.i", "int x;\n");
    qltest::write_file(dir / "p.s", "old contents\n");
    qltest::run_result r = run_vonk({"p.i", "p.s"}, dir.path);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(qltest::read_file(dir / "p.s"), "old contents\n");
}

// Covers a FIFO and the directory itself, both given as absolute paths with no working directory,
// so the message echoes the full path. A plain open for reading of a FIFO with no writer blocks,
// so refusal must come before reading.
TEST(VonkFiles, InputThatIsNoRegularFileIsRefused)
{
    qltest::temp_dir dir;
    ASSERT_EQ(mkfifo((dir / "pipe.i").c_str(), 0600), 0);
    for (const std::string &name : {dir / "pipe.i", dir.path}) {
        qltest::run_result r = run_vonk({"-code=no", name});
        EXPECT_EQ(r.err, "Cannot open file '" + name + "' for input\n");
        EXPECT_EQ(r.status, 1);
    }
}

// Unknown options end the run whether they come from the command line or from VONK, and no output
// file is created. The last run shows that "-Qwarn=5" is accepted as an option word next to a
// valid VONK value.
TEST(VonkFiles, UnknownOptionEndsTheRun)
{
    qltest::temp_dir dir;
    qltest::write_file(dir / "p.i", "int x;\n");
    qltest::run_result r = run_vonk({"-zzz", "p.i", "p.s"}, dir.path);
    EXPECT_EQ(r.err, "option '-zzz' not recognised\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(qltest::file_exists(dir / "p.s"));
    qltest::run_result env = run_vonk({"-code=no", "p.i"}, dir.path, {"VONK=-warn=3 -yyy"});
    EXPECT_EQ(env.err, "option '-yyy' not recognised\n");
    EXPECT_EQ(env.status, 1);
    qltest::run_result known = run_vonk({"-Qwarn=5", "-code=no", "p.i"}, dir.path, {"VONK=-warn=3"});
    EXPECT_EQ(known.err, "");
    EXPECT_EQ(known.status, 0);
}

// A write that fails (here: a file size limit of 0 with SIGXFSZ ignored)
// leaves no partial output behind and ends with status 1.
TEST(VonkFiles, FailedWriteRemovesTheOutput)
{
    qltest::temp_dir dir;
    qltest::write_file(dir / "p.i", "int x = 1;\nint f(int a) { return a + x; }\n");
    // Proves this source yields non-empty output, so a size limit of 0 must make the later write
    // fail rather than write nothing.
    qltest::run_result plain = run_vonk({"p.i", "probe.s"}, dir.path);
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_FALSE(qltest::read_file(dir / "probe.s").empty());
    qltest::run_options opt;
    opt.cwd = dir.path;
    opt.unset_env = {"VONK"};
    // The binary path is passed as $0 of the shell script, and exec replaces the shell so the
    // status seen is vonk's own.
    qltest::run_result r =
        qltest::run({"sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" p.i p.s", qltest::bin("vonk")}, opt);
    EXPECT_EQ(r.err, "write failure\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(qltest::file_exists(dir / "p.s"));
}

} // namespace
