// The preprocessing phase with the host's GNU C preprocessor behind it.
#include "pelk.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qltest::file_exists;
using qltest::read_file;
using qltest::write_file;
using strings = std::vector<std::string>;

// Each test gets a fresh work directory holding an empty qlinc directory, and pelk runs with work
// as its current directory, so relative names such as in.c and out.i resolve there.
class Pelk : public ::testing::Test {
protected:
    qltest::temp_dir work;
    std::string qlinc;   // an empty target include directory by default

    // qlinc starts empty, so any <...> include fails unless the test writes the header into it;
    // that shows no host directory is searched.
    void SetUp() override {
        qlinc = work / "qlinc";
        mkdir(qlinc.c_str(), 0755);
    }

    // QLINC defaults to the fixture's qlinc and CPP_OPTS is unset, unless the caller's env names
    // them, so the outer environment never reaches pelk; for example env {"QLINC=/x/"} keeps /x/
    // and still unsets CPP_OPTS.
    qltest::run_result pelk(const strings &args, const strings &env = {}) {
        strings argv = {qltest::bin("pelk")};
        argv.insert(argv.end(), args.begin(), args.end());
        qltest::run_options o;
        o.cwd = work.path;
        o.env = env;
        bool qlinc_given = false, opts_given = false;
        for (const auto &e : env) {
            // rfind with position 0 only matches at the start, so this is a prefix test on each
            // NAME=value entry.
            qlinc_given |= e.rfind("QLINC=", 0) == 0;
            opts_given |= e.rfind("CPP_OPTS=", 0) == 0;
        }
        if (!qlinc_given) o.env.push_back("QLINC=" + qlinc);
        if (!opts_given) o.unset_env.push_back("CPP_OPTS");
        return qltest::run(argv, o);
    }

    // Preprocesses text with the given switches; returns the output file.
    std::string preprocess(const std::string &text, const strings &switches, const strings &env = {}) {
        // The input comes before the output as the last two names; a failing status is recorded
        // but the output file is still read, so later assertions show what was produced.
        write_file(work / "in.c", text);
        strings args = switches;
        args.push_back("in.c");
        args.push_back("out.i");
        auto r = pelk(args, env);
        EXPECT_EQ(r.status, 0) << r.err;
        return read_file(work / "out.i");
    }
};

// The first block expands all six target macros to 1 when they are defined, giving "target 1 1 1 1
// 1 1"; the second prints host_leak if any common host or GCC built-in macro survives.
const char target_probe[] =
    "#if defined(QDOS) && defined(__VONK__)\n"
    "target QDOS VONK MC68000 __QDOS__ __VONK__ __MC68000__\n"
    "#else\n"
    "no_target\n"
    "#endif\n"
    "#if defined(__GNUC__) || defined(__x86_64__) || defined(__i386__) || defined(__linux__) || "
    "defined(__unix__) || defined(unix) || defined(__ELF__) || defined(__LP64__) || defined(__CHAR_BIT__) || "
    "defined(__SIZEOF_INT__) || defined(__INT_MAX__) || defined(__STDC_VERSION__) || defined(__OPTIMIZE__) || "
    "defined(__BYTE_ORDER__) || defined(__STRICT_ANSI__) || defined(__CHAR_UNSIGNED__)\n"
    "host_leak\n"
    "#endif\n";

TEST_F(Pelk, TargetMacrosAreDefinedAndNothingOfTheHost) {
    std::string out = preprocess(target_probe, {});
    EXPECT_NE(out.find("target 1 1 1 1 1 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("host_leak"), std::string::npos) << out;
    EXPECT_EQ(out.find("no_target"), std::string::npos) << out;
}

// A user -undef only stops predefined_macros from being added, because pelk always passes -undef
// itself; the first block therefore falls to no_target.
TEST_F(Pelk, UndefRemovesTheTargetMacros) {
    std::string out = preprocess(target_probe, {"-undef"});
    EXPECT_NE(out.find("no_target"), std::string::npos) << out;
    EXPECT_EQ(out.find("host_leak"), std::string::npos) << out;
}

// Switches mix freely with names: in.c is the first name, so it is the input, and out.i is the
// second, so it is the output; -P drops line markers, leaving exactly "1 2\n".
TEST_F(Pelk, SwitchesStandBeforeOrAfterTheNames) {
    write_file(work / "in.c", "A B\n");
    auto r = pelk({"-DA=1", "in.c", "-DB=2", "out.i", "-P"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(work / "out.i"), "1 2\n");
}

// With one name and no -o, cpp_command adds no -o, so cpp writes to standard output; the second
// run names the output with -o after the input.
TEST_F(Pelk, WithoutOutputNameWritesStandardOutput) {
    write_file(work / "in.c", "QDOS\n");
    auto r = pelk({"-P", "in.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    auto o = pelk({"-P", "in.c", "-o", "named.i"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(read_file(work / "named.i"), "1\n");
}

// QLINC is given with a trailing "/", with a trailing "\" and bare; include_directory strips one
// separator each time. The quoted include also lands in qlinc because work has no stdio.h, so the
// marker must appear twice.
TEST_F(Pelk, QlincWithTrailingSeparatorFindsTheTargetHeaders) {
    write_file(qlinc + "/stdio.h", "ql_stdio_marker\n");
    for (const std::string &value : {qlinc + "/", qlinc + "\\", qlinc}) {
        std::string out = preprocess("#include <stdio.h>\n#include \"stdio.h\"\n", {}, {"QLINC=" + value});
        // Named once, without a doubled separator, and never the host's.
        EXPECT_NE(out.find("\"" + qlinc + "/stdio.h\""), std::string::npos) << out;
        // A doubled separator would show that the trailing "/" was kept.
        EXPECT_EQ(out.find("//stdio.h"), std::string::npos) << out;
        EXPECT_EQ(out.find("/usr/include"), std::string::npos) << out;
        // printf could only come from the host's stdio.h.
        EXPECT_EQ(out.find("printf"), std::string::npos) << out;
        size_t first = out.find("ql_stdio_marker");
        ASSERT_NE(first, std::string::npos) << out;
        EXPECT_NE(out.find("ql_stdio_marker", first + 1), std::string::npos) << out;
    }
}

// Each header is absent from the empty qlinc, and the host's directories are dropped, so each run
// must fail with cpp's "No such file" message.
TEST_F(Pelk, HostHeadersAreNeverSearched) {
    for (const char *header : {"stdio.h", "stddef.h", "limits.h", "stdarg.h"}) {
        write_file(work / "in.c", std::string("#include <") + header + ">\n");
        auto r = pelk({"in.c", "out.i"});
        EXPECT_NE(r.status, 0) << header;
        EXPECT_NE(r.err.find(std::string(header) + ": No such file"), std::string::npos) << r.err;
    }
}

// -I directories come before -isystem: a.h is taken from mine, while b.h exists only in qlinc,
// giving "from_mine\nb_from_qlinc\n".
TEST_F(Pelk, IncludeDirectoriesComeBeforeTheSystemDirectory) {
    write_file(qlinc + "/a.h", "from_qlinc\n");
    write_file(qlinc + "/b.h", "b_from_qlinc\n");
    mkdir((work / "mine").c_str(), 0755);
    write_file(work / "mine/a.h", "from_mine\n");
    std::string out = preprocess("#include <a.h>\n#include <b.h>\n", {"-Imine", "-P"});
    EXPECT_EQ(out, "from_mine\nb_from_qlinc\n");
}

// A user -nostdinc makes cpp_command omit -isystem and qlinc, so a.h is not found even though it
// is there.
TEST_F(Pelk, NostdincDropsTheSystemDirectory) {
    write_file(qlinc + "/a.h", "from_qlinc\n");
    write_file(work / "in.c", "#include <a.h>\n");
    auto r = pelk({"-nostdinc", "in.c", "out.i"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("a.h"), std::string::npos) << r.err;
}

TEST_F(Pelk, CppOptsStandFirst) {
    // -DX=2 and -P act as if first: no line markers, and a later -UX wins.
    EXPECT_EQ(preprocess("X\n", {}, {"CPP_OPTS=-DX=2 -P"}), "2\n");
    // CPP_OPTS words come ahead of the command line, so the later -UX undefines X and the output
    // keeps X; the extra spaces yield no empty words.
    EXPECT_EQ(preprocess("X\n", {"-UX"}, {"CPP_OPTS=  -DX=2   -P "}), "X\n");
    // An empty CPP_OPTS adds no words, so without -P cpp writes line markers such as # 1 "in.c".
    std::string plain = preprocess("X\n", {}, {"CPP_OPTS="});
    EXPECT_NE(plain.find("# 1 \"in.c\""), std::string::npos) << plain;
}

// parse_arguments skips words that begin with % or =, so in.c and out.i stay the two names and no
// file is created under the skipped words.
TEST_F(Pelk, RuntimeEnvironmentArgumentsAreNotFileNames) {
    write_file(work / "in.c", "QDOS\n");
    auto r = pelk({"%200k", "in.c", "=8k", "out.i", "-P"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(work / "out.i"), "1\n");
    EXPECT_FALSE(file_exists(work / "%200k"));
    EXPECT_FALSE(file_exists(work / "=8k"));
}

// Each case prints __STDC__, __STRICT_ANSI__ in brackets, and 1 or 0 for __CHAR_UNSIGNED__. For
// example, -D__STDC__=0 gives "0 [__STRICT_ANSI__] 0", and -D__STRICT_ANSI__= defines it as empty,
// so the brackets become "[]".
TEST_F(Pelk, DriverGeneratedSwitches) {
    struct gen_case {
        strings switches;
        std::string expected;
    };
    const gen_case cases[] = {
        {{"-D__STDC__=0"}, "0 [__STRICT_ANSI__] 0"},
        {{"-D__STDC__=1", "-D__STRICT_ANSI__="}, "1 [] 0"},
        {{"-D__CHAR_UNSIGNED__"}, "1 [__STRICT_ANSI__] 1"},
        {{"-DRLL_LIBS"}, "1 [__STRICT_ANSI__] 0"},
        {{"-U__STDC__"}, "__STDC__ [__STRICT_ANSI__] 0"},
    };
    for (const auto &c : cases) {
        strings sw = c.switches;
        sw.push_back("-P");
        std::string out = preprocess(
            "__STDC__ [__STRICT_ANSI__] \n#ifdef __CHAR_UNSIGNED__\n1\n#else\n0\n#endif\n", sw);
        // Words of the output, single-spaced.
        std::string flat;
        // Spaces and newlines become one space, runs of them collapse and leading ones are
        // skipped, so "0 [__STRICT_ANSI__] \n0\n" flattens to "0 [__STRICT_ANSI__] 0" once the
        // trailing space is dropped below.
        for (char ch : out) {
            const bool space = ch == '\n' || ch == ' ';
            if (space && (flat.empty() || flat.back() == ' ')) continue;
            flat += space ? ' ' : ch;
        }
        if (!flat.empty() && flat.back() == ' ') flat.pop_back();
        EXPECT_EQ(flat, c.expected) << c.switches[0];
    }
}

// cpp defines __STDC__ itself and warns when a switch changes it: the
// modes' values come without a message, the text's line numbers are kept,
// and the file pelk writes for it is gone afterwards.
TEST_F(Pelk, StdcValuesWithoutWarnings) {
    // The attached and separate -D/-U forms are both covered; the -pedantic case checks that the
    // forced include still raises no warning when warnings are stricter.
    const std::pair<strings, std::string> cases[] = {
        {{"-D__STDC__=0"}, "0"},     {{"-D", "__STDC__=0"}, "0"}, {{"-D__STDC__=1"}, "1"},
        {{"-D__STDC__"}, "1"},       {{"-U__STDC__"}, "none"},      {{"-U", "__STDC__"}, "none"},
        {{"-D__STDC__=0", "-pedantic"}, "0"},
    };
    write_file(work / "in.c", "#ifdef __STDC__\nv __STDC__\n#else\nv none\n#endif\n#line 40\n#error here\n");
    for (const auto &[switches, value] : cases) {
        strings args = switches;
        for (const char *a : {"-P", "in.c", "out.i"}) args.push_back(a);
        // TMPDIR points write_prelude at work, so the directory scan below can see whether the
        // pelkXXXXXX file was removed.
        auto r = pelk(args, {"TMPDIR=" + work.path});
        EXPECT_EQ(r.status, 1) << switches[0];
        EXPECT_NE(r.err.find("in.c:40:"), std::string::npos) << switches[0] << r.err;
        EXPECT_EQ(r.err.find("warning"), std::string::npos) << switches[0] << r.err;
        EXPECT_EQ(r.err.find("__STDC__"), std::string::npos) << switches[0] << r.err;
        // in2.c has no #error, so the run must succeed with empty stderr and the output shows the
        // value __STDC__ took.
        write_file(work / "in2.c", "#ifdef __STDC__\nv __STDC__\n#else\nv none\n#endif\n");
        strings args2 = switches;
        for (const char *a : {"-P", "in2.c", "out.i"}) args2.push_back(a);
        auto r2 = pelk(args2, {"TMPDIR=" + work.path});
        EXPECT_EQ(r2.status, 0) << r2.err;
        EXPECT_EQ(r2.err, "") << switches[0];
        std::string out = read_file(work / "out.i");
        EXPECT_NE(out.find("v " + value), std::string::npos) << switches[0] << out;
        // No entry of work may start with "pelk". For "-D__STDC__=1" and "-D__STDC__",
        // stdc_prelude returns "" and no file is written at all.
        for (const auto &e : std::filesystem::directory_iterator(work.path))
            EXPECT_NE(e.path().filename().string().rfind("pelk", 0), 0u) << switches[0] << e.path();
    }
}

// Each switch runs alone with in.c and out.i and must succeed and create out.i; out.i is unlinked
// first so that a leftover file cannot pass. -include a.h resolves through qlinc.
TEST_F(Pelk, EverySwitchTheDriverPassesIsAccepted) {
    write_file(qlinc + "/a.h", "#define A_H 1\n");
    write_file(work / "in.c", "#include <a.h>\n/* note */ int x = A_H;\n");
    // The word "-D__STRICT_ANSI__= " keeps its trailing space, because it reaches cpp as one
    // argument.
    const strings switches[] = {{"-C"},        {"-dM"},       {"-dD"},      {"-DX"},  {"-DX=1"},
                                {"-E"},        {"-p"},        {"-Iinc"},    {"-M"},   {"-MM"},
                                {"-P"},        {"-pedantic"}, {"-trigraphs"}, {"-UX"}, {"-v"},
                                {"-include", "a.h"}, {"-D__STRICT_ANSI__= "}, {"-DRLL_LIBS"}};
    for (const auto &sw : switches) {
        unlink((work / "out.i").c_str());
        strings args = sw;
        args.push_back("in.c");
        args.push_back("out.i");
        auto r = pelk(args);
        EXPECT_EQ(r.status, 0) << sw[0] << ": " << r.err;
        EXPECT_TRUE(file_exists(work / "out.i")) << sw[0];
    }
    // Two switches that show their effect in the output.
    EXPECT_NE(preprocess("#include <a.h>\n", {"-M"}).find("a.h"), std::string::npos);
    EXPECT_NE(preprocess("/* note */ x\n", {"-C"}).find("/* note */"), std::string::npos);
}

TEST_F(Pelk, TrigraphsOnlyWhenAsked) {
    EXPECT_EQ(preprocess("\"?\?=\"\n", {"-P"}), "\"?\?=\"\n");
    EXPECT_EQ(preprocess("\"?\?=\"\n", {"-P", "-trigraphs"}), "\"#\"\n");
}

// The ".s" suffix makes cpp_command add -x assembler-with-cpp, so the apostrophes in the comments
// raise no diagnostics (stderr stays empty), __ASSEMBLER__ is defined and rts is kept, and VALUE
// expands to 42.
TEST_F(Pelk, AssemblerSourceIsPreprocessedAsAssembler) {
    write_file(work / "boot.s", "#define VALUE 42\n* it's a comment\n\tmoveq\t#VALUE,d0 ; don't\n"
                                "#ifdef __ASSEMBLER__\n\trts\n#endif\n");
    auto r = pelk({"boot.s", "boot.i", "-P"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string out = read_file(work / "boot.i");
    EXPECT_NE(out.find("moveq #42,d0"), std::string::npos) << out;
    EXPECT_NE(out.find("rts"), std::string::npos) << out;
}

// cpp's failing status passes back through run_program, both for an #error and for an input that
// does not exist.
TEST_F(Pelk, ErrorsGiveThePreprocessorsStatus) {
    write_file(work / "in.c", "#error stop here\n");
    auto r = pelk({"in.c", "out.i"});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("stop here"), std::string::npos) << r.err;
    auto missing = pelk({"absent.c", "out2.i"});
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("absent.c"), std::string::npos) << missing.err;
}

TEST_F(Pelk, UsageForBadCommandLines) {
    write_file(work / "in.c", "x\n");
    // These inputs are: no arguments, -DX with no input, three names, and -D with no argument.
    // Each fails in parse_arguments or the input check, so cpp never runs and a.i is never
    // created.
    for (const strings &args : {strings{}, strings{"-DX"}, strings{"in.c", "a.i", "b.i"}, strings{"in.c", "-D"}}) {
        auto r = pelk(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Usage: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(" [switches] input output\n"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(file_exists(work / "a.i"));
}

// Separate switch arguments (-I inc, -include pre.h, -D Y) stay paired in switches and are never
// counted as names, %1k is skipped, and -C passes through.
TEST(PelkRules, CommandLineIsSortedIntoSwitchesAndNames) {
    pelk::pelk_args a;
    ASSERT_TRUE(pelk::parse_arguments({"-I", "inc", "%1k", "x.c", "-include", "pre.h", "-D", "Y", "x.i", "-C"}, a));
    EXPECT_EQ(a.input, "x.c");
    EXPECT_EQ(a.output, "x.i");
    EXPECT_EQ(a.switches, (strings{"-I", "inc", "-include", "pre.h", "-D", "Y", "-C"}));
    EXPECT_FALSE(a.undef);
    EXPECT_FALSE(a.nostdinc);
}

TEST(PelkRules, HostDefaultsAreAlwaysDroppedAndTargetOnesAdded) {
    pelk::pelk_args a;
    ASSERT_TRUE(pelk::parse_arguments({"x.c", "x.i"}, a));
    // With QLINC unset, include_directory falls back to the runtime directory found beside the
    // running program.
    unsetenv("QLINC");
    const strings cmd = pelk::cpp_command(a);
    auto has = [&](const std::string &w) {
        for (const auto &c : cmd)
            if (c == w) return true;
        return false;
    };
    EXPECT_TRUE(has("-undef"));
    EXPECT_TRUE(has("-nostdinc"));
    // Beside the running program (build/bin) stands build/qdos/include.
    EXPECT_TRUE(has(std::string(QL_BUILD_DIR) + "/bin/../qdos/include"));
    for (const char *m : pelk::predefined_macros) EXPECT_TRUE(has(m)) << m;
    // The input always ends the command.
    EXPECT_EQ(cmd.back(), "x.c");

    // With the user's -undef and -nostdinc, no target macro and no -isystem appear; the fixed
    // switches still do.
    pelk::pelk_args u;
    ASSERT_TRUE(pelk::parse_arguments({"-undef", "-nostdinc", "x.c", "x.i"}, u));
    const strings bare = pelk::cpp_command(u);
    for (const auto &w : bare) {
        EXPECT_NE(w, "-DQDOS");
        EXPECT_NE(w, "-isystem");
    }
}

// Empty text gives no words, and runs of spaces give no empty words.
TEST(PelkRules, CppOptsWords) {
    EXPECT_EQ(pelk::split_cpp_opts(""), strings{});
    EXPECT_EQ(pelk::split_cpp_opts("  -DX=2   -P "), (strings{"-DX=2", "-P"}));
}

} // namespace
