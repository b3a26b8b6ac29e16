// Symbols, sections and items, the expression parser, the directives and the
// grammar of a source line.
#include "tesk.h"

#include <cstring>

namespace tesk {

// Blocks of SYMBOL_BLOCK symbols that never move once allocated, so asm_symbol pointers held in
// tokens, items and records stay valid as the table grows.
std::vector<std::unique_ptr<asm_symbol[]>> symbol_blocks;
// Symbols created so far; symbol i lives in block i / SYMBOL_BLOCK at slot i % SYMBOL_BLOCK.
size_t symbol_count = 0;
// Indexed by section_index; each entry's location is only the saved counter, written by
// select_section when that section is left.
section_state sections[3];
section_index current_section = sec_text;
// Counter of the current section; while a section is current, its saved copy in sections[] is
// stale.
uint32_t location = 0;
// Location at the start of the line; labels of the line take this value.
uint32_t line_start = 0;
// An ik_symdiff item's value is an index into this list.
std::vector<symdiff_rec> symdiffs;
// Set by parse_additive when one symbol is subtracted from another; read by the caller after
// asm_expression returns.
difference_marker diff_marker;

namespace {

// ---------------------------------------------------------------- symbol table

// Names are hashed over their full length; chains are kept per bucket and new
// symbols go to the head of their chain. The buckets double as the table
// fills, so chains stay short whatever the number of symbols.
std::vector<uint32_t> hash_table;   // index + 1 of the first symbol, 0 for none
// Must be a power of two, since lookups mask the hash with size - 1; doubling keeps it one.
constexpr size_t FIRST_BUCKETS = 4096;

// FNV-1a over every byte of the name, the same hash name_table uses.
uint32_t hash_name(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

// Rebuilds every chain in index order, so later symbols end up ahead of earlier ones, as with
// insertion one by one.
void rehash(size_t buckets) {
    hash_table.assign(buckets, 0);
    for (size_t i = 0; i < symbol_count; ++i) {
        asm_symbol *s = symbol_at(uint32_t(i));
        uint32_t &head = hash_table[s->hash & (buckets - 1)];
        s->chain = head;
        head = uint32_t(i + 1);
    }
}

// Names live in blocks that never move; a long name gets a block of its own.
constexpr size_t NAME_BLOCK = 1 << 16;
// Owns every name block; names are kept by pointer and length, with no terminating NUL.
std::vector<std::unique_ptr<char[]>> name_blocks;
char *name_block = nullptr;
// Starts as "full" so that the first short name allocates a block.
size_t name_block_used = NAME_BLOCK;

// Names longer than a quarter block get an exact-size block of their own. Otherwise, when the rest
// of the current block is too small, a fresh block is started and the unused tail of the old one
// is left empty. For example, with 100 bytes left, a 200-byte name opens a new block.
const char *keep_name(std::string_view name) {
    char *p;
    if (name.size() > NAME_BLOCK / 4) {
        name_blocks.push_back(std::make_unique_for_overwrite<char[]>(name.size()));
        p = name_blocks.back().get();
    } else {
        if (NAME_BLOCK - name_block_used < name.size()) {
            name_blocks.push_back(std::make_unique_for_overwrite<char[]>(NAME_BLOCK));
            name_block = name_blocks.back().get();
            name_block_used = 0;
        }
        p = name_block + name_block_used;
        name_block_used += name.size();
    }
    if (!name.empty()) memcpy(p, name.data(), name.size());
    return p;
}

// Labels defined since the last statement: padding moves them to the aligned
// location.
std::vector<asm_symbol *> pending_labels;

} // namespace

// Must run before the first lookup_symbol, which masks with the bucket count of hash_table. Clears
// symbols, names, sections, differences, pending labels and branches together, so no pointer into
// the freed blocks survives.
void symbols_reset() {
    symbol_blocks.clear();
    symbol_count = 0;
    hash_table.assign(FIRST_BUCKETS, 0);
    name_blocks.clear();
    name_block = nullptr;
    name_block_used = NAME_BLOCK;
    for (auto &s : sections) s = section_state{};
    current_section = sec_text;
    location = line_start = 0;
    symdiffs.clear();
    diff_marker = {};
    pending_labels.clear();
    branches.clear();
}

// Finds the symbol of a name, creating it on first sight.
asm_symbol *lookup_symbol(std::string_view name) {
    // With short names, names that share their first eight characters resolve to the same symbol.
    if (settings.short_names && name.size() > 8) name = name.substr(0, 8);
    uint32_t h = hash_name(name);
    // Chains hold index + 1, so 0 ends a chain.
    for (uint32_t i = hash_table[h & (hash_table.size() - 1)]; i; i = symbol_at(i - 1)->chain) {
        asm_symbol *s = symbol_at(i - 1);
        // The stored hash is compared first, so most mismatches skip the string compare.
        if (s->hash == h && s->name() == name) return s;
    }
    // An item keeps index + 1 in 24 bits, so the count cannot pass MAX_SYMBOLS.
    if (symbol_count == MAX_SYMBOLS) asm_fatal(0, "symbol table full");
    // A new block is needed at counts 0, 128, 256, and so on.
    if (symbol_count % SYMBOL_BLOCK == 0) symbol_blocks.push_back(std::make_unique<asm_symbol[]>(SYMBOL_BLOCK));
    asm_symbol *s = &symbol_blocks.back()[symbol_count % SYMBOL_BLOCK];
    s->index = uint32_t(symbol_count);
    ++symbol_count;
    s->name_ptr = keep_name(name);
    s->name_len = uint32_t(name.size());
    s->hash = h;
    // Keeps at most one symbol per bucket on average: the 4097th symbol doubles 4096 buckets to
    // 8192.
    if (symbol_count > hash_table.size()) {
        rehash(hash_table.size() * 2);   // links the new symbol in as well
    } else {
        uint32_t &head = hash_table[h & (hash_table.size() - 1)];
        s->chain = head;
        head = s->index + 1;
    }
    return s;
}

// ---------------------------------------------------------------- sections and items

static uint16_t section_flag(section_index s) {
    return s == sec_text ? sf_text : s == sec_data ? sf_data : sf_bss;
}

static void advance(uint32_t n) {
    // The sum is taken in 64 bits so that it cannot wrap. asm_line_error does not return, so the
    // location is unchanged on overflow.
    if (uint64_t(location) + n > MAX_SECTION_SIZE) asm_line_error("section too large");
    location += n;
}

// Creates an item in the current section and advances the location.
void emit(uint8_t bits, item_kind kind, int32_t value, asm_symbol *sym, uint8_t pc_base) {
    // Data with no symbol is a plain constant.
    if (kind == ik_data && !sym) kind = ik_absolute;
    // A fill's size is its byte count; any other item is bits / 8 bytes, e.g. 16 bits gives 2.
    uint32_t size = kind == ik_fill ? uint32_t(value) : bits / 8u;
    // The bss section keeps no items and only advances its counter, so only zero constants and
    // fills are accepted there.
    if (current_section == sec_bss) {
        if (!((kind == ik_absolute && value == 0) || kind == ik_fill)) asm_line_error("Attempt to initialize bss");
        advance(size);
        return;
    }
    advance(size);
    if (sym) sym->flags |= sf_used;
    // For a symbol difference, value is the symdiffs index, and both of its symbols are marked
    // used.
    if (kind == ik_symdiff) {
        symdiffs[size_t(value)].minuend->flags |= sf_used;
        symdiffs[size_t(value)].subtrahend->flags |= sf_used;
    }
    // Packs the width code, kind, pc base and symbol index + 1 into the item's word.
    emit_item it;
    it.set_bits(bits);
    it.set_kind(kind);
    it.set_pc_base(pc_base);
    it.set_sym(sym);
    it.value = value;
    sections[current_section].items.push_back(it);
}

// Emits count zero bytes: a single byte to reach an even location, then the rest.
void emit_zeros(uint32_t count) {
    if (count == 0) return;
    // Checked before splitting, so an oversized run emits nothing.
    if (uint64_t(location) + count > MAX_SECTION_SIZE) asm_line_error("section too large");
    // For example, location 5 with count 4 gives a byte at 5 and a fill of 3 from 6.
    if (location & 1) {
        emit(8, ik_absolute, 0, nullptr);
        --count;
    }
    if (count) emit(0, ik_fill, int32_t(count), nullptr);
}

// Saves the counter of the section being left and loads the other one. line_start follows, so a
// label later on the same line gets the new section's location.
void select_section(section_index s) {
    sections[current_section].location = location;
    current_section = s;
    location = sections[s].location;
    line_start = location;
}

// Pads with zero bytes and moves the labels of the line to the padded location.
static void pad_and_move_labels(uint32_t count) {
    // Only labels of the current section that sit exactly at the pre-padding location move: a
    // label at 5 before a .dc.w becomes 6.
    if (count == 0) return;
    uint32_t before = location;
    emit_zeros(count);
    for (asm_symbol *s : pending_labels)
        if ((s->flags & section_flag(current_section)) && uint32_t(s->value) == before) s->value = int32_t(location);
}

// ---------------------------------------------------------------- expressions

namespace {

// Bounds the recursion through parentheses; nesting is reset by each asm_expression.
constexpr int MAX_NESTING = 200;
int nesting = 0;

[[noreturn]] void illegal_symbol() { asm_line_error("illegal use of symbol in expression"); }

// A value still carrying a symbol is not a constant.
void need_absolute(const expr_value &v) {
    if (v.sym) illegal_symbol();
}

// A symbol difference can only have constants added to it or subtracted from
// it: one that arose in an operand parsed since `marked` was taken (the
// marker's state then) must not be negated, multiplied, shifted or subtracted.
void no_new_difference(bool marked) {
    // Callers take `marked` before parsing their operand. If the marker is set now but was not
    // then, the difference arose inside this operand; a difference from an earlier operand passes.
    if (diff_marker.set && !marked) illegal_symbol();
}

expr_value parse_shift();

// primary: number, symbol, "(" expression ")"; unary "-" and "~" in front.
expr_value parse_unary() {
    const bool marked = diff_marker.set;
    int negations = 0;
    // '-' and '~' are counted alike. An odd count negates the value and an even count leaves it as
    // it is, e.g. "--5" is 5.
    while (tok.kind == tk_minus || tok.kind == tk_tilde) {
        ++negations;
        next_token();
    }
    insn_token_as_symbol();
    expr_value v;
    switch (tok.kind) {
    case tk_number:
        v.con = tok.value;
        next_token();
        break;
    case tk_symbol: {
        asm_symbol *s = tok.sym;
        // Only a symbol already equated at this point folds to its value; any other symbol stays
        // symbolic, even if it is equated later in the source.
        if (s->flags & sf_equate) v.con = s->value;
        else v.sym = s;
        next_token();
        break;
    }
    case tk_lparen: {
        // An error throws, so no decrement is needed on that path; the next expression resets the
        // count.
        if (++nesting > MAX_NESTING) asm_line_error("expression too deeply nested");
        next_token();
        v = parse_shift();
        if (tok.kind != tk_rparen) asm_line_error("missing ')'");
        --nesting;
        next_token();
        break;
    }
    default:
        asm_line_error("illegal expression");
    }
    if (negations) {
        need_absolute(v);
        no_new_difference(marked);
        // Negation is done in unsigned arithmetic, so INT32_MIN stays INT32_MIN instead of
        // overflowing.
        if (negations & 1) v.con = int32_t(0u - uint32_t(v.con));
    }
    return v;
}

expr_value parse_multiplicative() {
    // Taken before the left operand, so a difference in either operand of *, / or % is rejected.
    const bool marked = diff_marker.set;
    expr_value l = parse_unary();
    while (tok.kind == tk_star || tok.kind == tk_slash || tok.kind == tk_percent) {
        token_kind op = tok.kind;
        next_token();
        expr_value r = parse_unary();
        need_absolute(l);
        need_absolute(r);
        no_new_difference(marked);
        if (op == tk_star) {
            // Unsigned multiply wraps modulo 2^32.
            l.con = int32_t(uint32_t(l.con) * uint32_t(r.con));
        } else if (op == tk_slash) {
            if (r.con == 0) asm_line_error("divison by zero");
            // Division truncates toward zero, e.g. -7 / 2 is -3. INT32_MIN / -1, which would
            // overflow, gives INT32_MIN.
            l.con = (l.con == INT32_MIN && r.con == -1) ? INT32_MIN : l.con / r.con;
        } else {
            if (r.con == 0) asm_line_error("modulo by zero");
            // The remainder takes the dividend's sign, e.g. -7 % 2 is -1. Any value % -1 is 0,
            // which also sidesteps INT32_MIN % -1.
            l.con = (r.con == -1) ? 0 : l.con % r.con;
        }
    }
    return l;
}

expr_value parse_additive() {
    expr_value l = parse_multiplicative();
    while (tok.kind == tk_plus || tok.kind == tk_minus) {
        token_kind op = tok.kind;
        next_token();
        // Taken after the operator, so a difference already on the left may still have constants
        // added or subtracted, as in "a-b-4", but "c-(a-b)" is rejected.
        const bool marked = diff_marker.set;
        expr_value r = parse_multiplicative();
        if (op == tk_minus) no_new_difference(marked);
        if (op == tk_plus) {
            // Symbol plus symbol has no meaning; a symbol plus a constant keeps the symbol.
            if (l.sym && r.sym) illegal_symbol();
            if (!l.sym) l.sym = r.sym;
            l.con = int32_t(uint32_t(l.con) + uint32_t(r.con));
        } else if (l.sym && r.sym) {
            // A second difference in one expression has no meaning.
            if (diff_marker.set) illegal_symbol();
            // The symbols move into the marker and l becomes the zero constant, so any further +
            // or - only adjusts the constant: "a-b+4" leaves marker {a, b} and con 4.
            diff_marker = {l.sym, r.sym, true};
            l = expr_value{};
        } else {
            // A constant minus a symbol is rejected; a symbol minus a constant keeps the symbol.
            if (r.sym) illegal_symbol();
            l.con = int32_t(uint32_t(l.con) - uint32_t(r.con));
        }
    }
    return l;
}

expr_value parse_shift() {
    const bool marked = diff_marker.set;
    expr_value l = parse_additive();
    while (tok.kind == tk_shl || tok.kind == tk_shr) {
        token_kind op = tok.kind;
        next_token();
        expr_value r = parse_additive();
        need_absolute(l);
        need_absolute(r);
        no_new_difference(marked);
        // The count is taken modulo 32, e.g. 1 << 33 is 2. A right shift of a negative value keeps
        // its sign.
        unsigned count = unsigned(r.con) & 31;
        if (op == tk_shl) l.con = int32_t(uint32_t(l.con) << count);
        else l.con = l.con >> count;
    }
    return l;
}

} // namespace

// Parses an expression at the current token; the difference marker is left
// for the caller.
expr_value asm_expression() {
    // The marker and nesting are reset for every expression. On return, a set marker means the
    // value is minuend - subtrahend + con.
    diff_marker = {};
    nesting = 0;
    expr_value v = parse_shift();
    // A symbol left over beside a symbol difference cannot be represented.
    if (diff_marker.set && v.sym) illegal_symbol();
    return v;
}

// An expression that may not be a symbol difference.
static expr_value plain_expression() {
    expr_value v = asm_expression();
    if (diff_marker.set) illegal_symbol();
    return v;
}

// Accepts only a pure constant: no symbol and no difference.
static expr_value absolute_expression() {
    expr_value v = plain_expression();
    need_absolute(v);
    return v;
}

// ---------------------------------------------------------------- directives

namespace {

void define_label(asm_symbol *s) {
    // A section bit or the equate flag makes a symbol defined, so a second label or equate of the
    // same name is rejected.
    if (is_defined(s)) asm_line_error("symbol redefinition");
    s->flags |= uint16_t(sf_used | section_flag(current_section));
    // Labels precede the statement, so line_start equals location here; pending_labels lets
    // padding move the label later.
    s->value = int32_t(line_start);
    pending_labels.push_back(s);
}

void define_equate(asm_symbol *s) {
    next_token();
    // The name is not an equate yet, so an equate that refers to itself keeps a symbol and is
    // rejected.
    expr_value v = asm_expression();
    if (v.sym || diff_marker.set) asm_line_error("illegal equated expression");
    if (is_defined(s)) asm_line_error("symbol redefinition");
    s->flags |= sf_equate | sf_used;
    s->value = v.con;
}

// Appends the characters of a string token, escapes resolved.
void string_elements(const std::string &text, std::vector<int32_t> &out) {
    // After a backslash, 0, b, n, r and t become 0, 8, 10, 13 and 9; any other character is taken
    // literally, e.g. "\\\"" gives '"'. A backslash at the very end is kept as is.
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = uint8_t(text[i]);
        if (c == '\\' && i + 1 < text.size()) {
            c = uint8_t(text[++i]);
            switch (c) {
            case '0': c = 0; break;
            case 'b': c = 8; break;
            case 'n': c = 10; break;
            case 'r': c = 13; break;
            case 't': c = 9; break;
            default: break;
            }
        }
        out.push_back(c);
    }
}

// Holds each element until all are parsed, so padding happens before any item is emitted; for a
// difference, v.sym is the minuend and v.con the constant.
struct dc_element {
    bool diff;
    expr_value v;
    asm_symbol *subtrahend;
};

// Kept between calls so that their capacity is reused.
std::vector<dc_element> dc_list;
std::vector<int32_t> chars;

void directive_dc(bool asciz) {
    // .asciz always emits bytes; otherwise the width comes from the .b, .w or .l suffix.
    int width = asciz ? 8 : tok.width;
    if (!width) asm_line_error(".dc must have width specifier");
    dc_list.clear();
    do {
        next_token();
        if (tok.kind == tk_string) {
            chars.clear();
            string_elements(tok.text, chars);
            for (int32_t c : chars) dc_list.push_back({false, {nullptr, c}, nullptr});
            next_token();
        } else {
            expr_value v = asm_expression();
            if (diff_marker.set) dc_list.push_back({true, {diff_marker.minuend, v.con}, diff_marker.subtrahend});
            else dc_list.push_back({false, v, nullptr});
        }
    } while (tok.kind == tk_comma);
    // Word and long data go to an even location; at location 3, .dc.w starts at 4 and moves the
    // line's labels with it.
    if (width != 8 && (location & 1)) pad_and_move_labels(1);
    for (const dc_element &e : dc_list) {
        if (e.diff) {
            symdiffs.push_back({e.v.sym, e.subtrahend, e.v.con});
            emit(uint8_t(width), ik_symdiff, int32_t(symdiffs.size() - 1), nullptr);
        } else {
            emit(uint8_t(width), ik_data, e.v.con, e.v.sym);
        }
    }
    // Terminating zero byte of .asciz.
    if (asciz) emit(8, ik_absolute, 0, nullptr);
}

void directive_ds() {
    int width = tok.width;
    if (!width) asm_line_error(".ds must have width specifier");
    next_token();
    expr_value v = plain_expression();
    if (width != 8 && (location & 1)) pad_and_move_labels(1);
    need_absolute(v);
    if (v.con < 0) asm_line_error("negative size");
    // Count times element size in 64 bits, so a large count cannot wrap: .ds.l 3 gives 12 bytes.
    uint64_t bytes = uint64_t(uint32_t(v.con)) * uint64_t(width / 8);
    if (uint64_t(location) + bytes > MAX_SECTION_SIZE) asm_line_error("section too large");
    emit_zeros(uint32_t(bytes));
}

// Marks each listed name global and used without defining it.
void directive_globl() {
    do {
        next_token();
        if (tok.kind != tk_symbol) asm_line_error("label expected");
        tok.sym->flags |= sf_global | sf_used;
        next_token();
    } while (tok.kind == tk_comma);
}

void directive_comm() {
    next_token();
    if (tok.kind != tk_symbol) asm_line_error("missing label");
    asm_symbol *s = tok.sym;
    if (is_defined(s)) asm_line_error("symbol redefinition");
    next_token();
    if (tok.kind != tk_comma) asm_line_error("missing ','");
    next_token();
    expr_value v = plain_expression();
    s->value = v.con;
    // The value holds the size; sf_common is not a section bit, so the symbol is still not defined
    // afterwards.
    s->flags |= sf_common | sf_used;
}

void directive_align() {
    next_token();
    expr_value v = absolute_expression();
    if (v.con <= 0) asm_line_error("operand of .align must be > 0");
    // Pads to the next multiple of the operand, which need not be a power of two: at location 10,
    // .align 4 adds 2 bytes to reach 12.
    uint32_t rem = location % uint32_t(v.con);
    if (rem) pad_and_move_labels(uint32_t(v.con) - rem);
}

void directive_org() {
    next_token();
    expr_value v = absolute_expression();
    uint32_t target = uint32_t(v.con);
    // .org can only move forward within the current section, by emitting zeros.
    if (target < location) asm_line_error("attempt to move current location backward");
    if (target - location > MAX_SECTION_SIZE) asm_line_error("section too large");
    emit_zeros(target - location);
}

void directive_sect() {
    next_token();
    switch (tok.kind) {
    case tk_text: select_section(sec_text); break;
    case tk_data: select_section(sec_data); break;
    case tk_bss:
    // The end keyword after .sect selects bss, as bss does.
    case tk_end: select_section(sec_bss); break;
    default: asm_line_error("syntax error");
    }
    next_token();
}

// A statement: a directive or an instruction.
void statement() {
    switch (tok.kind) {
    case tk_text: select_section(sec_text); next_token(); break;
    case tk_data: select_section(sec_data); next_token(); break;
    case tk_bss: select_section(sec_bss); next_token(); break;
    case tk_sect: directive_sect(); break;
    case tk_globl: directive_globl(); break;
    case tk_dc: directive_dc(false); break;
    case tk_asciz: directive_dc(true); break;
    case tk_ds: directive_ds(); break;
    case tk_comm: directive_comm(); break;
    case tk_even:
        if (location & 1) pad_and_move_labels(1);
        next_token();
        break;
    case tk_align: directive_align(); break;
    case tk_org: directive_org(); break;
    case tk_end: next_token(); break;
    case tk_line:
        // Source line record of the compiler: changes no bytes.
        next_token();
        absolute_expression();
        break;
    case tk_insn: assemble_instruction(); break;
    default: asm_line_error("syntax error");
    }
    // Labels may only move with padding done by the statement of their own line.
    pending_labels.clear();
}

// One source line, from its first token to the first token of the next line.
void assemble_line() {
    line_start = location;
    bool equated = false;
    // Any number of "name:" labels may precede a statement; an equate ends the list and takes the
    // rest of the line.
    while (tok.kind == tk_symbol) {
        asm_symbol *s = tok.sym;
        next_token();
        if (tok.kind == tk_colon) {
            define_label(s);
            next_token();
        } else if (tok.kind == tk_equate) {
            define_equate(s);
            equated = true;
            break;
        } else {
            asm_line_error("missing ':'");
        }
    }
    if (!equated && tok.kind != tk_eol) statement();
    if (tok.kind != tk_eol) asm_line_error("end of line expected");
    // The line counter advances and reported is cleared only once the line has been fully read.
    ++line_number;
    reported = false;
    next_token();
}

// Skips the rest of a faulty line and reads the first token of the next one.
void recover() {
    // Errors thrown while skipping are swallowed. At the end of the line, the next line's first
    // token is read; if that read throws, the loop skips that line in turn. Stops at end of file.
    for (;;) {
        if (tok.kind == tk_eof) return;
        if (tok.kind == tk_eol) {
            ++line_number;
            reported = false;
            try {
                next_token();
                return;
            } catch (const line_abort &) {
                continue;
            }
        }
        try {
            next_token();
        } catch (const line_abort &) {
        }
    }
}

} // namespace

// Reads and assembles all source lines.
void assemble_source() {
    try {
        // The very first token can already fail, so it gets the same recovery as a line.
        next_token();
    } catch (const line_abort &) {
        recover();
    }
    while (tok.kind != tk_eof) {
        try {
            assemble_line();
        } catch (const line_abort &) {
            recover();
        }
    }
    // Stores the final counter of the last current section, so all three saved locations are
    // final, and leaves text as the current section.
    select_section(sec_text);
}

} // namespace tesk
