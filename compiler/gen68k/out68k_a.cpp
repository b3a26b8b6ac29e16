// Assembly output in the native syntax that tesk reads: instruction lines,
// labels, sections, reserved storage, the string pool and packed data lines
// (bytes as ".ascii" text where printable, otherwise ".data1", ".data2" and
// ".data4" lists of up to about 60 columns).
#include <cstring>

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
const char *const line_directives[] = {".data1", ".data2", ".data4", ".ascii"};

// The output state of the translation unit.
struct native_state {
    section_id section = sect_none;
    long alignment = 0;
    line_kind line = line_none;
    int column = 0;
};
native_state state;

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
            print_out("\"");
        print_out("%s", newline);
    }
    state.line = line_none;
    state.column = 0;
}

// Prints ".align" when the request is above 1 and above the current
// alignment; the request becomes the current alignment either way.
void apply_alignment(long align)
{
    if (align > 1 && align > state.alignment)
        print_out("\t.align\t%ld%s", align, newline);
    state.alignment = align;
}

// Makes room for one data item of the kind: continues the open line when it
// is of the same kind and not yet 60 columns wide, else opens a new line.
void data_item(line_kind kind, long align)
{
    if (state.line == kind && state.column < 60) {
        if (kind != line_ascii)
            print_out(",");
        return;
    }
    end_line();
    apply_alignment(align);
    print_out("\t%s\t%s", line_directives[kind], kind == line_ascii ? "\"" : "");
    state.line = kind;
    state.column = 15;
}

void select_section(section_id s, long align)
{
    end_line();
    if (s != state.section) {
        print_out("\t.sect\t%s%s", section_names[s], newline);
        state.section = s;
        state.alignment = 0;
    }
    apply_alignment(align);
}

long char_align() { return type_align(type_char); }
long short_align() { return type_align(type_short); }
long long_align() { return type_align(type_long); }
long pointer_align() { return type_align(type_void_ptr); }

// A constant expression, written left to right without parentheses.
void putconst(const expr_node *n)
{
    if (!n)
        fatal_error("out68k_a", "putconst", "illegal constant node %d", -1);
    switch (n->kind) {
    case nd_int_const:
    case nd_frame_addr:
        print_out("%ld", static_cast<long>(n->ival));
        return;
    case nd_label_addr:
        print_out("%s%u", label_prefix, static_cast<unsigned>(n->ival));
        return;
    case nd_name_addr:
        put_external_name(n->name);
        return;
    case nd_sym:
        put_external_name(n->sym ? n->sym->name : "");
        return;
    case nd_text:
        print_out("%s", n->name);
        return;
    case nd_add:
        putconst(n->left);
        print_out("+");
        putconst(n->right);
        return;
    case nd_sub:
        putconst(n->left);
        print_out("-");
        putconst(n->right);
        return;
    case nd_neg:
        print_out("-");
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
    print_out("\t%s", opcode_names[op]);
}

void putlen(int32_t length)
{
    switch (length) {
    case len_none: return;
    case len_byte: print_out(".b"); return;
    case len_word: print_out(".w"); return;
    case len_long: print_out(".l"); return;
    case len_single: print_out(".s"); return;
    case len_double: print_out(".d"); return;
    case len_extended: print_out(".x"); return;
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
        if (is_dreg(r))
            print_out("%sd%d", sep, r);
        else if (is_areg(r))
            print_out("%sa%d", sep, r - 8);
        else
            print_out("%sfp%d", sep, r - 16);
        sep = "/";
    }
}

void putamode(const operand *ap, int32_t length)
{
    int n = ap->reg & 7;
    switch (ap->mode) {
    case mode_dreg: print_out("d%d", n); return;
    case mode_areg: print_out("a%d", n); return;
    case mode_ind: print_out("(a%d)", n); return;
    case mode_postinc: print_out("(a%d)+", n); return;
    case mode_predec: print_out("-(a%d)", n); return;
    case mode_freg: print_out("fp%d", n); return;
    case mode_disp:
        putconst(ap->offset);
        print_out("(a%d)", n);
        return;
    case mode_index_dl:
    case mode_index_dw:
        putconst(ap->offset);
        print_out("(a%d,d%d.%c)", n, ap->index_reg & 7, ap->mode == mode_index_dl ? 'l' : 'w');
        return;
    case mode_index_al:
        putconst(ap->offset);
        print_out("(a%d,a%d.l)", n, ap->index_reg & 7);
        return;
    case mode_pcrel:
        putconst(ap->offset);
        print_out("(pc)");
        return;
    case mode_pcrel_areg:
        putconst(ap->offset);
        print_out("(a%d,pc)", n);
        return;
    case mode_direct:
    case mode_text:
    case mode_line:
        putconst(ap->offset);
        return;
    case mode_immed:
        print_out("#");
        if (ap->offset && ap->offset->kind == nd_int_const) {
            long v = ap->offset->ival;
            if (length == len_byte)
                v &= 0xFF;
            else if (length == len_word)
                v &= 0xFFFF;
            print_out("%ld", v);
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
        print_out("\t");
        putamode(item->oper1, item->length);
        if (item->oper2) {
            if (item->op == opc_line)
                print_out("%s%s>>>>\t", newline, comment_char);
            else
                print_out(",");
            putamode(item->oper2, item->length);
        }
    }
    print_out("%s", newline);
}

void native_reference(symbol_rec *sym);

void native_global_label(symbol_rec *sym)
{
    native_reference(sym);
    end_line();
    put_external_name(sym->name);
    print_out(":%s", newline);
}

void native_local_label(uint32_t label)
{
    end_line();
    print_out("%s%u:%s", label_prefix, label, newline);
}

void native_byte(uint32_t value)
{
    value &= 0xFF;
    if (value >= 32 && value <= 126 && value != '\\' && value != '"') {
        data_item(line_ascii, char_align());
        print_out("%c", static_cast<int>(value));
        state.column += 1;
        return;
    }
    if (state.line == line_ascii)
        end_line();
    data_item(line_byte, char_align());
    print_out("0x%lx", static_cast<unsigned long>(value));
    state.column += 4;
}

void native_word(uint32_t value)
{
    data_item(line_word, short_align());
    print_out("0x%lx", static_cast<unsigned long>(value & 0xFFFF));
    state.column += 6;
}

void native_long(uint32_t value)
{
    data_item(line_long, long_align());
    print_out("0x%lx", static_cast<unsigned long>(value));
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
    print_out("\t.space\t%ld%s", static_cast<long>(sym->type->size > 0 ? sym->type->size : 0), newline);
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

void native_file_end() {}

void native_file_start()
{
    state = native_state{};
    print_out("%s Generated by %s %s %s (%s) from \"%s\"%s", comment_char, program_name, version_text,
              release_date_text, __DATE__, input_name ? input_name : "<stdin>", newline);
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
    print_out("\t.extern ");
    put_external_name(sym->name);
    print_out("%s", newline);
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

const output_ops &output() { return native_output; }

void put_external_name(const char *name)
{
    if (name[0] == '.')
        print_out("%s", name);
    else
        print_out("%s%s", opt_prefix ? opt_prefix : "", name);
}

void end_output_line() { end_line(); }

} // namespace vonk
