// The back end that writes nothing: used when code generation is off and by
// tests of the front end and middle. Every entry point accepts its call and
// returns at once; a floating constant gets no label.
#include "backend.h"

namespace vonk {

namespace {

void null_begin_unit() {}
void null_end_unit() {}
void null_function_body(symbol_rec *, stmt_node *, int32_t, const char *) {}
void null_define_object(symbol_rec *, int32_t, data_section, int32_t, const init_data *) {}
void null_reserve_object(symbol_rec *) {}
void null_declare_reference(symbol_rec *) {}
void null_flush_strings() {}
int32_t null_float_constant(double, type_desc *) { return 0; }
void null_fatal_flush() {}
void null_float_bytes(double, type_desc *, unsigned char *) {}

} // namespace

const backend_ops null_backend = {
    "null",
    null_begin_unit,
    null_end_unit,
    null_function_body,
    null_define_object,
    null_reserve_object,
    null_declare_reference,
    null_flush_strings,
    null_float_constant,
    null_fatal_flush,
    null_float_bytes,
};

const backend_ops *backend = &null_backend;

} // namespace vonk
