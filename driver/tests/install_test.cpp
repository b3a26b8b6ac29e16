// The installed tree on its own: `cmake --install` into a fresh prefix, then
// the installed zarn, with no QLINC, QLLIB, VONKPATH or toolchain directory
// on PATH, finds its phases, the start-up module and library, and the
// include directory relative to where it was installed.
#include "run_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qltest::file_exists;
using qltest::read_file;
using qltest::write_file;
using strings = std::vector<std::string>;

class InstalledTree : public ::testing::Test {
protected:
    qltest::temp_dir prefix;
    qltest::temp_dir work;

    void SetUp() override {
        if (!file_exists(std::string(QL_BUILD_DIR) + "/qdos/lib/crt.o"))
            GTEST_SKIP() << "the runtime is not built";
        auto r = qltest::run({"cmake", "--install", QL_BUILD_DIR, "--prefix", prefix.path});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }

    // Runs an installed program with nothing of the toolchain in the environment.
    qltest::run_result installed(const std::string &program, const strings &args) {
        strings argv = {prefix / ("bin/" + program)};
        argv.insert(argv.end(), args.begin(), args.end());
        qltest::run_options o;
        o.cwd = work.path;
        o.env = {"PATH=/usr/bin:/bin"};
        o.unset_env = {"QLINC", "QLLIB", "VONKPATH", "ZARN_OPTS", "ZARN_PATH", "ZARN_CPP", "ZARN_VONK",
                       "ZARN_ASM", "ZARN_LD", "CPP_OPTS", "VONK"};
        return qltest::run(argv, o);
    }
};

TEST_F(InstalledTree, AssemblyProgramLinksAndRuns) {
    write_file(work / "hello_asm.s", read_file(std::string(QL_SOURCE_DIR) + "/examples/hello_asm.s"));
    auto r = installed("zarn", {"-o", "hello", "hello_asm.s"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(file_exists(work / "hello"));
    if (!file_exists(prefix / "bin/qlrun"))
        GTEST_SKIP() << "qlrun is not built";
    auto run = installed("qlrun", {"hello"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "hello from the QL\n");
}

// The README's C example, compiled, linked and run by the installed tree.
TEST_F(InstalledTree, CProgramCompilesLinksAndRuns) {
    if (!qltest::have_program("cpp") || !file_exists(prefix / "bin/qlrun"))
        GTEST_SKIP() << "no cpp or qlrun";
    write_file(work / "hello.c", read_file(std::string(QL_SOURCE_DIR) + "/examples/hello.c"));
    auto r = installed("zarn", {"-o", "hello_c", "hello.c"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(file_exists(work / "hello.s"));
    auto run = installed("qlrun", {"hello_c"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "hello, QL\nfib(20) = 6765\n");
}

TEST_F(InstalledTree, IncludeDirectoryIsTheInstalledOne) {
    if (!qltest::have_program("cpp"))
        GTEST_SKIP() << "no cpp";
    write_file(prefix / "qdos/include/ql_probe.h", "#define PROBE 42\n");
    write_file(work / "probe.c", "#include <ql_probe.h>\nint x = PROBE;\n");
    auto r = installed("zarn", {"-E", "-P", "probe.c"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(read_file(work / "probe.i").find("int x = 42;"), std::string::npos) << read_file(work / "probe.i");
}

} // namespace
