// Program-wide state of the compiler vonk: option settings, the numbered
// message system, the fatal internal-error report, the printing helpers, the
// two memory pools and the run's start-up entry point.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

namespace vonk {

// ---------------------------------------------------------------------------
// Option settings. Every option of the option table writes exactly one of
// these; later phases read them directly. Yes/no settings hold 1 or 0.
// ---------------------------------------------------------------------------

// Values of the enumeration options.
enum int_size_value { int_size_32 = 0, int_size_16 = 1 };              // "int=", "pointer="
enum target_value {
    target_68000 = 0, target_68010 = 1, target_coldfire = 2,
    target_68020 = 3, target_68030 = 4, target_68040 = 5
};
enum model_value { model_absolute = 0, model_small = 1, model_large = 2 };  // "codemodel=", "datamodel="
enum stackopt_value { stackopt_safest = 0, stackopt_minimum = 1, stackopt_average = 2, stackopt_maximum = 3 };
enum output_syntax_value { syntax_native = 0, syntax_section = 1 };       // "ack68k", "qmc68k"

// Common group.
extern int opt_v;             // "v": print the banner
extern int opt_error;         // "error=": level bound below which messages count as errors (0..8)
extern int opt_warn;          // "warn=": level bound at or above which messages are not shown (0..8)
extern int opt_maxerr;        // "maxerr=": counted errors at which the run stops
extern int opt_align;         // "align="
extern int opt_extension;     // "extension="
extern int opt_format;        // "format="
extern int opt_int16;         // "int=": int_size_16 when int is 16 bits
extern int opt_lattice;       // "lattice="
extern int opt_obsolete;      // "obsolete="
extern int opt_packenum;      // "packenum="
extern int opt_revbit;        // "revbit="
extern int opt_topspeed;      // "topspeed="
extern int opt_trad;          // "trad="
extern int opt_uchar;         // "uchar="
extern int opt_g;             // "g": source-line records
extern int opt_O;             // "O": further optimisation
extern int code_enabled;      // "code=": cleared by the first counted error
extern int opt_longdouble;    // "longdouble="
extern int opt_opt;           // "opt="
extern int opt_pointer16;     // "pointer=": accepted and listed only
extern int opt_separate;      // "separate="
// 68k group.
extern int opt_target;        // "target=": a target_value
extern int opt_codemodel;     // "codemodel=": a model_value
extern int opt_datamodel;     // "datamodel=": a model_value
extern int opt_fpu;           // "fpu="
extern int opt_fpureturn;     // "fpureturn="
extern int opt_peep;          // "peep="
extern const char *opt_prefix;  // "prefix=": put in front of external names
extern int opt_reg;           // "reg="
extern int opt_regframe;      // "regframe=": register number 8..15
extern int opt_regdata;       // "regdata=": register number 8..15
extern int opt_regtemp;       // "regtemp=": 24-bit register mask
extern int opt_regunused;     // "regunused=": 24-bit register mask
extern int opt_stackcheck;    // "stackcheck="
extern int opt_stackopt;      // "stackopt=": a stackopt_value
extern int opt_output_syntax; // "ack68k"/"qmc68k": an output_syntax_value

// Puts every setting back to its default (done at the start of every run).
void set_default_settings();

// Handles one option word (from VONK, the command line or a "pragma" line).
// The first character of the word is skipped unread, then an optional "Q".
// An unknown word is reported (message 167); returns whether it was known.
bool option_word(const char *word);
// The same without the message, for "pragma" lines, which report it themselves.
bool apply_option_word(const char *word);

// ---------------------------------------------------------------------------
// Option table records.
// ---------------------------------------------------------------------------

// One named value of an enumeration or register-list option; a list ends with
// an entry whose name is null.
struct option_value {
    const char *name;
    int value;
};

enum option_kind { ok_flag, ok_number, ok_enumeration, ok_string, ok_register_list, ok_output_syntax, ok_help };

// One option; a list of rows ends with a row whose name is null.
struct option_row {
    const char *name;             // ends in "=" when a value follows directly
    option_kind kind;
    int *setting;                 // the setting written (all kinds but string and help)
    const char **text_setting;    // the setting written by the string kind
    const option_value *values;   // enumeration and register-list kinds
    int number_limit;             // number kind: largest value kept (values above are cut to it); 0 = none
    int syntax;                   // output-syntax kind: the output_syntax_value selected
};

struct option_group {
    const char *title;            // "Common " or "68k "
    const option_row *rows;
};

extern const option_group option_groups[2];

// ---------------------------------------------------------------------------
// Streams, files and the message state.
// ---------------------------------------------------------------------------

extern FILE *in_stream;        // the translation unit (standard input or the input file)
extern FILE *out_stream;       // the assembly output (standard output or the output file)
extern FILE *msg_stream;       // messages (standard error)
extern const char *input_name; // name of the input file, or null for standard input
extern bool output_write_failed; // writing the output failed ("write failure" was reported)

extern const char *current_file;   // file named in messages
extern unsigned current_line;      // line named in messages (kept by the lexer)
extern int error_count;            // counted errors
extern int suppress_count;         // messages are dropped while this is above 0

// Compiler-wide label counter: numbers code labels, string literals, floating
// constants and switch tables. Take a label with label_counter++.
extern std::uint32_t label_counter;
inline std::uint32_t next_label() { return label_counter++; }

// Message numbers below this are errors, the rest warnings (up to 147).
constexpr int first_warning = 72;
// Numbers above this are plain texts printed without location.
constexpr int last_diagnostic = 147;
constexpr int message_count = 171;

// level_bounds[i]: the first message number above warning level i.
extern const int level_bounds[9];
extern const char *const message_text[message_count];

// Warning level 1..8 of a message numbered 72..147 (0 for errors).
int message_level(int n);

// Prints message n with printf-style arguments matching its text; numbered
// diagnostics are filtered by the warning level, counted when below the error
// level, and stop the run at the maximum error count.
void report_message(int n, ...);

// Warnings beside the numbered table: each has a fixed level and is shown,
// counted and printed exactly like a numbered warning of that level.
enum extra_warning : int {
    xw_unknown_pragma = 0,     // level 3: "option '%s' not recognised" on a pragma line
    xw_multichar_constant = 1, // level 6: a character constant of 2 to 4 characters
    xw_float_range = 2,        // level 3: a floating constant beyond its type's range
    xw_count = 3
};
void report_extra_warning(int which, ...);

// Formatted text to the message stream / the output stream. A write failure
// ends the run with status 1 (after "write failure" for the output stream).
void print_msg(const char *format, ...) __attribute__((format(printf, 1, 2)));
void print_out(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Internal inconsistency: reports unit and routine and the formatted text,
// writes what is pending for the output, and ends the run with status 1.
[[noreturn]] void fatal_error(const char *unit, const char *routine, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// Ends the run with the given exit status. Implemented by throwing run_end,
// which compiler_main catches to close the files and release the pools; code
// between must not swallow it (no catch (...) without rethrow).
struct run_end {
    int status;
};
[[noreturn]] void end_run(int status);

// Clears the fatal-error guard (done at the start of every run).
void reset_message_state();

// ---------------------------------------------------------------------------
// Memory pools. Records are never freed one by one: the local pool lives for
// one function body, the global pool for the translation unit. Two parts of
// the local pool hold what code generation makes, apart from the body's
// trees: the code pool (operands and their constants, whatever code
// generation allocates) and the item pool (the items of the code list alone,
// packed one after another, since the optimiser's sweeps over a long function
// walk the list again and again). They are released with the local pool and
// counted with it in messages.
// ---------------------------------------------------------------------------

enum pool_kind { pool_global = 0, pool_local = 1, pool_code = 2, pool_items = 3 };
constexpr int pool_kind_count = 4;
extern pool_kind pool_mode;    // which pool pool_alloc serves

constexpr std::size_t pool_block_size = 4096;
// Alignment of every size handed out: the records hold pointers, 64-bit
// integers and doubles, nothing wider (pool_new checks), so the host's
// 16-byte maximum would only waste a quarter of the memory of small records.
constexpr std::size_t pool_align = alignof(double) > alignof(void *) ? alignof(double) : alignof(void *);

void *pool_alloc(std::size_t size);          // from the pool selected by pool_mode
void *pool_alloc_global(std::size_t size);   // from the global pool whatever the mode
void *pool_alloc_local(std::size_t size);    // from the local pool whatever the mode
void *pool_alloc_items(std::size_t size);    // from the item pool whatever the mode
void pool_release_local();
void pool_release_global();
int pool_block_count(pool_kind pool);

// A value-initialised record of type T from the current pool (T must be a
// plain record: it is never destroyed).
template <class T> T *pool_new()
{
    static_assert(alignof(T) <= pool_align);
    return new (pool_alloc(sizeof(T))) T();
}
template <class T> T *pool_new_global()
{
    static_assert(alignof(T) <= pool_align);
    return new (pool_alloc_global(sizeof(T))) T();
}

// Storage for the arrays that grow with a function's length (the analysis's
// lists, the optimiser's indexes): large ones come from the host as large
// pages, since a long function's arrays would otherwise cost thousands of
// page faults, each growth touching fresh pages again.
void *big_alloc(std::size_t bytes);            // throws std::bad_alloc when the host has no memory
void big_free(void *p, std::size_t bytes);      // bytes as given to big_alloc
template <class T> struct big_allocator {
    using value_type = T;
    big_allocator() = default;
    template <class U> big_allocator(const big_allocator<U> &) {}
    T *allocate(std::size_t n) { return static_cast<T *>(big_alloc(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) { big_free(p, n * sizeof(T)); }
    template <class U> bool operator==(const big_allocator<U> &) const { return true; }
};

// ---------------------------------------------------------------------------
// The run.
// ---------------------------------------------------------------------------

extern const char *const program_name;   // "vonk"
extern const char *const version_text;
extern const char *const release_date_text;

struct backend_ops;

// Start-up, translation unit and clean-up of one run; returns the exit
// status. target is the code generator used while code generation is on;
// null (and the option "code=no") select the back end that writes nothing.
int compiler_main(int argc, char **argv, const backend_ops *target = nullptr);

// Compiles the translation unit (the current token is its first token).
void compile_unit();

} // namespace vonk
