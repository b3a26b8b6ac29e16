#include "pelk.h"
#include "install_dir.h"
#include "zarn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>
#include <vector>

#ifndef PELK_CPP
#define PELK_CPP "cpp"
#endif
#ifndef PELK_DEFAULT_INCLUDE
#define PELK_DEFAULT_INCLUDE "/usr/local/qdos/include"
#endif

namespace pelk {

const char *const predefined_macros[6] = {"-DMC68000", "-DQDOS",     "-DVONK",
                                          "-D__QDOS__", "-D__VONK__", "-D__MC68000__"};

namespace {

// Preprocessor switches that take the next argument when they stand alone;
// their argument is never a file name of ours.
const char *const switches_with_argument[] = {
    "-D",       "-U",          "-I",         "-A",           "-include",           "-imacros",
    "-idirafter", "-iprefix",  "-iwithprefix", "-iwithprefixbefore", "-isystem",   "-iquote",
    "-isysroot", "-imultilib", "-MF",        "-MT",          "-MQ",                "-x",
    "-Xpreprocessor",
};

// Words that always stand first: the host's macros and directories are
// dropped, the C dialect is fixed to the target compiler's, and redefining
// __STDC__ for the traditional and conformance modes is not warned about.
const char *const fixed_switches[] = {"-undef", "-nostdinc", "-std=gnu89", "-Wno-builtin-macro-redefined"};

bool takes_argument(const std::string &sw) {
    for (const char *s : switches_with_argument)
        if (sw == s) return true;
    return false;
}

// An assembler source (".s" or ".x", either case) is preprocessed as such.
bool is_assembler_source(const std::string &name) {
    if (name.size() < 2 || name[name.size() - 2] != '.') return false;
    const char c = name.back();
    return c == 's' || c == 'S' || c == 'x' || c == 'X';
}

void usage(const char *prog) { fprintf(stderr, "Usage: %s [switches] input output\n", prog); }

} // namespace

std::vector<std::string> split_cpp_opts(const std::string &text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

std::string include_directory() {
    const char *v = getenv("QLINC");
    if (!v || !*v) return install::runtime_directory("include", PELK_DEFAULT_INCLUDE);
    std::string dir = v;
    if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

namespace {

// The __STDC__ request of a -D or -U argument (the macro part only), or
// false when the argument names another macro.
bool stdc_request(bool define, const std::string &arg, std::string &stdc) {
    const std::string name = "__STDC__";
    if (arg.compare(0, name.size(), name) != 0) return false;
    if (arg.size() == name.size()) {
        stdc.assign(1, define ? '1' : '-');
        return true;
    }
    if (!define || arg[name.size()] != '=') return false;
    stdc = arg.substr(name.size() + 1);
    return true;
}

} // namespace

std::string stdc_prelude(const std::string &stdc) {
    if (stdc.empty() || stdc == "1") return "";
    // Warnings are not given in a system header, and a forced include may
    // declare itself one.
    std::string text = "#pragma GCC system_header\n#undef __STDC__\n";
    if (stdc != "-") text += "#define __STDC__ " + stdc + "\n";
    return text;
}

namespace {

// Writes the forced include into a file of its own; "" when that fails.
std::string write_prelude(const std::string &text) {
    const char *dir = getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/pelkXXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    int fd = mkstemp(path.data());
    if (fd < 0) return "";
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!ok) {
        unlink(path.data());
        return "";
    }
    return path.data();
}

} // namespace

bool parse_arguments(const std::vector<std::string> &args, pelk_args &out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Options of the programs' run-time environment: not ours, not names.
        if (a[0] == '%' || a[0] == '=') continue;
        if (a.size() > 1 && a[0] == '-') {
            if (a == "-o") {
                if (i + 1 >= args.size()) return false;
                out.output = args[++i];
                continue;
            }
            // Both are always given to the preprocessor; here they only
            // drop the target's macros and directory.
            if (a == "-undef") {
                out.undef = true;
                continue;
            }
            if (a == "-nostdinc") {
                out.nostdinc = true;
                continue;
            }
            if ((a.compare(0, 2, "-D") == 0 || a.compare(0, 2, "-U") == 0)) {
                bool define = a[1] == 'D';
                if (a.size() > 2 ? stdc_request(define, a.substr(2), out.stdc)
                                 : i + 1 < args.size() && stdc_request(define, args[i + 1], out.stdc)) {
                    if (a.size() == 2) ++i;
                    continue;
                }
            }
            out.switches.push_back(a);
            if (takes_argument(a)) {
                if (i + 1 >= args.size()) return false;
                out.switches.push_back(args[++i]);
            }
            continue;
        }
        ++out.names;
        if (out.names == 1) out.input = a;
        else if (out.names == 2 && out.output.empty()) out.output = a;
        else return false;
    }
    return true;
}

std::vector<std::string> cpp_command(const pelk_args &a) {
    std::vector<std::string> cmd = {PELK_CPP};
    for (const char *s : fixed_switches) cmd.emplace_back(s);
    if (!a.undef)
        for (const char *m : predefined_macros) cmd.emplace_back(m);
    if (!a.nostdinc) {
        // Searched for <...> after the -I directories, like a system one.
        cmd.emplace_back("-isystem");
        cmd.push_back(include_directory());
    }
    if (is_assembler_source(a.input)) {
        cmd.emplace_back("-x");
        cmd.emplace_back("assembler-with-cpp");
    }
    cmd.insert(cmd.end(), a.switches.begin(), a.switches.end());
    if (!a.output.empty()) {
        cmd.emplace_back("-o");
        cmd.push_back(a.output);
    }
    cmd.push_back(a.input);
    return cmd;
}

int pelk_main(int argc, char **argv) {
    try {
        const char *opts = getenv("CPP_OPTS");
        std::vector<std::string> args = split_cpp_opts(opts ? opts : "");
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        pelk_args a;
        if (!parse_arguments(args, a) || a.input.empty()) {
            usage(argc > 0 ? argv[0] : "pelk");
            return 1;
        }
        std::vector<std::string> cmd = cpp_command(a);
        std::string prelude = stdc_prelude(a.stdc), prelude_file;
        if (!prelude.empty()) {
            prelude_file = write_prelude(prelude);
            if (prelude_file.empty()) {
                fputs("pelk: cannot write a temporary file\n", stderr);
                return 1;
            }
            cmd.insert(cmd.begin() + 1, {"-include", prelude_file});
        }
        int status = zarn::run_program(cmd, "pelk");
        if (!prelude_file.empty()) unlink(prelude_file.c_str());
        return status;
    } catch (const std::bad_alloc &) {
        fputs("pelk: out of memory\n", stderr);
        return 1;
    }
}

} // namespace pelk
