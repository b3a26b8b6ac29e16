// The end-to-end helpers themselves: every other test trusts them to report
// status, output and input faithfully.
#include "run_tool.h"
#include <gtest/gtest.h>

using namespace qltest;

TEST(RunTool, PassesInputAndCollectsOutputAndStatus) {
    run_options opt;
    opt.input = std::string(200000, 'x');
    auto r = run({"cat"}, opt);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.size(), 200000u);
    EXPECT_EQ(run({"false"}).status, 1);
    EXPECT_EQ(run({"/nonexistent/prog"}).status, 127);
}

TEST(RunTool, EnvironmentAndDirectory) {
    temp_dir d;
    write_file(d / "f", "abc");
    run_options opt;
    opt.env = {"QLT_X=1"};
    opt.cwd = d.path;
    auto r = run({"sh", "-c", "echo $QLT_X; cat f >&2; exit 3"}, opt);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "1\n");
    EXPECT_EQ(r.err, "abc");
}
