// The lexer: buffered reading of the preprocessed input, line directives and
// "pragma" lines, the interning table, constants, literals and punctuators.
#include "getsym.h"
#include "vonk.h"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vonk {

token_code lastst = tk_none;
const char *token_text = nullptr;
int token_length = 0;
std::uint32_t token_ival = 0;
double token_rval = 0.0;

const char *name_alloca, *name_printf, *name_fprintf, *name_sprintf, *name_scanf, *name_fscanf, *name_sscanf,
    *name_pragma, *name_ident, *name_line, *name_file;

namespace {

constexpr unsigned char make_class(int c)
{
    unsigned char bits = 0;
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (digit)
        bits |= cc_digit;
    if (digit || letter || c == '_')
        bits |= cc_ident | cc_alnum;
    if (c >= '0' && c <= '7')
        bits |= cc_octal;
    if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        bits |= cc_hex;
    if (c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v')
        bits |= cc_space;
    return bits;
}

struct char_class_table {
    unsigned char bits[256];
    constexpr char_class_table() : bits()
    {
        for (int c = 0; c < 256; ++c)
            bits[c] = make_class(c);
    }
};
constexpr char_class_table class_table;

} // namespace

const unsigned char char_class[256] = {
#define R(i) class_table.bits[i], class_table.bits[i + 1], class_table.bits[i + 2], class_table.bits[i + 3]
#define R16(i) R(i), R(i + 4), R(i + 8), R(i + 12)
    R16(0),   R16(16),  R16(32),  R16(48),  R16(64),  R16(80),  R16(96),  R16(112),
    R16(128), R16(144), R16(160), R16(176), R16(192), R16(208), R16(224), R16(240),
#undef R16
#undef R
};

int digit_value(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return 0;
}

namespace {

// ---------------------------------------------------------------------------
// The name table.
// ---------------------------------------------------------------------------

struct name_entry {
    const char *text;      // zero-terminated
    int length;
    token_code code;
};

// The table is open-addressed: each slot keeps the full hash beside its
// entry, so a probe only reads an entry whose hash matches, and growing
// moves slots without touching the entries. At most half the slots are used.
struct name_slot {
    std::uint32_t hash;
    name_entry *entry;     // null: a free slot
};

constexpr std::size_t initial_slots = 1024;   // a power of two

name_slot *name_table = nullptr;
std::size_t slot_count = 0;
std::size_t entry_count = 0;

// FNV-1a over the bytes, folded to 32 bits. A multiplicative hash such as
// h * 33 + b lets whole families of names collide (every pair "Ez" can be
// swapped for "FY"), which would turn a unit of such names into a quadratic
// scan; this hash has no such simple families.
std::uint32_t name_hash(const char *bytes, std::size_t length)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 0x100000001b3ull;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Doubles the slot array when half of it is used, keeping probes short
// however many distinct names and strings a unit holds.
void grow_name_table()
{
    std::size_t new_count = slot_count * 2;
    auto *slots = static_cast<name_slot *>(std::calloc(new_count, sizeof(name_slot)));
    if (!slots) {
        report_message(161, pool_block_count(pool_global) * 4, pool_block_count(pool_local) * 4);
        end_run(1);
    }
    for (std::size_t i = 0; i < slot_count; ++i) {
        if (!name_table[i].entry)
            continue;
        std::size_t j = name_table[i].hash & (new_count - 1);
        while (slots[j].entry)
            j = (j + 1) & (new_count - 1);
        slots[j] = name_table[i];
    }
    std::free(name_table);
    name_table = slots;
    slot_count = new_count;
}

// Finds the entry of the text; when static_text is given it is used as the
// entry's text instead of a copy (the keyword tables).
name_entry *find_name(const char *bytes, std::size_t length, const char *static_text = nullptr)
{
    std::uint32_t h = name_hash(bytes, length);
    std::size_t i = h & (slot_count - 1);
    for (; name_table[i].entry; i = (i + 1) & (slot_count - 1)) {
        const name_entry *e = name_table[i].entry;
        if (name_table[i].hash == h && static_cast<std::size_t>(e->length) == length &&
            std::memcmp(e->text, bytes, length) == 0)
            return name_table[i].entry;
    }
    if (length > INT_MAX)
        fatal_error("getsym", "intern_text", "text of %zu bytes", length);
    name_entry *e;
    if (static_text) {
        e = pool_new_global<name_entry>();
        e->text = static_text;
    } else {
        void *room = pool_alloc_global(sizeof(name_entry) + length + 1);
        e = new (room) name_entry();
        char *copy = reinterpret_cast<char *>(e + 1);
        std::memcpy(copy, bytes, length);
        copy[length] = '\0';
        e->text = copy;
    }
    e->length = static_cast<int>(length);
    e->code = tk_id;
    name_table[i] = {h, e};
    if (++entry_count * 2 > slot_count)
        grow_name_table();
    return e;
}

struct keyword {
    const char *text;
    token_code code;
};

const keyword base_keywords[] = {
    {"char", kw_char},          {"double", kw_double},
    {"enum", kw_enum},          {"float", kw_float},
    {"int", kw_int},            {"long", kw_long},
    {"short", kw_short},        {"struct", kw_struct},
    {"union", kw_union},        {"unsigned", kw_unsigned},
    {"void", kw_void},          {"auto", kw_auto},
    {"extern", kw_extern},      {"register", kw_register},
    {"static", kw_static},      {"typedef", kw_typedef},
    {"break", kw_break},        {"case", kw_case},
    {"continue", kw_continue},  {"default", kw_default},
    {"do", kw_do},              {"else", kw_else},
    {"for", kw_for},            {"goto", kw_goto},
    {"if", kw_if},              {"return", kw_return},
    {"sizeof", kw_sizeof},      {"switch", kw_switch},
    {"while", kw_while},        {"bool", tk_cplusplus},
    {"catch", tk_cplusplus},    {"class", tk_cplusplus},
    {"const_cast", tk_cplusplus}, {"delete", tk_cplusplus},
    {"dynamic_cast", tk_cplusplus}, {"false", tk_cplusplus},
    {"friend", tk_cplusplus},   {"inline", tk_cplusplus},
    {"mutable", tk_cplusplus},  {"namespace", tk_cplusplus},
    {"new", tk_cplusplus},      {"operator", tk_cplusplus},
    {"private", tk_cplusplus},  {"public", tk_cplusplus},
    {"reinterpret_cast", tk_cplusplus}, {"static_cast", tk_cplusplus},
    {"template", tk_cplusplus}, {"this", tk_cplusplus},
    {"throw", tk_cplusplus},    {"true", tk_cplusplus},
    {"try", tk_cplusplus},      {"typeid", tk_cplusplus},
    {"using", tk_cplusplus},    {"virtual", tk_cplusplus},
    {"bitand", tk_cplusplus},   {"and", tk_cplusplus},
    {"bitor", tk_cplusplus},    {"or", tk_cplusplus},
    {"xor", tk_cplusplus},      {"compl", tk_cplusplus},
    {"and_eq", tk_cplusplus},   {"or_eq", tk_cplusplus},
    {"xor_eq", tk_cplusplus},   {"not", tk_cplusplus},
    {"not_eq", tk_cplusplus},   {nullptr, tk_none},
};

const keyword ansi_keywords[] = {{"signed", kw_signed}, {"const", kw_const}, {"volatile", kw_volatile}, {nullptr, tk_none}};

const keyword extension_keywords[] = {{"restrict", kw_restrict}, {"class", kw_class}, {"private", kw_private},
                                      {"public", kw_public},     {"this", kw_this},   {nullptr, tk_none}};

const keyword topspeed_keywords[] = {{"cdecl", kw_cdecl}, {nullptr, tk_none}};

// Enters a keyword table; an entry of the same spelling takes the new code.
void enter_keywords(const keyword *table)
{
    for (; table->text; ++table)
        find_name(table->text, std::strlen(table->text), table->text)->code = table->code;
}

const char *enter_plain_name(const char *text) { return find_name(text, std::strlen(text))->text; }

// ---------------------------------------------------------------------------
// The input buffer. Positions are offsets into buf, so that moving or growing
// the buffer only has to shift them. buf[end] is always a zero byte.
// ---------------------------------------------------------------------------

constexpr std::size_t initial_capacity = 640;
constexpr std::size_t block_bytes = 512;
constexpr std::size_t move_threshold = 127;

char *buf = nullptr;
std::size_t capacity = 0;
std::size_t end = 0;          // end of valid data
std::size_t pos = 0;          // current position
std::size_t mark = 0;         // start of the current token
std::size_t token_end = 0;    // end of the current token
std::size_t line_start = 0;   // start of the current line's text
bool at_eof = false;

// The string buffer collects the decoded bytes of string literals.
char *string_buf = nullptr;
std::size_t string_capacity = 0;
std::size_t string_length = 0;

constexpr int end_mark = INT_MIN;   // read_char: the literal ends here

inline unsigned cls(int c) { return char_class[static_cast<unsigned char>(c)]; }

// Reads the next block of input behind the valid data. The bytes before the
// current token (and before the current line, kept for line_text_copy) are
// dropped first when there are enough of them; the buffer doubles when the
// room left is less than a block.
void refill()
{
    if (at_eof)
        return;
    std::size_t keep = mark < line_start ? mark : line_start;
    if (keep >= move_threshold) {
        std::memmove(buf, buf + keep, end - keep + 1);
        auto shift = [keep](std::size_t &p) { p = p >= keep ? p - keep : 0; };
        shift(end);
        shift(pos);
        shift(mark);
        shift(token_end);
        shift(line_start);
    }
    if (capacity - end < block_bytes + 1) {
        std::size_t grown = capacity * 2;
        if (grown < end + block_bytes + 1)
            grown = end + block_bytes + 1;
        char *bigger = static_cast<char *>(std::realloc(buf, grown));
        if (!bigger) {
            report_message(161, pool_block_count(pool_global) * 4, pool_block_count(pool_local) * 4);
            end_run(1);
        }
        buf = bigger;
        capacity = grown;
    }
    std::size_t n = std::fread(buf + end, 1, block_bytes, in_stream);
    if (n == 0) {
        if (std::ferror(in_stream)) {
            report_message(162, input_name ? input_name : current_file);
            end_run(1);
        }
        at_eof = true;
    }
    end += n;
    buf[end] = '\0';
}

// The byte at the current position, reading more input when it is the zero
// byte at the end of the valid data (0 at the end of input).
inline int ch()
{
    if (pos == end && !at_eof)
        refill();
    return static_cast<unsigned char>(buf[pos]);
}

// The byte k places ahead of the current position (0 past the end of input).
int peek(std::size_t k)
{
    while (pos + k >= end && !at_eof)
        refill();
    return pos + k < end ? static_cast<unsigned char>(buf[pos + k]) : 0;
}

inline bool at_input_end() { return pos == end && at_eof; }

void grow_string_buffer()
{
    std::size_t grown = string_capacity * 2;
    char *bigger = static_cast<char *>(std::realloc(string_buf, grown));
    if (!bigger) {
        report_message(161, pool_block_count(pool_global) * 4, pool_block_count(pool_local) * 4);
        end_run(1);
    }
    string_buf = bigger;
    string_capacity = grown;
}

// ---------------------------------------------------------------------------
// Lines and directives.
// ---------------------------------------------------------------------------

// Skips blanks inside a directive line (white space other than newline).
void skip_blanks()
{
    for (int c = ch(); c != '\n' && (cls(c) & cc_space); c = ch())
        ++pos;
}

// Skips the rest of the line, leaving the newline in place.
void skip_line()
{
    for (;;) {
        const char *nl = static_cast<const char *>(std::memchr(buf + pos, '\n', end - pos));
        if (nl) {
            pos = static_cast<std::size_t>(nl - buf);
            return;
        }
        pos = end;
        if (at_eof)
            return;
        refill();
    }
}

// The line form of a directive: a line number, then an optional file name;
// the preprocessor's flag numbers behind it are skipped.
void line_form()
{
    unsigned long long number = 0;
    for (int c = ch(); cls(c) & cc_digit; c = ch()) {
        number = number * 10 + static_cast<unsigned>(c - '0');
        if (number > UINT_MAX)
            number = UINT_MAX;
        ++pos;
    }
    current_line = static_cast<unsigned>(number);
    skip_blanks();
    int c = ch();
    if (c != '\n' && !at_input_end()) {
        if (c == '"')
            ++pos;
        std::size_t name_offset = pos - line_start;
        for (c = ch(); c != '"' && c != '\n' && !at_input_end(); c = ch())
            ++pos;
        std::size_t name_start = line_start + name_offset;
        current_file = find_name(buf + name_start, pos - name_start)->text;
    }
    skip_line();
    --current_line;   // the newline ending the directive counts it again
}

// A "pragma" line: the rest of the line is handled as an option word at once.
// The text is copied, since string settings keep pointing at it.
void pragma_line()
{
    std::size_t text_offset = pos - line_start;
    skip_line();
    std::size_t text_start = line_start + text_offset;
    std::size_t length = pos - text_start;
    char *text = static_cast<char *>(pool_alloc_global(length + 1));
    std::memcpy(text, buf + text_start, length);
    text[length] = '\0';
    while (length > 0 && (cls(text[length - 1]) & cc_space))
        text[--length] = '\0';
    std::size_t first = 0;
    while (first < length && (cls(text[first]) & cc_space))
        ++first;
    if (first == length)
        return;
    // The option word's first character is skipped: let it be the blank
    // before the option text. An unknown option is a located warning.
    if (!apply_option_word(first > 0 ? text + first - 1 : text))
        report_extra_warning(xw_unknown_pragma, text + first);
}

// Moves past the letters, digits and underscores at the position, reading
// more input when they run up to the end of the buffer.
void skip_identifier_characters()
{
    for (;;) {
        while (cls(buf[pos]) & cc_ident)
            ++pos;
        if (pos == end && !at_eof) {
            refill();
            continue;
        }
        break;
    }
}

// A line beginning with "#": line directives, "pragma" lines, and the
// directives the preprocessor leaves that carry nothing for the compiler.
void directive()
{
    ++pos;   // "#"
    skip_blanks();
    int c = ch();
    if ((cls(c) & cc_ident) && !(cls(c) & cc_digit)) {
        std::size_t word_offset = pos - line_start;
        skip_identifier_characters();
        std::size_t word_start = line_start + word_offset;
        const char *word = find_name(buf + word_start, pos - word_start)->text;
        if (word == name_pragma) {
            pragma_line();
        } else if (word == name_ident || word == name_file) {
            skip_line();
        } else if (word == name_line) {
            skip_blanks();
            if (cls(ch()) & cc_digit) {
                line_form();
            } else {
                report_message(49);
                skip_line();
            }
        } else {
            // Unknown directive: reported, and its line is read as tokens.
            report_message(49);
            pos = line_start + word_offset;
        }
    } else if (cls(c) & cc_digit) {
        line_form();
    } else if (c != '\n' && !at_input_end()) {
        report_message(49);
    }
}

// At a newline: counts the line, and handles a directive on the next line.
void newline()
{
    ++pos;
    ++current_line;
    line_start = pos;
    if (ch() == '#')
        directive();
}

// ---------------------------------------------------------------------------
// Constants.
// ---------------------------------------------------------------------------

// A character value as C sees it: bytes from 128 are negative unless plain
// char is unsigned.
int char_value(int byte)
{
    byte &= 0xFF;
    return (!opt_uchar && byte >= 128) ? byte - 256 : byte;
}

// Reads one character of a literal (quote: the literal's quote character);
// returns its value, or end_mark at a newline, the closing quote or the end
// of input, which are left unread.
int read_char(int quote)
{
    for (;;) {
        int c = ch();
        if (c == '\n' || c == quote || (c == 0 && at_input_end()))
            return end_mark;
        ++pos;
        if (c != '\\')
            return char_value(c);
        c = ch();
        if (c == 0 && at_input_end())
            return end_mark;
        if (cls(c) & cc_octal) {
            int value = 0;
            for (int i = 0; i < 3 && (cls(c) & cc_octal); ++i, c = ch()) {
                value = value * 8 + (c - '0');
                ++pos;
            }
            if (value > 255) {
                report_message(22);
                value &= 0xFF;
            }
            return char_value(value);
        }
        if (c == 'x') {
            ++pos;
            std::uint32_t value = 0;
            bool any = false, too_big = false;
            for (c = ch(); cls(c) & cc_hex; c = ch()) {
                value = value * 16 + static_cast<std::uint32_t>(digit_value(c));
                if (value > 255)
                    too_big = true;
                any = true;
                ++pos;
            }
            if (!any) {
                report_message(76);
                return 0;
            }
            if (too_big) {
                report_message(22);
                value &= 0xFF;
            }
            return char_value(static_cast<int>(value));
        }
        ++pos;
        switch (c) {
        case 'n': return 10;
        case 't': return 9;
        case 'b': return 8;
        case 'r': return 13;
        case 'f': return 12;
        case 'v': return 11;
        case 'a': return 7;
        case '"':
        case '\'':
        case '?':
        case '\\': return c;
        case '\n':
            // A backslash before a newline joins the next line.
            ++current_line;
            line_start = pos;
            continue;
        default:
            report_message(82, c);
            return char_value(c);
        }
    }
}

// A character constant after its opening quote (also the wide form). Up to
// four characters are packed big-endian, the first one highest, as 68000
// compilers do ('AB' is 0x4142), with a portability warning; more is an error.
void read_char_constant(token_code code)
{
    ++pos;   // opening quote
    int value = read_char('\'');
    int count = 1;
    if (value == end_mark) {
        if (ch() == '\'')
            ++pos;
        report_message(9);
        value = 0;
    } else {
        std::uint32_t packed = static_cast<std::uint32_t>(value) & 0xFF;
        for (int next = read_char('\''); next != end_mark; next = read_char('\'')) {
            packed = (packed << 8) | (static_cast<std::uint32_t>(next) & 0xFF);
            ++count;
        }
        if (ch() == '\'') {
            ++pos;
            if (count > 4) {
                report_message(9);
            } else if (count > 1) {
                token_end = pos;   // the spelling names the whole constant
                report_extra_warning(xw_multichar_constant, current_token_spelling().c_str());
            }
        } else {
            report_message(9);
        }
        if (count > 1)
            value = static_cast<int>(packed);
    }
    lastst = code;
    // Three or four characters need more than a 16-bit int.
    if (code == tk_int_const && count > 2 && opt_int16 == int_size_16)
        lastst = tk_long_const;
    token_ival = static_cast<std::uint32_t>(value);
}

// One string literal at its opening quote: its bytes go to the string buffer.
void read_string_literal()
{
    ++pos;   // opening quote
    for (int value = read_char('"'); value != end_mark; value = read_char('"')) {
        if (string_length == string_capacity)
            grow_string_buffer();
        string_buf[string_length++] = static_cast<char>(value);
    }
    if (ch() == '"')
        ++pos;
    else
        report_message(62);
}

// A string literal and the literals adjacent to it, as one token.
void read_string(token_code code)
{
    string_length = 0;
    read_string_literal();
    if (!opt_trad)
        for (;;) {
            skip_white_space();
            // A wide literal continues with wide ones (L"a" L"b").
            if (code == tk_wstring && ch() == 'L' && peek(1) == '"')
                ++pos;
            else if (ch() != '"')
                break;
            read_string_literal();
        }
    token_text = find_name(string_buf, string_length)->text;
    token_length = static_cast<int>(string_length);
    lastst = code;
}

// Type of an integer constant from its value and suffixes; reports a value
// beyond 32 bits and every promotion to a wider type.
void integer_constant(std::uint32_t value, bool overflow, bool octal_or_hex)
{
    bool has_l = false, has_u = false;
    for (;;) {
        int c = ch();
        if ((c == 'l' || c == 'L') && !has_l)
            has_l = true;
        else if ((c == 'u' || c == 'U') && !has_u)
            has_u = true;
        else
            break;
        ++pos;
    }
    if (overflow)
        report_message(57, "unsigned long");
    bool short_int = opt_int16 == int_size_16;
    const char *promoted = nullptr;
    token_code code;
    if (has_u && has_l) {
        code = tk_ulong_const;
    } else if (short_int && value >= 0x80000000u) {
        code = tk_ulong_const, promoted = "unsigned long";
    } else if (short_int && has_u && value >= 0x10000u) {
        code = tk_ulong_const, promoted = "unsigned long";
    } else if (has_u) {
        code = tk_uint_const;
    } else if (has_l && value >= 0x80000000u) {
        code = tk_ulong_const, promoted = "unsigned long";
    } else if (value >= 0x80000000u) {
        code = tk_uint_const, promoted = "unsigned";
    } else if (has_l) {
        code = tk_long_const;
    } else if (short_int && value >= 0x10000u) {
        code = tk_long_const, promoted = "long";
    } else if (short_int && octal_or_hex && value >= 0x8000u) {
        code = tk_uint_const, promoted = "unsigned";
    } else if (short_int && value >= 0x8000u) {
        code = tk_long_const, promoted = "long";
    } else {
        code = tk_int_const;
    }
    if (promoted)
        report_message(130, promoted);
    lastst = code;
    token_ival = value;
}

// Message 53 naming one character of the input.
void unexpected_character(int c)
{
    char text[2] = {static_cast<char>(c), '\0'};
    report_message(53, text);
}

// A floating constant too large for its type: float constants beyond the
// float range, the others beyond the double range (floating constants are
// held as host doubles, so a long double beyond it is named 'double' too).
void float_range_check(token_code code, double value)
{
    if (code == tk_float_const && value > FLT_MAX)
        report_extra_warning(xw_float_range, "float");
    else if (value > DBL_MAX)
        report_extra_warning(xw_float_range, "double");
}

// The rest of a floating constant at its "." or exponent; value holds the
// integer part.
// The value of a decimal floating constant's text, rounded once to the
// nearest value of its type (ties to even): a float constant is rounded from
// the decimal digits straight to single precision, not through a double.
double exact_value(const char *text, std::size_t length, token_code code)
{
    char small[64];
    std::string large;
    const char *digits = small;
    if (length < sizeof small) {
        std::memcpy(small, text, length);
        small[length] = '\0';
    } else {
        large.assign(text, length);
        digits = large.c_str();
    }
    if (code == tk_float_const)
        return static_cast<double>(std::strtof(digits, nullptr));
    return std::strtod(digits, nullptr);
}

// A floating constant from its token start (mark) to the end of its digits
// (pos); reads the fraction, exponent and suffix. The value is converted
// from the whole text at once; an exponent out of range leaves the value of
// the digits before it.
void floating_constant()
{
    bool too_large = false;
    int c = ch();
    if (c == '.') {
        ++pos;
        for (c = ch(); cls(c) & cc_digit; c = ch())
            ++pos;
    }
    std::size_t mantissa_end = pos;
    if (c == 'e' || c == 'E') {
        ++pos;
        c = ch();
        if (c == '+' || c == '-') {
            ++pos;
            c = ch();
        }
        int exponent = 0;
        if (!(cls(c) & cc_digit)) {
            unexpected_character(c);
        } else {
            for (; cls(c) & cc_digit; c = ch()) {
                exponent = exponent * 10 + (c - '0');
                if (exponent > 100000)
                    exponent = 100000;
                ++pos;
            }
        }
        // The 12-byte long double reaches 10 to the 4932nd power.
        if (exponent > (opt_longdouble ? 4932 : 1499)) {
            report_message(12);
            too_large = true;
        }
    }
    c = ch();
    token_code code = tk_double_const;
    if (c == 'f' || c == 'F')
        code = tk_float_const;
    else if (c == 'l' || c == 'L')
        code = tk_ldouble_const;
    double value = too_large ? exact_value(buf + mark, mantissa_end - mark, tk_double_const)
                             : exact_value(buf + mark, pos - mark, code);
    if (code != tk_double_const)
        ++pos;
    lastst = code;
    token_rval = value;
    float_range_check(code, value);
}

// A constant beginning with a digit.
void read_number()
{
    std::uint32_t value = 0;
    bool overflow = false;
    if (ch() == '0') {
        int next = peek(1);
        if (next == 'x' || next == 'X') {
            pos += 2;
            int c = ch();
            if (!(cls(c) & cc_hex))
                unexpected_character(c);
            for (; cls(c) & cc_hex; c = ch()) {
                if (value > 0x0FFFFFFFu)
                    overflow = true;
                value = value * 16 + static_cast<std::uint32_t>(digit_value(c));
                ++pos;
            }
            integer_constant(value, overflow, true);
            return;
        }
        ++pos;
        if (next == '.' || next == 'e' || next == 'E') {
            floating_constant();
            return;
        }
        for (int c = ch(); cls(c) & cc_octal; c = ch()) {
            if (value > 0x1FFFFFFFu)
                overflow = true;
            value = value * 8 + static_cast<std::uint32_t>(c - '0');
            ++pos;
        }
        integer_constant(value, overflow, true);
        return;
    }
    int c = ch();
    for (; cls(c) & cc_digit; c = ch()) {
        std::uint64_t wide = std::uint64_t(value) * 10 + static_cast<unsigned>(c - '0');
        if (wide > 0xFFFFFFFFu)
            overflow = true;
        value = static_cast<std::uint32_t>(wide);
        ++pos;
    }
    if (c == '.' || c == 'e' || c == 'E')
        floating_constant();
    else
        integer_constant(value, overflow, false);
}

// An identifier or keyword (or a wide literal after "L").
void read_identifier()
{
    if (buf[pos] == 'L' && !opt_trad) {
        int next = peek(1);
        if (next == '\'') {
            ++pos;
            read_char_constant(tk_wchar_const);
            return;
        }
        if (next == '"') {
            ++pos;
            read_string(tk_wstring);
            return;
        }
    }
    skip_identifier_characters();
    token_text = intern_text(buf + mark, static_cast<int>(pos - mark), true);
}

// Skips a comment after its "/*", up to the next "*/" or the end of input.
// Newlines inside count as lines.
void skip_comment()
{
    pos += 2;
    for (;;) {
        mark = pos;   // nothing of a comment needs keeping in the buffer
        int c = static_cast<unsigned char>(buf[pos]);
        if (c == '*') {
            if (peek(1) == '/') {
                pos += 2;
                return;
            }
            ++pos;
        } else if (c == '\n') {
            ++pos;
            ++current_line;
            line_start = pos;
        } else if (c == 0 && pos == end) {
            if (at_eof)
                return;
            refill();
        } else {
            ++pos;
        }
    }
}

// A punctuator that takes "=" behind it for its assignment form.
token_code with_assign(token_code plain, token_code assign)
{
    if (peek(1) == '=') {
        pos += 2;
        return assign;
    }
    ++pos;
    return plain;
}

// "<" and ">" with their shift and comparison forms.
token_code shift_or_compare(int c, token_code plain, token_code equal, token_code shift, token_code shift_assign)
{
    int next = peek(1);
    if (next == c) {
        if (peek(2) == '=') {
            pos += 3;
            return shift_assign;
        }
        pos += 2;
        return shift;
    }
    if (next == '=') {
        pos += 2;
        return equal;
    }
    ++pos;
    return plain;
}

// "+", "-", "&" and "|": doubled form, "=" form and (for "-") the arrow.
token_code doubled(int c, token_code plain, token_code twice, token_code assign, token_code arrow = tk_none)
{
    int next = peek(1);
    if (next == c) {
        pos += 2;
        return twice;
    }
    if (next == '=') {
        pos += 2;
        return assign;
    }
    if (next == '>' && arrow != tk_none) {
        pos += 2;
        return arrow;
    }
    ++pos;
    return plain;
}

token_code single(token_code code)
{
    ++pos;
    return code;
}

// Reports a byte that starts no token.
void illegal_character(int c)
{
    if (c >= 32 && c <= 126)
        report_message(28, c);
    else
        report_message(33, static_cast<unsigned>(c));
}

} // namespace

const char *intern_text(const char *bytes, int length, bool warn)
{
    name_entry *e = find_name(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
    lastst = e->code;
    if (warn && e->code == tk_cplusplus) {
        report_message(140, e->text);
        lastst = tk_id;
    }
    return e->text;
}

void init_lexer()
{
    release_lexer();
    slot_count = initial_slots;
    entry_count = 0;
    name_table = static_cast<name_slot *>(std::calloc(slot_count, sizeof(name_slot)));
    capacity = initial_capacity;
    buf = static_cast<char *>(std::malloc(capacity));
    string_capacity = block_bytes;
    string_buf = static_cast<char *>(std::malloc(string_capacity));
    if (!name_table || !buf || !string_buf) {
        report_message(161, pool_block_count(pool_global) * 4, pool_block_count(pool_local) * 4);
        end_run(1);
    }
    enter_keywords(base_keywords);
    if (!opt_trad)
        enter_keywords(ansi_keywords);
    if (opt_extension)
        enter_keywords(extension_keywords);
    name_alloca = enter_plain_name("alloca");
    name_printf = enter_plain_name("printf");
    name_fprintf = enter_plain_name("fprintf");
    name_sprintf = enter_plain_name("sprintf");
    name_scanf = enter_plain_name("scanf");
    name_fscanf = enter_plain_name("fscanf");
    name_sscanf = enter_plain_name("sscanf");
    name_pragma = enter_plain_name("pragma");
    name_ident = enter_plain_name("ident");
    name_line = enter_plain_name("line");
    name_file = enter_plain_name("file");
    if (opt_topspeed)
        enter_keywords(topspeed_keywords);
    // The first character processed is a newline, which counts line 1 and
    // recognises a directive on it.
    buf[0] = '\n';
    buf[1] = '\0';
    end = 1;
    pos = mark = token_end = line_start = 0;
    at_eof = false;
    string_length = 0;
    current_line = 0;
    lastst = tk_none;
    token_text = nullptr;
    token_length = 0;
    token_ival = 0;
    token_rval = 0.0;
}

void release_lexer()
{
    std::free(name_table);
    std::free(buf);
    std::free(string_buf);
    name_table = nullptr;
    buf = string_buf = nullptr;
    slot_count = entry_count = capacity = string_capacity = 0;
    end = pos = mark = token_end = line_start = string_length = 0;
}

void read_token()
{
    for (;;) {
        mark = pos;
        int c = static_cast<unsigned char>(buf[pos]);
        token_code code;
        switch (c) {
        case 0:
            if (pos == end) {
                if (at_eof) {
                    lastst = tk_eof;
                    goto done;
                }
                refill();
                continue;
            }
            illegal_character(c);
            ++pos;
            continue;
        case '\n':
            newline();
            continue;
        case ' ':
        case '\t':
        case '\v':
        case '\f':
        case '\r':
            ++pos;
            continue;
        case '"':
            read_string(tk_string);
            goto done;
        case '\'':
            read_char_constant(tk_int_const);
            goto done;
        case '/': {
            int next = peek(1);
            if (next == '*') {
                skip_comment();
                continue;
            }
            if (next == '/' && opt_extension) {
                skip_line();
                continue;
            }
            code = with_assign(tk_slash, tk_slash_assign);
            break;
        }
        case '.': {
            int next = peek(1);
            if (cls(next) & cc_digit) {
                floating_constant();
                goto done;
            }
            if (next == '.') {
                if (peek(2) == '.') {
                    pos += 3;
                    code = tk_ellipsis;
                    break;
                }
                report_message(53, "..");
                pos += 2;
                continue;
            }
            code = single(tk_dot);
            break;
        }
        case ':':
            if (opt_extension && peek(1) == ':') {
                pos += 2;
                code = tk_scope;
            } else {
                code = single(tk_colon);
            }
            break;
        case '!': code = with_assign(tk_bang, tk_not_eq); break;
        case '%': code = with_assign(tk_percent, tk_percent_assign); break;
        case '*': code = with_assign(tk_star, tk_star_assign); break;
        case '=': code = with_assign(tk_assign, tk_eq_eq); break;
        case '^': code = with_assign(tk_caret, tk_caret_assign); break;
        case '<': code = shift_or_compare('<', tk_less, tk_less_eq, tk_shl, tk_shl_assign); break;
        case '>': code = shift_or_compare('>', tk_greater, tk_greater_eq, tk_shr, tk_shr_assign); break;
        case '+': code = doubled('+', tk_plus, tk_plus_plus, tk_plus_assign); break;
        case '-': code = doubled('-', tk_minus, tk_minus_minus, tk_minus_assign, tk_arrow); break;
        case '&': code = doubled('&', tk_amp, tk_amp_amp, tk_amp_assign); break;
        case '|': code = doubled('|', tk_bar, tk_bar_bar, tk_bar_assign); break;
        case '~': code = single(tk_tilde); break;
        case '?': code = single(tk_question); break;
        case ';': code = single(tk_semicolon); break;
        case ']': code = single(tk_rbracket); break;
        case '}': code = single(tk_rbrace); break;
        case ')': code = single(tk_rparen); break;
        case '[': code = single(tk_lbracket); break;
        case '{': code = single(tk_lbrace); break;
        case ',': code = single(tk_comma); break;
        case '(': code = single(tk_lparen); break;
        default:
            if (cls(c) & cc_digit) {
                read_number();
                goto done;
            }
            if (cls(c) & cc_ident) {
                read_identifier();
                goto done;
            }
            illegal_character(c);
            ++pos;
            continue;
        }
        lastst = code;
        break;
    }
done:
    token_end = pos;
    if (suppress_count > 0)
        --suppress_count;
}

void need_token(token_code code)
{
    if (lastst == code) {
        read_token();
        return;
    }
    if (lastst == tk_eof) {
        report_message(21);
        end_run(1);
    }
    report_message(53, current_token_spelling().c_str());
}

std::string current_token_spelling()
{
    if (!buf || token_end < mark)
        return std::string();
    return std::string(buf + mark, token_end - mark);
}

void skip_white_space()
{
    for (;;) {
        int c = ch();
        if (c == '\n')
            newline();
        else if (cls(c) & cc_space)
            ++pos;
        else
            return;
    }
}

bool label_test()
{
    if (lastst != tk_id)
        return false;
    skip_white_space();
    return ch() == ':';
}

bool access_test()
{
    if (lastst != kw_private && lastst != kw_public)
        return false;
    skip_white_space();
    return ch() == ':';
}

bool scope_test() { return lastst == tk_id && peek(0) == ':' && peek(1) == ':'; }

char *line_text_copy()
{
    std::size_t stop = line_start;
    while (stop < end && buf[stop] != '\n' && buf[stop] != '\0')
        ++stop;
    std::size_t length = stop - line_start;
    char *copy = static_cast<char *>(pool_alloc_local(length + 1));
    std::memcpy(copy, buf + line_start, length);
    copy[length] = '\0';
    return copy;
}

} // namespace vonk
