// zarn: the compiler driver. It sorts its options into per-phase option
// lists, runs the preprocessor, compiler and assembler for every source file
// and links once at the end.
#pragma once
#include <string>
#include <vector>

namespace zarn {

// Rows of the phase table. Rows 4 and 5 (the outside assemblers) are never
// run; rows 6 to 8 are the linker's three option groups, row 9 the objects
// to delete after a successful link.
enum phase_index {
    phase_cpp = 1,
    phase_vonk = 2,
    phase_asm = 3,
    phase_qmac = 4,
    phase_gwass = 5,
    phase_ld_first = 6,
    phase_ld_third = 7,
    phase_ld_second = 8,
    phase_delete = 9,
    phase_rows = 10
};

// One row: the program, its option words in the order added, and the
// extension of the file the phase writes ("" when it writes none).
struct phase_row {
    std::string program;
    std::vector<std::string> options;
    const char *extension = "";
};

// Run-wide settings.
struct settings_rec {
    int last_phase = 3;
    bool link = true;
    int verbose = 0;
    std::string tmp_dir;      // "" = the current directory
    bool tmp_all = false;     // even final outputs go to tmp_dir
    std::string phase_dir;    // must end in "_" when set; otherwise unused
    int rll_count = 0;        // run-time library requests
    std::string vonk_path;    // directory the programs are run from
};

// What an option-table entry does with its argument.
enum class option_action {
    to_cpp,          // word to the preprocessor
    to_cpp_join,     // same; joined with the next argument when alone
    to_vonk,         // word to the compiler
    vonk_off,        // "-noX": the compiler's "-X=no" ("-nowarn": "-warn=0")
    not_for_vonk,    // a compiler word vonk has no setting for: reported, dropped
    q_to_vonk,       // "-Qxyz" gives "-xyz" to the compiler
    trad,            // traditional C
    uchar,           // unsigned plain char
    to_asm,          // word to the assembler
    ld_third,        // linker group 7
    ld_second,       // linker group 8
    ld_dir,          // linker group 7; a library directory, "/" supplied
    ld_third_join,   // linker group 7; joined with the next argument when alone
    debug,           // linker group 7, with an optional separate argument
    drll,            // run-time library request passed as a macro
    rll,             // run-time library request; its argument goes nowhere
    runtime_env,     // "%" and "=": to every phase, without the "-"
    verbose_fwd,     // verbose, and the word to every phase
    verbose,         // verbose only
    preprocess_only, // stop after the preprocessor
    compile_only,    // stop after the compiler
    assemble_only,   // stop after the assembler
    x_ansi,          // -Xa
    x_conform,       // -Xc
    x_trad,          // -Xt
    phase_dir,       // -Y / -y
    tmp,             // -tmp
    tmp_all,         // -TMP
    ignored,
    unsupported      // usage line, status 255
};

struct option_entry {
    const char *name;
    option_action action;
};

// Program-wide state of one run.
extern phase_row phase_table[phase_rows];
extern settings_rec settings;
extern std::vector<std::string> file_list;

// Resets the tables and settings and reads the program names and
// directories from the environment.
void reset_state();

// Splits ZARN_OPTS into words: at spaces; a word opened by a quote runs to
// the same quote, a word opened by a backslash runs to the next space, both
// without the opening character.
std::vector<std::string> split_zarn_opts(const std::string &text);

// The first table entry whose name is a prefix of the text after "-".
const option_entry *find_option(const std::string &arg);

// Appends one option word to a row.
void add_option(int row, const std::string &word);

// Handles the argument words: options and file names, in order.
void process_arguments(const std::vector<std::string> &args);

// The part of a path after its last "/" or ":".
std::string base_name(const std::string &path);

// The whole driver; returns the exit status.
int zarn_main(int argc, char **argv);

// Runs a program with an argument vector (no shell) and returns its exit
// status, 128 + the signal number when it was killed, or 127 when it could
// not be started (after a message naming `who`).
int run_program(const std::vector<std::string> &argv, const char *who);

} // namespace zarn
