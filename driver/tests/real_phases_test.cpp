// The driver with the real phase programs of the build, found through
// VONKPATH pointing at the build's bin directory.
#include "run_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

using qltest::file_exists;
using qltest::read_file;
using qltest::write_file;
using strings = std::vector<std::string>;

// Runs the built zarn in dir with VONKPATH at the build's bin directory; the caller's env is
// appended after it, and the ZARN_* variables and CPP_OPTS are unset so that only the given
// settings apply.
qltest::run_result zarn_in(const std::string &dir, const strings &args, const strings &env = {}) {
    strings argv = {qltest::bin("zarn")};
    argv.insert(argv.end(), args.begin(), args.end());
    qltest::run_options o;
    o.cwd = dir;
    o.env = {"VONKPATH=" + std::string(QL_BIN_DIR)};
    o.env.insert(o.env.end(), env.begin(), env.end());
    o.unset_env = {"ZARN_OPTS", "ZARN_PATH", "ZARN_CPP", "ZARN_VONK", "ZARN_ASM", "ZARN_LD", "CPP_OPTS"};
    return qltest::run(argv, o);
}

// The file name holds shell syntax, so if any phase ran through a shell, x or y would appear. -E
// stops after preprocessing, and the .i output keeps the rest of the name exactly. QLINC ends in
// "/" to exercise the stripping.
TEST(ZarnRealPelk, OddFileNameIsPreprocessedUnderExactlyItsName) {
    qltest::temp_dir work;
    mkdir((work / "inc").c_str(), 0755);
    write_file(work / "inc/defs.h", "#define GREETING hello\n");
    const std::string name = "we$(touch x);`touch y`.c";
    write_file(work / name, "#include <defs.h>\n#ifdef DEBUG\nGREETING QDOS\n#endif\n");
    auto r = zarn_in(work.path, {"-E", "-P", "-D", "DEBUG", name}, {"QLINC=" + (work / "inc/")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string out = read_file(work / "we$(touch x);`touch y`.i");
    // "hello 1" shows both GREETING from inc/defs.h and the target macro QDOS.
    EXPECT_NE(out.find("hello 1"), std::string::npos) << out;
    EXPECT_FALSE(file_exists(work / "x"));
    EXPECT_FALSE(file_exists(work / "y"));
}

// True when the bytes of an executable contain the given code bytes.
bool contains_bytes(const std::string &image, const std::string &code) {
    return image.find(code) != std::string::npos;
}

// Skips unless the built tesk and lunk programs exist. SetUp assembles crt.s and c.s in lib and
// renames c.o to libc.a, so QLLIB finds a start-up module and a library there.
class ZarnRealPhases : public ::testing::Test {
protected:
    qltest::temp_dir lib;    // QLLIB: a start-up module and a library
    qltest::temp_dir work;

    void SetUp() override {
        if (!file_exists(qltest::bin("tesk")) || !file_exists(qltest::bin("lunk")))
            GTEST_SKIP() << "tesk or lunk not built yet";
        // A start-up module and a one-module C library of our own, so that
        // the test needs nothing but the assembler and the linker.
        write_file(lib / "crt.s", "\t.text\n\trts\n");
        write_file(lib / "c.s", "\t.text\n\t.globl\t_unused\n_unused:\n\trts\n");
        auto r = zarn_in(lib.path, {"-c", "crt.s", "c.s"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(rename((lib / "c.o").c_str(), (lib / "libc.a").c_str()), 0);
    }

    // QLLIB points at the fixture's lib directory for every run in work.
    qltest::run_result zarn(const strings &args) { return zarn_in(work.path, args, {"QLLIB=" + lib.path}); }
};

// These four bytes are searched for in each linked image.
const std::string moveq_rts("\x70\x2a\x4e\x75", 4);   // moveq #42,d0; rts

TEST_F(ZarnRealPhases, AssemblesAndLinksAHandWrittenSource) {
    write_file(work / "prog.s", "\t.text\n\t.globl\t_main\n_main:\n\tmoveq\t#42,d0\n\trts\n");
    // With -o prog, the intermediate prog.o must be gone afterwards while the source stays.
    auto r = zarn({"-o", "prog", "prog.s"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains_bytes(read_file(work / "prog"), moveq_rts));
    EXPECT_FALSE(file_exists(work / "prog.o"));
    EXPECT_TRUE(file_exists(work / "prog.s"));
}

// A library in a directory named with -L without a trailing "/".
TEST_F(ZarnRealPhases, LinksWithALibraryFromAnotherDirectory) {
    qltest::temp_dir mylib;
    write_file(mylib / "foo.s", "\t.text\n\t.globl\t_foo\n_foo:\n\tmoveq\t#42,d0\n\trts\n");
    auto r = zarn_in(mylib.path, {"-c", "foo.s"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(rename((mylib / "foo.o").c_str(), (mylib / "libfoo.a").c_str()), 0);
    write_file(work / "main.s", "\t.text\n\t.globl\t_main\n_main:\n\tjsr\t_foo\n\trts\n");
    // -L is given without a trailing "/"; the bytes of _foo appearing in game show that libfoo.a
    // was linked.
    r = zarn({"-o", "game", "main.s", "-L" + mylib.path, "-lfoo"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains_bytes(read_file(work / "game"), moveq_rts));
    EXPECT_FALSE(file_exists(work / "main.o"));
}

TEST_F(ZarnRealPhases, PreprocessedAssemblerSourceLinksToo) {
    if (!qltest::have_program("cpp")) GTEST_SKIP() << "no cpp";
    write_file(work / "boot.s",
               "#define VALUE 42\n\t.text\n\t.globl\t_main\n_main:\n\tmoveq\t#VALUE,d0\n\trts\n");
    write_file(work / "start.x", "#ifdef QDOS\n\t.text\n\tmoveq\t#42,d0\n\trts\n#endif\n");
    // With no -o the image is named a_out. Two occurrences of the bytes show that both modules
    // were linked, and none of the intermediate files may remain.
    auto r = zarn({"boot.s", "start.x"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string image = read_file(work / "a_out");
    size_t first = image.find(moveq_rts);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(image.find(moveq_rts, first + 1), std::string::npos);
    for (const char *gone : {"boot.i", "boot.o", "start.s", "start.o"}) EXPECT_FALSE(file_exists(work / gone)) << gone;
}

} // namespace
