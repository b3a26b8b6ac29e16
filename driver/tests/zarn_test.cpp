// The driver, run end to end with recording programs standing in for the
// phases (found through VONKPATH).
#include "run_tool.h"
#include "zarn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qltest::file_exists;
using qltest::read_file;
using qltest::write_file;
using strings = std::vector<std::string>;

// Names in a directory, sorted.
strings listing(const std::string &dir) {
    // Entries "." and ".." are skipped, and a directory that cannot be opened gives an empty list.
    // Sorting makes comparisons independent of the order readdir returns.
    strings names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own work, phases and scratch directories. The driver runs in work, finds the
// recording programs in phases, and puts its temporary directory inside scratch. log_path is the
// one file that every recorded phase call appends to.
class Zarn : public ::testing::Test {
protected:
    qltest::temp_dir work;     // the user's directory
    qltest::temp_dir phases;   // VONKPATH: the recording programs
    qltest::temp_dir scratch;  // TMPDIR: holds the driver's temporary directory
    std::string log_path;

    // The driver's own temporary directory (scratch/zarnXXXXXX/) written "$T/".
    std::string normalised(std::string text) const {
        // Only a name of exactly six characters after "zarn" followed by '/' is rewritten. For
        // example, "/s/zarnAb12Cd/prog.i" becomes "$T/prog.i". The text after the replacement no
        // longer holds the prefix, so the search resumes at the same position without matching it
        // again.
        const std::string prefix = scratch.path + "/zarn";
        for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) {
            const size_t end = at + prefix.size() + 6;
            // The end < size check keeps a prefix near the end of the text from reading past it. A
            // match not followed by '/' is stepped over by one character.
            if (end < text.size() && text[end] == '/') text.replace(at, end + 1 - at, "$T/");
            else ++at;
        }
        return text;
    }

    // The driver leaves nothing in the temporary directory.
    void TearDown() override { EXPECT_EQ(listing(scratch.path), strings{}); }

    // Every phase name links to the one recording program, which logs and acts under the name it
    // was started by. The log sits in phases, which is why it shows up in that directory's
    // listing.
    void SetUp() override {
        for (const char *name : {"pelk", "vonk", "tesk", "lunk", "othercc", "otherld"})
            ASSERT_EQ(symlink(RECORD_PHASE, (phases / name).c_str()), 0);
        log_path = phases / "log";
    }

    // Variables the caller passes are added first and win: VONKPATH and TMPDIR get test defaults
    // only when not given. Each driver and recording variable not given is removed, so the outer
    // environment cannot change a run. RECORD_LOG is always added.
    qltest::run_result zarn(const strings &args, const strings &env = {}) {
        strings argv = {qltest::bin("zarn")};
        argv.insert(argv.end(), args.begin(), args.end());
        qltest::run_options o;
        o.cwd = work.path;
        auto given = [&](const std::string &name) {
            for (const auto &e : env)
                if (e.rfind(name + "=", 0) == 0) return true;
            return false;
        };
        o.env = env;
        if (!given("VONKPATH")) o.env.push_back("VONKPATH=" + phases.path);
        if (!given("TMPDIR")) o.env.push_back("TMPDIR=" + scratch.path);
        o.env.push_back("RECORD_LOG=" + log_path);
        for (const char *v : {"ZARN_OPTS", "ZARN_PATH", "ZARN_CPP", "ZARN_VONK", "ZARN_ASM", "ZARN_LD",
                              "RECORD_FAIL", "RECORD_STATUS", "RECORD_LIST"})
            if (!given(v)) o.unset_env.push_back(v);
        return qltest::run(argv, o);
    }

    // Every recorded call as its words.
    std::vector<strings> call_words() {
        std::vector<strings> calls;
        std::istringstream in(read_file(log_path));
        std::string line;
        while (std::getline(in, line)) {
            strings words;
            size_t start = 0;
            for (;;) {
                size_t tab = line.find('\t', start);
                words.push_back(normalised(line.substr(start, tab - start)));
                if (tab == std::string::npos) break;
                start = tab + 1;
            }
            calls.push_back(words);
        }
        return calls;
    }

    // Every recorded call as one line, words separated by spaces.
    strings calls() {
        strings lines;
        for (const auto &words : call_words()) {
            std::string s;
            for (const auto &w : words) s += (s.empty() ? "" : " ") + w;
            lines.push_back(s);
        }
        return lines;
    }

    // The file goes into the work directory, and a relative name may include an existing
    // subdirectory.
    void source(const std::string &name, const std::string &text = "int x;\n") {
        write_file(work / name, text);
    }
};

TEST_F(Zarn, PlainCompileRunsEveryPhaseAndLeavesOnlyTheSource) {
    // RECORD_LIST=1 makes each recorded call also log which files exist while that phase runs.
    source("prog.c");
    auto r = zarn({"prog.c"}, {"RECORD_LIST=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Intermediate files live in the temporary directory, each gone once
    // the next phase has read it; none ever stands beside the source.
    EXPECT_EQ(calls(), (strings{"pelk prog.c $T/prog.i", "#files: prog.c", "#tmp:",                  //
                                "vonk $T/prog.i $T/prog.s", "#files: prog.c", "#tmp: prog.i",        //
                                "tesk $T/prog.s $T/prog.o", "#files: prog.c", "#tmp: prog.s",        //
                                "lunk $T/prog.o", "#files: prog.c", "#tmp: prog.o"}));
    EXPECT_EQ(listing(work.path), (strings{"prog.c"}));
}

TEST_F(Zarn, CompileOnlyLeavesTheObjectBesideTheSource) {
    // The temporary names use only the base name, while the kept object goes into the source's own
    // directory.
    mkdir((work / "src").c_str(), 0755);
    source("src/prog.c");
    auto r = zarn({"-c", "src/prog.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls(), (strings{"pelk src/prog.c $T/prog.i", "vonk $T/prog.i $T/prog.s", "tesk $T/prog.s src/prog.o"}));
    EXPECT_EQ(listing(work.path), (strings{"src"}));
    EXPECT_EQ(listing(work / "src"), (strings{"prog.c", "prog.o"}));
}

TEST_F(Zarn, StopAfterCompilerKeepsTheAssemblySource) {
    source("prog.c");
    auto r = zarn({"-S", "prog.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    // With -S only the compiler's output is kept beside the source, and the preprocessor's output
    // stays temporary.
    EXPECT_EQ(calls(), (strings{"pelk prog.c $T/prog.i", "vonk $T/prog.i prog.s"}));
    EXPECT_EQ(listing(work.path), (strings{"prog.c", "prog.s"}));
}

TEST_F(Zarn, StopAfterPreprocessorKeepsItsOutput) {
    source("prog.c");
    auto r = zarn({"-E", "prog.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls(), (strings{"pelk prog.c prog.i -E"}));
    EXPECT_EQ(listing(work.path), (strings{"prog.c", "prog.i"}));
}

TEST_F(Zarn, LinksSourcesAndObjectsInOrderAndDeletesOnlyItsOwnObjects) {
    source("main.c");
    source("util.o", "user's object");
    // Sources are compiled first. The linker then gets objects in command-line order, libraries
    // after them, and the output name joined to -o. The user's util.o is passed as it is and
    // survives.
    auto r = zarn({"-o", "game", "main.c", "util.o", "-lm"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls(), (strings{"pelk main.c $T/main.i", "vonk $T/main.i $T/main.s", "tesk $T/main.s $T/main.o",
                                "lunk $T/main.o util.o -lm -ogame"}));
    EXPECT_EQ(listing(work.path), (strings{"main.c", "util.o"}));
}

TEST_F(Zarn, DefineJoinsItsSeparateArgumentButUndefineDoesNot) {
    source("x.c");
    // The separate word after -D is joined into -DDEBUG, so it is not taken as a file name.
    auto r = zarn({"-D", "DEBUG", "-c", "x.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i -DDEBUG", "vonk $T/x.i $T/x.s", "tesk $T/x.s x.o"}));

    // Here DEBUG is left as a file name, and the run ends before any phase starts. The log from
    // the first run is kept, which is why its three calls are still the whole log.
    auto u = zarn({"-U", "DEBUG", "x.c"});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.err, "Filename 'DEBUG' has no extension\n");
    EXPECT_EQ(calls().size(), 3u);   // nothing more ran
}

TEST_F(Zarn, QPrefixGoesToCompilerAndOptGoesToLinker) {
    source("x.c");
    auto r = zarn({"-Qwarn=5", "x.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The Q prefix is dropped, and the rest reaches the compiler with its leading dash.
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s -warn=5", "tesk $T/x.s $T/x.o", "lunk $T/x.o"}));

    // Removing the log makes calls() show only the next run.
    unlink(log_path.c_str());
    auto o = zarn({"-opt", "x.c"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -opt"}));
}

TEST_F(Zarn, BadExtensionsEndTheRunBeforeAnythingRuns) {
    struct bad {
        const char *name;
        const char *message;
    };
    // Each bad name ends the run with status 1. The unknown-extension message writes the extension
    // with an underscore in place of the dot.
    for (const bad &b : {bad{"prog.asm", "Filename 'prog.asm' has no extension\n"},
                         bad{"prog", "Filename 'prog' has no extension\n"},
                         bad{"c", "Filename 'c' has no extension\n"},
                         bad{"prog.q", "Unknown extension '_q'\n"},
                         bad{"prog.H", "Unknown extension '_H'\n"}}) {
        source(b.name);
        auto r = zarn({b.name});
        EXPECT_EQ(r.status, 1) << b.name;
        EXPECT_EQ(r.err, b.message);
    }
    // No log file means no phase program started for any of the names.
    EXPECT_FALSE(file_exists(log_path));
}

TEST_F(Zarn, ExtensionLetterIsTakenInEitherCase) {
    source("A.C");
    source("B.S", "\tmoveq #1,d0\n");
    auto r = zarn({"A.C", "B.S"});
    EXPECT_EQ(r.status, 0) << r.err;
    // B.S goes straight to the assembler, as plain.s does in the next test. A.C takes the full C
    // path.
    EXPECT_EQ(calls(), (strings{"pelk A.C $T/A.i", "vonk $T/A.i $T/A.s", "tesk $T/A.s $T/A.o", "tesk B.S $T/B.o",
                                "lunk $T/A.o $T/B.o"}));
}

TEST_F(Zarn, XFileIsPreprocessedToAnAssemblerSource) {
    source("start.x", "\tmoveq #1,d0\n");
    auto r = zarn({"start.x"});
    EXPECT_EQ(r.status, 0) << r.err;
    // A .x file gets -P and goes from the preprocessor straight to a .s name, so the compiler is
    // skipped.
    EXPECT_EQ(calls(), (strings{"pelk start.x $T/start.s -P", "tesk $T/start.s $T/start.o", "lunk $T/start.o"}));
    EXPECT_EQ(listing(work.path), (strings{"start.x"}));
}

TEST_F(Zarn, HashAssemblerSourceSkipsTheCompilerAndLaterFilesStillCompile) {
    source("boot.s", "#define ONE 1\n\tmoveq #ONE,d0\n");
    source("plain.s", "\tmoveq #1,d0\n");
    source("main.c");
    auto r = zarn({"boot.s", "plain.s", "main.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    // "-P" belongs to the assembler source's run only.
    EXPECT_EQ(calls(), (strings{"pelk boot.s $T/boot.i -P", "tesk $T/boot.i $T/boot.o", "tesk plain.s $T/plain.o",
                                "pelk main.c $T/main.i", "vonk $T/main.i $T/main.s", "tesk $T/main.s $T/main.o",
                                "lunk $T/boot.o $T/plain.o $T/main.o"}));
    EXPECT_EQ(listing(work.path), (strings{"boot.s", "main.c", "plain.s"}));
}

TEST_F(Zarn, FailingFirstFileStillCompilesTheSecondAndLinksNothing) {
    source("bad.c");
    source("good.c");
    // The failure key compares the base name, so "vonk:bad.i" matches "$T/bad.i". The recording
    // program writes $T/bad.s before failing with status 7, yet that file is never assembled.
    auto r = zarn({"bad.c", "good.c"}, {"RECORD_FAIL=vonk:bad.i", "RECORD_STATUS=7"});
    // The later success does not hide the failure.
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(calls(), (strings{"pelk bad.c $T/bad.i", "vonk $T/bad.i $T/bad.s", "pelk good.c $T/good.i",
                                "vonk $T/good.i $T/good.s", "tesk $T/good.s $T/good.o"}));
    // The objects were to be linked: they were intermediate files.
    EXPECT_EQ(listing(work.path), (strings{"bad.c", "good.c"}));
}

TEST_F(Zarn, FailureOfTheLastFileGivesItsStatus) {
    source("a.c");
    source("b.c");
    // The recording tesk writes b.o before returning 4. Its absence afterwards shows the driver
    // removes the output of a failed phase, while a.o from the earlier file stays.
    auto r = zarn({"-c", "a.c", "b.c"}, {"RECORD_FAIL=tesk:b.s", "RECORD_STATUS=4"});
    EXPECT_EQ(r.status, 4);
    EXPECT_TRUE(file_exists(work / "a.o"));
    EXPECT_FALSE(file_exists(work / "b.o"));
}

TEST_F(Zarn, FailingLinkLeavesOnlyTheSource) {
    source("prog.c");
    // "lunk:" matches because the linker's first argument is treated as empty. The driver reports
    // the failed link, passes on its status and leaves no object behind.
    auto r = zarn({"prog.c"}, {"RECORD_FAIL=lunk:", "RECORD_STATUS=9"});
    EXPECT_EQ(r.status, 9);
    EXPECT_EQ(r.err, "Link failed\n");
    EXPECT_EQ(listing(work.path), (strings{"prog.c"}));
}

TEST_F(Zarn, OptionWordsFromZarnOptsComeFirst) {
    source("x y.c");
    source("last.c");
    auto r = zarn({"-DSECOND", "-c", "last.c"},
                  {"ZARN_OPTS=  -DFIRST \"-DMSG=hello world\" \\-Iinc 'x y.c'  -D 'NAME'"});
    EXPECT_EQ(r.status, 0) << r.err;
    const strings opts = {"-DFIRST", "-DMSG=hello world", "-Iinc", "-DNAME", "-DSECOND"};
    auto words = call_words();
    // Six calls are two files through three phases each with -c; the pelk calls are the first and
    // fourth.
    ASSERT_EQ(words.size(), 6u);
    strings first = {"pelk", "x y.c", "$T/x y.i"};
    first.insert(first.end(), opts.begin(), opts.end());
    EXPECT_EQ(words[0], first);
    strings second = {"pelk", "last.c", "$T/last.i"};
    second.insert(second.end(), opts.begin(), opts.end());
    EXPECT_EQ(words[3], second);
    EXPECT_TRUE(file_exists(work / "x y.o"));
}

TEST_F(Zarn, ShellMetacharactersInNamesAreJustNames) {
    const std::string evil = "we$(touch x).c";
    const std::string evil2 = "a;b'c\" d|e`touch y`.c";
    source(evil);
    source(evil2);
    // Names and option values reach each phase as single arguments. The listings below show that
    // no x, y or z file was made in either directory.
    auto r = zarn({"-c", "-DV=$(touch z)", evil, evil2});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(call_words(), (std::vector<strings>{
                                {"pelk", evil, "$T/we$(touch x).i", "-DV=$(touch z)"},
                                {"vonk", "$T/we$(touch x).i", "$T/we$(touch x).s"},
                                {"tesk", "$T/we$(touch x).s", "we$(touch x).o"},
                                {"pelk", evil2, "$T/a;b'c\" d|e`touch y`.i", "-DV=$(touch z)"},
                                {"vonk", "$T/a;b'c\" d|e`touch y`.i", "$T/a;b'c\" d|e`touch y`.s"},
                                {"tesk", "$T/a;b'c\" d|e`touch y`.s", "a;b'c\" d|e`touch y`.o"},
                            }));
    // Sorted order puts the name starting with 'a' first, and each .c name before its .o.
    EXPECT_EQ(listing(work.path), (strings{evil2, "a;b'c\" d|e`touch y`.o", evil, "we$(touch x).o"}));
    EXPECT_EQ(listing(phases.path), (strings{"log", "lunk", "othercc", "otherld", "pelk", "tesk", "vonk"}));
}

TEST_F(Zarn, OptionsReachTheirPhases) {
    struct option_case {
        strings args;
        strings calls;
    };
    // Each case is the arguments placed before x.c and the full call list the driver must produce
    // for them.
    const std::vector<option_case> cases = {
        {{"-Xc"},
         {"pelk x.c $T/x.i -pedantic -D__STRICT_ANSI__= -D__STDC__=1 -trigraphs", "vonk $T/x.i $T/x.s -obsolete=yes",
          "tesk $T/x.s $T/x.o", "lunk $T/x.o -lxc"}},
        {{"-Xa"}, {"pelk x.c $T/x.i -D__STDC__=0 -trigraphs", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -lxa"}},
        {{"-Xt"}, {"pelk x.c $T/x.i -D__STDC__=0", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -lxt"}},
        {{"-trad", "-uchar"},
         {"pelk x.c $T/x.i -U__STDC__ -D__CHAR_UNSIGNED__", "vonk $T/x.i $T/x.s -trad=yes -uchar=yes", "tesk $T/x.s $T/x.o",
          "lunk $T/x.o"}},
        {{"-Qtrad", "-Quchar", "-Qint=16"},
         {"pelk x.c $T/x.i -U__STDC__ -D__CHAR_UNSIGNED__ -D__INT16__", "vonk $T/x.i $T/x.s -trad=yes -uchar=yes -int=16",
          "tesk $T/x.s $T/x.o", "lunk $T/x.o"}},
        // Options that change a type tell the headers through a macro; the
        // default value of each takes it back.
        {{"-uchar=no", "-Qint=32", "-Qlongdouble=y", "-Quchar=yes", "-Qlongdouble=no", "-Qint=1"},
         {"pelk x.c $T/x.i -U__CHAR_UNSIGNED__ -U__INT16__ -D__LONGDOUBLE12__ -D__CHAR_UNSIGNED__ "
          "-U__LONGDOUBLE12__ -D__INT16__",
          "vonk $T/x.i $T/x.s -uchar=no -int=32 -longdouble=y -uchar=yes -longdouble=no -int=1", "tesk $T/x.s $T/x.o",
          "lunk $T/x.o"}},
        {{"-%200k", "-=8k"},
         {"pelk x.c $T/x.i %200k =8k", "vonk $T/x.i $T/x.s %200k =8k", "tesk $T/x.s $T/x.o %200k =8k",
          "lunk %200k =8k $T/x.o"}},
        {{"-v"}, {"pelk x.c $T/x.i -v", "vonk $T/x.i $T/x.s -v", "tesk $T/x.s $T/x.o -v", "lunk -v $T/x.o"}},
        {{"-r", "ignored.lib"}, {"pelk x.c $T/x.i -DRLL_LIBS", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -rc"}},
        {{"-DRLL_LIBS"}, {"pelk x.c $T/x.i -DRLL_LIBS", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -rc"}},
        {{"-DEBUG", "dbgfile", "-debug", "-V"},
         {"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -DEBUG dbgfile -debug"}},
        {{"-s", "mycrt.o", "-R", "x", "-BUFP512", "-m", "-L/lib", "-lm", "-SYM"},
         {"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -lm -smycrt.o -Rx -BUFP512 -m -L/lib/ -SYM"}},
        // A library directory reaches the linker ending in a separator.
        {{"-Llib", "-L/q/", "-Lc:\\ql\\", "-L"},
         {"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o -Llib/ -L/q/ -Lc:\\ql\\ -L"}},
        {{"-A", "-N", "-g", "-O", "-error=2", "-maxerr=9", "-stackcheck", "-noopt"},
         {"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s -g -O -error=2 -maxerr=9 -stackcheck -opt=no", "tesk $T/x.s $T/x.o -A -N",
          "lunk $T/x.o"}},
        // The "-no" forms reach the compiler as its own settings.
        {{"-noformat", "-nopeep", "-noreg", "-nowarn"},
         {"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s -format=no -peep=no -reg=no -warn=0", "tesk $T/x.s $T/x.o", "lunk $T/x.o"}},
        // Compiler words vonk has no setting for are dropped (with a message).
        {{"-list", "-trace", "-extern", "-frame", "-icode"},
         {"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o"}},
        {{"-I", "inc", "-Iinc2", "-i", "dir", "-C", "-dM", "-MM", "-nostdinc", "-P", "-pedantic", "-undef",
          "-Ufoo", "-trigraphs"},
         {"pelk x.c $T/x.i -Iinc -Iinc2 -idir -C -dM -MM -nostdinc -P -pedantic -undef -Ufoo -trigraphs",
          "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o"}},
        {{"-H", "-h", "-UNPROTO", "-unproto", "-u", "-nostackopt", "-Y", "-yfoo_"},
         {"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o"}},
        {{"-p"}, {"pelk x.c x.i -p"}},
        {{"-E", "-c"}, {"pelk x.c $T/x.i -E", "vonk $T/x.i $T/x.s", "tesk $T/x.s x.o"}},
    };
    source("x.c");
    for (const auto &c : cases) {
        // A fresh log and no left-over x.o make each case independent of the ones before it.
        unlink(log_path.c_str());
        strings args = c.args;
        args.push_back("x.c");
        auto r = zarn(args);
        // The first argument names the case in any failure message.
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        EXPECT_EQ(calls(), c.calls) << args[0];
        unlink((work / "x.o").c_str());
    }
}

TEST_F(Zarn, UnknownOptionIsReportedAndIgnored) {
    source("x.c");
    // The bare "-" is also unrecognised. Both are reported and the run goes on to its three
    // phases.
    auto r = zarn({"-zap", "-", "-c", "x.c"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "option '-zap' not recognised - ignored\noption '-' not recognised - ignored\n");
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(Zarn, UnsupportedOptionsPrintTheUsageLine) {
    source("x.c");
    // Each of these options ends the run with status 255 and the exact usage line, before any
    // phase runs.
    for (const char *opt : {"-fpu", "-GWASS", "-gwass", "-QMAC", "-qmac"}) {
        auto r = zarn({opt, "x.c"});
        EXPECT_EQ(r.status, 255) << opt;
        EXPECT_EQ(r.err, "useage: zarn [options] filename[s]\n");
    }
    EXPECT_FALSE(file_exists(log_path));
}

TEST_F(Zarn, NoFileNames) {
    auto r = zarn({"-c", "-DX"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No filenames to compile\n");
    // -DEBUG takes the next word as its own argument, leaving no file names.
    auto d = zarn({"-DEBUG", "prog.c"});   // the name is the debug option's argument
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.err, "No filenames to compile\n");
}

TEST_F(Zarn, PhaseDirectoryMustEndInUnderscore) {
    source("x.c");
    // Both -Y and ZARN_PATH are checked, and the run ends before any phase starts.
    auto r = zarn({"-Yphases", "x.c"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Directory for VONK phases (phases) must end in _\n");
    auto e = zarn({"x.c"}, {"ZARN_PATH=flp1"});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, "Directory for VONK phases (flp1) must end in _\n");
    EXPECT_FALSE(file_exists(log_path));
    // An empty variable counts as not set; a good directory changes nothing.
    auto ok = zarn({"-c", "x.c"}, {"ZARN_PATH=", "ZARN_OPTS=-yflp1_"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s x.o"}));
}

TEST_F(Zarn, VerboseShowsEachCommand) {
    source("x.c");
    auto r = zarn({"-V", "-DA", "x.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string p = phases.path + "/";
    // Each command is printed with two leading spaces, the full program path and its arguments in
    // single quotes. The compiler and assembler argument strings begin with a space, and the
    // linker's does not.
    EXPECT_EQ(normalised(r.err), "  " + p + "pelk '-DA x.c $T/x.i'\n" + "  " + p + "vonk ' $T/x.i $T/x.s'\n" +
                                     "  " + p + "tesk ' $T/x.s $T/x.o'\n" + "  " + p + "lunk '$T/x.o'\n");
}

TEST_F(Zarn, TemporaryDirectoryTakesTheIntermediateFiles) {
    mkdir((work / "t").c_str(), 0755);
    source("x.c");
    // With -tmp only the files between phases move to t; the object asked for by -c stays beside
    // the source. With -TMP the object to be linked goes there as well. Either way t ends up
    // empty.
    auto r = zarn({"-tmpt", "-c", "x.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c t/x.i", "vonk t/x.i t/x.s", "tesk t/x.s x.o"}));
    EXPECT_EQ(listing(work / "t"), strings{});

    unlink(log_path.c_str());
    auto all = zarn({"-TMPt/", "x.c"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c t/x.i", "vonk t/x.i t/x.s", "tesk t/x.s t/x.o", "lunk t/x.o"}));
    EXPECT_EQ(listing(work / "t"), strings{});

    // A directory ending in "_" is not taken.
    unlink(log_path.c_str());
    // The rejected directory leaves the usual temporary directory in use.
    auto q = zarn({"-tmpram1_", "-c", "x.c"});
    EXPECT_EQ(q.status, 0) << q.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s x.o"}));
}

TEST_F(Zarn, OverlongTemporaryNameEndsTheRun) {
    source("x.c");
    // One more 'd' makes "dir/x.i" 60 characters, which ends the run with status 5.
    const std::string dir(55, 'd');   // "dir/x.i" is 59 characters: allowed
    mkdir((work / dir).c_str(), 0755);
    auto ok = zarn({"-tmp" + dir, "-c", "x.c"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    auto r = zarn({"-tmp" + dir + "d", "x.c"});
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err.rfind("Addpart len: ", 0), 0u) << r.err;
    // All three calls come from the first run, so the overlong name stopped the second before any
    // phase started.
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(Zarn, ProgramNamesComeFromTheEnvironment) {
    source("x.c");
    // An empty ZARN_CPP keeps the default pelk, while ZARN_VONK replaces the compiler's program
    // name.
    auto r = zarn({"x.c"}, {"ZARN_VONK=othercc", "ZARN_CPP="});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i", "othercc $T/x.i $T/x.s", "tesk $T/x.s $T/x.o", "lunk $T/x.o"}));

    unlink(log_path.c_str());
    // A VONKPATH ending in '/' gives the same program paths as one without.
    auto l = zarn({"x.c"}, {"ZARN_LD=otherld", "ZARN_ASM=othercc", "VONKPATH=" + phases.path + "/"});
    EXPECT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s", "othercc $T/x.s $T/x.o", "otherld $T/x.o"}));
}

TEST_F(Zarn, UsersFilesBesideTheSourceSurvive) {
    source("prog.c");
    // Files named like the driver's intermediates, placed beside the source, must keep their
    // contents, since the driver writes its own copies in the temporary directory.
    for (const char *own : {"prog.i", "prog.s", "prog.o"}) source(own, std::string("user's ") + own + "\n");
    auto r = zarn({"prog.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(calls(), (strings{"pelk prog.c $T/prog.i", "vonk $T/prog.i $T/prog.s", "tesk $T/prog.s $T/prog.o",
                                "lunk $T/prog.o"}));
    for (const char *own : {"prog.i", "prog.s", "prog.o"})
        EXPECT_EQ(read_file(work / own), std::string("user's ") + own + "\n");
}

TEST_F(Zarn, SourcesOfOneNameInTwoDirectoriesKeepTheirObjectsApart) {
    mkdir((work / "a").c_str(), 0755);
    mkdir((work / "b").c_str(), 0755);
    source("a/x.c");
    source("b/x.c");
    auto r = zarn({"a/x.c", "b/x.c"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The second x.c gets a "-2" suffix so its temporary files and object do not overwrite the
    // first's.
    EXPECT_EQ(calls(), (strings{"pelk a/x.c $T/x.i", "vonk $T/x.i $T/x.s", "tesk $T/x.s $T/x.o",
                                "pelk b/x.c $T/x-2.i", "vonk $T/x-2.i $T/x-2.s", "tesk $T/x-2.s $T/x-2.o",
                                "lunk $T/x.o $T/x-2.o"}));
}

TEST_F(Zarn, OutputOverAnInputIsRefusedBeforeAnythingRuns) {
    struct refusal {
        strings args;
        std::string message;
    };
    source("prog.s", "\tmoveq #1,d0\n");
    source("a.c");
    source("a.i", "int a;\n");
    // other.s is a hard link to prog.s, so the refusal must compare files rather than the names
    // given.
    ASSERT_EQ(link((work / "prog.s").c_str(), (work / "other.s").c_str()), 0);
    // "./prog.s" names the same file as "prog.s". With -E, a.c's output a.i would overwrite the
    // input a.i given after it.
    const refusal cases[] = {
        {{"-o", "prog.s", "prog.s"}, "zarn: output 'prog.s' would overwrite the input file 'prog.s'\n"},
        {{"-o./prog.s", "prog.s"}, "zarn: output './prog.s' would overwrite the input file 'prog.s'\n"},
        {{"-o", "other.s", "a.c", "prog.s"}, "zarn: output 'other.s' would overwrite the input file 'prog.s'\n"},
        {{"-E", "a.c", "a.i"}, "zarn: output 'a.i' would overwrite the input file 'a.i'\n"},
    };
    for (const refusal &c : cases) {
        auto r = zarn(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0];
        EXPECT_EQ(r.err, c.message);
    }
    // Every refusal happens before any phase starts, and the inputs keep their contents.
    EXPECT_FALSE(file_exists(log_path));
    EXPECT_EQ(read_file(work / "prog.s"), "\tmoveq #1,d0\n");
    EXPECT_EQ(read_file(work / "a.i"), "int a;\n");
}

TEST_F(Zarn, PhaseKilledBySignalIsNamed) {
    source("x.c");
    // The recording vonk resets signal 15 to its default action and raises it after writing its
    // output.
    auto r = zarn({"x.c"}, {"RECORD_FAIL=vonk:x.i", "RECORD_SIGNAL=15"});
    // A phase killed by signal n gives status 128 + n, and the message names the program and the
    // signal.
    EXPECT_EQ(r.status, 128 + 15);
    EXPECT_EQ(r.err, "zarn: '" + phases.path + "/vonk' was killed by signal 15 (Terminated)\n");
    EXPECT_EQ(calls(), (strings{"pelk x.c $T/x.i", "vonk $T/x.i $T/x.s"}));
}

TEST_F(Zarn, MissingPhaseProgramFailsThatFile) {
    source("x.c");
    // The missing program gives status 127 with a message naming its full path. No log exists
    // because pelk never ran.
    auto r = zarn({"x.c"}, {"ZARN_CPP=no-such-phase"});
    EXPECT_EQ(r.status, 127);
    EXPECT_NE(r.err.find("cannot run '" + phases.path + "/no-such-phase'"), std::string::npos) << r.err;
    EXPECT_FALSE(file_exists(log_path));
}

// The splitting and lookup rules on their own.
TEST(ZarnRules, ZarnOptsWords) {
    struct split_case {
        const char *text;
        strings words;
    };
    // Quotes group words and are removed, and a closing quote ends the word even when text follows
    // directly. A backslash makes the next character literal. An unclosed quote runs to the end,
    // and empty quotes give an empty word.
    const split_case cases[] = {
        {"", {}},
        {"   ", {}},
        {" -c  x.c ", {"-c", "x.c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"'x\"y' z", {"x\"y", "z"}},
        {"\"a b\"c", {"a b", "c"}},
        {"\\-DX y", {"-DX", "y"}},
        {"\\'q' r", {"'q'", "r"}},
        {"\"open to the end", {"open to the end"}},
        {"\"\" x", {"", "x"}},
    };
    for (const auto &c : cases) EXPECT_EQ(zarn::split_zarn_opts(c.text), c.words) << c.text;
}

TEST(ZarnRules, FirstMatchingEntryInTableOrderDecides) {
    struct lookup_case {
        const char *arg;
        const char *entry;   // nullptr: not recognised
    };
    // An argument matches the first entry whose name it starts with, so "-opt" takes "o", "-regs"
    // takes "reg" and "-include" takes "i". Some arguments, such as "-n", "-X" and "-q", match
    // nothing.
    const lookup_case cases[] = {
        {"-opt", "o"},          {"-Uname", "U"},      {"-undef", "undef"},     {"-DEBUG", "DEBUG"},
        {"-DRLL_LIBS", "DRLL_LIBS"}, {"-Dx", "D"},    {"-debug", "debug"},     {"-dM", "d"},
        {"-crf", "crf"},        {"-c", "c"},          {"-CRF", "CRF"},         {"-Cx", "C"},
        {"-icode", "icode"},    {"-include", "i"},    {"-lattice", "lattice"}, {"-lm", "l"},
        {"-MM", "MM"},          {"-MD", "M"},         {"-maxerr=3", "maxerr"}, {"-map", "m"},
        {"-nostackopt", "nostackopt"}, {"-nostdinc", "nostdinc"}, {"-n", nullptr},
        {"-peep", "peep"},      {"-pg", "p"},         {"-Qtrad", "Qtrad"},     {"-Qx", "Q"},
        {"-regs", "reg"},       {"-r", "r"},          {"-stackopt=1", "stackopt"}, {"-sym", "sym"},
        {"-s", "s"},            {"-TMPx", "TMP"},     {"-trigraphs", "trigraphs"}, {"-tmp", "tmp"},
        {"-Xc", "Xc"},          {"-X", nullptr},      {"-q", nullptr},         {"-", nullptr},
        {"-fpux", "fpu"},       {"-%", "%"},          {"-=", "="},             {"-verbose", "v"},
    };
    for (const auto &c : cases) {
        const zarn::option_entry *e = zarn::find_option(c.arg);
        if (!c.entry) {
            EXPECT_EQ(e, nullptr) << c.arg;
        } else {
            ASSERT_NE(e, nullptr) << c.arg;
            EXPECT_STREQ(e->name, c.entry) << c.arg;
        }
    }
}

TEST(ZarnRules, BaseName) {
    // Both '/' and ':' end a directory part, and the last one of either kind decides.
    EXPECT_EQ(zarn::base_name("src/prog.c"), "prog.c");
    EXPECT_EQ(zarn::base_name("flp1:prog.c"), "prog.c");
    EXPECT_EQ(zarn::base_name("prog.c"), "prog.c");
    EXPECT_EQ(zarn::base_name("a/b:c/d.c"), "d.c");
}

} // namespace
