// Assembly output in the SECTION syntax of outside assemblers (the
// SECTION/XDEF/XREF family): upper-case mnemonics naming the exact
// instruction form, "DC.B"/"DC.W"/"DC.L" data lists in hexadecimal,
// "DS" lines for alignment and storage, XDEF and XREF declarations. The
// text goes through the same collected output as the native syntax.
#include <cstring>

#include "gen68k.h"

namespace vonk {

namespace section_syntax {

// Local labels print as this prefix followed by the decimal label number, both where they are
// defined and where a constant names one.
const char label_prefix[] = "I_";
// Starts the header line and the extra operand line that section_instruction writes for opc_line.
const char comment_char[] = ";";
const char newline[] = "\n";

// The values index section_names. sect_none is the starting state, so the first select_section of
// any real section always prints a SECTION line.
enum section_id { sect_none = 0, sect_text = 1, sect_data = 2, sect_bss = 3, sect_rom = 4 };
const char *const section_names[] = {"", "TEXT", "DATA", "BSS", "ROM"};

// The first three values index line_directives. line_none only marks that no data line is open and
// never indexes the array.
enum line_kind { line_byte = 0, line_word = 1, line_long = 2, line_none = 3 };
const char *const line_directives[] = {"DC.B", "DC.W", "DC.L"};

// Output position kept between calls: the current section, the alignment already known in it, the
// kind of the open data line, and an estimated column that decides when a data line is broken.
struct section_state {
    section_id section = sect_none;
    long alignment = 0;
    line_kind line = line_none;
    int column = 0;
};
// One shared instance; section_file_start resets it, so every file starts with no section and no
// open line.
section_state state;

// The exact mnemonic of every opcode; the label item has none.
const char *const opcode_names[opcode_count] = {
    "MOVE", "MOVEQ", "MOVEA", "ADD", "ADDI", "ADDQ", "ADDA", "SUB", "SUBI", "SUBQ",
    "SUBA", "MULS", "MULU", "DIVS", "DIVU", "AND", "ANDI", "OR", "ORI", "EOR",
    "ASL", "LSR", "JMP", "JSR", "BSR", "MOVEM", "RTS", "BRA", "BEQ", "BNE",
    "BLT", "BLE", "BGT", "BGE", "BHI", "BCC", "BCS", "BLS", "BTST", "TST",
    "EXT", "EXTB", "LEA", "SWAP", "NEG", "NOT", "CMP", "CMPA", "CLR", "LINK",
    "UNLK", "PEA", "CMPI", "DBRA", "ASR", "ROL", "ROR", "SEQ", "SNE", "SLT",
    "SLE", "SGT", "SGE", "SHI", "SCC", "SCS", "SLS", "ST", "NOP", "FABS",
    "FNEG", "FADD", "FSUB", "FDIV", "FMUL", "FCMP", "FTST", "FMOVE", "FMOVEM", "COMMENT",
    "",
};

// "0x" and the value in lower-case hexadecimal.
void put_hex(unsigned long v)
{
    char digits[24];
    char *p = digits + sizeof digits;
    *--p = '\0';
    // Digits are written backwards from the end of the buffer. The do-while makes zero print as
    // "0x0". For example, v = 0x2a writes 'a', then '2', then the prefix, giving "0x2a".
    do {
        *--p = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v);
    *--p = 'x';
    *--p = '0';
    put_text(p);
}

// "$" and the value in upper-case hexadecimal.
void put_dollar_hex(unsigned long v)
{
    char digits[24];
    char *p = digits + sizeof digits;
    *--p = '\0';
    // Same backward build as put_hex, with '$' and upper-case digits; 255 gives "$FF".
    do {
        *--p = "0123456789ABCDEF"[v & 15];
        v >>= 4;
    } while (v);
    *--p = '$';
    put_text(p);
}

void end_line()
{
    // A column of 0 means nothing was written after the line start, so no newline is added.
    // Setting line to line_none makes the next data_item begin a new directive.
    if (state.column > 0)
        put_text(newline);
    state.line = line_none;
    state.column = 0;
}

// Only word and long alignment can be written ("DS.W 0", "DS.L 0"); any
// other request just becomes the current alignment.
void apply_alignment(long align)
{
    // Prints only when the request is stricter than the alignment already known. With a known
    // alignment of 2, a request of 4 prints "DS.L 0". The stored alignment then becomes the
    // request even when it is smaller, so after a 2 a later 4 prints again.
    if ((align == 2 || align == 4) && align > state.alignment)
        put_text(align == 2 ? "\tDS.W\t0\n" : "\tDS.L\t0\n");
    state.alignment = align;
}

void data_item(line_kind kind, long align)
{
    // Same directive with the column under 60: only a comma is written and the value follows on
    // the same line. Alignment is applied only when a line starts, so continued items are not
    // aligned one by one.
    if (state.line == kind && state.column < 60) {
        put_text(',');
        return;
    }
    end_line();
    apply_alignment(align);
    put_text('\t');
    put_text(line_directives[kind]);
    put_text('\t');
    state.line = kind;
    // Fixed estimate for the tab, directive and tab just written; hex_item and expression_item add
    // their own widths to it.
    state.column = 15;
}

void select_section(section_id s, long align)
{
    // The open data line is always closed first, so no DC list runs across a section change.
    end_line();
    if (s != state.section) {
        put_text("\tSECTION\t");
        put_text(section_names[s]);
        put_text(newline);
        state.section = s;
        // The position inside the newly selected section is unknown, so the known alignment drops
        // to 0 and the apply_alignment below prints a DS line when one is requested.
        state.alignment = 0;
    }
    apply_alignment(align);
}

// All data alignments come from type_align, so they follow the same type sizes as the rest of the
// generator.
long char_align() { return type_align(type_char); }
long short_align() { return type_align(type_short); }
long long_align() { return type_align(type_long); }
long pointer_align() { return type_align(type_void_ptr); }


void putconst(const expr_node *n)
{
    // Null and unknown node kinds are fatal. Frame addresses print as plain decimal numbers, like
    // integers.
    if (!n)
        fatal_error("out68k_q", "putconst", "illegal constant node %d", -1);
    switch (n->kind) {
    case nd_int_const:
    case nd_frame_addr:
        put_decimal_text(n->ival);
        return;
    case nd_label_addr:
        put_text(label_prefix);
        // The value goes through uint32_t, so a label number prints as its unsigned 32-bit value
        // and never with a minus sign.
        put_decimal_text(static_cast<long>(static_cast<uint32_t>(n->ival)));
        return;
    case nd_name_addr:
        put_external_name(n->name);
        return;
    case nd_sym:
        put_external_name(n->sym ? n->sym->name : "");
        return;
    case nd_text:
        put_text(n->name);
        return;
    case nd_add:
    case nd_sub:
        // A true result from put_symbol_difference ends the case, the expression having been
        // written through these callbacks. Otherwise a sum prints as left+right and a difference
        // term by term.
        if (put_symbol_difference(n, [](char sign) { put_text(sign); }, [](const expr_node *t) { putconst(t); },
                                  [](long v) { put_decimal_text(v); }))
            return;
        if (n->kind == nd_add) {
            putconst(n->left);
            put_text('+');
            putconst(n->right);
            return;
        }
        putconst(n->left);
        put_subtracted_terms(n->right, [](char sign) { put_text(sign); }, [](const expr_node *t) { putconst(t); });
        return;
    case nd_neg:
        put_text('-');
        putconst(n->left);
        return;
    // A cast prints nothing of its own, only its operand.
    case nd_cast:
        putconst(n->left);
        return;
    default:
        fatal_error("out68k_q", "putconst", "illegal constant node %d", static_cast<int>(n->kind));
    }
}

void putop(opcode op)
{
    // Negative opcodes, opc_label and everything after it, and entries with an empty name are all
    // fatal.
    if (op < 0 || op >= opc_label || !opcode_names[op][0])
        fatal_error("out68k_q", "putop", "illegal opcode %d", static_cast<int>(op));
    put_text('\t');
    put_text(opcode_names[op]);
}

void putlen(int32_t length)
{
    switch (length) {
    case len_none: return;
    case len_byte: put_text(".B"); return;
    case len_word: put_text(".W"); return;
    case len_long: put_text(".L"); return;
    case len_single: put_text(".S"); return;
    case len_double: put_text(".D"); return;
    case len_extended: put_text(".X"); return;
    default: fatal_error("out68k_q", "putlen", "illegal length field %d", static_cast<int>(length));
    }
}

// Only the low three bits of n become the digit, so n = 9 prints the bank followed by "1". The
// bank string may carry leading syntax such as "(A" or ",D".
void put_register(const char *bank, int n)
{
    put_text(bank);
    put_text(static_cast<char>('0' + (n & 7)));
}

void put_mask(int32_t mask)
{
    // Bits at or above register_count are fatal. The others print in register order, joined by
    // "/".
    if (static_cast<uint32_t>(mask) >> register_count)
        fatal_error("out68k_q", "putamode", "illegal register in list 0x%lx", static_cast<unsigned long>(mask));
    const char *sep = "";
    for (int r = 0; r < register_count; ++r) {
        if (!(mask & (1L << r)))
            continue;
        put_text(sep);
        put_register(is_dreg(r) ? "D" : is_areg(r) ? "A" : "FP", r);
        sep = "/";
    }
}

void putamode(const operand *ap, int32_t length)
{
    int n = ap->reg;
    switch (ap->mode) {
    case mode_dreg: put_register("D", n); return;
    case mode_areg: put_register("A", n); return;
    case mode_freg: put_register("FP", n); return;
    case mode_ind:
        put_register("(A", n);
        put_text(')');
        return;
    case mode_postinc:
        put_register("(A", n);
        put_text(")+");
        return;
    case mode_predec:
        put_register("-(A", n);
        put_text(')');
        return;
    case mode_disp:
        putconst(ap->offset);
        put_register("(A", n);
        put_text(')');
        return;
    case mode_index_dl:
    case mode_index_dw:
        putconst(ap->offset);
        put_register("(A", n);
        put_register(",D", ap->index_reg);
        put_text(ap->mode == mode_index_dl ? ".L)" : ".W)");
        return;
    case mode_index_al:
        putconst(ap->offset);
        put_register("(A", n);
        put_register(",A", ap->index_reg);
        put_text(".L)");
        return;
    case mode_pcrel:
        putconst(ap->offset);
        put_text("(PC)");
        return;
    case mode_pcrel_areg:
        putconst(ap->offset);
        put_register("(a", n);
        put_text(",PC)");
        return;
    // These modes print only their constant expression, with no syntax around it.
    case mode_direct:
    case mode_text:
    case mode_line:
        putconst(ap->offset);
        return;
    case mode_immed:
        put_text('#');
        // Integer immediates are cut to the instruction size: -1 prints as #255 with len_byte and
        // #65535 with len_word. Long values print signed.
        if (ap->offset && ap->offset->kind == nd_int_const) {
            long v = ap->offset->ival;
            if (length == len_byte)
                v &= 0xFF;
            else if (length == len_word)
                v &= 0xFFFF;
            put_decimal_text(v);
        } else {
            putconst(ap->offset);
        }
        return;
    case mode_mask_src:
    case mode_mask_dst:
        put_mask(ap->number);
        return;
    default:
        fatal_error("out68k_q", "putamode", "illegal address mode %d", static_cast<int>(ap->mode));
    }
}

// ---------------------------------------------------------------------------
// The operations of the table.
// ---------------------------------------------------------------------------

void section_instruction(const code_item *item)
{
    end_line();
    putop(item->op);
    putlen(item->length);
    if (item->oper1) {
        put_text('\t');
        putamode(item->oper1, item->length);
        if (item->oper2) {
            // For opc_line the second operand is not joined by a comma; it goes on a new line that
            // starts with comment_char and ">>>>".
            if (item->op == opc_line) {
                put_text(newline);
                put_text(comment_char);
                put_text(">>>>\t");
            } else {
                put_text(',');
            }
            putamode(item->oper2, item->length);
        }
    }
    put_text(newline);
}

// Declared ahead because a global label first emits its XDEF or XREF.
void section_reference(symbol_rec *sym);

void section_global_label(symbol_rec *sym)
{
    // The XDEF or XREF comes out at most once per symbol, before the label line itself.
    section_reference(sym);
    end_line();
    put_external_name(sym->name);
    put_text(':');
    put_text(newline);
}

void section_local_label(uint32_t label)
{
    end_line();
    put_text(label_prefix);
    put_decimal_text(static_cast<long>(label));
    put_text(':');
    put_text(newline);
}

void hex_item(line_kind kind, long align, unsigned long value, int width)
{
    data_item(kind, align);
    // Longs print in the "$" upper-case form, bytes and words in the "0x" form. width estimates
    // the characters added, which moves the column toward the 60 limit.
    if (kind == line_long)
        put_dollar_hex(value);
    else
        put_hex(value);
    state.column += width;
}

// Masking keeps the value within its size: section_byte(0x1234) prints 0x34.
void section_byte(uint32_t value) { hex_item(line_byte, char_align(), value & 0xFF, 4); }
void section_word(uint32_t value) { hex_item(line_word, short_align(), value & 0xFFFF, 6); }
void section_long(uint32_t value) { hex_item(line_long, long_align(), value, 10); }

void expression_item(line_kind kind, long align, expr_node *value)
{
    data_item(kind, align);
    putconst(value);
    // Every expression counts as 10 columns, whatever the length of its text.
    state.column += 10;
}

void section_byte_expr(expr_node *value) { expression_item(line_byte, char_align(), value); }
void section_word_expr(expr_node *value) { expression_item(line_word, short_align(), value); }
void section_long_expr(expr_node *value) { expression_item(line_long, long_align(), value); }
// Pointers are DC.L items aligned for the pointer type, so they can continue an open DC.L line of
// longs.
void section_pointer_expr(expr_node *value) { expression_item(line_long, pointer_align(), value); }

void section_storage(symbol_rec *sym)
{
    // The object is placed in BSS aligned for its type. Statics are defined by the local label
    // number in sym->value, all others as global labels, and a size that is not positive reserves
    // 0 bytes.
    select_section(sect_bss, type_align(sym->type));
    if (sym->storage == st_static)
        section_local_label(static_cast<uint32_t>(sym->value));
    else
        section_global_label(sym);
    put_text("\tDS.B\t");
    put_decimal_text(sym->type->size > 0 ? sym->type->size : 0);
    put_text(newline);
}

void section_code_section(int align) { select_section(sect_text, align); }
void section_data_section(int align) { select_section(sect_data, align); }
// Constant data goes to DATA when opt_separate is set, and to TEXT otherwise.
void section_const_section(int align) { select_section(opt_separate ? sect_data : sect_text, align); }

void section_string_pool()
{
    // Reversing the list in place empties string_pool and emits its entries in the reverse of
    // their stored order, each one exactly once.
    string_entry *oldest_first = nullptr;
    while (string_pool) {
        string_entry *e = string_pool;
        string_pool = e->next;
        e->next = oldest_first;
        oldest_first = e;
    }
    if (opt_trad)
        section_data_section(static_cast<int>(char_align()));
    else
        section_const_section(static_cast<int>(char_align()));
    for (const string_entry *e = oldest_first; e; e = e->next) {
        section_local_label(static_cast<uint32_t>(e->label));
        const auto *bytes = reinterpret_cast<const unsigned char *>(e->text);
        // Each string becomes its length bytes plus one zero byte, so a 3-byte string gives four
        // DC.B values. Consecutive bytes share DC.B lines up to the column limit.
        for (int32_t i = 0; i < e->length; ++i)
            section_byte(bytes[i]);
        section_byte(0);
    }
    // Closes the last DC.B line.
    end_line();
}

void section_file_end() { flush_output_text(); }

void section_file_start()
{
    // Resets the state, writes the header comment, then selects each section once, so every file
    // opens with SECTION lines for TEXT, ROM, DATA and BSS in that order and is left in BSS.
    state = section_state{};
    put_text(comment_char);
    put_text(" Generated by ");
    put_text(program_name);
    put_text(' ');
    put_text(version_text);
    put_text(' ');
    put_text(release_date_text);
    // __DATE__ is the day this compiler was built, not the day of the output.
    put_text(" (" __DATE__ ") from \"");
    put_text(input_name ? input_name : "<stdin>");
    put_text('"');
    put_text(newline);
    select_section(sect_text, 0);
    select_section(sect_rom, 0);
    select_section(sect_data, 0);
    select_section(sect_bss, 0);
}

void section_reference(symbol_rec *sym)
{
    // The sf_referenced flag makes each symbol pass through here once. It is set before the
    // storage test, so other symbols are also skipped on later calls. Globals get XDEF and externs
    // get XREF.
    if (sym->flags & sf_referenced)
        return;
    sym->flags |= sf_referenced;
    if (sym->storage != st_global && sym->storage != st_extern)
        return;
    end_line();
    put_text(sym->storage == st_global ? "\tXDEF " : "\tXREF ");
    put_external_name(sym->name);
    put_text(newline);
}

// A float is one long holding its IEEE single bits. A double is two longs in the order
// to_ieee_double fills them, and a long double is three longs.
void section_float(double value) { section_long(to_ieee_single(value)); }

void section_double(double value)
{
    uint32_t w[2];
    to_ieee_double(value, w);
    section_long(w[0]);
    section_long(w[1]);
}

void section_long_double(double value)
{
    uint32_t w[3];
    to_long_double_words(value, w);
    section_long(w[0]);
    section_long(w[1]);
    section_long(w[2]);
}

} // namespace section_syntax

using namespace section_syntax;

// Positional initialiser: each entry must stand in the member order of output_ops.
const output_ops section_output = {
    section_instruction,  section_global_label, section_local_label,   section_byte,       section_word,
    section_long,         section_byte_expr,    section_word_expr,     section_long_expr,  section_pointer_expr,
    section_storage,      section_string_pool,  section_file_end,      section_file_start, section_reference,
    section_code_section, section_data_section, section_const_section, section_float,      section_double,
    section_long_double,
};

// Lets code outside section_syntax close an open data line before writing text of its own.
void end_section_line() { section_syntax::end_line(); }

} // namespace vonk
