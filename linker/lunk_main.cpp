// lunk main: the command line, the order of the inputs, the buffers, the
// numbered fatal errors and the link listing.
#include "lunk.h"
#include "install_dir.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>

#ifndef LUNK_DEFAULT_LIBDIR
#define LUNK_DEFAULT_LIBDIR "/usr/local/qdos/lib/"
#endif

namespace lunk {

// ---- program-wide state ----
link_settings settings;
FILE *listing = nullptr;
FILE *map_file = nullptr;
uint8_t *program_memory = nullptr;
uint64_t program_memory_size = 0;
uint8_t *library_buffer = nullptr;
uint64_t library_buffer_size = 0;
uint64_t library_used = 0;
uint64_t library_high_water = 0;
std::map<std::string, link_symbol> symbols;
std::vector<link_symbol *> symbols_by_index;
std::vector<link_section *> section_lists[3];
std::vector<std::unique_ptr<link_section>> section_store;
std::unordered_map<std::string, link_section *> sections_by_name;
std::vector<std::unique_ptr<module_rec>> modules;
block_list<xref_operand> xref_operands;
std::vector<std::string> file_names;
input_file *current_file = nullptr;
uint64_t total_length = 0;
uint64_t image_length = 0;
uint64_t reloc_table_length = 0;
bool output_exists = false;
std::pair<uint64_t, uint64_t> output_identity;
int undefined_count = 0;
int multiply_defined_count = 0;
int range_error_count = 0;

namespace {

// Texts of the fatal errors, by number. Errors 4 and 11 take a placeholder.
const char *const error_texts[] = {
    "Out of memory\nuse -bufp and -bufl options to reduce memory allocation",
    "Program memory too small\nuse -bufp option to increase size",
    "Error in binary file",
    "Too many operands in XREF",
    "Illegal section id $%04.4x (%s)",
    "Illegal symbol id",
    "ORG encountered",
    "Should not occur",
    "Word or longword at odd address",
    "Library module too big\nuse -bufl option to increase library space",
    "Cannot write file correctly",
    "Table overflow (%s)",
    "link file error",
};

// Errors whose report names the input file and the position in it.
bool has_position(int number) {
    return (number >= ERR_BINARY_FILE && number <= ERR_ORG) || number == ERR_ODD_ADDRESS ||
           number == ERR_LIBRARY_MODULE;
}

[[noreturn]] void report_error(int number, int id, const char *what, const std::string *file,
                               uint64_t position) {
    fflush(stdout);
    if (listing && listing != stdout) fflush(listing);
    fprintf(stderr, "%s: Error %2d\n", program_name, number);
    if (number == ERR_SECTION_ID) fprintf(stderr, error_texts[number], unsigned(uint16_t(id)), what);
    else if (number == ERR_TABLE_OVERFLOW) fprintf(stderr, error_texts[number], what);
    else fputs(error_texts[number], stderr);
    fputc('\n', stderr);
    if (has_position(number) && file)
        fprintf(stderr, "(file='%s', position = %ld (%x))\n", file->c_str(), long(position),
                unsigned(position));
    exit(STATUS_FATAL);
}

bool equal_nocase(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (toupper((unsigned char)a[i]) != toupper((unsigned char)b[i])) return false;
    return true;
}

// A "-BUFP"/"-BUFL" number: decimal; 3 to 998 counts kilobytes, anything
// else bytes. Large values saturate and are refused when allocating.
bool parse_size(const char *s, uint64_t &out) {
    if (!*s) return false;
    uint64_t v = 0;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') return false;
        v = v > (uint64_t(1) << 40) ? v : v * 10 + uint64_t(*s - '0');
    }
    out = (v >= 3 && v <= 998) ? v * 1024 : v;
    return true;
}

std::vector<std::pair<uint64_t, uint64_t>> response_identities;

// Puts the whitespace-separated words of a response file into the input
// list as object files; they are not read as options.
void read_response_file(const char *name) {
    constexpr long max_response_size = 16L << 20;
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) link_error(ERR_LINK_FILE);
    settings.response_files.push_back(name);
    response_identities.push_back({uint64_t(st.st_dev), uint64_t(st.st_ino)});
    FILE *fp = fopen(name, "rb");
    if (!fp) link_error(ERR_LINK_FILE);
    std::string word;
    long size = 0;
    for (int c; (c = fgetc(fp)) != EOF;) {
        if (++size > max_response_size) {
            fclose(fp);
            link_error(ERR_LINK_FILE);
        }
        if (isspace(c)) {
            if (!word.empty()) {
                settings.inputs.push_back({word, false});
                ++settings.object_count;
                word.clear();
            }
        } else {
            word += char(c);
        }
    }
    if (!word.empty()) {
        settings.inputs.push_back({word, false});
        ++settings.object_count;
    }
    fclose(fp);
}

void invalid_option(const char *arg) { fprintf(stderr, "Invalid Option: '%s'\n", arg); }

// One option; the letter is compared without regard to case, except "-l"
// (a library) and "-L" (a library directory).
void parse_option(const char *arg) {
    const char *rest = arg + 2;
    char letter = arg[1];
    if (letter == 'l') {
        settings.inputs.push_back({std::string("lib") + rest + ".a", true});
        return;
    }
    if (letter == 'L') {
        if (settings.library_dirs.size() < size_t(max_library_dirs)) settings.library_dirs.push_back(rest);
        return;
    }
    switch (toupper((unsigned char)letter)) {
    case 'O':
        if (!*rest) break;
        settings.output_name = rest;
        return;
    case 'S':
        // "-SYM" is a linker option the driver passes on, not the start-up
        // module "YM"; it is not supported here.
        if (strlen(rest) == 2 && equal_nocase(rest, "YM", 2)) break;
        if (*rest) settings.startup_name = rest;
        settings.no_trailer = true;
        return;
    case 'B':
        if (strlen(arg) > 5 && equal_nocase(arg + 1, "BUFP", 4) &&
            parse_size(arg + 5, settings.program_memory_size))
            return;
        if (strlen(arg) > 5 && equal_nocase(arg + 1, "BUFL", 4) &&
            parse_size(arg + 5, settings.library_buffer_size))
            return;
        break;
    case 'M':
        if (!*rest || (toupper((unsigned char)rest[0]) == 'S' && !rest[1])) {
            settings.map_listing = true;
            settings.symbol_listing = *rest != 0;
            return;
        }
        break;
    case 'N':
        if (*rest) break;
        settings.write_executable = false;
        return;
    case 'V':
        if (*rest) break;
        ++settings.verbose;
        return;
    }
    invalid_option(arg);
}

void parse_command_line(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // Options of the programs' run-time environment ("%..." and "=...",
        // which the driver hands to every phase) are neither ours nor names.
        if (arg[0] == '%' || arg[0] == '=') continue;
        if (arg[0] == '@') {
            read_response_file(arg + 1);
        } else if (arg[0] == '-') {
            if (arg[1]) parse_option(arg);
            else invalid_option(arg);
        } else {
            settings.inputs.push_back({arg, false});
            ++settings.object_count;
        }
    }
    // The default library directory always comes last.
    const char *env = getenv("QLLIB");
    std::string dir = env && *env ? env : install::runtime_directory("lib", LUNK_DEFAULT_LIBDIR);
    if (dir.back() != '/' && dir.back() != '\\') dir += '/';
    settings.library_dirs.push_back(dir);
}

uint8_t *allocate_buffer(uint64_t size) {
    if (size > max_buffer_size) link_error(ERR_OUT_OF_MEMORY);
    auto *p = static_cast<uint8_t *>(malloc(size_t(size ? size : 1)));
    if (!p) link_error(ERR_OUT_OF_MEMORY);
    return p;
}

void write_section_table() {
    fprintf(listing, "\n---------------------------\n");
    fprintf(listing, "SECTION      START   LENGTH\n");
    fprintf(listing, "---------------------------\n");
    for (const link_section *s : sections_in_order())
        fprintf(listing, "%-9s %8lX %8lX\n", s->name.c_str(), (unsigned long)s->start,
                (unsigned long)s->length);
    fprintf(listing, "---------------------------\n");
}

int percent(uint64_t part, uint64_t whole) { return whole ? int(part * 100 / whole) : 0; }

void write_totals() {
    write_section_table();
    fprintf(listing, "Program length   = %8X\n", unsigned(image_length));
    fprintf(listing, "Relocation table = %8X\n", unsigned(reloc_table_length));
    fprintf(listing, "--------------------\n");
    fprintf(listing, "Memory Usage     = %7d%%\n",
            percent(image_length + reloc_table_length, program_memory_size));
    fprintf(listing, "Buffer Usage     = %7d%%\n", percent(library_high_water, library_buffer_size));
    fprintf(listing, "--------------------\n");
}

void report_undefined() {
    for (const auto &[name, sym] : symbols) {
        if ((sym.flags & SYM_REFERENCED) && !(sym.flags & SYM_DEFINED)) {
            // Names are matched without regard to case; the message gives
            // the name as the program wrote it.
            fprintf(listing, "Undefined Symbol: '%s'\n", (sym.spelling.empty() ? name : sym.spelling).c_str());
            ++undefined_count;
        }
    }
}

void write_symbol_table() {
    fprintf(listing, "\nSymbol Table:\n");
    fprintf(listing, "-------------\n");
    for (const auto &[name, sym] : symbols) {
        if (!(sym.flags & SYM_DEFINED)) {
            fprintf(listing, "%-20s undefined\n", name.c_str());
            continue;
        }
        uint32_t address = sym.section ? uint32_t(sym.section->start + sym.value) : sym.value;
        fprintf(listing, "%-20s %08X%c", name.c_str(), unsigned(address),
                (sym.flags & SYM_REFERENCED) ? ' ' : '*');
        if (sym.section) fprintf(listing, " %15s", sym.section->name.c_str());
        else fprintf(listing, " %20s", "");
        if (sym.module) fprintf(listing, " %15s", sym.module->name.c_str());
        fputc('\n', listing);
    }
    fputc('\n', listing);
}

// A summary line goes to the map file, when there is one, and to the
// standard error stream.
void summary(const char *format, int count) {
    if (!count) return;
    if (map_file) fprintf(map_file, format, count);
    fprintf(stderr, format, count);
}

// The file a name stands for, when it exists: device and inode.
bool file_identity(const std::string &path, std::pair<dev_t, ino_t> &id) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Refuses an executable or map file that is one of the inputs (under any
// spelling: "./x.o", a link to it), before anything is written.
bool outputs_overlap_inputs() {
    std::vector<std::pair<std::string, bool>> inputs{{settings.startup_name, true}, {"libc.a", true}};
    for (const input_entry &in : settings.inputs) inputs.push_back({in.name, in.library});
    std::vector<std::pair<std::string, std::pair<dev_t, ino_t>>> outputs;
    std::pair<dev_t, ino_t> id;
    if (settings.write_executable && file_identity(settings.output_name, id)) outputs.push_back({settings.output_name, id});
    std::string map_name = settings.output_name + ".MAP";
    if (settings.map_listing && file_identity(map_name, id)) outputs.push_back({map_name, id});
    if (outputs.empty()) return false;
    std::vector<std::string> paths;
    for (const auto &[name, searched] : inputs) paths.push_back(input_path(name, searched));
    paths.insert(paths.end(), settings.response_files.begin(), settings.response_files.end());
    for (const std::string &path : paths) {
        if (!file_identity(path, id)) continue;
        for (const auto &out : outputs) {
            if (out.second != id) continue;
            fprintf(stderr, "%s: output file '%s' is the input '%s'\n", program_name, out.first.c_str(), path.c_str());
            return true;
        }
    }
    return false;
}

int run_link(int argc, char **argv) {
    listing = stdout;
    parse_command_line(argc, argv);
    if (settings.object_count == 0) {
        fprintf(stdout, "No files specified\n");
        return STATUS_NO_FILES;
    }
    // The executable is written after every input has been read, so each
    // input is checked against it as it is opened; the map file is written
    // from the start, so when it exists every input is checked first.
    std::pair<dev_t, ino_t> id;
    if (settings.write_executable && file_identity(settings.output_name, id)) {
        output_exists = true;
        output_identity = {uint64_t(id.first), uint64_t(id.second)};
    }
    if (settings.map_listing && outputs_overlap_inputs()) return STATUS_FATAL;
    for (size_t i = 0; output_exists && i < response_identities.size(); ++i) {
        if (response_identities[i] != output_identity) continue;
        fprintf(stderr, "%s: output file '%s' is the input '%s'\n", program_name, settings.output_name.c_str(),
                settings.response_files[i].c_str());
        return STATUS_FATAL;
    }
    if (settings.map_listing) {
        std::string map_name = settings.output_name + ".MAP";
        map_file = fopen(map_name.c_str(), "w");
        if (!map_file) {
            fprintf(stderr, "Cannot open list_file '%s' for writing\n", map_name.c_str());
            return STATUS_FATAL;
        }
        listing = map_file;
        fprintf(map_file, "%s %s %s", program_name, version_text, " QL 68000 SROFF Linker\n");
    }
    if (settings.verbose) fprintf(stderr, "%s %s %s", program_name, version_text, " QL 68000 SROFF Linker\n");

    program_memory_size = settings.program_memory_size;
    library_buffer_size = settings.library_buffer_size;
    program_memory = allocate_buffer(program_memory_size);
    library_buffer = allocate_buffer(library_buffer_size);

    link_file(settings.startup_name, false, true);
    for (const input_entry &in : settings.inputs) link_file(in.name, in.library, false);
    link_file("libc.a", true, false);

    layout_sections();
    resolve_references();
    if (map_file || settings.verbose) write_totals();
    report_undefined();
    // Undefined symbols, double definitions and range errors leave a program
    // that cannot run: the link fails and no executable is left, not even
    // one from an earlier link.
    bool failed = undefined_count || multiply_defined_count || range_error_count;
    if (failed) remove_output();
    else if (settings.write_executable) write_executable();
    if (settings.symbol_listing) write_symbol_table();

    summary("Undefined Symbols: %8d\n", undefined_count);
    summary("Multiply defined : %8d\n", multiply_defined_count);
    summary("Range errors     : %8d\n", range_error_count);
    if (settings.verbose) fprintf(stderr, "\nLink completed\n");
    else if (map_file) fprintf(map_file, "\nLink completed\n");
    if (map_file) {
        fclose(map_file);
        map_file = nullptr;
        listing = stdout;
    }
    free(program_memory);
    free(library_buffer);
    program_memory = library_buffer = nullptr;
    return failed ? STATUS_FAILED : STATUS_OK;
}

} // namespace

// Reports a numbered fatal error and ends the run with status 255. Errors
// about the input name the current file and the offset of the next byte.
void link_error(int number, int id, const char *what) {
    std::string file = current_file ? current_file->name : std::string();
    report_error(number, id, what, current_file ? &file : nullptr, input_position());
}

// A failed write of the executable (error 10): the partial file is removed,
// when this run created it, and the link fails with status 1.
void write_error(bool created) {
    fflush(stdout);
    fprintf(stderr, "%s: Error %2d\n%s\n", program_name, int(ERR_WRITE_FILE), error_texts[ERR_WRITE_FILE]);
    if (created) remove_output();
    exit(STATUS_FAILED);
}

// The same for an error found after reading, at a recorded input position.
void link_error_at(int number, const std::string &file, uint64_t position) {
    report_error(number, 0, nullptr, &file, position);
}

// Writes a module's line of the map listing: the bytes it added to every
// section, four entries on the first line and five on each further one.
void write_module_line(const module_rec *module) {
    fprintf(listing, "%-12.12s:", module->name.c_str());
    int n = 0;
    for (const link_section *s : sections_in_order()) {
        if (n >= 4 && (n - 4) % 5 == 0) fputc('\n', listing);
        fprintf(listing, " %8.8s=%08X", s->name.c_str(), unsigned(s->length - s->module_base));
        ++n;
    }
    fputc('\n', listing);
}

int lunk_main(int argc, char **argv) {
    try {
        return run_link(argc, argv);
    } catch (const std::bad_alloc &) {
        link_error(ERR_OUT_OF_MEMORY);
    }
}

} // namespace lunk
