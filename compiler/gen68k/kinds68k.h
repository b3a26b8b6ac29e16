// Classes of type kinds as the 68000 generator sees them: the width of an
// integer value decides the instruction size, its signedness the
// instruction choice.
#pragma once
#include "types.h"

namespace vonk {

inline bool is_char_kind(int k) { return k >= ty_char && k <= ty_schar; }
inline bool is_word_kind(int k) { return k >= ty_short && k <= ty_uint16; }
inline bool is_long_kind(int k) { return k >= ty_int32 && k <= ty_ulong; }
inline bool is_float_kind(int k) { return k >= ty_float && k <= ty_ldouble; }
inline bool is_pointer_kind(int k) { return k == ty_pointer16 || k == ty_pointer; }
inline bool is_struct_kind(int k) { return k >= ty_struct && k <= ty_class; }
inline bool is_unsigned_kind(int k)
{
    return k == ty_char_u || k == ty_uchar || k == ty_ushort || k == ty_uint16 || k == ty_uint32 ||
           k == ty_ulong || is_pointer_kind(k) || k == ty_ubitfield;
}
// 32-bit integers, pointers and functions: values that fill a long word.
inline bool is_long_value_kind(int k) { return is_long_kind(k) || is_pointer_kind(k) || k == ty_func; }

// Byte size of a value of type t as an instruction size (pointers and
// functions are addresses of 4 bytes).
inline int value_size(const type_desc *t)
{
    if (is_pointer_kind(t->kind) || t->kind == ty_func)
        return 4;
    return t->size;
}

} // namespace vonk
