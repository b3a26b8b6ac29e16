// The one seam between the target-neutral compiler (front end and middle)
// and a code generator. The front end and middle call only these entry
// points; a code generator fills one backend_ops table. The null back end
// (used by -code=no and by tests) accepts every call and writes nothing.
#pragma once
#include <cstdint>

namespace vonk {

struct expr_node;
struct stmt_node;
struct symbol_rec;
struct type_desc;

// One address inside initialised data: the bytes at `offset` (size 1, 2 or
// 4) hold the value of the constant address expression `value` (label or
// name plus constant offset; the bytes themselves are left zero).
struct init_reloc {
    int32_t offset;
    int32_t size;
    expr_node *value;
};

// The initial value of one object as its target bytes (big-endian) plus the
// places that hold addresses.
struct init_data {
    const unsigned char *bytes;
    int32_t size;
    const init_reloc *relocs;   // in ascending offset order
    int32_t reloc_count;
};

// Where initialised data goes.
enum data_section : int32_t {
    data_sect_data = 0,    // writable data
    data_sect_const = 1    // read-only data (initial values copied into automatic aggregates)
};

struct backend_ops {
    const char *name;
    // Start and end of the translation unit (header, section order; the
    // remaining string literals and the end of the output).
    void (*begin_unit)();
    void (*end_unit)();
    // A checked function body: analyses and compiles the whole function.
    void (*function_body)(symbol_rec *function, stmt_node *body, int32_t line, const char *line_text);
    // An initialised object: a global (sym set, label 0) or a static under
    // a compiler label (label > 0; sym may be null for anonymous constant
    // data). align is the object's alignment in bytes.
    void (*define_object)(symbol_rec *sym, int32_t label, data_section section, int32_t align,
                          const init_data *data);
    // An uninitialised object with static duration (global or static).
    void (*reserve_object)(symbol_rec *sym);
    // A name that is imported or exported (declared once per symbol).
    void (*declare_reference)(symbol_rec *sym);
    // The pending string literals are written out.
    void (*flush_strings)();
    // The label of the pooled floating constant of the given floating type.
    int32_t (*float_constant)(double value, type_desc *type);
    // A fatal error stops the run: whatever output is pending is written.
    void (*fatal_flush)();
    // The target's bytes of a floating value of the given floating type
    // (type->size bytes, most significant first), for initialised data.
    void (*float_bytes)(double value, type_desc *type, unsigned char *bytes);
};

// The back end in use for this run (never null).
extern const backend_ops *backend;
// The back end that writes nothing.
extern const backend_ops null_backend;

} // namespace vonk
