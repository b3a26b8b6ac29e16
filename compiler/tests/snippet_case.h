// Shared by the tables of source snippets that run through the compiler
// binary: one case is a snippet with the options it is compiled with, the
// exact standard-error text and the exit status it must give.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "run_tool.h"

namespace vonktest {

struct snippet_case {
    const char *name;
    std::vector<std::string> options;
    std::string source;
    std::string messages;  // the exact standard-error text
    int status;
};

inline void PrintTo(const snippet_case &c, std::ostream *os) { *os << c.name; }

// Compiles the source from standard input, with VONK unset so that the
// caller's environment cannot change the messages.
inline qltest::run_result compile(const std::vector<std::string> &options, const std::string &source,
                                  bool check_only = true)
{
    std::vector<std::string> argv{qltest::bin("vonk")};
    if (check_only)
        argv.push_back("-code=no");
    argv.insert(argv.end(), options.begin(), options.end());
    qltest::run_options opt;
    opt.input = source;
    opt.unset_env = {"VONK"};
    return qltest::run(argv, opt);
}

// One message line as the compiler prints it for standard input.
inline std::string at(int line, const std::string &text)
{
    return "\"<stdin>\", line " + std::to_string(line) + ": " + text + "\n";
}

// Names each instance of a parameterised test after its case.
inline constexpr auto case_name = [](const auto &info) { return std::string(info.param.name); };

} // namespace vonktest
