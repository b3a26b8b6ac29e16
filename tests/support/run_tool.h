// End-to-end test helpers: run one of the toolchain's programs (or any host
// program) directly, without a shell, and collect what it did.
#pragma once
#include <string>
#include <vector>

namespace qltest {

struct run_result {
    int status = -1;        // exit status, or 128 + signal number
    std::string out;        // standard output
    std::string err;        // standard error
};

struct run_options {
    std::string input;                     // fed to standard input
    std::vector<std::string> env;          // extra NAME=VALUE entries
    std::vector<std::string> unset_env;    // names removed from the environment
    std::string cwd;                       // working directory ("" = current)
    int timeout_seconds = 60;              // the child is killed after this
};

// Path of a program built into build/bin.
std::string bin(const std::string &name);

// Runs argv[0] (a path, or a name looked up on PATH) with the given arguments.
run_result run(const std::vector<std::string> &argv, const run_options &opt = {});

// A fresh directory under the system's temporary directory, removed by the
// destructor with everything in it.
struct temp_dir {
    std::string path;
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir &) = delete;
    temp_dir &operator=(const temp_dir &) = delete;
    std::string operator/(const std::string &name) const { return path + "/" + name; }
};

void write_file(const std::string &path, const std::string &bytes);
std::string read_file(const std::string &path);   // "" when missing
bool file_exists(const std::string &path);
bool have_program(const std::string &name);       // found on PATH

} // namespace qltest
