// qlrun command line: options, then the program and its arguments.
#include "qlrun.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qlrun {

namespace {

// Printed to stdout for -h or --help, and to stderr when the options are not followed by a
// program.
const char usage_text[] =
    "usage: qlrun [options] program [arguments...]\n"
    "  -c cpu   processor: 68000 (the default), 68020, 68030, 68040 (with FPU) or coldfire\n"
    "  -d dir   host directory that QDOS file names refer to (default: the current one)\n"
    "  -l n     stop after n instructions (0: no limit, the default)\n"
    "  -t secs  stop after secs seconds of running (default 60; 0: no limit)\n"
    "  -r       print the registers when the program ends\n"
    "  -i       print the number of instructions executed when the program ends\n"
    "  -p map   profile by function (symbols from lunk's map with its symbol table,\n"
    "           e.g. zarn -ms): instructions and 68008 cycles each, on stderr at the end\n"
    "  -u       run the 68000 on the Unicorn engine instead of qlrun's own core\n"
    "  -s size  data space for a program without an \"XTcc\" trailer\n"
    "  -m size  size of the common heap that MT.ALCHP allocates from (default 4M)\n";

// A size: decimal, or with a K or M suffix.
bool parse_size(const char *text, uint64_t max, uint64_t &value) {
    char *end = nullptr;
    // strtoull would accept a minus sign and negate the value, so a leading '-' is refused here.
    if (!*text || *text == '-') return false;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (errno || end == text) return false;
    // A suffix scales the value, so "4M" gives 4 << 20 = 4194304 and "3k" gives 3072. The bound is
    // checked only after scaling.
    if (*end == 'k' || *end == 'K') { v <<= 10; ++end; }
    else if (*end == 'm' || *end == 'M') { v <<= 20; ++end; }
    // Any character after the number or suffix fails, so "4MB" and "12x" are refused.
    if (*end || v > max) return false;
    value = v;
    return true;
}

} // namespace

// Parses argv into settings; false (after a message) on a usage error.
bool parse_command_line(int argc, char **argv, run_settings &s) {
    int i = 1;
    // Options end at the first argument that does not start with '-' or is a lone "-". That
    // argument is the program, and every later one is passed to it unchanged, even if it starts
    // with '-'.
    for (; i < argc && argv[i][0] == '-' && argv[i][1]; ++i) {
        std::string opt = argv[i];
        if (opt == "--") { ++i; break; }
        if (opt == "-h" || opt == "--help") {
            std::fputs(usage_text, stdout);
            std::exit(0);
        }
        if (opt == "-r") { s.print_registers = true; continue; }
        if (opt == "-i") { s.print_count = true; continue; }
        if (opt == "-u") { s.unicorn = true; continue; }
        if (opt == "-c" || opt == "-d" || opt == "-l" || opt == "-t" || opt == "-s" || opt == "-m" ||
            opt == "-p") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "qlrun: option %s needs a value\n", opt.c_str());
                return false;
            }
            // The value is the next argument and is consumed here, so the loop's ++i moves past
            // it.
            const char *v = argv[++i];
            uint64_t n = 0;
            bool ok = true;
            if (opt == "-c") {
                ok = cpu_by_name(v, s.cpu);
            } else if (opt == "-p") {
                s.profile_map = v;
            } else if (opt == "-d") {
                s.directory = v;
            } else if (opt == "-l") {
                ok = parse_size(v, UINT64_MAX >> 20, n);
                s.insn_limit = n;
            } else if (opt == "-t") {
                // Seconds take no K or M suffix. parse_size has already refused any other trailing
                // text, so strpbrk can only find a suffix.
                ok = parse_size(v, 1u << 30, n) && std::strpbrk(v, "kKmM") == nullptr;
                s.time_limit = uint32_t(n);
            } else if (opt == "-s") {
                // Zero is refused because a dataspace of 0 means trailerless programs are not run.
                ok = parse_size(v, memory_top, n) && n > 0;
                s.dataspace = uint32_t(n);
            } else {
                // Only -m reaches this branch.
                ok = parse_size(v, memory_top, n);
                s.heap_limit = uint32_t(n);
            }
            if (!ok) {
                std::fprintf(stderr, "qlrun: bad value '%s' for option %s\n", v, opt.c_str());
                return false;
            }
            continue;
        }
        std::fprintf(stderr, "qlrun: unknown option '%s'\n", opt.c_str());
        return false;
    }
    // Options with no program after them print the usage on stderr and fail.
    if (i >= argc) {
        std::fputs(usage_text, stderr);
        return false;
    }
    s.program = argv[i++];
    for (; i < argc; ++i) s.arguments.push_back(argv[i]);
    return true;
}

} // namespace qlrun

int main(int argc, char **argv) {
    qlrun::run_settings settings;
    // A usage error exits with status_cannot_run (126), as an unreadable executable does.
    if (!qlrun::parse_command_line(argc, argv, settings)) return qlrun::status_cannot_run;
    return qlrun::run_program(settings);
}
