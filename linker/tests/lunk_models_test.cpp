// Programs in the small and large code and data models, end to end: sources
// assembled by tesk, linked by lunk with crt.o and libc.a, run by qlrun. The
// models address data as differences from .Xdata (A5 holds its address) and
// call through pc-relative differences, with symbols of other modules; the
// linker works those out. Fields it cannot make right fail the link.
#include <gtest/gtest.h>
#include <run_tool.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

class Models : public ::testing::Test {
protected:
    qltest::temp_dir dir;

    void SetUp() override {
        for (const char *p : {"tesk", "lunk", "qlrun"})
            if (!qltest::file_exists(qltest::bin(p))) GTEST_SKIP() << p << " is not built yet";
        if (!qltest::file_exists(std::string(QL_RUNTIME_DIR) + "/lib/crt.o")) GTEST_SKIP() << "no crt.o yet";
    }

    // Assembles each (name, source) into name.o; the object names in order.
    std::vector<std::string> assemble(const std::vector<std::pair<std::string, std::string>> &modules) {
        std::vector<std::string> objects;
        qltest::run_options opt;
        opt.cwd = dir.path;
        for (const auto &[name, source] : modules) {
            qltest::write_file(dir / (name + ".s"), source);
            auto r = qltest::run({qltest::bin("tesk"), name + ".s", "-o", name + ".o"}, opt);
            EXPECT_EQ(r.status, 0) << name << ": " << r.err;
            objects.push_back(name + ".o");
        }
        return objects;
    }

    qltest::run_result link(const std::vector<std::string> &objects) {
        std::vector<std::string> argv{qltest::bin("lunk"), "-Oprog"};
        argv.insert(argv.end(), objects.begin(), objects.end());
        qltest::run_options opt;
        opt.cwd = dir.path;
        opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/"};
        return qltest::run(argv, opt);
    }

    qltest::run_result run() {
        qltest::run_options opt;
        opt.timeout_seconds = 30;
        return qltest::run({qltest::bin("qlrun"), "-d", dir.path, "-l", "10000000", dir / "prog"}, opt);
    }
};

// The main module: data of its own and of another module through A5, as a
// displacement (small data) and through a long offset (large data); calls
// into another module by a pc displacement (small code) and by a long
// offset from the pc (large code); a label after the instruction (its
// displacement 2 bytes back) does as well. Exit status 30 + 5 + 7.
const char *main_module =
    "\t.text\n"
    "\t.globl\t_main\n"
    "_main:\tmove.l\t_thirty-.Xdata(a5),d3\n"
    "\tadd.l\tfive-.Xdata(a5),d3\n"
    "\tmove.l\t#_seven-.Xdata,a0\n"
    "\tadd.l\t0(a0,a5.l),d3\n"
    "I_1:\tjsr\t_say_small-I_1-2(pc)\n"
    "\tmove.l\t#_say_large-I_2-2,a0\n"
    "I_2:\tjsr\t0(a0.l,pc)\n"
    "\tlea\t_say_small-I_3+2(pc),a1\n"
    "I_3:\tjsr\t(a1)\n"
    "\tmove.l\td3,d0\n"
    "\trts\n"
    "\t.data\n"
    "five:\t.dc.l\t5\n";

// The second module: its messages through A5 in both models, written by the
// library's __write reached by a pc displacement.
const char *say_module =
    "\t.text\n"
    "\t.globl\t_say_small,_say_large\n"
    "_say_small:\n"
    "\tlea\tsmall-.Xdata(a5),a0\n"
    "\tmove.l\t#large-small,d1\n"
    "\tbra\tsay\n"
    "_say_large:\n"
    "\tmove.l\t#large-.Xdata,a0\n"
    "\tadd.l\ta5,a0\n"
    "\tmove.l\t#ends-large,d1\n"
    "say:\tmove.l\td1,-(a7)\n"
    "\tmove.l\ta0,-(a7)\n"
    "\tmove.l\t#1,-(a7)\n"
    "I_9:\tjsr\t__write-I_9-2(pc)\n"
    "\tlea\t12(a7),a7\n"
    "\trts\n"
    "\t.data\n"
    "\t.globl\t_thirty,_seven\n"
    "_thirty:\t.dc.l\t30\n"
    "small:\t.ascii\t\"small model\\n\"\n"
    "large:\t.ascii\t\"large model\\n\"\n"
    "ends:\n"
    "\t.even\n"
    "_seven:\t.dc.l\t7\n";

TEST_F(Models, SmallAndLargeCodeAndDataRun) {
    auto objects = assemble({{"main", main_module}, {"say", say_module}});
    auto l = link(objects);
    ASSERT_EQ(l.status, 0) << l.out << l.err;
    EXPECT_EQ(l.out, "");
    auto r = run();
    EXPECT_EQ(r.out, "small model\nlarge model\nsmall model\n") << r.err;
    EXPECT_EQ(r.status, 42) << r.err;
}

TEST_F(Models, PcDisplacementOutOfRangeFailsTheLink) {
    // 40,000 bytes between the call and its target.
    auto objects = assemble({{"main", "\t.text\n\t.globl\t_main\n_main:\nI_1:\tjsr\t_far-I_1-2(pc)\n\trts\n"},
                             {"far", "\t.text\n\t.ds.b\t40000\n\t.globl\t_far\n_far:\trts\n"}});
    auto l = link(objects);
    EXPECT_EQ(l.out, "XREF.W-value out of range in module 'main.o'\n");
    EXPECT_NE(l.err.find("Range errors     :        1\n"), std::string::npos) << l.err;
    EXPECT_EQ(l.status, 1);
    EXPECT_FALSE(qltest::file_exists(dir / "prog"));
    // 30,000 bytes fit a signed word.
    objects = assemble({{"far", "\t.text\n\t.ds.b\t30000\n\t.globl\t_far\n_far:\tmoveq\t#9,d0\n\trts\n"}});
    l = link({"main.o", "far.o"});
    EXPECT_EQ(l.status, 0) << l.out << l.err;
    EXPECT_EQ(run().status, 9);
}

TEST_F(Models, RelocatedWordIsRefused) {
    // An address in a word (an immediate and an absolute short) would get
    // the load address added as a long word over its neighbour.
    auto objects = assemble({{"main", "\t.text\n\t.globl\t_main\n_main:\tmove.w\t#_main,d0\n"
                                      "\tmove.w\tval.w,d1\n\trts\n\t.data\nval:\t.dc.w\t1\n"}});
    auto l = link(objects);
    // The fields follow the operation words at _main + 2 and _main + 6.
    auto m = link({"-N", "-MS", "main.o"});
    std::string map = qltest::read_file(dir / "prog.MAP");
    size_t at = map.find("\n_MAIN ");
    ASSERT_NE(at, std::string::npos) << map;
    unsigned main_at = unsigned(std::stoul(map.substr(at + 22, 8), nullptr, 16));
    char expected[300];
    snprintf(expected, sizeof expected,
             "Relocated 16-bit field at $%X in module 'main.o' (section TEXT): only 32-bit fields can be relocated\n"
             "Relocated 16-bit field at $%X in module 'main.o' (section TEXT): only 32-bit fields can be relocated\n",
             main_at + 2, main_at + 6);
    EXPECT_EQ(l.out, expected);
    EXPECT_EQ(l.status, 1);
    EXPECT_FALSE(qltest::file_exists(dir / "prog"));
}

} // namespace
