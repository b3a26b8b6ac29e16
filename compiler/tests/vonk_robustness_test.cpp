// Bad input through the vonk binary: every run ends with status 0 or 1 and
// only well-formed message lines, never a crash.
#include "run_tool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

qltest::run_result run_vonk(const std::string &source, const std::vector<std::string> &args = {})
{
    std::vector<std::string> argv{qltest::bin("vonk")};
    argv.insert(argv.end(), args.begin(), args.end());
    qltest::run_options options;
    options.input = source;
    options.unset_env = {"VONK"};
    return qltest::run(argv, options);
}

// The run ends normally (status 0 or 1: no crash, no sanitizer report) and
// its first message, if any, is a located diagnostic.
void expect_well_formed(const qltest::run_result &r, const std::string &what)
{
    EXPECT_TRUE(r.status == 0 || r.status == 1) << what << ": status " << r.status << "\n" << r.err.substr(0, 2000);
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << what;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << what;
    EXPECT_EQ(r.err.find("FATAL"), std::string::npos) << what;
    if (!r.err.empty()) {
        EXPECT_EQ(r.err.rfind("\"<stdin>\", line ", 0), 0u) << what << ": " << r.err.substr(0, 200);
    }
}

// Deterministic pseudo-random bytes.
std::string random_bytes(std::size_t n, std::uint32_t seed, bool printable)
{
    std::string s(n, '\0');
    std::uint32_t x = seed;
    for (char &c : s) {
        x = x * 1664525u + 1013904223u;
        unsigned b = x >> 24;
        c = static_cast<char>(printable ? (b % 96 == 95 ? '\n' : ' ' + b % 95) : b);
    }
    return s;
}

TEST(VonkRobustness, RandomBytes)
{
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        expect_well_formed(run_vonk(random_bytes(100000, seed, false)), "binary seed " + std::to_string(seed));
        expect_well_formed(run_vonk(random_bytes(100000, seed, true)), "text seed " + std::to_string(seed));
    }
    expect_well_formed(run_vonk(random_bytes(100000, 9, true), {"-maxerr=100000", "-warn=8"}), "all messages");
}

TEST(VonkRobustness, MalformedTokens)
{
    const std::string cases[] = {
        std::string(5000, '\0'),
        "int x; /*",
        "char *s = \"",
        "char *s = \"abc\\",
        "char c = '\\",
        "int x = 0x",
        "double d = 1e",
        "double d = 1.",
        "#",
        "#line",
        "#line 4294967299999 \"",
        "# 1 \"",
        "#pragma",
        "#pragma prefix=",
        "L",
        "L'",
        "..",
        std::string(70000, '"'),
        std::string(70000, '\''),
        std::string(70000, '\\'),
        std::string(70000, '#'),
        std::string(70000, '\n') + "#",
        "\"" + std::string(100000, '\\') + "\"",
    };
    for (const std::string &source : cases)
        expect_well_formed(run_vonk(source), source.substr(0, 20));
}

TEST(VonkRobustness, HugeTokensAndLines)
{
    std::string identifier(1 << 20, 'q');
    qltest::run_result id = run_vonk("int " + identifier + ";");
    EXPECT_EQ(id.status, 0);
    EXPECT_EQ(id.err, "");

    qltest::run_result str = run_vonk("char *s = \"" + std::string(1 << 20, 's') + "\";\n");
    EXPECT_EQ(str.status, 0);
    EXPECT_EQ(str.err, "");

    std::string line;
    for (int i = 0; i < 100000; ++i)
        line += "int v" + std::to_string(i) + "; ";
    qltest::run_result one_line = run_vonk(line + "@");
    EXPECT_EQ(one_line.status, 1);
    EXPECT_EQ(one_line.err, "\"<stdin>\", line 1: error: illegal character '@'\n");
}

// Names built from the pairs "Ez" and "FY" all share one value of the
// multiplicative hash h * 33 + b; a unit full of them must still compile in
// linear time, and every name must still be found.
TEST(VonkRobustness, NamesOfOneHashFamily)
{
    const int bits = 15;
    auto name = [&](int n) {
        std::string s;
        for (int k = 0; k < bits; ++k)
            s += (n >> k) & 1 ? "Ez" : "FY";
        return s;
    };
    std::string source;
    for (int n = 0; n < 1 << bits; ++n)
        source += "int " + name(n) + ";\n";
    source += "long " + name(12345) + ";\n";
    qltest::run_result r = run_vonk(source);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "\"<stdin>\", line " + std::to_string((1 << bits) + 1) + ": error: illegal redeclaration of '" +
                         name(12345) + "'\n");
}

// Long chains of one operator, with and without -O and for the 68040 with
// its FPU. The code generator walks the tree they make recursively: a chain
// of 130,000 compiles (it once overflowed the stack from about 60,000 on,
// and a chain of additions took time quadratic in its length); one past the
// depth the parser allows is reported at the token after it.
TEST(VonkRobustness, LongOperatorChains)
{
    struct chain_case {
        const char *declarations;
        const char *link;   // repeated after the target
        const char *last;
    };
    const chain_case cases[] = {
        {"int x, y;", "x < ", "y"},
        {"int x, y;", "x + ", "y"},
        {"int x, y;", "x = ", "y"},
        {"int x, y;", "x += ", "y"},
        {"int x, y;", "x / ", "y"},
        {"double x, y;", "x * ", "y"},
        {"int g(int); int x, y;", "g(x) + ", "y"},
    };
    auto chain = [](const chain_case &c, int n) {
        std::string source = std::string(c.declarations) + " void f(void) { x = ";
        for (int i = 0; i < n; ++i)
            source += c.link;
        return source + c.last + "; }\n";
    };
    for (const chain_case &c : cases) {
        for (const std::vector<std::string> &options :
             {std::vector<std::string>{}, std::vector<std::string>{"-O", "-target=68040", "-fpu=yes"}}) {
            const std::string what = std::string(c.link) + (options.empty() ? "" : " -O");
            qltest::run_result valid = run_vonk(chain(c, 130000), options);
            EXPECT_EQ(valid.status, 0) << what << "\n" << valid.err.substr(0, 300);
            EXPECT_EQ(valid.err, "") << what;
            qltest::run_result deep = run_vonk(chain(c, 300000), options);
            EXPECT_EQ(deep.status, 1) << what;
            EXPECT_EQ(deep.err, "\"<stdin>\", line 1: error: unexpected symbol ';' found\n") << what;
        }
    }
}

} // namespace
