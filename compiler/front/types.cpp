// Type records: predefined types, sharing, equality and compatibility,
// composition, sizes, alignments, value ranges and promotions.
#include "types.h"

#include <climits>
#include <cstring>
#include <vector>

#include "symbol.h"
#include "vonk.h"

namespace vonk {

type_desc *type_void, *type_long, *type_ulong, *type_char, *type_uchar, *type_schar, *type_short,
    *type_ushort, *type_int, *type_uint, *type_float, *type_double, *type_ldouble, *type_string,
    *type_char_ptr, *type_void_ptr, *type_func_int, *type_ellipsis;
type_desc *template_array, *template_enum, *template_struct, *template_union, *template_class;

namespace {

const int32_t range_schar[2] = {-128, 127};
const int32_t range_uchar[2] = {0, 255};
const int32_t range_short[2] = {-32768, 32767};
const int32_t range_ushort[2] = {0, 65535};
const int32_t range_int32[2] = {INT32_MIN, INT32_MAX};
const int32_t range_uint32[2] = {0, -1};

// Alignment of each kind on the 68000: bytes for void and the character
// kinds, words for everything else.
const int align_table[ty_kind_count] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
                                        2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

// Sharing buckets, keyed by content; the table grows with the number of
// shared records so that lookups stay short.
std::vector<type_desc *> share_buckets;
// How many records are chained in share_buckets. make_type grows the table once this reaches the
// bucket count, which keeps the average chain at one record or fewer.
size_t share_count;

size_t share_key(int kind, int qual, int size, const type_desc *ref, int flags, long count)
{
    // The referenced record's address is mixed with each keyed field by multiplying by 31. The
    // final xor folds high bits into the low bits that the bucket mask keeps, so records that
    // differ only in upper bits still spread out.
    size_t h = reinterpret_cast<uintptr_t>(ref) >> 3;
    h = h * 31 + static_cast<unsigned>(kind);
    h = h * 31 + static_cast<unsigned>(qual);
    h = h * 31 + static_cast<unsigned>(size);
    h = h * 31 + static_cast<unsigned>(flags);
    h = h * 31 + static_cast<size_t>(count);
    h ^= h >> 17;
    return h;
}

size_t key_of(const type_desc *t)
{
    // Must key exactly the fields make_type keys: only the array and enumeration flags, and a
    // count only for arrays. If the two differed, a grow would move a record into a bucket that
    // lookups never probe.
    return share_key(t->kind, t->qual, t->size, t->ref, t->flags & (tf_array | tf_enum),
                     is_array(t) ? t->info.count : 0);
}

void grow_share_buckets()
{
    // The first call makes 256 buckets and every later call doubles them, so the count stays a
    // power of two and masking the key with size minus one picks a bucket. Rehashing reverses
    // chain order, which is harmless because lookups compare every keyed field.
    std::vector<type_desc *> fresh(share_buckets.empty() ? 256 : share_buckets.size() * 2, nullptr);
    for (type_desc *head : share_buckets) {
        while (head) {
            type_desc *next = head->chain;
            size_t b = key_of(head) & (fresh.size() - 1);
            head->chain = fresh[b];
            fresh[b] = head;
            head = next;
        }
    }
    share_buckets.swap(fresh);
}

type_desc *new_type_record()
{
    // Records come from the global pool and are never freed one by one; they last until the whole
    // global pool is released.
    return static_cast<type_desc *>(pool_alloc_global(sizeof(type_desc)));
}

symbol_table **new_holder(symbol_table *table)
{
    // A one-word slot that holds the member or parameter table. A null table is replaced by a
    // fresh empty global table, so every holder made here points at a table.
    auto **holder = static_cast<symbol_table **>(pool_alloc_global(sizeof(symbol_table *)));
    *holder = table ? table : new_table_global();
    return holder;
}

bool shareable_kind(int kind)
{
    // The plain arithmetic kinds and both pointer kinds. Arrays use the pointer kind with the
    // array flag, so they are shareable too unless array_of keeps them private.
    return (kind >= ty_void && kind <= ty_ulong) || kind == ty_pointer16 || kind == ty_pointer;
}

// Templates of the predefined types; some are adjusted from the options
// before the shared records are made.
type_desc make_template(type_kind kind, int size, const char *name, int flags = 0)
{
    // Value-initialised, so qualifiers, the referenced type and info start at zero.
    type_desc t{};
    t.kind = kind;
    t.size = size;
    t.name = name;
    t.flags = static_cast<uint8_t>(flags);
    // An array template starts with count -1, meaning no dimension given.
    if (kind == ty_pointer && (flags & tf_array))
        t.info.count = -1;
    return t;
}

// Guards recursion through parameter lists of nested function types.
int type_nesting;
// Past this depth, types_match answers true and composite_type returns its first operand unchanged
// instead of recursing further.
constexpr int max_type_nesting = 400;

} // namespace

// The {low, high} pair of each kind, or nullptr where a kind has no integer range. make_type
// stores it in info.range for plain and pointer kinds, and value_fits treats nullptr as any value
// fits.
const int32_t *const kind_range[ty_kind_count] = {
    nullptr,      range_schar,  range_uchar,  range_uchar, range_schar, range_short, range_ushort,
    range_short,  range_ushort, range_int32,  range_uint32, range_int32, range_uint32, nullptr,
    nullptr,      nullptr,      range_ushort, range_uint32, nullptr,     nullptr,     nullptr,
    nullptr,      nullptr,      nullptr,      nullptr};

symbol_table *type_table(const type_desc *t)
{
    // Yields nullptr for kinds other than structure and function, and for a record without a
    // holder.
    if (!t || !(is_structure(t) || t->kind == ty_func) || !t->info.table)
        return nullptr;
    return *t->info.table;
}

// Returns the record for the template's kind, qualifiers, size, name and
// array/enumeration flags over the given referenced type; records of the
// plain kinds are shared.
type_desc *make_type(const type_desc *tmpl, type_desc *ref)
{
    // Only the array and enumeration flags reach the new record; any other template flags are
    // dropped here.
    int flags = tmpl->flags & (tf_array | tf_enum);
    // A pointer to a function always gets its own record, never a shared one.
    bool share = shareable_kind(tmpl->kind) && !(ref && ref->kind == ty_func);
    // The dimension is part of the key, so an array of 3 and an array of 4 over the same element
    // get different records.
    long count = (tmpl->kind == ty_pointer && (flags & tf_array)) ? tmpl->info.count : 0;
    size_t key = 0;
    if (share) {
        if (share_buckets.empty())
            grow_share_buckets();
        key = share_key(tmpl->kind, tmpl->qual, tmpl->size, ref, flags, count);
        // A match needs every keyed field to be equal, so key collisions only lengthen the search.
        for (type_desc *t = share_buckets[key & (share_buckets.size() - 1)]; t; t = t->chain) {
            if (t->kind == tmpl->kind && t->qual == tmpl->qual && t->size == tmpl->size &&
                t->ref == ref && (t->flags & (tf_array | tf_enum)) == flags &&
                (!is_array(t) || t->info.count == count))
                return t;
        }
    }
    type_desc *t = new_type_record();
    *t = type_desc{};
    t->kind = tmpl->kind;
    t->qual = tmpl->qual;
    t->flags = static_cast<uint8_t>(flags);
    t->size = tmpl->size;
    t->ref = ref;
    t->chain = nullptr;
    t->name = tmpl->name;
    // info is filled by kind. Arrays keep their count, plain and pointer kinds point at their
    // range, and structures and functions get a new holder over the template's table or a fresh
    // one. Any other kind copies the template's info.
    if (t->kind == ty_pointer && (flags & tf_array))
        t->info.count = count;
    else if (t->kind <= ty_ulong || is_pointer(t))
        t->info.range = kind_range[t->kind];
    else if (is_structure(t) || t->kind == ty_func)
        t->info.table = new_holder(type_table(tmpl));
    else
        t->info = tmpl->info;
    if (share) {
        // Growth happens before insertion. For example, inserting while 256 records are in 256
        // buckets first doubles the table to 512.
        if (share_count >= share_buckets.size())
            grow_share_buckets();
        size_t b = key & (share_buckets.size() - 1);
        t->chain = share_buckets[b];
        share_buckets[b] = t;
        ++share_count;
    }
    return t;
}

// A private deep copy: pointer and array chains are copied down to their
// first non-pointer type; a function copy gets a new, empty parameter table.
type_desc *copy_type(const type_desc *t)
{
    type_desc *head = nullptr;
    type_desc **link = &head;
    // Each record is copied until one that is neither a pointer nor a function. For pointer to
    // pointer to int, three records are copied, including the int. A copied structure still shares
    // its holder with the original; a copied function gets a new, empty holder and the walk
    // continues into its result type.
    while (t) {
        type_desc *c = new_type_record();
        *c = *t;
        // A copy is never linked into a sharing chain.
        c->chain = nullptr;
        *link = c;
        if (c->kind == ty_func) {
            c->info.table = new_holder(nullptr);
            link = &c->ref;
            t = t->ref;
            continue;
        }
        if (!is_pointer(c))
            break;
        link = &c->ref;
        t = t->ref;
    }
    return head;
}

// The type with the given qualifiers. A qualified enumeration is shared per
// enumeration: it refers to the unqualified enumeration type, which keeps its
// identity (and name) through any number of qualifications.
type_desc *qualify_type(type_desc *t, int qual)
{
    if (!t || t->qual == qual)
        return t;
    type_desc tmpl = *t;
    tmpl.qual = static_cast<uint8_t>(qual);
    type_desc *ref = t->ref;
    // For an enumeration that is not an array, the base is the unqualified enumeration, taken from
    // ref when t is already qualified. Asking for the base's own qualifiers returns the base
    // itself, so const enum e made non-const again gives back the original record.
    if ((t->flags & (tf_enum | tf_array)) == tf_enum) {
        type_desc *base = t->ref ? t->ref : t;
        if (base->qual == qual)
            return base;
        ref = base;
    }
    type_desc *r = make_type(&tmpl, ref);
    // A fresh unshared record takes the original's full flags, for example the prototype flag that
    // make_type drops. It also takes the original's info, except for functions and structures,
    // which already hold a holder over the same table.
    if (r->ref == t->ref && !shareable_kind(r->kind)) {
        // Unshared kinds keep everything but the qualifiers of the original.
        r->flags = t->flags;
        if (r->kind != ty_func && !is_structure(r))
            r->info = t->info;
    }
    return r;
}

type_desc *pointer_to(type_desc *t)
{
    // Made once, on the first call.
    static type_desc tmpl = make_template(ty_pointer, 4, "pointer");
    return make_type(&tmpl, t);
}

// An array of count elements (-1: not given). Arrays whose size cannot be
// computed yet are private, so that they can be completed later.
type_desc *array_of(type_desc *elem, long count)
{
    type_desc tmpl = *template_array;
    tmpl.info.count = count;
    int esize = elem ? elem->size : -1;
    if (count >= 0 && esize >= 0) {
        long long total = static_cast<long long>(count) * esize;
        // Overflow is reported and the array falls back to one element. For example, 1,000,000,000
        // elements of 4 bytes is about 4e9, which is over INT_MAX, so the result gets count 1 and
        // size 4.
        if (total > INT_MAX) {
            report_message(57, "array");
            tmpl.info.count = count = 1;
            total = esize;
        }
        tmpl.size = static_cast<int>(total);
        return make_type(&tmpl, elem);
    }
    tmpl.size = -1;
    // An array without a dimension goes through make_type with size -1.
    if (count < 0)
        return make_type(&tmpl, elem);
    // The dimension is known but the element size is not, so the record is private. fix_array_size
    // can then set its size later without changing a record others share.
    type_desc *t = new_type_record();
    *t = tmpl;
    t->chain = nullptr;
    t->ref = elem;
    return t;
}

void fix_array_size(type_desc *t)
{
    // Collect the chain of arrays, then compute sizes from the innermost out.
    std::vector<type_desc *> chain;
    for (type_desc *a = t; a && is_array(a); a = a->ref)
        chain.push_back(a);
    // Sizes are computed from the innermost array outward. For int[2][3] with both unsized, the
    // inner becomes 3*4 = 12 and the outer 2*12 = 24. Arrays already sized, without a dimension or
    // without an element are skipped, and an overflowing product leaves -1.
    for (size_t i = chain.size(); i-- > 0;) {
        type_desc *a = chain[i];
        if (a->size >= 0 || a->info.count < 0 || !a->ref)
            continue;
        // An array element is checked by its size field. Any other element asks size_unknown,
        // which may complete a structure through its tag.
        if (is_array(a->ref) ? a->ref->size < 0 : size_unknown(a->ref))
            continue;
        long long total = static_cast<long long>(a->info.count) * a->ref->size;
        a->size = total > INT_MAX ? -1 : static_cast<int>(total);
    }
}

bool is_signed(const type_desc *t)
{
    // A kind can be neither signed nor unsigned, for example floating or structure kinds.
    // value_fits then takes its mixed-sign comparison.
    switch (t->kind) {
    case ty_char: case ty_schar: case ty_short: case ty_int16: case ty_int32: case ty_long:
    case ty_bitfield:
        return true;
    default:
        return false;
    }
}

bool is_unsigned(const type_desc *t)
{
    switch (t->kind) {
    case ty_char_u: case ty_uchar: case ty_ushort: case ty_uint16: case ty_uint32: case ty_ulong:
    case ty_pointer16: case ty_pointer: case ty_ubitfield:
        return true;
    default:
        return false;
    }
}

namespace {

// Shared walk of type_equal (strict) and type_compatible (loose): pointer
// chains are followed iteratively, parameter lists recursively.
bool types_match(const type_desc *a, const type_desc *b, bool strict)
{
    for (;;) {
        if (a == b)
            return true;
        // Two nulls were already accepted by the identity test above, so a single null never
        // matches.
        if (!a || !b || a->kind != b->kind)
            return false;
        // In strict mode qualifiers must agree at every level of a pointer chain.
        if (strict && a->qual != b->qual)
            return false;
        if (is_pointer(a)) {
            // In loose mode a pointer to void on either side matches any pointer at that level.
            if (!strict && ((a->ref && a->ref->kind == ty_void) || (b->ref && b->ref->kind == ty_void)))
                return true;
            a = a->ref;
            b = b->ref;
            continue;
        }
        if (is_structure(a))
            return type_table(a) == type_table(b);
        if (a->kind == ty_func) {
            if (type_nesting >= max_type_nesting)
                return true;
            ++type_nesting;
            bool ok = strict ? params_equal(type_table(a), type_table(b))
                             : params_compatible(type_table(a), type_table(b));
            --type_nesting;
            if (!ok)
                return false;
            a = a->ref;
            b = b->ref;
            continue;
        }
        // Any other kinds match on kind alone; sizes are not compared.
        return true;
    }
}

bool params_match(const symbol_table *a, const symbol_table *b, bool strict)
{
    // A missing or empty parameter list matches any list. Otherwise both lists must have the same
    // length and matching types in order.
    if (a == b || !a || !b || !a->first || !b->first)
        return true;
    const symbol_rec *p = a->first, *q = b->first;
    for (; p && q; p = p->next, q = q->next)
        if (!types_match(p->type, q->type, strict))
            return false;
    return !p && !q;
}

} // namespace

bool type_equal(const type_desc *a, const type_desc *b) { return types_match(a, b, true); }
bool type_compatible(const type_desc *a, const type_desc *b) { return types_match(a, b, false); }
bool params_equal(const symbol_table *a, const symbol_table *b) { return params_match(a, b, true); }
bool params_compatible(const symbol_table *a, const symbol_table *b) { return params_match(a, b, false); }

// Merges what b knows into a (array dimensions, parameter lists) when the two
// are strictly equal distinct records; shared records are never changed.
type_desc *composite_type(type_desc *a, type_desc *b)
{
    if (!a || !b || a == b || !type_equal(a, b))
        return a;
    if (is_pointer(a)) {
        // A dimensionless array takes the dimensioned record. For example, int[] with int[5] gives
        // b, the int[5].
        if (is_array(a) && a->info.count < 0 && is_array(b) && b->info.count >= 0)
            return b;
        if (type_nesting >= max_type_nesting)
            return a;
        ++type_nesting;
        type_desc *r = composite_type(a->ref, b->ref);
        --type_nesting;
        if (r == a->ref)
            return a;
        // Returns b when only the merged referenced type differed and b otherwise looks the same.
        // Otherwise a new private pointer is made over the merged type.
        if (r == b->ref && a->qual == b->qual && a->flags == b->flags)
            return b;
        type_desc *c = new_type_record();
        *c = *a;
        c->chain = nullptr;
        c->ref = r;
        return c;
    }
    if (a->kind == ty_func) {
        symbol_table *pa = type_table(a), *pb = type_table(b);
        // When a has no parameter list, b's function type is taken whole.
        if (!pa || !pa->first)
            return b;
        if (type_nesting >= max_type_nesting)
            return a;
        ++type_nesting;
        type_desc *r = composite_type(a->ref, b->ref);
        // The merged result type and parameter types are written into both function records, so
        // both declarations see the composite.
        a->ref = b->ref = r;
        if (pb && pa != pb) {
            for (symbol_rec *p = pa->first, *q = pb->first; p && q; p = p->next, q = q->next) {
                type_desc *m = composite_type(p->type, q->type);
                p->type = q->type = m;
            }
        }
        --type_nesting;
        return a;
    }
    return a;
}

type_desc *promote_arg_type(type_desc *t)
{
    switch (t->kind) {
    case ty_char_u: case ty_uchar: case ty_ushort:
        // An unsigned small kind promotes to unsigned int when it is as wide as int. With 16-bit
        // int, unsigned short becomes unsigned int; otherwise it becomes int.
        return t->size == type_int->size ? type_uint : type_int;
    case ty_char: case ty_schar: case ty_short:
        return type_int;
    case ty_float:
        return type_double;
    case ty_func:
        return type_func_int;
    default:
        return t;
    }
}

type_desc *promote_param_type(type_desc *t)
{
    if (t->kind == ty_float)
        return t;
    // Float parameters stay float and every pointer becomes a pointer to void. All other types
    // promote as arguments do.
    if (is_pointer(t))
        return type_void_ptr;
    return promote_arg_type(t);
}

int type_align(const type_desc *t)
{
    while (is_array(t) && t->ref)
        t = t->ref;
    if (is_structure(t)) {
        // Without opt_align a structure uses its table entry. With it, a structure is aligned to
        // its widest member's alignment, and never less than char's.
        if (!opt_align)
            return align_table[t->kind];
        int a = align_table[ty_char];
        if (const symbol_table *m = type_table(t))
            for (const symbol_rec *s = m->first; s; s = s->next)
                if (s->storage == st_member && s->type) {
                    int sa = type_align(s->type);
                    if (sa > a)
                        a = sa;
                }
        return a;
    }
    if (is_bitfield(t))
        return align_table[type_int->kind];
    // A kind outside the table is given word alignment.
    if (t->kind < 0 || t->kind >= ty_kind_count)
        return 2;
    return align_table[t->kind];
}

// Whether the size of the type is still unknown; an incomplete structure
// that has since been completed takes the size now bound to its tag, and an
// array over it is recomputed.
bool size_unknown(type_desc *t)
{
    while (t->size == -1) {
        if (is_structure(t)) {
            const symbol_table *m = type_table(t);
            if (!m || !m->first)
                return true;
            // An incomplete structure completed since takes its size from the tag now visible
            // under its name, but only when that tag uses the same member table.
            symbol_rec *tag = find_tag(t->name);
            if (!tag || !tag->type || tag->type->size == -1 || type_table(tag->type) != m)
                return true;
            t->size = tag->type->size;
            continue;
        }
        if (is_array(t) && t->info.count >= 0 && t->ref) {
            if (size_unknown(t->ref))
                return true;
            fix_array_size(t);
            if (t->size == -1)
                return true;
            continue;
        }
        return true;
    }
    return false;
}

bool need_size(type_desc *t)
{
    // Reports once and answers false, leaving the caller to go on with the unknown size.
    if (size_unknown(t)) {
        report_message(60);
        return false;
    }
    return true;
}

bool value_fits(int32_t value, const type_desc *source, const type_desc *target)
{
    if (!is_scalar_type(target))
        fatal_error("types", "value_fits", "scalar type expected (kind %d)", target->kind);
    if (is_floating(target))
        return true;
    int64_t lo, hi;
    if (is_bitfield(target)) {
        // A bitfield's range comes from its width, with a width below 1 treated as 1. A signed
        // 3-bit field holds -4 to 3; an unsigned one holds 0 to 7.
        int w = target->info.bits.width;
        if (w < 1)
            w = 1;
        if (target->kind == ty_bitfield) {
            lo = -(int64_t{1} << (w - 1));
            hi = (int64_t{1} << (w - 1)) - 1;
        } else {
            lo = 0;
            hi = (int64_t{1} << w) - 1;
        }
    } else {
        const int32_t *r = kind_range[target->kind];
        if (!r)
            return true;
        lo = r[0];
        // For unsigned targets the high bound is read as unsigned 32-bit, so the stored -1 becomes
        // 4294967295.
        hi = is_unsigned(target) ? static_cast<int64_t>(static_cast<uint32_t>(r[1])) : r[1];
    }
    bool src_signed = is_signed(source), src_unsigned = is_unsigned(source);
    bool dst_signed = is_signed(target);
    int64_t sval = value;
    int64_t uval = static_cast<uint32_t>(value);
    // Same signedness compares the value as that sign reads it. In the mixed case both readings
    // must pass. For example, -1 into unsigned char fails on -1 < 0, and 0xFFFFFFFF from unsigned
    // into int fails on 4294967295 > INT32_MAX.
    if (src_signed && dst_signed)
        return sval >= lo && sval <= hi;
    if (src_unsigned && !dst_signed)
        return uval >= lo && uval <= hi;
    return sval >= lo && uval <= hi;
}

bool range_fits(const type_desc *a, const type_desc *b)
{
    if (!is_integral(a) || !is_integral(b))
        return false;
    const int32_t *r = kind_range[b->kind];
    // Checks whether every value of b fits in a by testing b's two bounds. For example, unsigned
    // char into short tests 0 and 255, and both fit.
    return value_fits(r[0], b, a) && value_fits(r[1], b, a);
}

void check_qualifiers(const type_desc *first, const type_desc *second)
{
    // Compares the two pointed-to qualifier sets as numbers and reports when the first's is
    // smaller.
    if (is_pointer(first) && is_pointer(second) && first->ref && second->ref &&
        first->ref->qual < second->ref->qual)
        report_message(54);
}

int32_t truncate_value(int32_t value, const type_desc *t)
{
    // Character kinds keep the low byte, signed or not: 200 becomes -56 as char, and 0x1ff becomes
    // 0xff as unsigned char. Short kinds keep the low 16 bits in the same way, and other kinds are
    // unchanged.
    switch (t->kind) {
    case ty_char: case ty_schar:
        return static_cast<int8_t>(value);
    case ty_char_u: case ty_uchar:
        return value & 0xff;
    case ty_short: case ty_int16:
        return static_cast<int16_t>(value);
    case ty_ushort: case ty_uint16:
        return value & 0xffff;
    default:
        return value;
    }
}

// Start-up: adjusts the templates to the options and makes the shared
// records in their fixed order.
void build_predefined_types()
{
    // Starts a new sharing table. Records from any earlier build remain in the global pool but are
    // no longer found by make_type.
    share_buckets.clear();
    share_count = 0;
    type_nesting = 0;
    type_desc t_void = make_template(ty_void, -1, "void");
    type_desc t_long = make_template(ty_long, 4, "long");
    type_desc t_ulong = make_template(ty_ulong, 4, "unsigned long");
    // opt_uchar makes plain char an unsigned kind, and opt_int16 picks the 16-bit int kinds. The
    // enumeration template then follows whichever int kind was chosen.
    type_desc t_char = make_template(opt_uchar ? ty_char_u : ty_char, 1, "char");
    type_desc t_uchar = make_template(ty_uchar, 1, "unsigned char");
    type_desc t_schar = make_template(ty_schar, 1, "signed char");
    type_desc t_short = make_template(ty_short, 2, "short");
    type_desc t_ushort = make_template(ty_ushort, 2, "unsigned short");
    type_desc t_int = opt_int16 ? make_template(ty_int16, 2, "int") : make_template(ty_int32, 4, "int");
    type_desc t_uint = opt_int16 ? make_template(ty_uint16, 2, "unsigned int")
                                 : make_template(ty_uint32, 4, "unsigned int");
    type_desc t_float = make_template(ty_float, 4, "float");
    type_desc t_double = make_template(ty_double, 8, "double");
    type_desc t_ldouble = make_template(ty_ldouble, 12, "long double");
    type_desc t_string = make_template(ty_pointer, 4, "pointer to char", tf_array);
    type_desc t_ptr = make_template(ty_pointer, 4, "pointer");
    type_desc t_func = make_template(ty_func, 4, "function", tf_array);
    type_desc t_array = make_template(ty_pointer, -1, "array", tf_array);
    type_desc t_enum = make_template(t_int.kind, -1, "int");
    type_desc t_struct = make_template(ty_struct, -1, "struct");
    type_desc t_union = make_template(ty_union, -1, "union");
    type_desc t_class = make_template(ty_class, -1, "class");
    type_desc t_ellipsis = make_template(ty_ellipsis, -1, "...");

    // type_char must exist before the string and char pointer types that refer to it, and type_int
    // before type_func_int.
    type_void = make_type(&t_void, nullptr);
    type_long = make_type(&t_long, nullptr);
    type_ulong = make_type(&t_ulong, nullptr);
    type_char = make_type(&t_char, nullptr);
    type_uchar = make_type(&t_uchar, nullptr);
    type_schar = make_type(&t_schar, nullptr);
    type_short = make_type(&t_short, nullptr);
    type_ushort = make_type(&t_ushort, nullptr);
    type_int = make_type(&t_int, nullptr);
    type_uint = make_type(&t_uint, nullptr);
    type_float = make_type(&t_float, nullptr);
    type_double = make_type(&t_double, nullptr);
    type_ldouble = make_type(&t_ldouble, nullptr);
    // The string type is array-flagged but has the size of a pointer; it is
    // kept private so that no other pointer to char is confused with it.
    type_string = new_type_record();
    *type_string = t_string;
    type_string->ref = type_char;
    type_string->info.count = -1;
    type_char_ptr = make_type(&t_ptr, type_char);
    // Functions are not shareable, so this is a private record whose holder is given a fresh empty
    // parameter table.
    type_func_int = make_type(&t_func, type_int);
    type_void_ptr = make_type(&t_ptr, type_void);
    // Templates live in the global pool as private records.
    auto keep = [](const type_desc &src) {
        type_desc *r = new_type_record();
        *r = src;
        return r;
    };
    // Templates are copied into private records and never enter the sharing table.
    template_array = keep(t_array);
    template_enum = keep(t_enum);
    template_struct = keep(t_struct);
    template_union = keep(t_union);
    template_class = keep(t_class);
    type_ellipsis = make_type(&t_ellipsis, nullptr);
    // Without the long double option, long double is the double record itself. The 12-byte record
    // made above stays in the sharing table.
    if (!opt_longdouble)
        type_ldouble = type_double;
}

} // namespace vonk
