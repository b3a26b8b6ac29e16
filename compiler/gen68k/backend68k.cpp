// The 68000 code generator's back-end table: the entry points the front end
// and middle call, mapped onto the generator and the selected output syntax.
#include "backend68k.h"

#include "gen68k.h"

namespace vonk {

namespace {

void m68k_begin_unit()
{
    reset_float_pool();
    code_head = code_tail = nullptr;
    switch_tables = nullptr;
    init_register_attributes();
    output().out_file_start();
}

void m68k_end_unit()
{
    output().out_string_pool();
    output().out_file_end();
}

void m68k_function_body(symbol_rec *function, stmt_node *body, int32_t line, const char *line_text)
{
    compile_function(function, body, line, line_text);
}

bool printable(unsigned char c) { return c >= 32 && c <= 126; }

// The bytes of one object between its relocations. In an object aligned to
// at least 2, four bytes at a multiple of 4 of which none is a printable
// character (numbers, mostly) are one long item; all other bytes are byte
// items, so that text comes out as text (the output packs both into lines).
void put_bytes(const unsigned char *bytes, int32_t from, int32_t to, int32_t align)
{
    const output_ops &out = output();
    for (int32_t i = from; i < to;) {
        if (align >= 2 && i % 4 == 0 && i + 4 <= to && !printable(bytes[i]) && !printable(bytes[i + 1]) &&
            !printable(bytes[i + 2]) && !printable(bytes[i + 3])) {
            out.out_long(static_cast<uint32_t>(bytes[i]) << 24 | static_cast<uint32_t>(bytes[i + 1]) << 16 |
                         static_cast<uint32_t>(bytes[i + 2]) << 8 | bytes[i + 3]);
            i += 4;
        } else {
            out.out_byte(bytes[i]);
            ++i;
        }
    }
}

// An address held in the object's data: the expression in an item of the
// field's size.
void put_relocation(const init_reloc &r)
{
    const output_ops &out = output();
    switch (r.size) {
    case 1: out.out_byte_expr(r.value); return;
    case 2: out.out_word_expr(r.value); return;
    case 4: out.out_pointer_expr(r.value); return;
    default: fatal_error("out68k_a", "define_object", "illegal relocation size %d", static_cast<int>(r.size));
    }
}

// An initialised object: its section with the alignment, its label, and its
// bytes with the addresses in place.
void m68k_define_object(symbol_rec *sym, int32_t label, data_section section, int32_t align, const init_data *data)
{
    const output_ops &out = output();
    if (section == data_sect_const)
        out.out_const_section(align);
    else
        out.out_data_section(align);
    if (label > 0)
        out.out_local_label(static_cast<uint32_t>(label));
    else
        out.out_global_label(sym);
    int32_t at = 0;
    for (int32_t i = 0; i < data->reloc_count; ++i) {
        const init_reloc &r = data->relocs[i];
        put_bytes(data->bytes, at, r.offset, align);
        put_relocation(r);
        at = r.offset + r.size;
    }
    put_bytes(data->bytes, at, data->size, align);
    end_output_line();
}

void m68k_reserve_object(symbol_rec *sym) { output().out_storage(sym); }

void m68k_declare_reference(symbol_rec *sym) { output().out_reference(sym); }

void m68k_flush_strings() { output().out_string_pool(); }

int32_t m68k_float_constant(double value, type_desc *type) { return pooled_float_constant(value, type); }

// A fatal stop: the pending literals and the code list are written and no
// data line is left open, so the output stays readable by the assembler.
void m68k_fatal_flush()
{
    output().out_string_pool();
    flush_code_list();
    end_output_line();
    flush_output_text();
}

void m68k_float_bytes(double value, type_desc *type, unsigned char *bytes) { float_bytes(value, type, bytes); }

} // namespace

const backend_ops m68k_backend = {
    "68000",
    m68k_begin_unit,
    m68k_end_unit,
    m68k_function_body,
    m68k_define_object,
    m68k_reserve_object,
    m68k_declare_reference,
    m68k_flush_strings,
    m68k_float_constant,
    m68k_fatal_flush,
    m68k_float_bytes,
};

} // namespace vonk
