#include "zarn.h"
#include "install_dir.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <sys/stat.h>

namespace zarn {

phase_row phase_table[phase_rows];
settings_rec settings;
std::vector<std::string> file_list;

namespace {

const char usage_line[] = "useage: zarn [options] filename[s]\n";

// Default program, the variable that overrides it, and output extension.
struct phase_default {
    const char *program;
    const char *env;
    const char *extension;
};

const phase_default phase_defaults[phase_rows] = {
    {"", nullptr, ""},
    {"pelk", "ZARN_CPP", "i"},
    {"vonk", "ZARN_VONK", "s"},
    {"tesk", "ZARN_ASM", "o"},
    {"", nullptr, ""},
    {"", nullptr, ""},
    {"lunk", "ZARN_LD", ""},
    {"", nullptr, ""},
    {"", nullptr, ""},
    {"", nullptr, ""},
};

using enum option_action;

// Looked up in this order; the first name that is a prefix of the
// argument decides, so longer names stand before their prefixes.
const option_entry option_table[] = {
    {"%", runtime_env},        {"=", runtime_env},        {"A", to_asm},
    {"BUFL", ld_third},        {"BUFP", ld_third},        {"bufl", ld_third},
    {"bufp", ld_third},        {"CRF", ld_third},         {"C", to_cpp},
    {"crf", ld_third},         {"c", assemble_only},      {"DEBUG", debug},
    {"DRLL_LIBS", drll},       {"D", to_cpp_join},        {"debug", debug},
    {"d", to_cpp},             {"error", to_vonk},        {"extern", not_for_vonk},
    {"E", preprocess_only},    {"fpu", unsupported},      {"frame", not_for_vonk},
    {"GWASS", unsupported},    {"gwass", unsupported},    {"g", to_vonk},
    {"H", ignored},            {"h", ignored},            {"I", to_cpp_join},
    {"icode", not_for_vonk},        {"i", to_cpp_join},        {"L", ld_dir},
    {"lattice", to_vonk},      {"list", not_for_vonk},         {"l", ld_second},
    {"MM", to_cpp},            {"M", to_cpp},             {"maxerr", to_vonk},
    {"m", ld_third},           {"N", to_asm},             {"noformat", vonk_off},
    {"noopt", vonk_off},        {"nopeep", vonk_off},       {"noreg", vonk_off},
    {"nostdinc", to_cpp},      {"nostackopt", ignored},   {"nowarn", vonk_off},
    {"O", to_vonk},            {"o", ld_third_join},      {"P", to_cpp},
    {"pedantic", to_cpp},      {"peep", to_vonk},         {"p", preprocess_only},
    {"opt", to_vonk},          {"QMAC", unsupported},     {"qmac", unsupported},
    {"Qtrad", trad},           {"Quchar", uchar},         {"Q", q_to_vonk},
    {"reg", to_vonk},          {"R", ld_third_join},      {"r", rll},
    {"SYM", ld_third},         {"S", compile_only},       {"stackcheck", to_vonk},
    {"stackopt", to_vonk},     {"sym", ld_third},         {"s", ld_third_join},
    {"TMP", tmp_all},          {"TRAD", trad},            {"tmp", tmp},
    {"trace", not_for_vonk},        {"trad", trad},            {"trigraphs", to_cpp},
    {"UNPROTO", ignored},      {"U", to_cpp},             {"uchar", uchar},
    {"undef", to_cpp},         {"unproto", ignored},      {"u", ignored},
    {"v", verbose_fwd},        {"V", verbose},            {"warn", to_vonk},
    {"Xa", x_ansi},            {"Xc", x_conform},         {"Xt", x_trad},
    {"Y", phase_dir},          {"y", phase_dir},
};

// Ends the run with a status; caught in zarn_main.
struct run_end {
    int status;
};

[[noreturn]] void end_run(int status) { throw run_end{status}; }

// Status of the most recent phase that failed (0 when none did).
int failed_status = 0;

// A variable that is set but empty counts as not set.
std::string env_value(const char *name) {
    const char *v = getenv(name);
    return v ? std::string(v) : std::string();
}

std::string join_words(const std::vector<std::string> &words) {
    std::string s;
    for (const auto &w : words) {
        if (!s.empty()) s += ' ';
        s += w;
    }
    return s;
}

// The program of a row, run from VONKPATH when that is set; otherwise a
// program of the toolchain installed beside zarn itself is preferred to one
// found on PATH, so that an installed tree works without any setting.
std::string program_path(int row) {
    const std::string &dir = settings.vonk_path;
    std::string prog = phase_table[row].program;
    if (dir.empty()) {
        const std::string own = install::program_directory();
        if (!own.empty() && prog.find('/') == std::string::npos && access((own + "/" + prog).c_str(), X_OK) == 0)
            return own + "/" + prog;
        return prog;
    }
    return dir.back() == '/' ? dir + prog : dir + "/" + prog;
}

// Compiler options that change a type of the target, and the macro through
// which the target's headers follow each: defined when the option selects
// the first value, undefined when it selects the second, so that the last
// such option decides for the headers as it does for the compiler. A value
// is chosen as the compiler chooses it: the first whose name begins with the
// text given.
struct type_option {
    const char *name;      // compiler option word, up to and with its "="
    const char *defining;  // value that defines the macro
    const char *undefining;
    const char *macro;
};

const type_option type_options[] = {
    {"uchar=", "yes", "no", "__CHAR_UNSIGNED__"},
    {"int=", "16", "32", "__INT16__"},
    {"longdouble=", "yes", "no", "__LONGDOUBLE12__"},
};

// Tells the preprocessor about a compiler option word (without its "-" and
// optional "Q") that selects the size or signedness of a type.
void follow_type_option(const std::string &word) {
    for (const type_option &t : type_options) {
        const size_t len = strlen(t.name);
        if (word.compare(0, len, t.name) != 0) continue;
        const std::string value = word.substr(len);
        if (std::string(t.defining).compare(0, value.size(), value) == 0)
            add_option(phase_cpp, std::string("-D") + t.macro);
        else if (std::string(t.undefining).compare(0, value.size(), value) == 0)
            add_option(phase_cpp, std::string("-U") + t.macro);
    }
}

// The compiler's spelling of a yes/no option given to zarn as a bare word
// ("-trad", "-TRAD", "-Qtrad") or with a value ("-trad=no"): vonk knows
// only the form with "=" and its lower-case name.
std::string yes_no_for_vonk(const std::string &arg, const char *name) {
    const size_t eq = arg.find('=');
    return std::string("-") + name + (eq == std::string::npos ? std::string("=yes") : arg.substr(eq));
}

// Applies one option entry to args[i]; may consume the next argument.
void apply_option(const option_entry &e, const std::vector<std::string> &args, size_t &i) {
    const std::string &arg = args[i];
    const std::string rest = arg.substr(1 + strlen(e.name));
    const bool has_next = i + 1 < args.size();
    switch (e.action) {
    case to_cpp: add_option(phase_cpp, arg); break;
    case to_cpp_join:
        if (rest.empty() && has_next) add_option(phase_cpp, arg + args[++i]);
        else add_option(phase_cpp, arg);
        break;
    case to_vonk: add_option(phase_vonk, arg); break;
    case vonk_off:
        // vonk spells these as settings: "-noopt" is "-opt=no".
        add_option(phase_vonk, arg == "-nowarn" ? std::string("-warn=0") : "-" + arg.substr(3) + "=no");
        break;
    case not_for_vonk:
        fprintf(stderr, "option '%s' not supported by the compiler - ignored\n", arg.c_str());
        break;
    case q_to_vonk:
        follow_type_option(arg.substr(2));
        add_option(phase_vonk, "-" + arg.substr(2));
        break;
    case trad:
        add_option(phase_cpp, "-U__STDC__");
        add_option(phase_vonk, yes_no_for_vonk(arg, "trad"));
        break;
    case uchar:
        // "-uchar=no" must leave plain char signed for the headers too.
        if (arg.find('=') != std::string::npos) follow_type_option(arg.substr(arg[1] == 'Q' ? 2 : 1));
        else add_option(phase_cpp, "-D__CHAR_UNSIGNED__");
        add_option(phase_vonk, yes_no_for_vonk(arg, "uchar"));
        break;
    case to_asm: add_option(phase_asm, arg); break;
    case ld_third: add_option(phase_ld_third, arg); break;
    case ld_second: add_option(phase_ld_second, arg); break;
    case ld_dir:
        // The linker joins a library directory directly to the file name, so
        // "-L/usr/lib" must reach it as "-L/usr/lib/" to be searched at all.
        if (!rest.empty() && rest.back() != '/' && rest.back() != '\\') add_option(phase_ld_third, arg + "/");
        else add_option(phase_ld_third, arg);
        break;
    case ld_third_join:
        if (rest.empty() && has_next) add_option(phase_ld_third, arg + args[++i]);
        else add_option(phase_ld_third, arg);
        break;
    case debug:
        add_option(phase_ld_third, arg);
        if (has_next && args[i + 1].compare(0, 1, "-") != 0) add_option(phase_ld_third, args[++i]);
        break;
    case drll:
        ++settings.rll_count;
        add_option(phase_cpp, arg);
        break;
    case rll:
        add_option(phase_cpp, "-DRLL_LIBS");
        ++settings.rll_count;
        if (rest.empty() && has_next) ++i;
        break;
    case runtime_env:
        for (int row : {phase_cpp, phase_vonk, phase_asm, phase_ld_first}) add_option(row, arg.substr(1));
        break;
    case verbose_fwd:
        ++settings.verbose;
        for (int row : {phase_cpp, phase_vonk, phase_asm, phase_ld_first}) add_option(row, arg);
        break;
    case verbose: ++settings.verbose; break;
    case preprocess_only:
        add_option(phase_cpp, arg);
        settings.last_phase = phase_cpp;
        settings.link = false;
        break;
    case compile_only:
        settings.last_phase = phase_vonk;
        settings.link = false;
        break;
    case assemble_only:
        settings.last_phase = phase_asm;
        settings.link = false;
        break;
    case x_ansi:
        add_option(phase_ld_third, "-lxa");
        add_option(phase_cpp, "-D__STDC__=0");
        add_option(phase_cpp, "-trigraphs");
        break;
    case x_conform:
        add_option(phase_vonk, "-obsolete=yes");
        // Defined as empty: the word a command line would carry.
        for (const char *w : {"-pedantic", "-D__STRICT_ANSI__=", "-D__STDC__=1", "-trigraphs"})
            add_option(phase_cpp, w);
        add_option(phase_ld_third, "-lxc");
        break;
    case x_trad:
        add_option(phase_ld_third, "-lxt");
        add_option(phase_cpp, "-D__STDC__=0");
        break;
    case phase_dir: settings.phase_dir = arg.substr(2); break;
    case tmp_all:
        settings.tmp_all = true;
        [[fallthrough]];
    case tmp:
        if (arg.back() != '_') settings.tmp_dir = rest;
        break;
    case ignored: break;
    case unsupported:
        fputs(usage_line, stderr);
        end_run(255);
    }
}

// How one file goes through the phases.
struct file_job {
    std::string name;             // as given by the user
    int first_phase = 0;
    bool skip_compiler = false;   // assembler source that is preprocessed
    bool x_file = false;          // its preprocessor output is ".s"
    bool object = false;          // an ".o" file: no phase runs
};

// First byte of a file is "#" (an assembler source to preprocess).
bool starts_with_hash(const std::string &name) {
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return false;
    int c = fgetc(f);
    fclose(f);
    return c == '#';
}

// Sorts a file by its one-letter extension; ends the run on a bad name.
file_job classify_file(const std::string &name) {
    file_job job;
    job.name = name;
    if (name.size() < 2 || name[name.size() - 2] != '.') {
        fprintf(stderr, "Filename '%s' has no extension\n", name.c_str());
        end_run(1);
    }
    const char letter = name.back();
    switch (tolower(static_cast<unsigned char>(letter))) {
    case 'c': job.first_phase = phase_cpp; break;
    case 'i': job.first_phase = phase_vonk; break;
    case 's':
        job.first_phase = phase_asm;
        if (starts_with_hash(name)) {
            job.first_phase = phase_cpp;
            job.skip_compiler = true;
        }
        break;
    case 'x':
        job.first_phase = phase_cpp;
        job.skip_compiler = true;
        job.x_file = true;
        break;
    case 'o': job.object = true; break;
    default:
        fprintf(stderr, "Unknown extension '_%c'\n", letter);
        end_run(1);
    }
    return job;
}

// Extension of what a phase writes for this file.
std::string extension_for(const file_job &job, int phase) {
    if (phase == phase_cpp && job.x_file) return "s";
    return phase_table[phase].extension;
}

// Whether the run links: decided by the options, before any file is
// processed (a failing phase switches linking off later, but what the user
// asked to keep does not change with it).
bool link_requested = true;

// The run's own temporary directory, made on first use under TMPDIR (or
// /tmp) and removed with everything left in it when the run ends.
std::string private_tmp;

// Temporary names handed out so far: two sources with one base name
// (a/x.c and b/x.c) must not share an object in the temporary directory.
std::set<std::string> temp_names;

const std::string &temporary_directory() {
    if (!settings.tmp_dir.empty()) return settings.tmp_dir;
    if (private_tmp.empty()) {
        std::string base = env_value("TMPDIR");
        if (base.empty()) base = "/tmp";
        std::string pattern = base + (base.back() == '/' ? "" : "/") + "zarnXXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            fprintf(stderr, "zarn: cannot make a temporary directory in '%s': %s\n", base.c_str(),
                    strerror(errno));
            end_run(1);
        }
        private_tmp = buffer.data();
    }
    return private_tmp;
}

// A path in the temporary directory not handed out before in this run.
std::string unique_temp_path(const std::string &dir, const std::string &base) {
    std::string prefix = dir;
    if (!prefix.empty() && prefix.back() != '/' && base.compare(0, 1, "/") != 0) prefix += '/';
    std::string path = prefix + base;
    const size_t dot = base.find_last_of('.');
    const std::string stem = base.substr(0, dot), ext = dot == std::string::npos ? "" : base.substr(dot);
    for (int n = 2; temp_names.count(path); ++n) path = prefix + stem + "-" + std::to_string(n) + ext;
    temp_names.insert(path);
    return path;
}

// Output name of a phase. What the user asked to keep (the result of -E,
// -S or -c) goes beside the user's file; every other output is an
// intermediate file that will be deleted, and goes to the temporary
// directory (the one given by -tmp, else the run's own), so that a user's
// prog.i, prog.s or prog.o beside prog.c is never overwritten or removed.
// With -TMP and a directory, kept outputs go there too.
std::string output_name(const file_job &job, int phase, const std::string &input, int last) {
    std::string name = phase == last ? job.name : base_name(input);
    const std::string ext = extension_for(job, phase);
    const size_t dot = name.find_last_of("._");
    name = dot == std::string::npos ? name + "." + ext : name.substr(0, dot + 1) + ext;
    const bool kept = phase == last && !link_requested;
    if (kept && !(settings.tmp_all && !settings.tmp_dir.empty())) return name;
    const bool user_dir = !settings.tmp_dir.empty();
    const std::string path = unique_temp_path(temporary_directory(), base_name(name));
    // Names in a directory the user gave keep the QDOS length limit.
    if (user_dir && path.size() >= 60) {
        errno = ENAMETOOLONG;
        perror("Addpart len");
        end_run(5);
    }
    return path;
}

// Runs one phase: program, input, output, then the phase's option words and
// the words that apply to this file only.
int run_phase(int phase, const std::string &input, const std::string &output,
              const std::vector<std::string> &extra) {
    const std::string prog = program_path(phase);
    std::vector<std::string> options = phase_table[phase].options;
    options.insert(options.end(), extra.begin(), extra.end());
    if (settings.verbose > 0)
        fprintf(stderr, "  %s '%s %s %s'\n", prog.c_str(), join_words(options).c_str(), input.c_str(),
                output.c_str());
    std::vector<std::string> argv = {prog, input, output};
    argv.insert(argv.end(), options.begin(), options.end());
    return run_program(argv, "zarn");
}

// Takes one file through its phases and queues its object for the link.
void process_file(const std::string &name) {
    const file_job job = classify_file(name);
    if (job.object) {
        add_option(phase_ld_first, name);
        return;
    }
    const int last = settings.last_phase < phase_asm ? settings.last_phase : phase_asm;
    // An assembler source that is preprocessed must come out without line
    // markers; only its own run gets "-P".
    const std::vector<std::string> asm_cpp = {"-P"};
    const std::vector<std::string> none;
    std::string current = name;
    bool intermediate = false;
    for (int phase = job.first_phase; phase <= last; ++phase) {
        if (phase == phase_vonk && job.skip_compiler) continue;
        const std::string output = output_name(job, phase, current, last);
        const int status =
            run_phase(phase, current, output, phase == phase_cpp && job.skip_compiler ? asm_cpp : none);
        if (status != 0) {
            failed_status = status;
            remove(output.c_str());
            settings.link = false;
            return;
        }
        if (intermediate) remove(current.c_str());
        current = output;
        intermediate = true;
    }
    if (settings.link) {
        add_option(phase_ld_first, current);
        add_option(phase_delete, current);
    }
}

// Runs the linker over groups 6, 8 and 7; deletes the objects this run made
// when it succeeds.
int run_linker() {
    const std::string prog = program_path(phase_ld_first);
    std::vector<std::string> args;
    for (int row : {phase_ld_first, phase_ld_second, phase_ld_third})
        args.insert(args.end(), phase_table[row].options.begin(), phase_table[row].options.end());
    if (settings.verbose > 0) fprintf(stderr, "  %s '%s'\n", prog.c_str(), join_words(args).c_str());
    args.insert(args.begin(), prog);
    const int status = run_program(args, "zarn");
    if (status != 0) {
        fputs("Link failed\n", stderr);
        return status;
    }
    for (const auto &f : phase_table[phase_delete].options) remove(f.c_str());
    return 0;
}

// Whether two names are one file (by device and inode, not by spelling).
bool same_file(const struct stat &a, const std::string &name) {
    struct stat b;
    return stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The executable's name as the linker will take it: the last -o (either
// case) with a name, else the linker's default.
std::string link_output_name() {
    std::string name = "a_out";
    for (int row : {phase_ld_first, phase_ld_second, phase_ld_third})
        for (const auto &w : phase_table[row].options)
            if (w.size() > 2 && w[0] == '-' && (w[1] == 'o' || w[1] == 'O')) name = w.substr(2);
    return name;
}

// Refuses, before anything runs, an output the user named or asked to keep
// that is one of the input files: zarn -o prog.s prog.s, zarn -E a.c a.i.
void refuse_outputs_over_inputs() {
    std::vector<std::string> outputs;
    if (link_requested) {
        outputs.push_back(link_output_name());
    } else if (!settings.tmp_all || settings.tmp_dir.empty()) {
        const int last = settings.last_phase < phase_asm ? settings.last_phase : phase_asm;
        for (const auto &f : file_list) {
            // Bad names are reported when their turn comes.
            if (f.size() < 2 || f[f.size() - 2] != '.' || !strchr("cCiIsSxX", f.back())) continue;
            const file_job job = classify_file(f);
            // A preprocessed assembler source stopped by -S keeps nothing.
            if (job.first_phase > last || (job.skip_compiler && last == phase_vonk)) continue;
            outputs.push_back(f.substr(0, f.size() - 1) + extension_for(job, last));
        }
    }
    for (const auto &input : file_list) {
        struct stat info;
        if (stat(input.c_str(), &info) != 0) continue;
        for (const auto &output : outputs)
            if (same_file(info, output)) {
                fprintf(stderr, "zarn: output '%s' would overwrite the input file '%s'\n", output.c_str(),
                        input.c_str());
                end_run(1);
            }
    }
}

// Removes the run's own temporary directory with what is left in it.
void remove_private_tmp() {
    if (private_tmp.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(private_tmp, ec);
    private_tmp.clear();
}

} // namespace

void reset_state() {
    for (int row = 0; row < phase_rows; ++row) {
        const phase_default &d = phase_defaults[row];
        phase_row &r = phase_table[row];
        r.options.clear();
        r.extension = d.extension;
        r.program = d.program;
        if (d.env) {
            std::string v = env_value(d.env);
            if (!v.empty()) r.program = v;
        }
    }
    settings = settings_rec{};
    settings.phase_dir = env_value("ZARN_PATH");
    settings.vonk_path = env_value("VONKPATH");
    file_list.clear();
    failed_status = 0;
    link_requested = true;
    private_tmp.clear();
    temp_names.clear();
}

std::vector<std::string> split_zarn_opts(const std::string &text) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const char c = text[i];
        size_t end;
        size_t start = i;
        if (c == '"' || c == '\'') {
            start = i + 1;
            end = text.find(c, start);
            if (end == std::string::npos) end = n;
            words.push_back(text.substr(start, end - start));
            i = end < n ? end + 1 : n;
            continue;
        }
        if (c == '\\') start = i + 1;
        end = text.find(' ', start);
        if (end == std::string::npos) end = n;
        words.push_back(text.substr(start, end - start));
        i = end;
    }
    return words;
}

const option_entry *find_option(const std::string &arg) {
    if (arg.empty()) return nullptr;
    for (const auto &e : option_table)
        if (arg.compare(1, strlen(e.name), e.name) == 0) return &e;
    return nullptr;
}

void add_option(int row, const std::string &word) { phase_table[row].options.push_back(word); }

void process_arguments(const std::vector<std::string> &args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg.compare(0, 1, "-") != 0) {
            file_list.push_back(arg);
            continue;
        }
        const option_entry *e = find_option(arg);
        if (!e) {
            fprintf(stderr, "option '%s' not recognised - ignored\n", arg.c_str());
            continue;
        }
        apply_option(*e, args, i);
    }
}

std::string base_name(const std::string &path) {
    const size_t sep = path.find_last_of("/:");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The whole run but the removal of its temporary directory.
static int run_zarn(int argc, char **argv) {
    try {
        reset_state();
        std::vector<std::string> args = split_zarn_opts(env_value("ZARN_OPTS"));
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        process_arguments(args);
        if (file_list.empty()) {
            fputs("No filenames to compile\n", stderr);
            return 1;
        }
        if (!settings.phase_dir.empty() && settings.phase_dir.back() != '_') {
            fprintf(stderr, "Directory for VONK phases (%s) must end in _\n", settings.phase_dir.c_str());
            return 1;
        }
        if (settings.rll_count != 0) add_option(phase_ld_second, "-rc");
        link_requested = settings.link;
        refuse_outputs_over_inputs();
        for (const auto &f : file_list) process_file(f);
        if (settings.link) return run_linker();
        // Every phase that ran succeeded, or the most recent failure: a
        // failure of an earlier file is not hidden by later successes.
        return failed_status;
    } catch (const run_end &e) {
        return e.status;
    } catch (const std::bad_alloc &) {
        fputs("Failure extending option buffers\n", stderr);
        return 1;
    }
}

int zarn_main(int argc, char **argv) {
    const int status = run_zarn(argc, argv);
    remove_private_tmp();
    return status;
}

} // namespace zarn
