// The lexer (source unit getsym): token codes, the current token, the
// interning table and the look-ahead helpers used by the parsers.
#pragma once
#include <cstdint>
#include <string>

namespace vonk {

// Token codes: 1-10 constants, 11-56 punctuators, 57 identifiers, 58-95
// keywords, then three specials.
enum token_code : int {
    tk_none = 0,
    tk_float_const = 1,     // floating constant with F suffix
    tk_int_const = 2,       // int constant, character constant
    tk_long_const = 3,
    tk_ldouble_const = 4,   // floating constant with L suffix
    tk_double_const = 5,    // floating constant, no suffix
    tk_wchar_const = 6,     // L'x'
    tk_string = 7,          // "..."
    tk_wstring = 8,         // L"..."
    tk_uint_const = 9,
    tk_ulong_const = 10,
    tk_plus = 11,           // +
    tk_minus = 12,          // -
    tk_slash = 13,          // /
    tk_percent = 14,        // %
    tk_shl = 15,            // <<
    tk_shr = 16,            // >>
    tk_eq_eq = 17,          // ==
    tk_not_eq = 18,         // !=
    tk_less = 19,           // <
    tk_less_eq = 20,        // <=
    tk_greater = 21,        // >
    tk_greater_eq = 22,     // >=
    tk_assign = 23,         // =
    tk_plus_assign = 24,    // +=
    tk_minus_assign = 25,   // -=
    tk_star_assign = 26,    // *=
    tk_slash_assign = 27,   // /=
    tk_percent_assign = 28, // %=
    tk_caret_assign = 29,   // ^=
    tk_shl_assign = 30,     // <<=
    tk_shr_assign = 31,     // >>=
    tk_amp_assign = 32,     // &=
    tk_bar_assign = 33,     // |=
    tk_plus_plus = 34,      // ++
    tk_minus_minus = 35,    // --
    tk_bang = 36,           // !
    tk_tilde = 37,          // ~
    tk_question = 38,       // ?
    tk_caret = 39,          // ^
    tk_arrow = 40,          // ->
    tk_dot = 41,            // .
    tk_bar_bar = 42,        // ||
    tk_amp_amp = 43,        // &&
    tk_bar = 44,            // |
    tk_amp = 45,            // &
    tk_semicolon = 46,      // ;
    tk_rbracket = 47,       // ]
    tk_rbrace = 48,         // }
    tk_rparen = 49,         // )
    tk_lbracket = 50,       // [
    tk_lbrace = 51,         // {
    tk_comma = 52,          // ,
    tk_lparen = 53,         // (
    tk_star = 54,           // *
    tk_colon = 55,          // :
    tk_ellipsis = 56,       // ...
    tk_id = 57,             // identifier
    kw_char = 58,
    kw_double = 59,
    kw_enum = 60,
    kw_float = 61,
    kw_int = 62,
    kw_long = 63,
    kw_short = 64,
    kw_signed = 65,         // not with "trad=yes"
    kw_struct = 66,
    kw_union = 67,
    kw_unsigned = 68,
    kw_void = 69,
    kw_auto = 70,
    kw_extern = 71,
    kw_register = 72,
    kw_static = 73,
    kw_typedef = 74,
    kw_const = 75,          // not with "trad=yes"
    kw_volatile = 76,       // not with "trad=yes"
    kw_break = 77,
    kw_case = 78,
    kw_continue = 79,
    kw_default = 80,
    kw_do = 81,
    kw_else = 82,
    kw_for = 83,
    kw_goto = 84,
    kw_if = 85,
    kw_return = 86,
    kw_sizeof = 87,
    kw_switch = 88,
    kw_while = 89,
    kw_cdecl = 90,          // only with "topspeed=yes"
    kw_restrict = 91,       // only with "extension=yes"
    kw_class = 92,          // only with "extension=yes"
    kw_private = 93,        // only with "extension=yes"
    kw_public = 94,         // only with "extension=yes"
    kw_this = 95,           // only with "extension=yes"
    tk_scope = 96,          // :: (only with "extension=yes")
    tk_cplusplus = 97,      // a reserved C++ word (name-table code only)
    tk_eof = 98,            // end of input
};

// The current token, overwritten by every read_token.
extern token_code lastst;
extern const char *token_text;     // interned text of identifiers, keywords, strings, wide strings
extern int token_length;           // bytes of a string or wide string (no terminator; may hold zeros)
extern std::uint32_t token_ival;   // value of an integer or character constant
extern double token_rval;          // value of a floating constant

// Character classes (char_class bits).
enum char_class_bit : unsigned char {
    cc_digit = 1, cc_ident = 2, cc_octal = 4, cc_hex = 8, cc_space = 16, cc_alnum = 32
};
extern const unsigned char char_class[256];

// Names entered at start-up whose interned pointers other phases compare with.
extern const char *name_alloca;
extern const char *name_printf;
extern const char *name_fprintf;
extern const char *name_sprintf;
extern const char *name_scanf;
extern const char *name_fscanf;
extern const char *name_sscanf;
extern const char *name_pragma;
extern const char *name_ident;
extern const char *name_line;
extern const char *name_file;

// Enters the keyword tables and names, allocates the buffers and positions the
// reader before the first line of in_stream. Call after the options are read.
void init_lexer();
// Frees the lexer's buffers (the name table itself lives in the global pool).
void release_lexer();

// Reads the next token into lastst and the token values.
void read_token();

// If lastst is the code, reads the next token; at end of file reports
// "unexpected end of file" and ends the run; otherwise reports the current
// token as an unexpected symbol and leaves it in place.
void need_token(token_code code);

// Finds or enters the bytes in the name table, sets lastst to the entry's code
// and returns the stable interned text (zero-terminated). With warn set, a
// reserved C++ word draws warning 140 and becomes tk_id.
const char *intern_text(const char *bytes, int length, bool warn);

// The source text of the current token (for messages).
std::string current_token_spelling();

// Advances over white space, processing newlines and directives.
void skip_white_space();

// Look-ahead tests; they never consume a token.
bool label_test();    // lastst is tk_id and ":" follows (after white space)
bool access_test();   // lastst is kw_private/kw_public and ":" follows
bool scope_test();    // lastst is tk_id and "::" follows directly

// A copy of the current line's text in the local pool, for source-line records.
char *line_text_copy();

// Value of a digit or letter: 0-9, then 10-35 for a-z and A-Z.
int digit_value(int c);

} // namespace vonk
