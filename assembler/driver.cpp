// The command line, the main flow and the three ways of reporting an error.
#include "tesk.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace tesk {

// The run's configuration; reset_run gives each run fresh defaults before parse_command_line fills
// it from the arguments.
run_settings settings;
// Starts at 1 for each run; asm_line_error prints it.
unsigned line_number = 1;
// Set by all three error functions; run checks it to skip optimisation and writing, and to delete
// the object at the end.
bool failed = false;
// asm_line_error prints only while this is false; once set, later line errors still mark the
// failure and throw, but stay silent until reset_run clears it.
bool reported = false;

namespace {

constexpr int VERSION_MAJOR = 1;
constexpr int VERSION_MINOR = 0;

FILE *object_file = nullptr;
FILE *source_file = nullptr;

// Nulls the handle after closing, so each exit path of run can call it without closing twice.
void close_source() {
    if (source_file) fclose(source_file);
    source_file = nullptr;
}

void print_message(unsigned line, const std::string &text) {
    std::string m = "TESK: ";
    if (line) m += "line " + std::to_string(line) + ": ";
    m += "( " + text + " )\n";
    fputs(m.c_str(), stderr);
}

// Deletes the object file after a failure; an output that is no regular file
// (a device such as /dev/null, a pipe) is left alone.
void delete_object_file() {
    std::error_code ec;
    // The error-code overload keeps a failed status query from throwing; it then yields false and
    // nothing is removed.
    if (std::filesystem::is_regular_file(settings.object_name, ec)) std::remove(settings.object_name.c_str());
}

// Acts only while the object is open, and closes it before deleting the file.
void remove_object() {
    if (object_file) {
        fclose(object_file);
        object_file = nullptr;
        delete_object_file();
    }
}

int usage() {
    fputs("usage: tesk [-N] source [-o object]\n", stderr);
    return 1;
}

// Fills the settings from the arguments; false on a usage error.
bool parse_command_line(int argc, char **argv) {
    // Counts positional arguments: the first is the source, the second the object unless -o
    // already named one; any further one is a usage error.
    int plain = 0;
    bool object_set = false;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (a[0] == '-') {
            // -L alone sets level 1 and -L with one digit sets that level; -l and -u are accepted
            // and ignored, -s skips the argument after it, and any other dash option is a usage
            // error.
            if (!strcmp(a, "-8")) settings.short_names = true;
            else if (!strcmp(a, "-L")) settings.local_level = 1;
            else if (a[1] == 'L' && a[2] >= '0' && a[2] <= '9' && !a[3]) settings.local_level = a[2] - '0';
            else if (!strcmp(a, "-N") || !strcmp(a, "-n")) settings.optimise = false;
            else if (!strcmp(a, "-V") || !strcmp(a, "-v"))
                fprintf(stderr, "Orlin Assembler, Version %d.%d\n", VERSION_MAJOR, VERSION_MINOR);
            else if (!strcmp(a, "-l") || !strcmp(a, "-u")) {
            } else if (!strcmp(a, "-o")) {
                // "-o" as the last argument is a usage error.
                if (++i >= argc) return false;
                settings.object_name = argv[i];
                object_set = true;
            } else if (!strcmp(a, "-s")) {
                ++i;
            } else {
                return false;
            }
            continue;
        }
        // Run-time environment options ("%..." and "=...") are handed to every
        // phase by the driver; they mean nothing to the assembler.
        if (a[0] == '%' || a[0] == '=') continue;
        if (plain == 0) settings.source_name = a;
        else if (plain == 1 && !object_set) {
            settings.object_name = a;
            object_set = true;
        } else {
            return false;
        }
        ++plain;
    }
    if (settings.source_name.empty()) return false;
    // Without an object name, the source's base name with ".s" turned into ".o" is used in the
    // current directory: "src/prog.s" gives "prog.o". A source not ending in ".s" is a usage
    // error.
    if (!object_set) {
        std::string base = settings.source_name;
        size_t slash = base.rfind('/');
        if (slash != std::string::npos) base.erase(0, slash + 1);
        if (base.size() < 2 || base.compare(base.size() - 2, 2, ".s") != 0) return false;
        base.back() = 'o';
        settings.object_name = base;
    }
    return true;
}

// Clears every global a run touches, so run can be called more than once in one process.
void reset_run() {
    settings = run_settings{};
    line_number = 1;
    failed = false;
    reported = false;
    object_file = nullptr;
    symbols_reset();
    lexer_reset();
}

} // namespace

void asm_line_error(const char *text) {
    // run catches only fatal_abort and std::bad_alloc, so line_abort must be caught by the code
    // that calls this during assembly.
    if (!reported) fprintf(stderr, "kask: line %u ( %s )\n", line_number, text);
    reported = true;
    failed = true;
    throw line_abort{};
}

// Always prints, then unwinds to run, which closes the source and deletes the object.
void asm_fatal(unsigned line, const std::string &text) {
    print_message(line, text);
    failed = true;
    throw fatal_abort{};
}

// Records the failure without unwinding, so assembly goes on and run deletes the object at the
// end.
void asm_report(unsigned line, const std::string &text) {
    print_message(line, text);
    failed = true;
}

int run(int argc, char **argv) {
    reset_run();
    if (!parse_command_line(argc, argv)) return usage();
    try {
        {
            // Opening a FIFO or a terminal would wait for a writer for ever.
            std::error_code ec;
            // If the status query fails, for instance on a missing file, the check is skipped and
            // fopen's failure gives the message instead.
            auto type = std::filesystem::status(settings.source_name, ec).type();
            if (!ec && type != std::filesystem::file_type::regular) asm_fatal(0, "source is not a regular file");
            source_file = fopen(settings.source_name.c_str(), "rb");
            if (!source_file) asm_fatal(0, "can't open source file for reading");
        }
        reader_init(source_file);
        // Writing the object over the source would destroy the source.
        std::error_code same_ec;
        // With the error code, an object file that does not exist yet counts as not equivalent
        // instead of throwing.
        if (std::filesystem::equivalent(settings.source_name, settings.object_name, same_ec))
            asm_fatal(0, "object file is the source file");
        object_file = fopen(settings.object_name.c_str(), "wb");
        if (!object_file) asm_fatal(0, "can't open object file for writing");
        assemble_source();
        // Branches are optimised only after an error-free assembly; write_object can still set
        // failed, so the flush is checked after it.
        if (!failed) {
            if (settings.optimise) optimise_branches();
            write_object(object_file);
            if (!failed && fflush(object_file) != 0) asm_fatal(0, "trouble writing object file");
        }
    } catch (const fatal_abort &) {
        close_source();
        remove_object();
        return 1;
    } catch (const std::bad_alloc &) {
        print_message(0, "out of memory");
        close_source();
        remove_object();
        return 1;
    }
    close_source();
    if (failed) {
        remove_object();
        return 1;
    }
    // A failed close may have lost data, so the file is deleted; object_file is nulled first
    // because the handle is no longer valid.
    if (fclose(object_file) != 0) {
        object_file = nullptr;
        print_message(0, "trouble writing object file");
        delete_object_file();
        return 1;
    }
    object_file = nullptr;
    return 0;
}

} // namespace tesk
