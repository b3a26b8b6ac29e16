// Type conversions of expressions: the usual arithmetic conversions, the
// balancing of comparison and bitwise operands that keeps narrow operands
// narrow, integral promotion, and the implicit and explicit casts with the
// warnings they give.
#include "expr.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

namespace {

bool is_char_kind(int k) { return k >= ty_char && k <= ty_schar; }
bool is_signed_char_kind(int k) { return k == ty_char || k == ty_schar; }
bool is_short_kind(int k) { return k >= ty_short && k <= ty_uint16; }
bool is_signed_short_kind(int k) { return k == ty_short || k == ty_int16; }
bool is_wide_int_kind(int k) { return k >= ty_int32 && k <= ty_ulong; }
bool is_arith_kind(int k) { return k >= ty_char && k <= ty_ldouble; }
bool is_pointer_kind(int k) { return k == ty_pointer || k == ty_pointer16; }

// The enumeration a type stands for: the enumeration type itself, or the
// one an enumeration constant's type refers to; null for other types.
const type_desc *enumeration_of(const type_desc *t)
{
    if (!(t->flags & tf_enum))
        return nullptr;
    return t->ref ? t->ref : t;
}

// unsigned short against a signed character type while int is wider than
// short: C compares and combines them as int, which keeps a negative
// character negative (narrowing both to unsigned short would not).
bool needs_int(int a, int b)
{
    return type_int->size > type_short->size &&
           ((a == ty_ushort && is_signed_char_kind(b)) || (b == ty_ushort && is_signed_char_kind(a)));
}

// An unsigned bit field narrower than int holds only values an int can
// represent, so like the narrow unsigned types it promotes to int: in
// arithmetic, and in comparisons, bitwise operators and ?: as well, where
// an unsigned int would turn a negative other operand into a large one.
bool is_narrow_unsigned_field(const expr_node *n)
{
    return n->kind == nd_field && is_unsigned(n->type) && n->bits.bit_width < 8 * type_int->size;
}

expr_node *promote_field(expr_node *n)
{
    return is_narrow_unsigned_field(n) ? implicit_cast(n, type_int, false) : n;
}

} // namespace

// The type the usual arithmetic conversions give two promoted integer types.
static type_desc *promoted_result(const type_desc *lt, const type_desc *rt)
{
    int a = lt->kind, b = rt->kind;
    int uint_kind = type_uint->kind;
    if (a == ty_ulong || b == ty_ulong)
        return type_ulong;
    if ((a == ty_long && b == uint_kind) || (b == ty_long && a == uint_kind))
        return type_uint->size < type_long->size ? type_long : type_ulong;
    if (a == ty_long || b == ty_long)
        return type_long;
    if (a == uint_kind || b == uint_kind)
        return type_uint;
    return type_int;
}

// balance keeps an operand narrow when the constant beside it fits its
// type, so with a 16-bit int the value of a bitwise operator or of ?: can
// come out narrower than C's type for it (c & 7L and x ? c : 0L are long,
// and are passed and measured as long). Given the operands' types before
// balancing and the balanced type: C's type when it is the wider, else null.
type_desc *wider_than_balanced(type_desc *lt, type_desc *rt, type_desc *balanced)
{
    if (!is_integral(lt) || !is_integral(rt) || !is_integral(balanced))
        return nullptr;
    type_desc *c = promoted_result(promote_arg_type(lt), promote_arg_type(rt));
    return c->size > promote_arg_type(balanced)->size ? c : nullptr;
}

// The conversion of the operands of a binary operator. The usual arithmetic
// conversions are well defined for every value, so a constant that changes
// value on the way (u & ~1) draws no range warning, unlike an assignment.
static expr_node *operand_cast(expr_node *n, type_desc *t) { return implicit_cast(n, t, false); }

// The result type of *, /, %, + and -, with both operands converted to it.
type_desc *usual_conversions(expr_node *&left, expr_node *&right)
{
    left = fold_new(left);
    right = fold_new(right);
    type_desc *lt = left->type, *rt = right->type;
    bool lp = is_pointer(lt), rp = is_pointer(rt);
    if (lp && rp)
        return lt;
    if (lp && right->kind == nd_int_const && right->ival == 0)
        return lt;
    if (rp && left->kind == nd_int_const && left->ival == 0)
        return rt;
    type_desc *result;
    if (lt->kind == ty_ldouble || rt->kind == ty_ldouble) {
        result = type_ldouble;
    } else if (lt->kind == ty_double || rt->kind == ty_double) {
        result = type_double;
    } else if (lt->kind == ty_float || rt->kind == ty_float) {
        result = opt_trad ? type_double : type_float;
    } else {
        left = promote(left);
        right = promote(right);
        result = promoted_result(left->type, right->type);
    }
    left = operand_cast(left, result);
    right = operand_cast(right, result);
    return result;
}

// Brings the operands of a comparison, a bitwise operator or the arms of
// ?: to one type, keeping narrow operands narrow where both fit.
type_desc *balance(expr_node *&left, expr_node *&right)
{
    left = promote_field(left);
    right = promote_field(right);
    if (left->type->kind == right->type->kind)
        return left->type;
    left = fold_new(left);
    right = fold_new(right);
    bool swapped = left->kind == nd_int_const;
    expr_node *&op = swapped ? right : left;
    expr_node *&other = swapped ? left : right;
    type_desc *ot = other->type, *pt = op->type;
    if (other->kind == nd_int_const) {
        if (is_pointer(ot) && !is_pointer(pt)) {
            report_message(41);
            return pt;
        }
        // A signed operand (or a narrow unsigned one, which promotes to
        // int) against an unsigned constant of int's width or more goes
        // unsigned: narrowing the constant would make the comparison signed
        // (x >= 1u with x negative is true) and the result of us | 2u, an
        // unsigned int, a signed one once promoted.
        bool goes_unsigned =
            is_unsigned(ot) && ot->size >= type_int->size && !is_unsigned(promote_arg_type(pt));
        if (is_scalar_type(pt) && !goes_unsigned && value_fits(other->ival, ot, pt)) {
            other = operand_cast(other, pt);
            return pt;
        }
    }
    int k = pt->kind, o = ot->kind;
    if (needs_int(k, o)) {
        op = operand_cast(op, type_int);
        other = operand_cast(other, type_int);
        return type_int;
    }
    // No value becomes an array: a conversion to an array's type is one to
    // the pointer that the array stands for.
    auto convert_other = [&](type_desc *t) {
        t = is_array(t) ? pointer_to(t->ref) : t;
        other = operand_cast(other, t);
        return t;
    };
    auto convert_op = [&](type_desc *t) {
        t = is_array(t) ? pointer_to(t->ref) : t;
        op = operand_cast(op, t);
        return t;
    };
    auto mismatch = [&]() {
        report_message(41);
        return pt;
    };
    if (is_char_kind(k)) {
        if (is_char_kind(o)) {
            if (is_signed_char_kind(k) == is_signed_char_kind(o))
                return ot;
            convert_op(type_short);
            return convert_other(type_short);
        }
        if (!is_arith_kind(o))
            return mismatch();
        return convert_op(ot);
    }
    if (is_short_kind(k)) {
        if (is_char_kind(o))
            return convert_other(pt);
        if (is_short_kind(o)) {
            if (is_signed_short_kind(k) == is_signed_short_kind(o))
                return convert_other(pt);
            if (type_int->size == 2) {
                if (is_signed_short_kind(k))
                    return convert_op(ot);
                return convert_other(type_ushort);
            }
            convert_op(type_long);
            return convert_other(type_long);
        }
        if (!is_arith_kind(o) && !is_pointer_kind(o))
            return mismatch();
        return convert_op(ot);
    }
    switch (k) {
    case ty_float:
        if (o >= ty_char && o <= ty_ulong)
            return convert_other(pt);
        if (o == ty_double || o == ty_ldouble)
            return convert_op(ot);
        return mismatch();
    case ty_double:
        if ((o >= ty_char && o <= ty_ulong) || o == ty_float)
            return convert_other(pt);
        if (o == ty_ldouble)
            return convert_op(ot);
        return mismatch();
    case ty_ldouble:
        if (is_arith_kind(o))
            return convert_other(pt);
        return mismatch();
    default:
        break;
    }
    if (is_wide_int_kind(k)) {
        if (o == ty_uint32 || o == ty_ulong || (o >= ty_float && o <= ty_ldouble) || is_pointer_kind(o))
            return convert_op(ot);
        if (is_arith_kind(o))
            return convert_other(pt);
        return mismatch();
    }
    if (is_pointer_kind(k)) {
        if (o == ty_func)
            return convert_other(pt);
        if (is_pointer_kind(o))
            return convert_op(ot);
        if (o == type_uint->kind || o == ty_ulong)
            return convert_op(ot);
        if (o >= ty_char && o <= ty_ulong)
            return convert_other(pt);
        return mismatch();
    }
    if (k == ty_func) {
        if (is_pointer_kind(o))
            return convert_op(ot);
        return mismatch();
    }
    return mismatch();
}

// Integral promotion of a single operand.
expr_node *promote(expr_node *n)
{
    if (!n || !n->type)
        return n;
    if (is_narrow_unsigned_field(n))
        return promote_field(n);
    type_desc *t = promote_param_type(n->type);
    if (t == n->type)
        return n;
    return implicit_cast(n, t);
}

namespace {

expr_node *cast_node(expr_node *n, type_desc *t) { return make_node(nd_cast, n, nullptr, t); }

// The explicit cast without its check for casts of void to void.
expr_node *convert_to(expr_node *n, type_desc *t)
{
    type_desc *s = n->type;
    if (s->kind == t->kind) {
        if (is_structure(s) && s->size != t->size) {
            report_message(8);
            return n;
        }
        if (n->kind == nd_size) {
            n->ival = t->size;
            return n;
        }
        return cast_node(n, t);
    }
    if (s->kind == ty_void) {
        report_message(27, s->name, t->name);
        return cast_node(n, t);
    }
    if (is_pointer(s) && !is_integral(t) && !is_pointer(t)) {
        if (t->kind != ty_void)
            report_message(27, s->name, t->name);
        return cast_node(n, t);
    }
    if (t->kind != ty_void && (is_structure(s) || is_structure(t))) {
        report_message(27, s->name, t->name);
        return n;
    }
    return cast_node(n, t);
}

} // namespace

// The conversion of assignments, arguments, returns and balancing; without
// range_check, a constant that does not fit the target is not reported.
expr_node *implicit_cast(expr_node *n, type_desc *t, bool range_check)
{
    if (!n || !t || !n->type) {
        report_message(8);
        return nullptr;
    }
    type_desc *s = n->type;
    if (s->kind == t->kind) {
        if (is_pointer(s) && s->ref && t->ref && t->ref->qual < s->ref->qual)
            report_message(99);
        if (!type_compatible(s, t)) {
            if (!is_pointer(s))
                report_message(80, s->name, t->name);
            else if (!(n->kind == nd_int_const && n->ival == 0))
                report_message(86);
        }
        if (enumeration_of(t) && enumeration_of(s) != enumeration_of(t))
            report_message(131, s->name);
        n->type = t;
        return n;
    }
    bool is_const = n->kind == nd_int_const;
    if (is_pointer(s)) {
        report_message(80, s->name, t->name);
        if (t->size < s->size && t->kind != ty_void)
            report_message(90, t->name);
    } else if (is_pointer(t)) {
        if (is_const && n->ival == 0)
            report_message(142);
        else
            report_message(80, s->name, t->name);
    } else if (!is_const) {
        report_message(146, s->name, t->name);
    }
    if (t->kind != ty_void && t->kind != ty_float) {
        if (is_const && is_scalar_type(t) && is_scalar_type(s)) {
            if (range_check && !value_fits(n->ival, s, t)) {
                if (is_unsigned(s))
                    report_message(89, static_cast<unsigned long>(static_cast<uint32_t>(n->ival)), t->name);
                else
                    report_message(88, static_cast<long>(n->ival), t->name);
            }
        } else if (!is_const && t->size >= 0 && s->size >= 0 && t->size < s->size && is_scalar_type(t)) {
            report_message(134, s->name, t->name);
        }
    } else if (n->kind == nd_cast && n->type->size >= 0 && n->type->size < t->size) {
        report_message(136, t->name, s->name);
    }
    return convert_to(n, t);
}

// Casts written in the source and internal conversions.
expr_node *explicit_cast(expr_node *n, type_desc *t)
{
    if (!n || !t || !n->type) {
        report_message(8);
        return nullptr;
    }
    if (t->kind == ty_void && n->type->kind == ty_void) {
        report_message(144);
        return n;
    }
    // No value can be converted to an array (the code generator has no cast
    // to one).
    if (is_array(t)) {
        report_message(27, n->type->name, t->name);
        return n;
    }
    return convert_to(n, t);
}

} // namespace vonk
