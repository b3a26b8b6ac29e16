// Assembly output in the native syntax that tesk reads: instruction lines,
// labels, sections, reserved storage, the string pool and packed data lines
// (bytes as ".ascii" text where printable, otherwise ".data1", ".data2" and
// ".data4" lists of up to about 60 columns).
#include <cstring>
#include <string>

#include "gen68k.h"

namespace vonk {

namespace {

const char label_prefix[] = "I_";
const char comment_char[] = "!";
const char newline[] = "\n";

// Sections in the order the header fixes: 1 code, 2 data, 3 bss, 4 rom.
enum section_id { sect_none = 0, sect_text = 1, sect_data = 2, sect_bss = 3, sect_rom = 4 };
const char *const section_names[] = {"", ".text", ".data", ".bss", ".rom"};

// Kinds of the open data line; line_none while no data line is open.
enum line_kind { line_byte = 0, line_word = 1, line_long = 2, line_ascii = 3, line_none = 4 };
// The start of each kind of data line: the directive between tabs, and a
// string's opening quote.
const char *const line_starts[] = {"\t.data1\t", "\t.data2\t", "\t.data4\t", "\t.ascii\t\""};

// The output state of the translation unit.
struct native_state {
    section_id section = sect_none;
    long alignment = 0;
    line_kind line = line_none;
    int column = 0;
};
native_state state;

// Text waiting to be written: output is collected here and handed to the
// output stream in large pieces, since most items are a few characters.
char text[1 << 15];
size_t text_length = 0;

void flush_text()
{
    if (text_length > 0) {
        print_out("%.*s", static_cast<int>(text_length), text);
        text_length = 0;
    }
}

// Text that does not fit in what is left of the buffer.
void put_long_text(const char *s, size_t n)
{
    flush_text();
    if (n > sizeof text) {
        print_out("%.*s", static_cast<int>(n), s);
        return;
    }
    std::memcpy(text, s, n);
    text_length = n;
}

inline void put(const char *s, size_t n)
{
    if (text_length + n > sizeof text) {
        put_long_text(s, n);
        return;
    }
    std::memcpy(text + text_length, s, n);
    text_length += n;
}

inline void put(const char *s) { put(s, std::strlen(s)); }

inline void put(char c)
{
    if (text_length == sizeof text)
        flush_text();
    text[text_length++] = c;
}

// Room for n more characters at the end of the buffer (n is small).
inline char *reserve_text(size_t n)
{
    if (text_length + n > sizeof text)
        flush_text();
    char *at = text + text_length;
    text_length += n;
    return at;
}

void put_decimal(long v)
{
    unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    size_t digits = 1;
    for (unsigned long rest = u / 10; rest; rest /= 10)
        ++digits;
    char *at = reserve_text(digits + (v < 0));
    if (v < 0)
        *at++ = '-';
    char *p = at + digits;
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
}

// "0x" and the value in lower-case hexadecimal without leading zeros.
void put_hex(unsigned long v)
{
    size_t digits = 1;
    for (unsigned long rest = v >> 4; rest; rest >>= 4)
        ++digits;
    char *at = reserve_text(digits + 2);
    at[0] = '0';
    at[1] = 'x';
    char *p = at + 2 + digits;
    do {
        *--p = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v);
}

// The native mnemonic of every opcode; the label item has none.
const char *const opcode_names[opcode_count] = {
    "move", "move.l", "move", "add", "add", "add", "add", "sub", "sub", "sub",
    "sub", "muls", "mulu", "divs", "divu", "and", "and", "or", "or", "eor",
    "asl", "lsr", "jmp", "jsr", "bsr", "movem", "rts", "bra", "beq", "bne",
    "blt", "ble", "bgt", "bge", "bhi", "bcc", "bcs", "bls", "btst", "tst",
    "ext", "extb", "lea", "swap", "neg", "not", "cmp", "cmp", "clr", "link",
    "unlk", "pea", "cmp", "dbra", "asr", "rol", "ror", "seq", "sne", "slt",
    "sle", "sgt", "sge", "shi", "scc", "scs", "sls", "st", "nop", "fabs",
    "fneg", "fadd", "fsub", "fdiv", "fmul", "fcmp", "ftst", "fmove", "fmovem", ".line",
    "",
};

// Ends the open data line: the closing quote of a string, then the newline.
void end_line()
{
    if (state.column > 0) {
        if (state.line == line_ascii)
            put('"');
        put(newline);
    }
    state.line = line_none;
    state.column = 0;
}

// Prints ".align" when the request is above 1 and above the current
// alignment; the request becomes the current alignment either way.
void apply_alignment(long align)
{
    if (align > 1 && align > state.alignment)
    {
        put("\t.align\t");
        put_decimal(align);
        put(newline);
    }
    state.alignment = align;
}

// Opens a data line of the kind, ending the open one.
void open_data_line(line_kind kind, long align)
{
    end_line();
    apply_alignment(align);
    put(line_starts[kind], kind == line_ascii ? 9 : 8);
    state.line = kind;
    state.column = 15;
}

// Makes room for one data item of the kind: continues the open line when it
// is of the same kind and not yet 60 columns wide, else opens a new line.
inline void data_item(line_kind kind, long align)
{
    if (state.line == kind && state.column < 60) {
        if (kind != line_ascii)
            put(',');
        return;
    }
    open_data_line(kind, align);
}

void select_section(section_id s, long align)
{
    end_line();
    if (s != state.section) {
        put("\t.sect\t");
        put(section_names[s]);
        put(newline);
        state.section = s;
        state.alignment = 0;
    }
    apply_alignment(align);
}

// The alignments of the data items, fixed by the options for the whole unit
// and asked for by every item: read once at the start of the file.
struct item_alignments {
    long char_align = 1, short_align = 2, long_align = 2, pointer_align = 2;
};
item_alignments aligns;

long char_align() { return aligns.char_align; }
long short_align() { return aligns.short_align; }
long long_align() { return aligns.long_align; }
long pointer_align() { return aligns.pointer_align; }


// A constant expression, written left to right without parentheses.
void putconst(const expr_node *n)
{
    if (!n)
        fatal_error("out68k_a", "putconst", "illegal constant node %d", -1);
    switch (n->kind) {
    case nd_int_const:
    case nd_frame_addr:
        put_decimal(n->ival);
        return;
    case nd_label_addr:
        put(label_prefix);
        put_decimal(static_cast<long>(static_cast<uint32_t>(n->ival)));
        return;
    case nd_name_addr:
        put_external_name(n->name);
        return;
    case nd_sym:
        put_external_name(n->sym ? n->sym->name : "");
        return;
    case nd_text:
        put(n->name);
        return;
    case nd_add:
        if (put_symbol_difference(n, [](char sign) { put(sign); }, [](const expr_node *t) { putconst(t); },
                                  [](long v) { put_decimal(v); }))
            return;
        putconst(n->left);
        put('+');
        putconst(n->right);
        return;
    case nd_sub:
        if (put_symbol_difference(n, [](char sign) { put(sign); }, [](const expr_node *t) { putconst(t); },
                                  [](long v) { put_decimal(v); }))
            return;
        putconst(n->left);
        put_subtracted_terms(n->right, [](char sign) { put(sign); }, [](const expr_node *t) { putconst(t); });
        return;
    case nd_neg:
        put('-');
        putconst(n->left);
        return;
    case nd_cast:
        putconst(n->left);
        return;
    default:
        fatal_error("out68k_a", "putconst", "illegal constant node %d", static_cast<int>(n->kind));
    }
}

void putop(opcode op)
{
    if (op < 0 || op >= opc_label || !opcode_names[op][0])
        fatal_error("out68k_a", "putop", "illegal opcode %d", static_cast<int>(op));
    put('\t');
    put(opcode_names[op]);
}

void putlen(int32_t length)
{
    switch (length) {
    case len_none: return;
    case len_byte: put(".b"); return;
    case len_word: put(".w"); return;
    case len_long: put(".l"); return;
    case len_single: put(".s"); return;
    case len_double: put(".d"); return;
    case len_extended: put(".x"); return;
    default: fatal_error("out68k_a", "putlen", "illegal length field %d", static_cast<int>(length));
    }
}

// The registers of a movem list, from bit 0 up, separated by "/".
void put_mask(int32_t mask)
{
    if (static_cast<uint32_t>(mask) >> register_count)
        fatal_error("out68k_a", "putamode", "illegal register in list 0x%lx", static_cast<unsigned long>(mask));
    const char *sep = "";
    for (int r = 0; r < register_count; ++r) {
        if (!(mask & (1L << r)))
            continue;
        put(sep);
        put(is_dreg(r) ? "d" : is_areg(r) ? "a" : "fp");
        put_decimal(r & 7);
        sep = "/";
    }
}

// A register of a bank: the bank's letter(s) and the number within it.
void put_register(const char *bank, int n)
{
    put(bank);
    put(static_cast<char>('0' + (n & 7)));
}

void putamode(const operand *ap, int32_t length)
{
    int n = ap->reg;
    switch (ap->mode) {
    case mode_dreg: put_register("d", n); return;
    case mode_areg: put_register("a", n); return;
    case mode_freg: put_register("fp", n); return;
    case mode_ind:
        put_register("(a", n);
        put(')');
        return;
    case mode_postinc:
        put_register("(a", n);
        put(")+");
        return;
    case mode_predec:
        put_register("-(a", n);
        put(')');
        return;
    case mode_disp:
        putconst(ap->offset);
        put_register("(a", n);
        put(')');
        return;
    case mode_index_dl:
    case mode_index_dw:
        putconst(ap->offset);
        put_register("(a", n);
        put_register(",d", ap->index_reg);
        put(ap->mode == mode_index_dl ? ".l)" : ".w)");
        return;
    case mode_index_al:
        putconst(ap->offset);
        put_register("(a", n);
        put_register(",a", ap->index_reg);
        put(".l)");
        return;
    case mode_pcrel:
        putconst(ap->offset);
        put("(pc)");
        return;
    case mode_pcrel_areg:
        putconst(ap->offset);
        put_register("(a", n);
        put(",pc)");
        return;
    case mode_direct:
    case mode_text:
    case mode_line:
        putconst(ap->offset);
        return;
    case mode_immed:
        put('#');
        if (ap->offset && ap->offset->kind == nd_int_const) {
            long v = ap->offset->ival;
            if (length == len_byte)
                v &= 0xFF;
            else if (length == len_word)
                v &= 0xFFFF;
            put_decimal(v);
        } else {
            putconst(ap->offset);
        }
        return;
    case mode_mask_src:
    case mode_mask_dst:
        put_mask(ap->number);
        return;
    default:
        fatal_error("out68k_a", "putamode", "illegal address mode %d", static_cast<int>(ap->mode));
    }
}

// ---------------------------------------------------------------------------
// The operations of the table.
// ---------------------------------------------------------------------------

void native_instruction(const code_item *item)
{
    end_line();
    putop(item->op);
    putlen(item->length);
    if (item->oper1) {
        put('\t');
        putamode(item->oper1, item->length);
        if (item->oper2) {
            if (item->op == opc_line) {
                put(newline);
                put(comment_char);
                put(">>>>\t");
            } else {
                put(',');
            }
            putamode(item->oper2, item->length);
        }
    }
    put(newline);
}

void native_reference(symbol_rec *sym);

void native_global_label(symbol_rec *sym)
{
    native_reference(sym);
    end_line();
    put_external_name(sym->name);
    put(':');
    put(newline);
}

void native_local_label(uint32_t label)
{
    end_line();
    put(label_prefix);
    put_decimal(static_cast<long>(label));
    put(':');
    put(newline);
}

void native_byte(uint32_t value)
{
    value &= 0xFF;
    if (value >= 32 && value <= 126 && value != '\\' && value != '"') {
        data_item(line_ascii, char_align());
        put(static_cast<char>(value));
        state.column += 1;
        return;
    }
    if (state.line == line_ascii)
        end_line();
    data_item(line_byte, char_align());
    put_hex(value);
    state.column += 4;
}

void native_word(uint32_t value)
{
    data_item(line_word, short_align());
    put_hex(value & 0xFFFF);
    state.column += 6;
}

void native_long(uint32_t value)
{
    data_item(line_long, long_align());
    put_hex(value);
    state.column += 10;
}

void expression_item(line_kind kind, long align, expr_node *value)
{
    data_item(kind, align);
    putconst(value);
    state.column += 10;
}

void native_byte_expr(expr_node *value) { expression_item(line_byte, char_align(), value); }
void native_word_expr(expr_node *value) { expression_item(line_word, short_align(), value); }
void native_long_expr(expr_node *value) { expression_item(line_long, long_align(), value); }
void native_pointer_expr(expr_node *value) { expression_item(line_long, pointer_align(), value); }

void native_storage(symbol_rec *sym)
{
    select_section(sect_bss, type_align(sym->type));
    if (sym->storage == st_static)
        native_local_label(static_cast<uint32_t>(sym->value));
    else
        native_global_label(sym);
    put("\t.space\t");
    put_decimal(sym->type->size > 0 ? sym->type->size : 0);
    put(newline);
}

void native_code_section(int align) { select_section(sect_text, align); }
void native_data_section(int align) { select_section(sect_data, align); }
void native_const_section(int align) { select_section(opt_separate ? sect_data : sect_text, align); }

// Every pending literal under its label, oldest first, each with its zero.
void native_string_pool()
{
    string_entry *oldest_first = nullptr;
    while (string_pool) {
        string_entry *e = string_pool;
        string_pool = e->next;
        e->next = oldest_first;
        oldest_first = e;
    }
    if (opt_trad)
        native_data_section(static_cast<int>(char_align()));
    else
        native_const_section(static_cast<int>(char_align()));
    for (const string_entry *e = oldest_first; e; e = e->next) {
        native_local_label(static_cast<uint32_t>(e->label));
        const auto *bytes = reinterpret_cast<const unsigned char *>(e->text);
        for (int32_t i = 0; i < e->length; ++i)
            native_byte(bytes[i]);
        native_byte(0);
    }
    end_line();
}

// Prints nothing; the collected text is written.
void native_file_end() { flush_text(); }

void native_file_start()
{
    state = native_state{};
    text_length = 0;
    aligns = {type_align(type_char), type_align(type_short), type_align(type_long), type_align(type_void_ptr)};
    put(comment_char);
    put(" Generated by ");
    put(program_name);
    put(' ');
    put(version_text);
    put(' ');
    put(release_date_text);
    put(" (" __DATE__ ") from \"");
    put(input_name ? input_name : "<stdin>");
    put('"');
    put(newline);
    select_section(sect_text, 0);
    select_section(sect_rom, 0);
    select_section(sect_data, 0);
    select_section(sect_bss, 0);
}

void native_reference(symbol_rec *sym)
{
    if (sym->flags & sf_referenced)
        return;
    sym->flags |= sf_referenced;
    if (sym->storage != st_global)
        return;
    end_line();
    put("\t.extern ");
    put_external_name(sym->name);
    put(newline);
}

void native_float(double value) { native_long(to_ieee_single(value)); }

void native_double(double value)
{
    uint32_t w[2];
    to_ieee_double(value, w);
    native_long(w[0]);
    native_long(w[1]);
}

void native_long_double(double value)
{
    uint32_t w[3];
    to_long_double_words(value, w);
    native_long(w[0]);
    native_long(w[1]);
    native_long(w[2]);
}

} // namespace

const output_ops native_output = {
    native_instruction,  native_global_label, native_local_label,  native_byte,         native_word,
    native_long,         native_byte_expr,    native_word_expr,    native_long_expr,    native_pointer_expr,
    native_storage,      native_string_pool,  native_file_end,     native_file_start,   native_reference,
    native_code_section, native_data_section, native_const_section, native_float,       native_double,
    native_long_double,
};

const output_ops &output() { return opt_output_syntax == syntax_section ? section_output : native_output; }

void put_text(const char *s) { put(s); }
void put_text(char c) { put(c); }
void put_decimal_text(long v) { put_decimal(v); }

void put_external_name(const char *name)
{
    if (name[0] != '.' && opt_prefix)
        put(opt_prefix);
    put(name);
}

void end_output_line()
{
    if (opt_output_syntax == syntax_section)
        end_section_line();
    else
        end_line();
}

void flush_output_text() { flush_text(); }

} // namespace vonk
