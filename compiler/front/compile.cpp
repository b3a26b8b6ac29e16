// Start-up of a run (options, files, banner), the translation-unit loop and
// the clean-up that ends every run.
#include "backend.h"
#include "getsym.h"
#include "vonk.h"
#include "decl.h"
#include "symbol.h"

#include <cstdlib>
#include <pthread.h>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace vonk {

const char *const program_name = "vonk";
const char *const version_text = "1.0";
const char *const release_date_text = "Dec 2024";

namespace {

// Owned copies of option words taken from VONK; they must outlive the run's
// string settings, which point into them.
std::vector<char> environment_words;

// Cuts the value of VONK into words at blanks and tabs and handles each one;
// returns false when one of them is unknown.
bool environment_options()
{
    bool known = true;
    const char *value = std::getenv("VONK");
    if (!value)
        return known;
    environment_words.assign(value, value + std::strlen(value) + 1);
    char *p = environment_words.data();
    for (;;) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        char *word = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        bool last = *p == '\0';
        *p = '\0';
        known &= option_word(word);
        if (last)
            break;
        ++p;
    }
    return known;
}

// Options anywhere on the command line; returns the remaining file names.
// An unknown option is reported and ends the run once all are read.
std::vector<const char *> command_line_options(int argc, char **argv, bool &unknown)
{
    std::vector<const char *> names;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            unknown |= !option_word(argv[i]);
        else
            names.push_back(argv[i]);
    }
    return names;
}

// The output file the run opened, removed again when writing it fails.
const char *output_name = nullptr;

// Opens the input and output files named on the command line. The input
// must be a regular file (a FIFO or device would block or never end), and
// the output must not be the input itself, whatever names the two are given
// by: that is checked before the output is opened, which would empty it.
void open_files(const std::vector<const char *> &names)
{
    if (names.size() > 3) {
        report_message(151);
        end_run(1);
    }
    struct stat input_info {};
    if (!names.empty()) {
        input_name = names[0];
        FILE *f = nullptr;
        if (stat(input_name, &input_info) == 0 && S_ISREG(input_info.st_mode))
            f = std::fopen(input_name, "rb");
        if (!f) {
            report_message(162, input_name);
            end_run(1);
        }
        in_stream = f;
        current_file = input_name;
    }
    if (names.size() >= 2) {
        struct stat output_info;
        if (!names.empty() && stat(names[1], &output_info) == 0 && output_info.st_dev == input_info.st_dev &&
            output_info.st_ino == input_info.st_ino) {
            print_msg("Cannot open file '%s' for output: it is the input file\n", names[1]);
            end_run(1);
        }
        FILE *f = std::fopen(names[1], "w");
        if (!f) {
            report_message(163, names[1]);
            end_run(1);
        }
        out_stream = f;
        // Only a regular file is removed after a failed write (never a device).
        struct stat opened;
        if (fstat(fileno(f), &opened) == 0 && S_ISREG(opened.st_mode))
            output_name = names[1];
    }
    // A third name, the listing file, is accepted; no listing is produced.
}

// Puts every piece of program-wide state back to its initial value.
void reset_run_state()
{
    set_default_settings();
    in_stream = stdin;
    out_stream = stdout;
    msg_stream = stderr;
    input_name = nullptr;
    current_file = "<stdin>";
    current_line = 0;
    error_count = 0;
    suppress_count = 0;
    label_counter = 1;
    pool_mode = pool_global;
    output_name = nullptr;
    output_write_failed = false;
    backend = &null_backend;
    reset_message_state();
}

// Closes the files of the run; a failed write of the output ends with status 1.
int close_files(int status)
{
    if (out_stream && out_stream != stdout) {
        if (std::fclose(out_stream) != 0 && !output_write_failed) {
            out_stream = nullptr;
            output_write_failed = true;
            report_message(170);
        }
    } else if (out_stream && std::fflush(out_stream) != 0 && !output_write_failed) {
        output_write_failed = true;
        report_message(170);
    }
    out_stream = nullptr;
    if (output_write_failed) {
        status = 1;
        // What was written is incomplete: leave no truncated output behind.
        if (output_name)
            std::remove(output_name);
    }
    if (in_stream && in_stream != stdin)
        std::fclose(in_stream);
    in_stream = nullptr;
    std::fflush(msg_stream);
    return status;
}

} // namespace

void compile_unit()
{
    pool_mode = pool_global;
    label_counter = 1;
    begin_file_scope();
    if (code_enabled)
        backend->begin_unit();
    while (lastst != tk_eof) {
        if (lastst == tk_semicolon) {
            report_message(101);
            read_token();
            continue;
        }
        external_declaration(ctx_file, st_global, 0);
    }
    end_file_scope();
    if (code_enabled)
        backend->end_unit();
}

namespace {

int compile_run(int argc, char **argv, const backend_ops *target)
{
    reset_run_state();
    int status = 0;
    try {
        bool unknown_option = !environment_options();
        std::vector<const char *> names = command_line_options(argc, argv, unknown_option);
        if (unknown_option)
            end_run(1);
        open_files(names);
        if (opt_v)
            print_msg("%s v%s (%s)%s", program_name, version_text, release_date_text, "\n");
        if (opt_trad)
            opt_obsolete = 0;
        if (code_enabled && target)
            backend = target;
        init_lexer();
        read_token();
        compile_unit();
        status = error_count > 0 ? 1 : 0;
    } catch (const run_end &end) {
        status = end.status;
    }
    try {
        status = close_files(status);
    } catch (const run_end &end) {
        status = end.status;
    }
    backend = &null_backend;
    release_lexer();
    pool_release_local();
    pool_release_global();
    return status;
}

// The code generator walks expression trees recursively, as deep as the
// parser lets them grow (a chain of 100,000 operators is valid C): the run
// gets a stack of its own that holds that depth in every build. Reserved,
// not committed: only the pages a run touches are used.
constexpr size_t run_stack_size = size_t(2) << 30;

struct run_call {
    int argc;
    char **argv;
    const backend_ops *target;
    int status;
};

void *compile_thread(void *p)
{
    auto *call = static_cast<run_call *>(p);
    call->status = compile_run(call->argc, call->argv, call->target);
    return nullptr;
}

} // namespace

int compiler_main(int argc, char **argv, const backend_ops *target)
{
    run_call call{argc, argv, target, 0};
    pthread_attr_t attr;
    pthread_t thread;
    bool started = pthread_attr_init(&attr) == 0;
    if (started) {
        started = pthread_attr_setstacksize(&attr, run_stack_size) == 0 &&
                  pthread_create(&thread, &attr, compile_thread, &call) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!started)   // no thread to be had: the run keeps the caller's stack
        return compile_run(argc, argv, target);
    pthread_join(thread, nullptr);
    return call.status;
}

} // namespace vonk
