// Tree optimisation: constant folding, removal of neutral operations,
// strength reduction of multiplications and unsigned divisions by powers
// of two, "!" pushed through && and ||, narrowing of casts and of byte-sized
// bit-field accesses, and the gathering of the constants of address
// arithmetic into one trailing constant.
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "expr.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

namespace {

bool both_constant(const expr_node *n)
{
    const expr_node *a = n->left, *b = n->right;
    if (!a || !b)
        return false;
    return (a->kind == nd_int_const && b->kind == nd_int_const) ||
           (a->kind == nd_float_const && b->kind == nd_float_const);
}

bool is_arith_const(const expr_node *n) { return n && (n->kind == nd_int_const || n->kind == nd_float_const); }

bool is_int_value(const expr_node *n, int32_t v) { return n && n->kind == nd_int_const && n->ival == v; }

bool is_zero(const expr_node *n)
{
    return n && ((n->kind == nd_int_const && n->ival == 0) || (n->kind == nd_float_const && n->fval == 0.0));
}

// The exponent n of a power of two 2^n with 1 <= n <= 30, or 0.
int power_of_two(int32_t v)
{
    if (v < 2 || (v & (v - 1)) != 0)
        return 0;
    int n = 0;
    while ((v >> n) != 1)
        ++n;
    return n <= 30 ? n : 0;
}

// Gives n the type t of the node it replaces. A pointer load that takes an
// array type is wrapped instead: retyped itself it would designate an array
// at the pointer variable's own address rather than at the loaded value.
expr_node *retyped(expr_node *n, type_desc *t)
{
    if (n->kind == nd_deref && t && is_array(t) && !(n->type && is_array(n->type)))
        return make_node(nd_value_addr, n, nullptr, t);
    n->type = t;
    return n;
}

void swap_operands(expr_node *n)
{
    expr_node *t = n->left;
    n->left = n->right;
    n->right = t;
}

bool is_unsigned_type(const type_desc *t) { return t && is_unsigned(t); }

// A host double converted to a 32-bit integer, truncating toward zero.
int32_t double_to_int(double d, const type_desc *target)
{
    if (std::isnan(d))
        return 0;
    if (is_unsigned_type(target)) {
        if (d <= -2147483649.0 || d >= 4294967296.0)
            return d < 0 ? 0 : -1;
        if (d < 0)
            return static_cast<int32_t>(static_cast<int64_t>(d));
        return static_cast<int32_t>(static_cast<uint32_t>(d));
    }
    if (d >= 2147483648.0)
        return INT32_MAX;
    if (d <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int32_t>(d);
}

expr_node *int_result(expr_node *n, int32_t v)
{
    n->kind = nd_int_const;
    n->left = nullptr;
    n->right = nullptr;
    n->ival = v;
    return n;
}

// A double rounded to the nearest float (ties to even), beyond the float
// range to infinity, without converting an out-of-range double on the host.
double round_to_float(double v)
{
    double magnitude = std::fabs(v);
    if (std::isnan(v) || magnitude <= FLT_MAX)
        return static_cast<double>(static_cast<float>(v));
    // Half a unit in the last place above FLT_MAX is the midpoint to
    // infinity; FLT_MAX's significand is odd, so a tie goes up.
    if (magnitude >= static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103))
        return std::copysign(HUGE_VAL, v);
    return std::copysign(static_cast<double>(FLT_MAX), v);
}

// A constant result of the node's type: a float result is rounded to
// single precision, as the target computes it.
expr_node *float_result(expr_node *n, double v)
{
    if (n->type && n->type->kind == ty_float)
        v = round_to_float(v);
    n->kind = nd_float_const;
    n->left = nullptr;
    n->right = nullptr;
    n->fval = v;
    return n;
}

expr_node *fold_integer(expr_node *n)
{
    const expr_node *a = n->left, *b = n->right;
    int32_t x = a->ival;
    int32_t y = b ? b->ival : 0;
    uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
    bool uns = is_unsigned_type(a->type);
    switch (n->kind) {
    case nd_add: return int_result(n, static_cast<int32_t>(ux + uy));
    case nd_sub: return int_result(n, static_cast<int32_t>(ux - uy));
    case nd_mul: return int_result(n, static_cast<int32_t>(ux * uy));
    case nd_mod:
    case nd_div:
        if (y == 0)
            return n;
        if (uns)
            return int_result(n, static_cast<int32_t>(n->kind == nd_div ? ux / uy : ux % uy));
        if (x == INT32_MIN && y == -1)
            return int_result(n, n->kind == nd_div ? INT32_MIN : 0);
        return int_result(n, n->kind == nd_div ? x / y : x % y);
    case nd_shl: return int_result(n, static_cast<int32_t>(ux << (uy & 31)));
    case nd_shr:
        if (uns)
            return int_result(n, static_cast<int32_t>(ux >> (uy & 31)));
        return int_result(n, x >> (uy & 31));
    case nd_neg: return int_result(n, static_cast<int32_t>(0u - ux));
    case nd_compl: return int_result(n, truncate_value(static_cast<int32_t>(~ux), n->type));
    case nd_test: return int_result(n, x != 0);
    case nd_not: return int_result(n, x == 0);
    case nd_eq: return int_result(n, x == y);
    case nd_ne: return int_result(n, x != y);
    case nd_lt: return int_result(n, uns ? ux < uy : x < y);
    case nd_le: return int_result(n, uns ? ux <= uy : x <= y);
    case nd_gt: return int_result(n, uns ? ux > uy : x > y);
    case nd_ge: return int_result(n, uns ? ux >= uy : x >= y);
    case nd_and: return int_result(n, static_cast<int32_t>(ux & uy));
    case nd_or: return int_result(n, static_cast<int32_t>(ux | uy));
    case nd_xor: return int_result(n, static_cast<int32_t>(ux ^ uy));
    case nd_land: return int_result(n, x != 0 && y != 0);
    case nd_lor: return int_result(n, x != 0 || y != 0);
    case nd_cast:
        if (is_floating(n->type))
            return float_result(n, uns ? static_cast<double>(ux) : static_cast<double>(x));
        return int_result(n, truncate_value(x, n->type));
    default:
        fatal_error("optimize", "fold_constants", "operator %d with constant operands", n->kind);
    }
}

// x / 0.0 as the target's IEEE arithmetic gives it (the parser has warned):
// an infinity signed by both operands, a NaN for 0 / 0 or a NaN dividend.
// Worked out here rather than by a host division by zero.
double divided_by_zero(double x, double zero)
{
    if (x == 0.0 || std::isnan(x))
        return std::numeric_limits<double>::quiet_NaN();
    bool negative = std::signbit(x) != std::signbit(zero);
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

expr_node *fold_floating(expr_node *n)
{
    const expr_node *a = n->left, *b = n->right;
    double x = a->fval;
    double y = b ? b->fval : 0.0;
    switch (n->kind) {
    case nd_add: return float_result(n, x + y);
    case nd_sub: return float_result(n, x - y);
    case nd_mul: return float_result(n, x * y);
    case nd_div:
        if (y == 0.0)
            return float_result(n, divided_by_zero(x, y));
        return float_result(n, x / y);
    case nd_neg: return float_result(n, -x);
    case nd_test: return retyped(int_result(n, x != 0.0), n->type);
    case nd_not: return int_result(n, x == 0.0);
    case nd_eq: return int_result(n, x == y);
    case nd_ne: return int_result(n, x != y);
    case nd_lt: return int_result(n, x < y);
    case nd_le: return int_result(n, x <= y);
    case nd_gt: return int_result(n, x > y);
    case nd_ge: return int_result(n, x >= y);
    case nd_land: return int_result(n, x != 0.0 && y != 0.0);
    case nd_lor: return int_result(n, x != 0.0 || y != 0.0);
    case nd_cast:
        if (is_floating(n->type))
            return float_result(n, x);
        return int_result(n, truncate_value(double_to_int(x, n->type), n->type));
    default:
        fatal_error("optimize", "fold_constants", "operator %d with floating operands", n->kind);
    }
}

// Casts over arithmetic on narrow operands: the operation is done in the
// narrow type when every operand allows it.
expr_node *narrow_cast(expr_node *n)
{
    expr_node *op = n->left;
    type_desc *t = n->type, *s = op->type;
    // A comparison's operands keep their own type: its int result says
    // nothing about the width or signedness in which they are compared.
    bool arithmetic_kind = (op->kind >= nd_add && op->kind <= nd_shr && op->kind != nd_cond) ||
                           (op->kind >= nd_and && op->kind <= nd_xor && op->kind != nd_land && op->kind != nd_lor);
    if (!arithmetic_kind || !op->left || !op->right || !range_fits(s, t))
        return n;
    expr_node *l = op->left, *r = op->right;
    auto inner_fits = [&](const expr_node *c) {
        return c->kind == nd_cast && c->left && c->left->type && range_fits(t, c->left->type);
    };
    auto const_fits = [&](const expr_node *c) {
        return c->kind == nd_int_const && is_scalar_type(t) && value_fits(c->ival, c->type, t);
    };
    if (inner_fits(l) && inner_fits(r)) {
        l->type = t;
        r->type = t;
    } else if (inner_fits(l) && const_fits(r)) {
        l->type = t;
        r->type = t;
    } else if (const_fits(l) && inner_fits(r)) {
        l->type = t;
        r->type = t;
    } else {
        return n;
    }
    op->type = t;
    return op;
}

// A bit-field access within one byte of its unit becomes a byte access.
expr_node *narrow_field(expr_node *n)
{
    int offset = n->bits.bit_offset, width = n->bits.bit_width;
    if (offset % 8 + width > 8 || n->type->size == 1)
        return n;
    type_desc *field_type = n->type;
    int u = offset / 8;
    n->bits.bit_offset = static_cast<uint8_t>(offset - 8 * u);
    int byte = type_int->size - 1 - u;
    n->bits.narrowed_by = static_cast<uint8_t>(byte);
    if (byte > 0)
        n->left = simplify_node(make_node(nd_add, n->left, make_int_const(byte, type_long), n->left->type));
    n->type = n->type == type_uint || is_unsigned(n->type) ? type_uchar : type_schar;
    if (n->bits.bit_offset == 0 && width == 8) {
        n->kind = nd_deref;
        n->right = nullptr;
    }
    // The value keeps the field's type; where the field is stored to, the
    // cast is taken off again (strip_narrowed_target).
    return make_node(nd_cast, n, nullptr, field_type);
}

// The byte access under a narrowed bit field written to by an assignment,
// an operator-assignment or an increment: a cast is never a target in the
// source, so one found there is the narrowing's own.
void strip_narrowed_target(expr_node *n)
{
    bool stores = (n->kind >= nd_assign && n->kind <= nd_or_assign) || n->kind == nd_post_inc ||
                  n->kind == nd_post_dec;
    expr_node *l = n->left;
    if (stores && l && l->kind == nd_cast && l->left && (l->left->kind == nd_field || l->left->kind == nd_deref) &&
        l->left->type->size == 1)
        n->left = l->left;
}

// Whether a condition is an address that is never null.
bool is_known_address(const expr_node *n) { return n->kind == nd_label_addr || n->kind == nd_sym; }

} // namespace

expr_node *fold_constants(expr_node *n)
{
    const expr_node *a = n->left;
    if (a->kind == nd_float_const)
        return fold_floating(n);
    return fold_integer(n);
}

// One rewrite step on a node whose operands have been simplified.
expr_node *simplify_node(expr_node *n)
{
    if (!n)
        return n;
    strip_narrowed_target(n);
    expr_node *l = n->left, *r = n->right;
    switch (n->kind) {
    case nd_add:
        if (both_constant(n))
            return fold_constants(n);
        if (r->kind == nd_neg) {
            n->kind = nd_sub;
            n->right = r->left;
            return n;
        }
        if (l->kind == nd_neg) {
            n->left = r;
            n->right = l->left;
            n->kind = nd_sub;
            return n;
        }
        if (r->kind == nd_frame_addr) {
            swap_operands(n);
            l = n->left;
            r = n->right;
        }
        if (is_int_value(l, 0))
            return retyped(r, n->type);
        if (r->kind == nd_int_const) {
            if (l->kind == nd_frame_addr) {
                l->ival = static_cast<int32_t>(static_cast<uint32_t>(l->ival) + static_cast<uint32_t>(r->ival));
                return retyped(l, n->type);
            }
            if (r->ival == 0)
                return retyped(l, n->type);
        }
        return n;
    case nd_sub:
        if (both_constant(n))
            return fold_constants(n);
        if (r->kind == nd_neg) {
            n->kind = nd_add;
            n->right = r->left;
            return n;
        }
        if (r->kind == nd_sub) {
            swap_operands(r);
            n->kind = nd_add;
            return n;
        }
        if (is_int_value(r, 0))
            return retyped(l, n->type);
        if (is_int_value(l, 0)) {
            n->kind = nd_neg;
            n->left = r;
            n->right = nullptr;
            return n;
        }
        return n;
    case nd_mul: {
        if (both_constant(n))
            return fold_constants(n);
        expr_node *k = nullptr, *other = nullptr;
        bool left_const = false;
        if (l->kind == nd_int_const) {
            k = l;
            other = r;
            left_const = true;
        } else if (r->kind == nd_int_const) {
            k = r;
            other = l;
        }
        if (!k)
            return n;
        if (k->ival == 0) {
            n->kind = nd_comma;
            n->left = other;
            n->right = k;
            return n;
        }
        if (k->ival == 1)
            return retyped(other, n->type);
        if (int p = power_of_two(k->ival)) {
            if (left_const)
                swap_operands(n);
            n->kind = nd_shl;
            n->right->ival = p;
            return n;
        }
        return n;
    }
    case nd_mod:
        if (both_constant(n))
            return fold_constants(n);
        if (r->kind == nd_int_const && is_unsigned_type(n->type)) {
            if (int p = power_of_two(r->ival)) {
                (void)p;
                n->kind = nd_and;
                r->ival -= 1;
            }
        }
        return n;
    case nd_div:
        if (both_constant(n))
            return fold_constants(n);
        if (is_int_value(l, 0)) {
            n->kind = nd_comma;
            n->left = r;
            n->right = l;
            return n;
        }
        if (is_int_value(r, 1))
            return retyped(l, n->type);
        if (r->kind == nd_int_const && is_unsigned_type(n->type)) {
            if (int p = power_of_two(r->ival)) {
                n->kind = nd_shr;
                r->ival = p;
            }
        }
        return n;
    case nd_shl:
    case nd_shr:
        if (both_constant(n))
            return fold_constants(n);
        if (!is_arith_const(l) && is_int_value(r, 0))
            return retyped(l, n->type);
        return n;
    case nd_cond:
        // Under sizeof the conditional stays: its size is that of the
        // promoted type, which the chosen arm alone does not tell.
        if (in_sizeof && n->type && is_integral(n->type))
            return n;
        if (l->kind == nd_int_const && r && r->kind == nd_list)
            return retyped(l->ival ? r->left : r->right, n->type);
        return n;
    case nd_neg:
    case nd_compl:
        if (l->kind == n->kind)
            return l->left;
        if (is_arith_const(l) && !(n->kind == nd_compl && l->kind == nd_float_const))
            return fold_constants(n);
        return n;
    case nd_test:
        if (is_arith_const(l))
            return fold_constants(n);
        if (is_known_address(l))
            return int_result(n, 1);
        if (l->kind == nd_test)
            return l;
        return n;
    case nd_not:
        if (is_arith_const(l))
            return fold_constants(n);
        if (is_known_address(l))
            return int_result(n, 0);
        if (l->kind == nd_not) {
            n->kind = nd_test;
            n->left = l->left;
            return n;
        }
        if (l->kind == nd_test) {
            n->left = l->left;
            return n;
        }
        if (l->kind == nd_land || l->kind == nd_lor) {
            l->kind = l->kind == nd_land ? nd_lor : nd_land;
            l->left = make_node(nd_not, l->left, nullptr, type_int);
            l->right = make_node(nd_not, l->right, nullptr, type_int);
            return l;
        }
        return n;
    case nd_eq:
    case nd_ne:
        if (both_constant(n))
            return fold_constants(n);
        if (is_zero(r) || is_zero(l)) {
            expr_node *other = is_zero(r) ? l : r;
            n->kind = n->kind == nd_eq ? nd_not : nd_test;
            n->left = other;
            n->right = nullptr;
            return n;
        }
        return n;
    case nd_lt:
    case nd_le:
    case nd_gt:
    case nd_ge:
    case nd_and:
    case nd_or:
    case nd_xor:
        if (both_constant(n))
            return fold_constants(n);
        return n;
    case nd_land:
        if (both_constant(n))
            return fold_constants(n);
        if (l->kind == nd_int_const)
            return l->ival ? r : l;
        if (r->kind == nd_int_const && r->ival != 0)
            return l;
        return n;
    case nd_lor:
        if (both_constant(n))
            return fold_constants(n);
        if (l->kind == nd_int_const) {
            if (l->ival) {
                l->ival = 1;
                return l;
            }
            return r;
        }
        if (is_int_value(r, 0))
            return l;
        return n;
    case nd_cast: {
        if (!l || !l->type || !n->type)
            return n;
        if (type_compatible(l->type, n->type))
            return retyped(l, n->type);
        if (is_arith_const(l) && (is_scalar_type(n->type) || n->type->kind == ty_void)) {
            if (n->type->kind == ty_void)
                return n;
            if (l->kind == nd_float_const && is_pointer(n->type))
                return n;
            return fold_constants(n);
        }
        if (l->kind == nd_register && is_integral(l->type) && is_integral(n->type) && l->type->size == 4 &&
            n->type->size == 4)
            return retyped(l, n->type);
        return narrow_cast(n);
    }
    case nd_field:
        return narrow_field(n);
    default:
        return n;
    }
}

expr_node *fold(expr_node *tree) { return walk_tree(tree, simplify_node); }

namespace {

// Bottom-up simplification limited to the top levels of a tree.
expr_node *fold_limited(expr_node *n, int depth)
{
    if (!n || depth == 0)
        return n;
    if (n->kind < 0 || n->kind >= nd_kind_count)
        fatal_error("expr", "walk_tree", "node kind %d out of range", n->kind);
    switch (n->kind) {
    case nd_int_const: case nd_float_const: case nd_label_addr: case nd_name_addr: case nd_frame_addr:
    case nd_data_addr: case nd_register: case nd_sym: case nd_text: case nd_size:
        return simplify_node(n);
    case nd_neg: case nd_compl: case nd_test: case nd_not: case nd_deref: case nd_cast: case nd_value_addr:
        n->left = fold_limited(n->left, depth - 1);
        return simplify_node(n);
    case nd_field:
        // Bit-field accesses keep their form while the expression is being
        // checked; the byte narrowing is left to the full fold.
        n->left = fold_limited(n->left, depth - 1);
        return n;
    case nd_post_inc:
    case nd_post_dec:
        n->left = fold_limited(n->left, depth - 1);
        return simplify_node(n);
    default:
        n->right = fold_limited(n->right, depth - 1);
        n->left = fold_limited(n->left, depth - 1);
        return simplify_node(n);
    }
}

} // namespace

expr_node *fold_new(expr_node *tree) { return fold_limited(tree, 5); }

// ===========================================================================
// Gathering the constants of address arithmetic.
// ===========================================================================

namespace {

// Deeper trees are left as they stand: the rewrite only gathers constants,
// so stopping early is always correct.
int normalise_depth;
constexpr int max_normalise_depth = 2000;

int32_t extract_constant(expr_node *n);

expr_node *normalise(expr_node *n)
{
    // A constant alone is already in normal form (splitting it into zero
    // plus itself would only cost two nodes that folding removes again).
    if (!n || n->kind == nd_int_const || normalise_depth >= max_normalise_depth)
        return n;
    ++normalise_depth;
    expr_node *result = n;
    if (n->kind == nd_add && n->left && n->left->kind == nd_int_const)
        swap_operands(n);
    if (n->kind == nd_add && n->right && n->right->kind == nd_int_const) {
        n->right->ival = static_cast<int32_t>(static_cast<uint32_t>(n->right->ival) +
                                              static_cast<uint32_t>(extract_constant(n->left)));
    } else if (n->kind == nd_sub && n->left && n->left->kind == nd_int_const) {
        n->left->ival = static_cast<int32_t>(static_cast<uint32_t>(n->left->ival) -
                                             static_cast<uint32_t>(extract_constant(n->right)));
    } else if (n->kind == nd_sub && n->right && n->right->kind == nd_int_const) {
        n->right->ival = static_cast<int32_t>(static_cast<uint32_t>(n->right->ival) -
                                              static_cast<uint32_t>(extract_constant(n->left)));
    } else {
        int32_t k = extract_constant(n);
        if (k != 0)
            result = make_node(nd_add, n, make_int_const(n->type ? truncate_value(k, n->type) : k, n->type), n->type);
    }
    --normalise_depth;
    return result;
}

// The constant part of a sum, set to zero where it stood.
int32_t extract_constant(expr_node *n)
{
    if (!n || normalise_depth >= max_normalise_depth)
        return 0;
    ++normalise_depth;
    uint32_t k = 0;
    switch (n->kind) {
    case nd_int_const:
        k = static_cast<uint32_t>(n->ival);
        n->ival = 0;
        break;
    case nd_add:
        k = static_cast<uint32_t>(extract_constant(n->left)) + static_cast<uint32_t>(extract_constant(n->right));
        break;
    case nd_sub:
        k = static_cast<uint32_t>(extract_constant(n->left)) - static_cast<uint32_t>(extract_constant(n->right));
        break;
    case nd_neg:
        k = 0u - static_cast<uint32_t>(extract_constant(n->left));
        break;
    case nd_mul:
        if (n->right && n->right->kind == nd_int_const)
            k = static_cast<uint32_t>(extract_constant(n->left)) * static_cast<uint32_t>(n->right->ival);
        else if (n->left && n->left->kind == nd_int_const)
            k = static_cast<uint32_t>(extract_constant(n->right)) * static_cast<uint32_t>(n->left->ival);
        else {
            n->right = normalise(n->right);
            n->left = normalise(n->left);
        }
        break;
    case nd_float_const: case nd_label_addr: case nd_name_addr: case nd_frame_addr: case nd_data_addr:
    case nd_register: case nd_sym: case nd_text: case nd_size:
    case nd_cond: case nd_shr_assign: case nd_shl_assign: case nd_post_inc: case nd_post_dec:
        break;
    default:
        if (n->kind == nd_compl || n->kind == nd_test || n->kind == nd_not || n->kind == nd_deref ||
            n->kind == nd_cast || n->kind == nd_value_addr || n->kind == nd_field) {
            n->left = normalise(n->left);
        } else {
            n->right = normalise(n->right);
            n->left = normalise(n->left);
        }
        break;
    }
    --normalise_depth;
    return static_cast<int32_t>(k);
}

} // namespace

expr_node *normalise_offsets(expr_node *tree)
{
    normalise_depth = 0;
    return normalise(tree);
}

expr_node *fold_constant_expression(expr_node *tree) { return fold(normalise_offsets(tree)); }

} // namespace vonk
