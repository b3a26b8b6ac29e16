// pelk: the preprocessing phase. A small front over the host's GNU C
// preprocessor that gives it the QL target's predefined macros and include
// directory and nothing of the host's.
#pragma once
#include <string>
#include <vector>

namespace pelk {

// One run's command line, sorted.
struct pelk_args {
    std::vector<std::string> switches;  // passed on in order
    std::string input;                  // "" = none given
    std::string output;                 // "" = standard output
    int names = 0;                      // file-name arguments seen
    bool undef = false;                 // "-undef": no predefined macros
    bool nostdinc = false;              // "-nostdinc": no system directory
    // "-D__STDC__=v" / "-U__STDC__", the last one given: cpp defines
    // __STDC__ itself and warns when a switch changes it, so pelk sets it
    // from a forced include instead ("-" for undefined, "" for no request).
    std::string stdc;
};

// The text of the forced include that gives __STDC__ the requested value
// (undefined for "-") without a warning; "" when cpp's own 1 is wanted.
std::string stdc_prelude(const std::string &stdc);

// The target's predefined macros, each defined as 1.
extern const char *const predefined_macros[6];

// Splits CPP_OPTS at spaces (empty words dropped).
std::vector<std::string> split_cpp_opts(const std::string &text);

// The system include directory: QLINC without one trailing "/" or "\",
// else the default.
std::string include_directory();

// Sorts the arguments; false when there are more than two file names or a
// switch lacks its argument.
bool parse_arguments(const std::vector<std::string> &args, pelk_args &out);

// The preprocessor's argument vector for a sorted command line.
std::vector<std::string> cpp_command(const pelk_args &a);

// The whole program; returns the exit status.
int pelk_main(int argc, char **argv);

} // namespace pelk
