// Numbered messages with error and warning levels, the fatal internal-error
// report and the two printing helpers.
#include "vonk.h"

#include "backend.h"

#include <cstdarg>

namespace vonk {

// in_stream is the source the lexer reads, out_stream receives generated text through print_out,
// and msg_stream receives every diagnostic through print_msg; output_write_failed is set only by
// print_out, when a write to out_stream fails.
FILE *in_stream = nullptr;
FILE *out_stream = nullptr;
FILE *msg_stream = nullptr;
const char *input_name = nullptr;
bool output_write_failed = false;

const char *current_file = "<stdin>";
unsigned current_line = 0;
// error_count counts only diagnostics that report_diagnostic treats as errors. While
// suppress_count is above zero every numbered diagnostic is dropped, and each counted error sets
// it back to 3.
int error_count = 0;
int suppress_count = 0;
std::uint32_t label_counter = 1;


// The first message number of each warning level and then of the plain texts: entry i is where
// level i+1 begins, so 72 starts level 1, 97 starts level 4, and 148 starts the texts printed
// without location. The same array gives message_level its answer and turns a "warn=" or "error="
// level into a number bound.
const int level_bounds[9] = {72, 75, 81, 97, 112, 128, 137, 145, 148};

// Indexed by message number. Numbers 0-71 are errors and 72-147 are warnings grouped by level.
// Some texts appear both as an error and as a warning (38 and 72, 15 and 73, 61 and 91, 92 and
// 135), so the number the caller passes decides how the condition is filtered and counted.
const char *const message_text[message_count] = {
    // Errors.
    /*   0 */ "& operator on register variable '%s'",
    /*   1 */ "declared argument '%s' missing",
    /*   2 */ "arithmetic type expected",
    /*   3 */ "function returning array type",
    /*   4 */ "& operator may not be applied to bitfields",
    /*   5 */ "'{' expected on initialiser",
    /*   6 */ "break not allowed here",
    /*   7 */ "case not allowed here",
    /*   8 */ "error doing a cast",
    /*   9 */ "character constant unterminated or too long",
    /*  10 */ "modified 'const' value",
    /*  11 */ "constant expression expected",
    /*  12 */ "floating point constant expected",
    /*  13 */ "constant integer expression expected",
    /*  14 */ "continue not allowed here",
    /*  15 */ "parameter count incorrect for function %s",
    /*  16 */ "error dereferencing a pointer",
    /*  17 */ "duplicate case label 'case %ld'",
    /*  18 */ "duplicate 'default' label",
    /*  19 */ "duplicate label '%s'",
    /*  20 */ "enumeration constant too large",
    /*  21 */ "unexpected end of file",
    /*  22 */ "value of escape sequence out of valid range",
    /*  23 */ "expression expected",
    /*  24 */ "function declarator not allowed here",
    /*  25 */ "identifier expected",
    /*  26 */ "identifier list not allowed on function declaration",
    /*  27 */ "illegal cast from '%s' to '%s'",
    /*  28 */ "illegal character '%c'",
    /*  29 */ "illegal storage class",
    /*  30 */ "illegal initialisation",
    /*  31 */ "illegal 'sizeof' operation",
    /*  32 */ "illegal type combination",
    /*  33 */ "illegal unprintable character (value=0x%x)",
    /*  34 */ "implicit conversion to pointer on register variable '%s'",
    /*  35 */ "incomplete '%s' declaration",
    /*  36 */ "too many initialisers",
    /*  37 */ "integral type expected",
    /*  38 */ "extern definition of '%s' redeclared static",
    /*  39 */ "l-value required",
    /*  40 */ "cannot subtract a pointer from an integral value",
    /*  41 */ "type mismatch error",
    /*  42 */ "cannot nest function definition '%s()'",
    /*  43 */ "function type expected",
    /*  44 */ "initialisation invalid",
    /*  45 */ "'%s' is not a struct/union member",
    /*  46 */ "pointer type expected",
    /*  47 */ "an object type expected",
    /*  48 */ "error while scanning a parameter list",
    /*  49 */ "problem with pre-processor output",
    /*  50 */ "function '%s()' prototype mismatch",
    /*  51 */ "function '%s()' default promotion / prototype mismatch",
    /*  52 */ "function '%s()' mismatched number of arguments",
    /*  53 */ "unexpected symbol '%s' found",
    /*  54 */ "qualifier mismatch",
    /*  55 */ "qualifier already specified",
    /*  56 */ "illegal redeclaration of '%s'",
    /*  57 */ "constant expression exceeds representable range of type '%s'",
    /*  58 */ "'restrict' only allowed on pointer types",
    /*  59 */ "scalar type expected",
    /*  60 */ "type/operand has unknown size",
    /*  61 */ "function '%s' declared but never defined",
    /*  62 */ "string constant unterminated or too long",
    /*  63 */ "tag usage '%s' mismatch",
    /*  64 */ "type specifier '%s' already specified",
    /*  65 */ "undefined identifier '%s'",
    /*  66 */ "undefined label '%s'",
    /*  67 */ "visibility specifier '%s' only allowed with 'class'",
    /*  68 */ "return value specified to void function",
    /*  69 */ "void parameter is passed to function %s",
    /*  70 */ "return expression of type void",
    /*  71 */ "illegal field width",
    // Warnings, level 1.
    /*  72 */ "extern definition of '%s' redeclared static",
    /*  73 */ "parameter count incorrect for function %s",
    /*  74 */ "bit field type should be unsigned or int",
    // Level 2.
    /*  75 */ "format string for '%s()' incorrect",
    /*  76 */ "\\x not followed by any hex characters",
    /*  77 */ "size of parameter %d changed by prototype on function %s",
    /*  78 */ "'sizeof' value is zero",
    /*  79 */ "'sizeof' value %ld is greater than '65535'",
    /*  80 */ "conversion between incompatible types '%s' and '%s'",
    // Level 3.
    /*  81 */ "dubious %s declaration; use tag only",
    /*  82 */ "escape ignored in sequence '\\%c'",
    /*  83 */ "implicitly declared function: 'int %s()'",
    /*  84 */ "returning address of a local variable",
    /*  85 */ "using out of scope declaration for '%s'",
    /*  86 */ "conversion between incompatible pointer types",
    /*  87 */ "qualifier inconsistent with type 'void'",
    /*  88 */ "constant %ld not within range of type '%s'",
    /*  89 */ "constant 0x%lx not within range of type '%s'",
    /*  90 */ "dangerous truncation of pointer to '%s'",
    /*  91 */ "function '%s' declared but never defined",
    /*  92 */ "parameter before ', ...' causes undefined behaviour",
    /*  93 */ "redeclaration of '%s'",
    /*  94 */ "no value specified in 'return' statement",
    /*  95 */ "'%s' is always positive",
    /*  96 */ "division by zero",
    // Level 4.
    /*  97 */ "& operator on function ignored",
    /*  98 */ "array type used in '%s' statement",
    /*  99 */ "implicit cast of pointer loses const/volatile qualifier",
    /* 100 */ "%d expression to '?:' operator cast to 'void'",
    /* 101 */ "empty statement",
    /* 102 */ "'if' statement has no effect",
    /* 103 */ "function '%s' redeclared, assumed static",
    /* 104 */ "definition of '%s' hides an earlier definition",
    /* 105 */ "argument '%s' implicitly declared 'int'",
    /* 106 */ "statement not reached",
    /* 107 */ "pointer difference between different pointer types",
    /* 108 */ "K&R style function %s",
    /* 109 */ "parameter %d to function %s() promoted to '%s'",
    /* 110 */ "shift by %ld outside range of '%s'",
    /* 111 */ "storage specifier not at start of definition",
    // Level 5.
    /* 112 */ "'%s' modified and accessed between sequence points",
    /* 113 */ "assignment in conditional context",
    /* 114 */ "constant expression used in '%s' statement",
    /* 115 */ "'%s' has 'const' qualifier but is not initialised",
    /* 116 */ "result of expression has been discarded",
    /* 117 */ "dangling 'else' statement",
    /* 118 */ "format mismatch with parameter %d on function '%s()'",
    /* 119 */ "ignored return value from function %s",
    /* 120 */ "no value specified in implicit 'return' statement",
    /* 121 */ "label '%s' declared but not used",
    /* 122 */ "unary '-' applied to unsigned expression",
    /* 123 */ "'%s' modified more than once between sequence points",
    /* 124 */ "no prototype defined on called function %s",
    /* 125 */ "variable '%s' may be used before set",
    /* 126 */ "variable/function '%s' not used",
    /* 127 */ "mismatch on storage specifier",
    // Level 6.
    /* 128 */ "use of 'char' is possibly non-portable",
    /* 129 */ "use of 'char' as array index is possibly non-portable",
    /* 130 */ "constant promoted to '%s'",
    /* 131 */ "implicit cast of '%s' to enumeration value",
    /* 132 */ "expression involving floating point",
    /* 133 */ "initialisation incomplete - remaining fields zeroed",
    /* 134 */ "a cast from '%s' to '%s' loses accuracy",
    /* 135 */ "parameter before ', ...' causes undefined behaviour",
    /* 136 */ "possible unnecessary cast from '%s' to '%s'",
    // Level 7.
    /* 137 */ "signed type with bitwise operator possibly non-portable",
    /* 138 */ "partially elided braces on initializer",
    /* 139 */ "'switch' has no 'default' statement",
    /* 140 */ "C++ keyword '%s' used",
    /* 141 */ "'!' operator used with a constant expression",
    /* 142 */ "implicit cast of 0 to pointer type",
    /* 143 */ "function not using ANSI style parameters",
    /* 144 */ "unnecessary cast to 'void'",
    // Level 8.
    /* 145 */ "'%s' has already been declared",
    /* 146 */ "implicit cast from '%s' to '%s'",
    /* 147 */ "'%s' has not been previously declared",
    // Plain texts, printed without location.
    /* 148 */ "unknown enumerated value '%s' to option '-%s'",
    /* 149 */ "error",
    /* 150 */ "",
    /* 151 */ "too many parameters supplied",
    /* 152 */ "FATAL error encountered in file '%s' routine '%s'\nMessage: ",
    /* 153 */ "",
    /* 154 */ "",
    /* 155 */ "\"%s\", line %u: ",
    /* 156 */ "not enough local memory (%d Kbytes used) [global %d Kbytes]",
    /* 157 */ "Program terminated due to maximum error count",
    /* 158 */ "",
    /* 159 */ "",
    /* 160 */ "\n(this may occur due to a feature left out of the compiler, or just an\ninternal compiler error)",
    /* 161 */ "not enough global memory (%d Kbytes used) [local %d Kbytes]",
    /* 162 */ "Cannot open file '%s' for input",
    /* 163 */ "Cannot open file '%s' for output",
    /* 164 */ "\n%sOption settings:",
    /* 165 */ "INCONSISTENCY: PEEP LABEL (FATAL?)",
    /* 166 */ "",
    /* 167 */ "option '%s' not recognised",
    /* 168 */ "\nUsage: %s [options] [input_file [output_file [listing_file]]]",
    /* 169 */ "warning",
    /* 170 */ "write failure",
};

// Ends the run by throwing run_end with the exit status instead of exiting, so the stack unwinds
// up to the handler.
[[noreturn]] void end_run(int status) { throw run_end{status}; }

// Numbers below first_warning are errors, at level 0. Otherwise the level is the first i whose
// bound exceeds n. For example, n=80 fails at i=1 (75) and stops at i=2 (81), giving level 2.
// Anything from 148 up falls out of the loop as 8.
int message_level(int n)
{
    if (n < first_warning)
        return 0;
    for (int i = 1; i < 9; ++i)
        if (level_bounds[i] > n)
            return i;
    return 8;
}

// The level bound selected by a "warn=" or "error=" setting (kept within 0..8).
static int bound_at(int level)
{
    // Clamping keeps the array index in range whatever level the option gave. With warn=3 the
    // bound is 97, so levels 4 to 8 are hidden; with error=0 it is 72, so only true errors count.
    if (level < 0)
        level = 0;
    if (level > 8)
        level = 8;
    return level_bounds[level];
}

// A failed write to the message stream ends the run; nothing more can be said.
static void check_msg_stream()
{
    // Once msg_stream has failed, no later report can be printed, so the run ends with status 1.
    if (std::ferror(msg_stream))
        end_run(1);
}

// Consumes args; the caller owns va_start and va_end.
static void vprint_msg(const char *format, std::va_list args)
{
    std::vfprintf(msg_stream, format, args);
    check_msg_stream();
}

void print_msg(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    vprint_msg(format, args);
    va_end(args);
}

void print_out(const char *format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::vfprintf(out_stream, format, args);
    va_end(args);
    // The flag is set before message 170 is reported, so it is already recorded if reporting
    // itself ends the run through a failing message stream.
    if (std::ferror(out_stream)) {
        output_write_failed = true;
        report_message(170);
        end_run(1);
    }
}

namespace {

// One warning kept outside the numbered table: its level from 1 to 8 and its printf text.
struct extra_warning_row {
    int level;
    const char *text;
};

// Indexed by the xw_ constants, in their order. Level 3 filters like messages 81-96 and is shown
// by default (warn=3). Level 6 filters like 128-136 and is hidden unless warn is 6 or more.
const extra_warning_row extra_warnings[xw_count] = {
    {3, "option '%s' not recognised"},
    {6, "multi-character constant %s is possibly non-portable"},
    {3, "floating point constant not within range of type '%s'"},
};

// Prints one diagnostic: level_number decides filtering and counting (a
// message number of the table), text is printed with the arguments.
void report_diagnostic(int level_number, const char *text, std::va_list args)
{
    // Numbers up to last_diagnostic are filtered, prefixed and maybe counted. Higher numbers skip
    // all of that and print only their text, which is how the plain texts such as 157 and 168 come
    // out.
    bool counts = false;
    if (level_number <= last_diagnostic) {
        // A number at or beyond the warn bound is hidden. While suppress_count is positive,
        // everything numbered is hidden, even errors.
        if (level_number >= bound_at(opt_warn) || suppress_count > 0)
            return;
        // A number below the error bound counts as an error. For example, error=2 gives bound 81,
        // so level-1 and level-2 warnings (72-80) become counted errors.
        counts = level_number < bound_at(opt_error);
        if (counts)
            suppress_count = 3;
        print_msg(message_text[155], current_file, current_line);
        print_msg("%s", message_text[counts ? 149 : 169]);
        if (level_number >= first_warning)
            print_msg(" [%d]", message_level(level_number));
        print_msg(": ");
    }
    vprint_msg(text, args);
    print_msg("\n");
    if (counts) {
        // When error_count reaches opt_maxerr, message 157 is printed and the run ends. With
        // maxerr=0 the first counted error already stops it.
        ++error_count;
        if (error_count >= opt_maxerr) {
            report_message(157);
            end_run(1);
        }
        // Each counted error clears code_enabled, the setting of the code= option.
        code_enabled = 0;
    }
}

} // namespace

void report_message(int n, ...)
{
    if (n < 0 || n >= message_count)
        n = 49;   // never happens with the program's own numbers; keeps the table in range
    std::va_list args;
    va_start(args, n);
    // The number chooses both the text and how report_diagnostic filters and counts it.
    report_diagnostic(n, message_text[n], args);
    va_end(args);
}

void report_extra_warning(int which, ...)
{
    // The row's level is turned into the first message number of that level, e.g. level 3 becomes
    // 81. The warning then shares that level's filtering, its error treatment and its "[3]" tag.
    const extra_warning_row &row = extra_warnings[which];
    std::va_list args;
    va_start(args, which);
    // The first number of the row's level filters and counts it.
    report_diagnostic(level_bounds[row.level - 1], row.text, args);
    va_end(args);
}

// Guards against a fatal error raised while one is being reported.
static bool fatal_in_progress = false;

// Clears the guard so that a later fatal error is reported again.
void reset_message_state() { fatal_in_progress = false; }

// Prints message 152 with unit and routine, then the caller's formatted detail, then note 160, and
// asks the back end to flush before ending with status 1. A fatal error raised during that
// reporting skips straight to end_run, which prevents endless recursion.
void fatal_error(const char *unit, const char *routine, const char *format, ...)
{
    if (!fatal_in_progress) {
        fatal_in_progress = true;
        report_message(152, unit, routine);
        std::va_list args;
        va_start(args, format);
        vprint_msg(format, args);
        va_end(args);
        report_message(160);
        backend->fatal_flush();
    }
    end_run(1);
}

} // namespace vonk
