// Source lines and the lexer: the line reader with its comment rules, the
// character classes, the keyword table, names with size suffixes, numbers and
// numbered local labels.
#include "tesk.h"

#include <array>
#include <iterator>
#include <cstring>

namespace tesk {

// The current token, shared with the parser: next_token overwrites it, and read_name, read_number
// and read_string fill its fields.
asm_token tok;

namespace {

// ---------------------------------------------------------------- line reader

// The source is read in pieces of 64 KB as it is consumed; the comment rules
// and the single push-back slot behave as for a line-at-a-time reader.
struct source_reader {
    FILE *file = nullptr;
    std::string text;         // the piece being read
    // Index of the next unread character in text. read_more erases everything before it, so
    // positions taken before a call to read_more are stale after it.
    size_t pos = 0;
    // Set once a short fread shows the source is used up. After that read_more never reads again.
    bool file_end = false;
    // It starts as '\n', so the very first character is treated as a line start for the "*"
    // comment rule.
    int last = '\n';          // last character handed out
    int pushed = -1;          // push-back slot
    bool at_eof = false;
    // Cleared while a string or block comment is read, so "*" and tab-star inside them stay text.
    bool comments = true;     // comments recognised
};

// The one reader used by the lexer. reader_init replaces it wholesale.
source_reader rd;
constexpr size_t READ_PIECE = 1 << 16;

// Reads the next piece behind what is left of the current one, until k
// characters are there or the source ends.
bool read_more(size_t k) {
    if (rd.file_end) return false;
    // Drops the consumed prefix so text holds only unread characters, with pos back at 0.
    rd.text.erase(0, rd.pos);
    rd.pos = 0;
    while (rd.text.size() < k && !rd.file_end) {
        size_t old = rd.text.size();
        rd.text.resize(old + READ_PIECE);
        // With no file, nothing is read and the source is empty.
        size_t n = rd.file ? fread(&rd.text[old], 1, READ_PIECE, rd.file) : 0;
        rd.text.resize(old + n);
        // A short read is taken as the end. ferror separates a real read failure, which goes to
        // asm_fatal.
        if (n < READ_PIECE) {
            rd.file_end = true;
            if (rd.file && ferror(rd.file)) asm_fatal(0, "can't open source file for reading");
        }
    }
    // With one character left and the file ended, read_more(2) returns false.
    return k <= rd.text.size();
}

// Makes k characters available from the read position unless the source
// ends first; false when they are not there.
inline bool available(size_t k) { return rd.pos + k <= rd.text.size() || read_more(k); }

// Skips the rest of the current line; the newline stays to be read.
void skip_line_rest() {
    for (;;) {
        // Searches only the piece already in memory for the newline.
        const char *p = static_cast<const char *>(memchr(rd.text.data() + rd.pos, '\n', rd.text.size() - rd.pos));
        if (p) {
            // Stops on the newline, so the next read_char still returns it as the end-of-line
            // token.
            rd.pos = size_t(p - rd.text.data());
            return;
        }
        // No newline in this piece, so it is consumed whole and the next one fetched. At the end
        // of the source the loop returns with pos at the end.
        rd.pos = rd.text.size();
        if (!available(1)) return;
    }
}

// Hands out the next source character, or -1 at the end of the input.
int read_char() {
    // A pushed character skips the comment checks, because they already ran when it was first
    // read.
    if (rd.pushed >= 0) {
        int c = rd.pushed;
        rd.pushed = -1;
        rd.last = c;
        return c;
    }
    if (rd.comments) {
        if (rd.last == '\n') {
            // A true line start: "*" after blanks makes the line a comment.
            while (available(1) && (rd.text[rd.pos] == ' ' || rd.text[rd.pos] == '\t')) ++rd.pos;
            if (available(1) && rd.text[rd.pos] == '*') skip_line_rest();
        }
        // A tab followed by "*" ends the line anywhere. In "move d0,d1\t* copy", everything from
        // the tab is skipped.
        if (available(2) && rd.text[rd.pos] == '\t' && rd.text[rd.pos + 1] == '*') skip_line_rest();
    }
    if (!available(1)) {
        rd.at_eof = true;
        return -1;
    }
    // The byte is read as unsigned char, so it indexes char_classes within 0..255 and never
    // collides with the -1 end marker.
    int c = static_cast<unsigned char>(rd.text[rd.pos++]);
    rd.last = c;
    return c;
}

void push_back(int c) {
    if (c < 0) return;   // the end of input reads again as the end
    // There is one slot only: a second push before the first is read goes to asm_fatal.
    if (rd.pushed >= 0) {
        char buf[64];
        snprintf(buf, sizeof buf, "%c & %c pushed back!!", rd.pushed, c);
        asm_fatal(line_number, buf);
    }
    rd.pushed = c;
}

// ---------------------------------------------------------------- character classes

enum class_bit : uint8_t { cb_single = 1, cb_special = 2, cb_name_start = 4, cb_name_char = 8, cb_number_char = 16 };

// bits is a mix of class_bit flags. kind is the token reported when the byte stands alone as a
// single-character token.
struct char_class {
    uint8_t bits;
    token_kind kind;
};

std::array<char_class, 256> make_classes() {
    std::array<char_class, 256> t;
    // Each byte starts as a one-character tk_bad token. Blanks then get no bits, so next_token's
    // loop passes over them.
    for (auto &c : t) c = {cb_single, tk_bad};
    for (int c : {' ', '\t', '\r'}) t[c] = {0, tk_bad};
    t['\n'] = {cb_single, tk_eol};
    t['='] = {cb_single, tk_equate};
    t['('] = {cb_single, tk_lparen};
    t[')'] = {cb_single, tk_rparen};
    t[','] = {cb_single, tk_comma};
    t[':'] = {cb_single, tk_colon};
    t['#'] = {cb_single, tk_hash};
    t['+'] = {cb_single, tk_plus};
    t['-'] = {cb_single, tk_minus};
    t['*'] = {cb_single, tk_star};
    t['%'] = {cb_single, tk_percent};
    // Special bytes go through next_token's switch first. '/' and '~' fall out of it into the
    // single-character case with these kinds.
    t['/'] = {cb_single | cb_special, tk_slash};
    t['~'] = {cb_single | cb_special, tk_tilde};
    t['"'] = {cb_single | cb_special, tk_bad};
    t['\''] = {cb_single | cb_special, tk_bad};
    t[';'] = {cb_single | cb_special, tk_comment};
    t['!'] = {cb_single | cb_special, tk_comment};
    t['<'] = {cb_single | cb_special, tk_bad};
    t['>'] = {cb_single | cb_special, tk_bad};
    // '@' and '$' are not single, so they start a number only through the switch checks in
    // next_token.
    t['@'] = {cb_special | cb_number_char, tk_number};
    t['$'] = {cb_special | cb_number_char, tk_number};
    // Digits continue names ("d0") and numbers, but cannot start a name.
    for (int c = '0'; c <= '9'; ++c) t[c] = {cb_name_char | cb_number_char, tk_number};
    for (int c = 'a'; c <= 'z'; ++c) t[c] = {cb_name_start | cb_name_char, tk_symbol};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = {cb_name_start | cb_name_char, tk_symbol};
    // These entries overwrite the letters set just above. The hex letters and 'x' become number
    // characters, so "0x1F" and "$ff" are collected whole.
    for (const char *p = "ABCDEFabcdefx"; *p; ++p)
        t[uint8_t(*p)] = {cb_name_start | cb_name_char | cb_number_char, tk_symbol};
    // '.' and '_' start and continue names, so ".text" and size suffixes such as "move.l" are read
    // as one name.
    t['.'] = {cb_name_start | cb_name_char, tk_symbol};
    t['_'] = {cb_name_start | cb_name_char, tk_symbol};
    return t;
}

const std::array<char_class, 256> char_classes = make_classes();

// ---------------------------------------------------------------- keywords

struct keyword_entry {
    const char *name;
    token_kind kind;
    // A register number, a special-register bit, or a data width in bits for tk_dc/tk_ds entries.
    int32_t value;
};

// Names are lowercase. read_name looks them up in lowercased text, so keywords ignore case.
const keyword_entry keywords[] = {
    {".align", tk_align, 0},   {".ascii", tk_dc, 8},     {".asciz", tk_asciz, 0},   {".bss", tk_bss, 0},
    {".comm", tk_comm, 0},     {".data", tk_data, 0},    {".data1", tk_dc, 8},      {".data2", tk_dc, 16},
    {".data4", tk_dc, 32},     {".dc", tk_dc, 0},        {".define", tk_globl, 0},  {".ds", tk_ds, 0},
    {".end", tk_end, 0},       {".equ", tk_equate, 0},   {".even", tk_even, 0},     {".extern", tk_globl, 0},
    {".globl", tk_globl, 0},   {".line", tk_line, 0},    {".org", tk_org, 0},       {".rom", tk_data, 0},
    {".sect", tk_sect, 0},     {".space", tk_ds, 8},     {".text", tk_text, 0},     {"a0", tk_register, 8},
    {"a1", tk_register, 9},    {"a2", tk_register, 10},  {"a3", tk_register, 11},   {"a4", tk_register, 12},
    {"a5", tk_register, 13},   {"a6", tk_register, 14},  {"a7", tk_register, 15},   {"bss", tk_bss, 0},
    {"ccr", tk_special_reg, 0x1000},                     {"comm", tk_comm, 0},      {"d0", tk_register, 0},
    {"d1", tk_register, 1},    {"d2", tk_register, 2},   {"d3", tk_register, 3},    {"d4", tk_register, 4},
    {"d5", tk_register, 5},    {"d6", tk_register, 6},   {"d7", tk_register, 7},    {"data", tk_data, 0},
    {"dc", tk_dc, 0},          {"ds", tk_ds, 0},         {"end", tk_end, 0},        {"equ", tk_equate, 0},
    {"even", tk_even, 0},      {"fp0", tk_fpregister, 0}, {"fp1", tk_fpregister, 1}, {"fp2", tk_fpregister, 2},
    {"fp3", tk_fpregister, 3}, {"fp4", tk_fpregister, 4}, {"fp5", tk_fpregister, 5}, {"fp6", tk_fpregister, 6},
    {"fp7", tk_fpregister, 7}, {"globl", tk_globl, 0},   {"org", tk_org, 0},        {"pc", tk_pc, 0},
    {"sp", tk_register, 15},   {"sr", tk_special_reg, 0x2000},                      {"text", tk_text, 0},
    {"usp", tk_special_reg, 0x0800},
};

name_table<const keyword_entry *> make_keyword_table() {
    name_table<const keyword_entry *> t(std::size(keywords));
    for (const keyword_entry &k : keywords) t.insert(k.name, &k);
    return t;
}

const name_table<const keyword_entry *> keyword_table = make_keyword_table();

const keyword_entry *find_keyword(std::string_view name) {
    if (name.size() > 7) return nullptr;   // longer than every keyword
    const keyword_entry *const *k = keyword_table.find(name);
    return k ? *k : nullptr;
}

// ---------------------------------------------------------------- numbered labels

int label_defined[10];
// label_defined above and label_pending are indexed by the label digit 0-9 and hold instance
// numbers, with 0 meaning none. label_pending holds a number reserved by a forward reference "Nf"
// whose "N:" has not appeared yet.
int label_pending[10];
// Gives each numbered-label instance its own number. It starts at 101, so 0 stays free to mean
// none.
int label_counter = 101;

// Instance 101 becomes the symbol "L#101". '#' is a single-character token, so read_name never
// produces such a name.
asm_symbol *numbered_label_symbol(int number) {
    char buf[24];
    int n = snprintf(buf, sizeof buf, "L#%d", number);
    return lookup_symbol(std::string_view(buf, size_t(n)));
}

// ---------------------------------------------------------------- token pieces

std::string name_buf;
// A lowercased copy of name_buf, used for the suffix and lookups. name_buf keeps the case for
// symbols.
std::string lower_buf;
// Used as a stack: next_token takes from the back, so the last token pushed comes out first.
std::vector<asm_token> token_queue;   // tokens handed back by the operand parser

bool is_hex_digit(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Reads a name and decides between keyword, instruction and symbol.
void read_name(int c) {
    name_buf.clear();
    name_buf += char(c);
    // The fast path is taken only with the push-back slot empty, since a pushed character comes
    // before rd.pos. It scans only the current piece; the loop below goes on across pieces.
    if (rd.pushed < 0) {
        // Fast path: name characters never start a comment.
        size_t p = rd.pos, n = rd.text.size();
        while (p < n && (char_classes[uint8_t(rd.text[p])].bits & cb_name_char)) ++p;
        if (p > rd.pos) {
            name_buf.append(rd.text, rd.pos, p - rd.pos);
            // rd.last is kept up to date so the line-start "*" rule still sees the right previous
            // character.
            rd.last = uint8_t(rd.text[p - 1]);
            rd.pos = p;
        }
    }
    for (;;) {
        int d = read_char();
        if (d >= 0 && (char_classes[d].bits & cb_name_char)) {
            name_buf += char(d);
            continue;
        }
        push_back(d);
        break;
    }
    lower_buf.assign(name_buf);
    for (auto &ch : lower_buf)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    tok.width = 0;
    size_t len = lower_buf.size();
    size_t base_len = len;
    // A ".b", ".w" or ".l" suffix after at least one character sets the width. For example,
    // "Move.L" lowers to "move.l", giving width 32 and base "move". "x.q" keeps width 0 and its
    // full name.
    if (len > 2 && lower_buf[len - 2] == '.') {
        char s = lower_buf[len - 1];
        if (s == 'b') tok.width = 8;
        else if (s == 'w') tok.width = 16;
        else if (s == 'l') tok.width = 32;
        if (tok.width) base_len = len - 2;
    }
    std::string_view lower_base(lower_buf.data(), base_len);
    // Keywords are looked up without the suffix, so "d0.w" is register 0 with width 16.
    if (const keyword_entry *k = find_keyword(lower_base)) {
        tok.kind = k->kind;
        tok.value = k->value;
        // The widths of .data1/.data2/.data4/.ascii/.space override any suffix. For example,
        // ".data2" gives width 16.
        if ((k->kind == tk_dc || k->kind == tk_ds) && k->value != 0) tok.width = uint8_t(k->value);
        return;
    }
    // Instructions are looked up with their suffix. text keeps the original case without the
    // suffix.
    if (lookup_instruction(lower_buf, tok.insn)) {
        tok.kind = tk_insn;
        tok.text.assign(name_buf.data(), base_len);
        return;
    }
    // The error is reported, yet the symbol is still looked up.
    if (base_len > 255) asm_line_error("name too long");
    tok.kind = tk_symbol;
    tok.sym = lookup_symbol(std::string_view(name_buf.data(), base_len));
}

// Reads a number (first character c) or a numbered label reference.
void read_number(int c) {
    if (c >= '0' && c <= '9') {
        int d = read_char();
        int digit = c - '0';
        // "N:" defines label N. The ':' goes back so the parser still sees the colon. A number
        // reserved by "Nf" is taken here, which resolves the earlier forward references. For
        // example, "1: bra 1f 1: bra 1b" gives 101, then 102 is reserved, then the second "1:"
        // takes 102, and "1b" means 102.
        if (d == ':') {
            push_back(d);
            if (label_pending[digit]) {
                label_defined[digit] = label_pending[digit];
                label_pending[digit] = 0;
            } else {
                label_defined[digit] = label_counter++;
            }
            tok.kind = tk_symbol;
            tok.width = 0;
            tok.sym = numbered_label_symbol(label_defined[digit]);
            return;
        }
        if (d == 'b') {
            if (!label_defined[digit]) asm_line_error("back reference to unknown numbered label");
            tok.kind = tk_symbol;
            tok.width = 0;
            tok.sym = numbered_label_symbol(label_defined[digit]);
            return;
        }
        // Every "Nf" until the next "N:" shares one reserved number.
        if (d == 'f') {
            if (!label_pending[digit]) label_pending[digit] = label_counter++;
            tok.kind = tk_symbol;
            tok.width = 0;
            tok.sym = numbered_label_symbol(label_pending[digit]);
            return;
        }
        // Not a label reference: the number is read normally from c, and d comes back in the loop
        // below.
        push_back(d);
    }
    // Up to 15 characters are kept. Longer constants are still consumed to the end, then reported.
    char text[16];
    size_t n = 0;
    bool too_long = false;
    text[n++] = char(c);
    for (;;) {
        int d = read_char();
        if (d >= 0 && (char_classes[d].bits & cb_number_char)) {
            if (n < 15) text[n++] = char(d);
            else too_long = true;
            continue;
        }
        push_back(d);
        break;
    }
    if (too_long) asm_line_error("constant too long");
    uint32_t v = 0;
    size_t i = 0;
    // Hex with "$" or "0x": "$1F" gives 1*16+15 = 31. uint32_t arithmetic wraps modulo 2^32.
    if (text[0] == '$' || (n >= 2 && text[0] == '0' && text[1] == 'x')) {
        i = text[0] == '$' ? 1 : 2;
        for (; i < n; ++i) {
            int ch = text[i];
            uint32_t dv = 0;
            if (ch >= '0' && ch <= '9') dv = uint32_t(ch - '0');
            else if (ch >= 'a' && ch <= 'f') dv = uint32_t(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') dv = uint32_t(ch - 'A' + 10);
            v = v * 16 + dv;
        }
    } else if (text[0] == '@' || text[0] == '0') {
        for (i = 1; i < n; ++i) {
            if (text[i] < '0' || text[i] > '7') asm_line_error("invalid octal constant");
            v = v * 8 + uint32_t(text[i] - '0');
        }
    } else {
        for (i = 0; i < n; ++i) {
            if (text[i] < '0' || text[i] > '9') asm_line_error("invalid decimal constant");
            v = v * 10 + uint32_t(text[i] - '0');
        }
    }
    tok.kind = tk_number;
    // The 32-bit pattern is kept, so "$FFFFFFFF" becomes -1.
    tok.value = int32_t(v);
}

// Reads a quoted string; the opening quote q has been read.
void read_string(int q) {
    // With comments off, "*" and tab-star inside the string stay characters. Each exit path
    // switches them back on.
    rd.comments = false;
    std::string &s = tok.text;
    s.clear();
    bool first = true;
    for (;;) {
        int c = read_char();
        if (c < 0) {
            rd.comments = true;
            asm_fatal(line_number, "non-terminated string");
        }
        // The character right after the opening quote is always kept as content, even when it is
        // q, so a string read here is never empty.
        if (c == q && !first) break;
        first = false;
        s += char(c);
        // A backslash and its next character are stored raw and not decoded here. An escaped quote
        // therefore does not end the string.
        if (c == '\\') {
            int d = read_char();
            if (d < 0) {
                rd.comments = true;
                asm_fatal(line_number, "non-terminated string");
            }
            s += char(d);
        }
    }
    rd.comments = true;
    if (s.size() > 255) asm_line_error("string too long");
    tok.kind = tk_string;
}

// Skips a block comment after its opening "/*".
void skip_block_comment() {
    rd.comments = false;
    int prev = 0;
    for (;;) {
        int c = read_char();
        if (c < 0) {
            rd.comments = true;
            asm_fatal(line_number, "non-terminated comment");
        }
        // Newlines inside the comment never reach the parser as end-of-line tokens, so the line
        // count is kept here.
        if (c == '\n') ++line_number;
        if (prev == '*' && c == '/') break;
        prev = c;
    }
    rd.comments = true;
}

} // namespace

// Clears every reader field and reserves room for two pieces, so read_more can grow text without
// reallocating in the common case.
void reader_init(FILE *source) {
    rd = source_reader{};
    rd.file = source;
    rd.text.reserve(2 * READ_PIECE);
}

// Resets the numbered-label state, the token queue and tok. The reader is left alone, since
// reader_init handles it.
void lexer_reset() {
    for (int i = 0; i < 10; ++i) label_defined[i] = label_pending[i] = 0;
    label_counter = 101;
    token_queue.clear();
    tok = asm_token{};
}

void push_back_token(const asm_token &t) { token_queue.push_back(t); }

// A mnemonic where a value is due names a symbol (it can be referred to,
// though never defined in this source).
void insn_token_as_symbol() {
    // Only mnemonic tokens change. The symbol name is the text without suffix, so "move.l" becomes
    // the symbol "move".
    if (tok.kind != tk_insn) return;
    if (tok.text.size() > 255) asm_line_error("name too long");
    tok.kind = tk_symbol;
    tok.sym = lookup_symbol(tok.text);
}

// Reads the next token into tok.
void next_token() {
    // Queued tokens come first, without touching the source.
    if (!token_queue.empty()) {
        tok = std::move(token_queue.back());
        token_queue.pop_back();
        return;
    }
    // Clears the fields that read paths may not set, so a stale symbol or width from the previous
    // token does not carry over.
    tok.kind = tk_bad;
    tok.sym = nullptr;
    tok.width = 0;
    // The loop repeats only over blanks and comments. Each other path returns a token.
    for (;;) {
        int c = read_char();
        if (c < 0) {
            tok.kind = tk_eof;
            return;
        }
        const char_class &cc = char_classes[c];
        if (cc.bits & cb_special) {
            switch (c) {
            case ';':
            case '!': {
                skip_line_rest();
                continue;
            }
            case '/': {
                int d = read_char();
                if (d == '*') {
                    skip_block_comment();
                    continue;
                }
                push_back(d);
                // A lone '/' leaves the switch and becomes tk_slash through the single-character
                // case.
                break;
            }
            case '"':
            case '\'':
                read_string(c);
                return;
            // The character after '$' is only peeked and pushed back, so read_number rereads it.
            // "$" without a hex digit is a bad token.
            case '$': {
                int d = read_char();
                push_back(d);
                if (d >= 0 && is_hex_digit(d)) {
                    read_number(c);
                    return;
                }
                tok.kind = tk_bad;
                return;
            }
            case '@': {
                int d = read_char();
                push_back(d);
                if (d >= '0' && d <= '7') {
                    read_number(c);
                    return;
                }
                tok.kind = tk_bad;
                return;
            }
            // Only "<<" and ">>" are tokens. A single '<' or '>' is bad.
            case '<':
            case '>': {
                int d = read_char();
                if (d == c) {
                    tok.kind = c == '<' ? tk_shl : tk_shr;
                    return;
                }
                push_back(d);
                tok.kind = tk_bad;
                return;
            }
            default:
                break;
            }
        }
        // This covers '\n' as tk_eol as well as the fallen-through '/' and '~'.
        if (cc.bits & cb_single) {
            tok.kind = cc.kind;
            return;
        }
        if (cc.bits & cb_name_start) {
            read_name(c);
            return;
        }
        // Digits reach here, since they are neither single nor name starts.
        if (cc.bits & cb_number_char) {
            read_number(c);
            return;
        }
    }
}

} // namespace tesk
