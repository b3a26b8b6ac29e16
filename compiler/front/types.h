// Type records of the compiler: kinds, the predefined types, sharing of equal
// records, equality/compatibility/composition, sizes and alignments for the
// 68000 target, value ranges and promotions.
#pragma once
#include <cstdint>

namespace vonk {

struct symbol_table;

// Type kinds; the numbering is shared with the code generator and indexes
// the alignment table.
enum type_kind : int {
    ty_void = 0,
    ty_char = 1,
    ty_char_u = 2,
    ty_uchar = 3,
    ty_schar = 4,
    ty_short = 5,
    ty_ushort = 6,
    ty_int16 = 7,
    ty_uint16 = 8,
    ty_int32 = 9,
    ty_uint32 = 10,
    ty_long = 11,
    ty_ulong = 12,
    ty_float = 13,
    ty_double = 14,
    ty_ldouble = 15,
    ty_pointer16 = 16,
    ty_pointer = 17,
    ty_struct = 18,
    ty_union = 19,
    ty_class = 20,
    ty_func = 21,
    ty_bitfield = 22,
    ty_ubitfield = 23,
    ty_ellipsis = 24,
    ty_kind_count = 25
};

// Qualifier bits.
enum : uint8_t { q_const = 1, q_volatile = 2, q_restrict = 4 };

// Type flag bits.
enum : uint8_t {
    tf_array = 0x01,      // an array among the pointer kinds; every declared function type
    tf_prototype = 0x04,  // a function type with a parameter type list
    tf_enum = 0x08        // an integer type standing for an enumeration
};

struct type_desc {
    type_kind kind;
    uint8_t qual;
    uint8_t flags;
    int size;              // bytes, -1 while unknown
    type_desc *ref;        // pointer target, array element, function result
    type_desc *chain;      // next record of the same sharing bucket
    const char *name;      // text used when a message names the type
    union {
        const int32_t *range;       // integer and pointer kinds: {min, max}
        long count;                 // arrays: element count, -1 when not given
        symbol_table **table;       // structures and functions: holder of the member/parameter table
        struct {
            uint8_t width;
            uint8_t offset;
        } bits;                     // bit fields
    } info;
};

// Predefined records, built by build_predefined_types.
extern type_desc *type_void, *type_long, *type_ulong, *type_char, *type_uchar, *type_schar,
    *type_short, *type_ushort, *type_int, *type_uint, *type_float, *type_double, *type_ldouble,
    *type_string, *type_char_ptr, *type_void_ptr, *type_func_int, *type_ellipsis;

// Templates used by the declaration parser.
extern type_desc *template_array, *template_enum, *template_struct, *template_union,
    *template_class;

// Value ranges of the integer kinds, indexed by kind (absent for the others).
extern const int32_t *const kind_range[ty_kind_count];

// Builds every predefined record from the options; called once at start-up.
void build_predefined_types();

type_desc *make_type(const type_desc *tmpl, type_desc *ref);
type_desc *copy_type(const type_desc *t);
type_desc *qualify_type(type_desc *t, int qual);
bool type_equal(const type_desc *a, const type_desc *b);
bool type_compatible(const type_desc *a, const type_desc *b);
bool params_equal(const symbol_table *a, const symbol_table *b);
bool params_compatible(const symbol_table *a, const symbol_table *b);
type_desc *composite_type(type_desc *a, type_desc *b);
type_desc *promote_arg_type(type_desc *t);
type_desc *promote_param_type(type_desc *t);
int type_align(const type_desc *t);
bool size_unknown(type_desc *t);
bool need_size(type_desc *t);
bool value_fits(int32_t value, const type_desc *source, const type_desc *target);
bool range_fits(const type_desc *a, const type_desc *b);
void check_qualifiers(const type_desc *first, const type_desc *second);
int32_t truncate_value(int32_t value, const type_desc *t);

// A pointer to the given type, shared; an array of the given element type
// with count elements (-1: unknown), private when its size is known.
type_desc *pointer_to(type_desc *t);
type_desc *array_of(type_desc *elem, long count);
// Recomputes the sizes of an array chain whose element size became known.
void fix_array_size(type_desc *t);
// The member or parameter table of a structure or function type.
symbol_table *type_table(const type_desc *t);

inline bool is_integral(const type_desc *t) { return t->kind >= ty_char && t->kind <= ty_ulong; }
inline bool is_floating(const type_desc *t) { return t->kind >= ty_float && t->kind <= ty_ldouble; }
inline bool is_arithmetic(const type_desc *t) { return is_integral(t) || is_floating(t); }
inline bool is_pointer(const type_desc *t) { return t->kind == ty_pointer16 || t->kind == ty_pointer; }
inline bool is_bitfield(const type_desc *t) { return t->kind == ty_bitfield || t->kind == ty_ubitfield; }
inline bool is_scalar_type(const type_desc *t) { return is_arithmetic(t) || is_pointer(t) || is_bitfield(t); }
inline bool is_structure(const type_desc *t) { return t->kind >= ty_struct && t->kind <= ty_class; }
inline bool is_array(const type_desc *t) { return is_pointer(t) && (t->flags & tf_array); }
inline bool is_function(const type_desc *t) { return t->kind == ty_func; }
bool is_signed(const type_desc *t);
bool is_unsigned(const type_desc *t);
inline bool is_function_or_pointer(const type_desc *t)
{
    return t->kind == ty_func || (is_pointer(t) && t->ref && t->ref->kind == ty_func);
}
// Plain char in either signedness setting.
inline bool is_plain_char(const type_desc *t) { return t->kind == ty_char || t->kind == ty_char_u; }

} // namespace vonk
