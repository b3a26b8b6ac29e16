// Expression parser: recursive descent from the comma operator down to
// primary expressions, building checked and typed trees that are folded as
// each level returns. Also the node constructors, the string-literal pool,
// the sequence-point and use-before-set checks, the tree walker and the
// runtime support-call rewrites.
#include "expr.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "decl.h"
#include "getsym.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

string_entry *string_pool;
int32_t sequence_count;
int in_sizeof;
int in_address_of;
int leaf_function;

namespace {

// The pooled literals ordered by their text read backwards, so that every
// literal of which a new one is a tail follows the new text directly. A
// balanced tree keeps the search logarithmic also for literals that arrive
// in sorted order (tables of messages), which would make a plain binary tree
// degenerate into a list.
struct pooled_text {
    const char *text;
    int32_t length;
    int32_t label;
};

struct backwards_order {
    bool operator()(const pooled_text &a, const pooled_text &b) const
    {
        int32_t i = a.length, j = b.length;
        while (i > 0 && j > 0) {
            unsigned char x = static_cast<unsigned char>(a.text[--i]);
            unsigned char y = static_cast<unsigned char>(b.text[--j]);
            if (x != y)
                return x < y;
        }
        return i == 0 && j > 0;
    }
};

std::set<pooled_text, backwards_order> string_tails;
std::unordered_map<int32_t, const string_entry *> strings_by_label;

// Nesting of the parser's recursive entry points. Deeper input is reported
// and skipped, so that the host stack stays bounded whatever the input.
int expr_depth;
constexpr int max_expr_depth = 600;

struct depth_guard {
    depth_guard() { ++expr_depth; }
    ~depth_guard() { --expr_depth; }
    depth_guard(const depth_guard &) = delete;
    depth_guard &operator=(const depth_guard &) = delete;
};

bool is_opener(int t) { return t == tk_lparen || t == tk_lbracket || t == tk_lbrace; }
bool is_closer(int t) { return t == tk_rparen || t == tk_rbracket || t == tk_rbrace; }

// Reports input nested too deeply and skips the current token, or the whole
// bracketed group it opens. Returns a placeholder operand.
expr_node *too_deep()
{
    report_message(53, current_token_spelling().c_str());
    int depth = 0;
    do {
        if (is_opener(lastst))
            ++depth;
        else if (is_closer(lastst))
            --depth;
        read_token();
    } while (depth > 0 && lastst != tk_eof);
    return make_int_const(0, type_int);
}

expr_node *parse_postfix(expr_node *n);
expr_node *parse_conditional();

// Chains of operators are parsed without recursion, but the code generator
// walks a tree recursively: a full expression deeper than this is reported
// (at the token after it) and replaced by 0. compiler_main gives the run a
// stack that holds this depth.
constexpr int32_t max_tree_depth = 1 << 18;

expr_node *bounded_depth(expr_node *n)
{
    if (!n || n->estimate <= max_tree_depth)
        return n;
    report_message(53, current_token_spelling().c_str());
    return make_int_const(0, type_int);
}

} // namespace

namespace {

// Symbols modified inside the arms of ?: being parsed (only while one is).
std::vector<symbol_rec *> arm_modified;
int conditional_depth = 0;

} // namespace

void init_expressions()
{
    string_pool = nullptr;
    string_tails.clear();
    strings_by_label.clear();
    sequence_count = 1;
    in_sizeof = 0;
    in_address_of = 0;
    leaf_function = 1;
    expr_depth = 0;
    arm_modified.clear();
    conditional_depth = 0;
    clear_candidates();
}

// ===========================================================================
// Node constructors.
// ===========================================================================

expr_node *make_node(node_kind kind, expr_node *left, expr_node *right, type_desc *type)
{
    auto *n = static_cast<expr_node *>(pool_alloc(sizeof(expr_node)));
    std::memset(static_cast<void *>(n), 0, sizeof(expr_node));
    n->kind = kind;
    n->type = type;
    n->left = left;
    n->right = right;
    n->estimate = 1 + std::max(left ? left->estimate : 0, right ? right->estimate : 0);
    return n;
}

expr_node *make_int_const(int32_t value, type_desc *type)
{
    expr_node *n = make_node(nd_int_const, nullptr, nullptr, type);
    n->ival = value;
    return n;
}

expr_node *make_float_const(double value, type_desc *type)
{
    expr_node *n = make_node(nd_float_const, nullptr, nullptr, type);
    n->fval = value;
    return n;
}

expr_node *make_label_addr(int32_t label)
{
    expr_node *n = make_node(nd_label_addr, nullptr, nullptr, type_void_ptr);
    n->ival = label;
    return n;
}

expr_node *make_deref(expr_node *address, type_desc *type) { return make_node(nd_deref, address, nullptr, type); }

expr_node *make_sym(symbol_rec *sym)
{
    expr_node *n = make_node(nd_sym, nullptr, nullptr, sym->type ? sym->type : type_int);
    n->sym = sym;
    return n;
}

expr_node *make_frame_addr(int32_t offset)
{
    expr_node *n = make_node(nd_frame_addr, nullptr, nullptr, type_void_ptr);
    n->ival = offset;
    return n;
}

expr_node *copy_node(const expr_node *n)
{
    auto *c = static_cast<expr_node *>(pool_alloc(sizeof(expr_node)));
    std::memcpy(static_cast<void *>(c), n, sizeof(expr_node));
    return c;
}

namespace {

// A fresh array-flagged pointer to the element type with the size of a
// pointer: the type of an array name used as a value.
type_desc *array_value_type(type_desc *array)
{
    type_desc tmpl = *template_array;
    tmpl.size = type_void_ptr->size;
    tmpl.info.count = array->info.count;
    return make_type(&tmpl, array->ref);
}

// A fresh flagged pointer to a function type: the type of a function name.
type_desc *function_value_type(type_desc *t)
{
    type_desc tmpl = *template_array;
    tmpl.size = type_void_ptr->size;
    tmpl.info.count = -1;
    return make_type(&tmpl, t);
}

} // namespace

// Turns an address into the object it designates: a dereference, a
// bit-field access, or for arrays and functions the address itself with the
// type of their value.
expr_node *make_lvalue(expr_node *node, type_desc *type)
{
    if (!(type->flags & tf_array)) {
        switch (type->kind) {
        case ty_bitfield:
        case ty_ubitfield: {
            expr_node *f = make_node(nd_field, node, nullptr, type->kind == ty_bitfield ? type_int : type_uint);
            f->bits.bit_width = type->info.bits.width;
            f->bits.bit_offset = type->info.bits.offset;
            return f;
        }
        case ty_void:
            if (type->qual)
                return make_deref(node, type);
            report_message(16);
            return node;
        case ty_func:
            if (opt_trad)
                report_message(16);
            return make_deref(node, type);
        case ty_ellipsis:
            report_message(16);
            return node;
        default:
            if (type->kind < 0 || type->kind >= ty_kind_count) {
                report_message(16);
                return node;
            }
            return make_deref(node, type);
        }
    }
    if (is_pointer(type)) {
        if (in_sizeof) {
            int32_t size = size_unknown(type) ? -1 : type->size;
            node = make_node(nd_size, nullptr, nullptr, type);
            node->ival = size;
        } else if (node->kind == nd_deref) {
            // An array reached through a pointer (*p with p a pointer to an
            // array): its address is the loaded pointer value. Retyping the
            // load itself as an array would make it designate the array
            // object at the pointer's own address.
            node = make_node(nd_value_addr, node, nullptr, type);
        }
        node->type = array_value_type(type);
        return node;
    }
    if (is_function_or_pointer(type)) {
        node->type = function_value_type(type);
        return node;
    }
    node->type = type;
    return node;
}

// ===========================================================================
// String-literal pool.
// ===========================================================================

const string_entry *find_string(int32_t label)
{
    auto it = strings_by_label.find(label);
    return it == strings_by_label.end() ? nullptr : it->second;
}

// Looks the literal up as the tail of an earlier one; otherwise pools it
// under a new label.
expr_node *intern_string(const char *text, int32_t length)
{
    if (!opt_trad) {
        auto t = string_tails.lower_bound(pooled_text{text, length, 0});
        if (t != string_tails.end() && t->length >= length &&
            std::memcmp(t->text + (t->length - length), text, static_cast<size_t>(length)) == 0) {
            expr_node *n = make_label_addr(t->label);
            if (t->length > length)
                n = make_node(nd_add, n, make_int_const(t->length - length, type_void_ptr), type_void_ptr);
            return n;
        }
    }
    auto *e = static_cast<string_entry *>(pool_alloc_global(sizeof(string_entry)));
    e->label = static_cast<int32_t>(next_label());
    e->text = text;
    e->length = length;
    e->next = string_pool;
    string_pool = e;
    strings_by_label[e->label] = e;
    if (!opt_trad)
        string_tails.insert(pooled_text{text, length, e->label});
    return make_label_addr(e->label);
}

// ===========================================================================
// Checks.
// ===========================================================================

bool is_lvalue(const expr_node *n)
{
    if (!n)
        return false;
    if (n->kind == nd_field || n->kind == nd_register)
        return true;
    if (n->kind != nd_deref)
        return false;
    const expr_node *a = n->left;
    return !(a && a->kind == nd_add && a->left && a->left->kind == nd_value_addr);
}

bool check_lvalue(const expr_node *n)
{
    if (!is_lvalue(n)) {
        report_message(39);
        return false;
    }
    if (n->type && (n->type->qual & q_const)) {
        report_message(10);
        return false;
    }
    return true;
}

symbol_rec *base_symbol(const expr_node *n)
{
    while (n && n->kind == nd_deref)
        n = n->left;
    return n && n->kind == nd_sym ? n->sym : nullptr;
}

void check_use_before_set(const expr_node *n)
{
    if (in_sizeof)
        return;
    symbol_rec *s = base_symbol(n);
    if (s && (s->storage == st_auto || s->storage == st_register) && !(s->flags & sf_set)) {
        report_message(125, s->name);
        s->flags |= sf_set;
    }
}

void check_accessed(const expr_node *n)
{
    symbol_rec *s = base_symbol(n);
    if (s && s->seq_stamp == sequence_count)
        report_message(112, s->name);
}

// The modified check concerns the variable itself (i++, p++), not an object
// reached through it: after p[0]++ or (*p)++ reading p is fine.
void check_modified(const expr_node *n)
{
    if (!n || n->kind != nd_deref || !n->left || n->left->kind != nd_sym)
        return;
    symbol_rec *s = n->left->sym;
    if (!s->type || is_array(s->type))
        return;
    if (s->seq_stamp == sequence_count)
        report_message(123, s->name);
    s->seq_stamp = sequence_count;
    if (conditional_depth > 0)
        arm_modified.push_back(s);
}

namespace {

void check_operand(const expr_node *n)
{
    check_use_before_set(n);
    check_accessed(n);
}

bool is_boolean(const expr_node *n)
{
    switch (n->kind) {
    case nd_test: case nd_not: case nd_eq: case nd_ne: case nd_lt: case nd_le: case nd_gt: case nd_ge:
    case nd_land: case nd_lor:
        return true;
    default:
        return false;
    }
}

expr_node *wrap_test(expr_node *n)
{
    if (n->kind == nd_assign)
        report_message(113);
    return make_node(nd_test, n, nullptr, type_int);
}

} // namespace

// Puts a condition into boolean form. The operands of && and || were put
// into that form when the node was built, so only one level is looked at.
expr_node *to_boolean(expr_node *n)
{
    if (!n)
        return n;
    if (n->kind == nd_land || n->kind == nd_lor) {
        if (!is_boolean(n->left))
            n->left = wrap_test(n->left);
        if (!is_boolean(n->right))
            n->right = wrap_test(n->right);
        return n;
    }
    if (is_boolean(n))
        return n;
    return wrap_test(n);
}

// Reports a value computed and then thrown away.
void check_discarded(expr_node *n)
{
    while (n && n->kind == nd_comma)
        n = n->right;
    if (!n)
        return;
    if (n->kind == nd_call) {
        if (n->type && n->type->kind != ty_void) {
            const expr_node *f = n->left;
            const char *name = "";
            if (f && f->kind == nd_sym)
                name = f->sym->name;
            else if (f && f->kind == nd_name_addr)
                name = f->name;
            report_message(119, name);
        }
        return;
    }
    if ((n->kind >= nd_assign && n->kind <= nd_or_assign) || n->kind == nd_post_inc || n->kind == nd_post_dec)
        return;
    if (n->type && n->type->kind != ty_void)
        report_message(116);
}

// ===========================================================================
// Tree walker.
// ===========================================================================

namespace {

enum walk_shape : uint8_t { shape_leaf, shape_unary, shape_binary };

constexpr walk_shape shape_of(int kind)
{
    if ((kind >= nd_int_const && kind <= nd_data_addr) || kind == nd_register || kind == nd_sym ||
        kind == nd_text || kind == nd_size)
        return shape_leaf;
    if ((kind >= nd_neg && kind <= nd_not) || (kind >= nd_post_inc && kind <= nd_field))
        return shape_unary;
    return shape_binary;
}

// The shape of every node kind, looked up once per node of a walk.
struct shape_table {
    walk_shape of[nd_kind_count];
    constexpr shape_table() : of()
    {
        for (int k = 0; k < nd_kind_count; ++k)
            of[k] = shape_of(k);
    }
};
constexpr shape_table walk_shapes;

// The frames of walk_tree: one stack serves every walk, nested ones (fn may
// walk again) above the frames of the walk that called them. It only grows,
// so a walk costs no allocation once the deepest tree has been seen.
struct walk_frame {
    expr_node **slot;
    bool expanded;   // its operands have been pushed
};
std::vector<walk_frame> walk_frames;
size_t walk_top;

} // namespace

// Bottom-up rewrite with an explicit stack, so that deep trees (long chains
// of binary operators) do not use the host stack. The right operand is done
// before the left one, then the node; absent operands are not pushed.
expr_node *walk_tree(expr_node *n, expr_node *(*fn)(expr_node *))
{
    if (!n)
        return nullptr;
    const size_t base = walk_top;
    size_t top = walk_top;
    if (walk_frames.size() < top + 3)
        walk_frames.resize(2 * top + 64);
    walk_frame *frames = walk_frames.data();
    expr_node *root = n;
    frames[top++] = {&root, false};
    while (top > base) {
        walk_frame &f = frames[top - 1];
        expr_node *node = *f.slot;
        if (!f.expanded) {
            f.expanded = true;
            if (static_cast<uint32_t>(node->kind) >= nd_kind_count)
                fatal_error("expr", "walk_tree", "node kind %d out of range", node->kind);
            walk_shape shape = walk_shapes.of[node->kind];
            if (shape != shape_leaf) {
                if (walk_frames.size() < top + 3) {
                    walk_frames.resize(2 * top + 64);
                    frames = walk_frames.data();
                }
                const size_t before = top;
                if (node->left)
                    frames[top++] = {&node->left, false};
                if (shape == shape_binary && node->right)
                    frames[top++] = {&node->right, false};
                if (top != before)
                    continue;
            }
        }
        expr_node **slot = frames[--top].slot;
        walk_top = top;   // a walk that fn starts stacks above this one
        *slot = fn(node);
        frames = walk_frames.data();
    }
    walk_top = base;
    return root;
}

// ===========================================================================
// Primary and postfix expressions.
// ===========================================================================

namespace {

type_desc *wide_string_type() { return pointer_to(type_char); }

// A name used in an expression.
expr_node *parse_name()
{
    symbol_rec *s = identifier_reference();
    s->flags |= sf_used;
    type_desc *type = s->type ? s->type : type_int;
    expr_node *n;
    switch (s->storage) {
    case st_static:
    case st_auto:
    case st_global:
    case st_extern:
    case st_param:
        n = make_sym(s);
        break;
    case st_register:
        n = make_sym(s);
        if (in_address_of && (is_array(type) || is_structure(type)))
            report_message(0, s->name);
        else if (!in_address_of && !in_sizeof && is_array(type))
            report_message(34, s->name);
        break;
    case st_enum_const:
        n = make_int_const(s->value, type);
        break;
    default:
        report_message(29);
        n = make_frame_addr(s->value);
        break;
    }
    if (in_address_of || is_array(type) || is_structure(type))
        s->flags |= sf_set;
    in_address_of = 0;
    n = make_lvalue(n, type);
    if (n->type && n->type->kind == ty_func)
        n->type = function_value_type(n->type);
    return n;
}

// A cast: the current token follows the type name's ")".
expr_node *parse_cast(type_desc *type)
{
    expr_node *operand = parse_unary();
    if (!operand) {
        report_message(25);
        return nullptr;
    }
    return explicit_cast(operand, type);
}

expr_node *parse_primary()
{
    expr_node *n = nullptr;
    switch (lastst) {
    case tk_int_const:
        n = make_int_const(static_cast<int32_t>(token_ival), type_int);
        break;
    case tk_long_const:
        n = make_int_const(static_cast<int32_t>(token_ival), type_long);
        break;
    case tk_uint_const:
        n = make_int_const(static_cast<int32_t>(token_ival), type_uint);
        break;
    case tk_ulong_const:
        n = make_int_const(static_cast<int32_t>(token_ival), type_ulong);
        break;
    case tk_wchar_const:
        n = make_int_const(static_cast<int32_t>(token_ival), type_char);
        break;
    case tk_float_const:
        n = make_float_const(token_rval, type_float);
        break;
    case tk_double_const:
        n = make_float_const(token_rval, type_double);
        break;
    case tk_ldouble_const:
        n = make_float_const(token_rval, type_ldouble);
        break;
    case tk_string:
    case tk_wstring: {
        type_desc *t = lastst == tk_string ? type_string : wide_string_type();
        if (in_sizeof) {
            n = make_node(nd_size, nullptr, nullptr, t);
            n->ival = token_length + 1;
        } else {
            n = intern_string(token_text, token_length);
            n->type = t;
        }
        break;
    }
    case tk_id:
        return parse_name();
    case tk_lparen:
        read_token();
        if (starts_type_name()) {
            type_desc *t = parse_type_name();
            need_token(tk_rparen);
            return parse_cast(t);
        }
        n = parse_expression();
        need_token(tk_rparen);
        return n;
    default:
        return nullptr;
    }
    read_token();
    return n;
}

// The index type of subscripts and the offset type of pointer arithmetic.
type_desc *offset_type() { return type_ulong->size == type_void_ptr->size ? type_long : type_short; }
type_desc *index_type() { return type_ulong->size == type_void_ptr->size ? type_ulong : type_ushort; }

// The size of the object a pointer points at, with the object-type and
// known-size checks; 1 after an error.
int32_t pointed_size(type_desc *pointer)
{
    type_desc *t = pointer->ref;
    if (!t || t->kind == ty_void || t->kind == ty_func || t->kind == ty_ellipsis) {
        report_message(47);
        return 1;
    }
    if (!need_size(t))
        return 1;
    return t->size;
}

expr_node *parse_subscript(expr_node *left)
{
    read_token();
    expr_node *inner = parse_expression();
    if (!inner) {
        report_message(23);
        need_token(tk_rbracket);
        return left;
    }
    expr_node *pointer = left, *index = inner;
    if (!is_pointer(left->type)) {
        pointer = inner;
        index = left;
    }
    if (is_plain_char(index->type))
        report_message(129);
    if (!is_integral(index->type))
        report_message(37);
    need_token(tk_rbracket);
    if (!is_pointer(pointer->type) || !pointer->type->ref) {
        report_message(46);
        return make_deref(pointer, type_int);
    }
    type_desc *elem = pointer->type->ref;
    int32_t size = need_size(elem) ? elem->size : 1;
    type_desc *it = index_type();
    expr_node *scaled = make_node(nd_mul, make_int_const(size, it), explicit_cast(index, it), it);
    scaled = explicit_cast(fold_new(scaled), it);
    expr_node *address = fold_new(make_node(nd_add, scaled, pointer, pointer->type));
    return make_lvalue(address, elem);
}

expr_node *parse_call(expr_node *left)
{
    read_token();
    type_desc *t = left->type;
    type_desc *ftype = nullptr;
    if (t && t->kind == ty_func)
        ftype = t;
    else if (t && is_pointer(t) && t->ref && t->ref->kind == ty_func)
        ftype = t->ref;
    if (!ftype)
        report_message(43);
    expr_node *args = parse_arguments(left, ftype);
    sequence_point();
    type_desc *result = ftype && ftype->ref ? ftype->ref : (ftype ? type_void : type_int);
    if (is_structure(result))
        need_size(result);
    need_token(tk_rparen);
    return make_node(nd_call, left, args, result);
}

expr_node *parse_member(expr_node *left, bool arrow)
{
    read_token();
    if (arrow) {
        if (!is_pointer(left->type) || !left->type->ref) {
            report_message(46);
        } else {
            left = make_lvalue(left, left->type->ref);
        }
    }
    if (lastst != tk_id) {
        report_message(25);
        return left;
    }
    const char *name = token_text;
    read_token();
    type_desc *st = left->type;
    symbol_rec *m = st && is_structure(st) ? find_in_list(name, type_table(st)) : nullptr;
    if (!m || m->storage != st_member || !m->type) {
        report_message(45, name);
        return make_deref(left, type_int);
    }
    expr_node *base;
    if (left->kind == nd_deref) {
        base = left->left;
        base->type = type_void_ptr;
    } else {
        base = make_node(nd_value_addr, left, nullptr, type_void_ptr);
    }
    type_desc *mt = m->type;
    int qual = mt->qual | st->qual;
    if (qual != mt->qual)
        mt = qualify_type(mt, qual);
    expr_node *address =
        fold_new(make_node(nd_add, base, make_int_const(m->value, type_long), pointer_to(mt)));
    return make_lvalue(address, mt);
}

// The step of an increment or decrement of the operand.
expr_node *increment_step(expr_node *operand)
{
    type_desc *t = operand->type;
    if (is_floating(t))
        return make_float_const(1.0, t);
    if (is_pointer(t))
        return make_int_const(pointed_size(t), type_long);
    return make_int_const(1, type_long);
}

// Lvalue, scalar and size checks of an increment's operand.
void check_increment(expr_node *operand)
{
    check_lvalue(operand);
    if (!is_scalar_type(operand->type))
        report_message(59);
    else
        need_size(operand->type);
}

expr_node *parse_postfix(expr_node *n)
{
    for (;;) {
        switch (lastst) {
        case tk_lbracket:
            n = parse_subscript(n);
            break;
        case tk_lparen:
            n = parse_call(n);
            break;
        case tk_arrow:
            n = parse_member(n, true);
            break;
        case tk_dot:
            n = parse_member(n, false);
            break;
        case tk_plus_plus:
        case tk_minus_minus: {
            node_kind kind = lastst == tk_plus_plus ? nd_post_inc : nd_post_dec;
            read_token();
            check_use_before_set(n);
            check_modified(n);
            check_increment(n);
            n = make_node(kind, n, increment_step(n), n->type);
            break;
        }
        default:
            return n;
        }
    }
}

// ===========================================================================
// Unary expressions.
// ===========================================================================

// The size of an expression's type. Conditionals and bitwise operators keep
// narrow integer operands narrow in the tree, but their value has the
// promoted type, which is what sizeof measures.
int32_t size_of_operand(const expr_node *n)
{
    if (n->kind == nd_size)
        return n->ival;
    if (!n->type || size_unknown(n->type))
        return -1;
    bool balanced = n->kind == nd_cond || n->kind == nd_and || n->kind == nd_or || n->kind == nd_xor;
    if (balanced && is_integral(n->type))
        return promote_arg_type(n->type)->size;
    return n->type->size;
}

expr_node *parse_sizeof()
{
    read_token();
    int32_t size = 1;
    if (lastst == tk_lparen) {
        read_token();
        if (starts_type_name()) {
            type_desc *t = parse_type_name();
            need_token(tk_rparen);
            if (t->kind == ty_func || size_unknown(t)) {
                report_message(31);
            } else {
                size = t->size;
                if (size == 0)
                    report_message(78);
            }
            return make_int_const(size, type_ulong);
        }
        ++in_sizeof;
        expr_node *e = parse_expression();
        --in_sizeof;
        need_token(tk_rparen);
        if (!e) {
            report_message(31);
            return make_int_const(1, type_ulong);
        }
        size = size_of_operand(e);
        if (size < 0 || e->kind == nd_field ||
            (!opt_trad && e->kind == nd_sym && e->type && is_function_or_pointer(e->type))) {
            report_message(31);
            size = size < 0 ? 1 : size;
        } else if (size == 0) {
            report_message(78);
        }
        return make_int_const(size, type_ulong);
    }
    ++in_sizeof;
    expr_node *e = parse_unary();
    --in_sizeof;
    if (!e) {
        report_message(31);
        return make_int_const(1, type_ulong);
    }
    size = size_of_operand(e);
    if (size < 0 || e->kind == nd_field ||
        (!opt_trad && e->kind == nd_sym && e->type && is_function_or_pointer(e->type))) {
        report_message(31);
        size = size < 0 ? 1 : size;
    } else if (size == 0) {
        report_message(78);
    }
    return make_int_const(size, type_ulong);
}

expr_node *parse_address_of()
{
    read_token();
    int saved = in_address_of;
    in_address_of = 1;
    expr_node *n = parse_unary();
    in_address_of = saved;
    if (!n)
        return nullptr;
    type_desc *t = n->type;
    if (t && is_function_or_pointer(t) && (t->flags & tf_array)) {
        if (!is_pointer(t))
            n->type = pointer_to(t);
        return n;
    }
    if (is_lvalue(n) && n->kind != nd_register) {
        if (n->kind == nd_field) {
            report_message(4);
            return n;
        }
        expr_node *a = n->left;
        a->type = pointer_to(n->type);
        if (a->kind == nd_size)
            a->ival = type_void_ptr->size;
        if (a->kind == nd_sym &&
            (a->sym->storage == st_auto || a->sym->storage == st_register || a->sym->storage == st_param))
            withdraw_candidate(a->sym);
        return a;
    }
    if (!t || !is_pointer(t)) {
        report_message(39);
        return n;
    }
    if (t->ref && t->ref->kind == ty_func) {
        report_message(97);
        return n;
    }
    if (!(t->flags & tf_array)) {
        report_message(39);
        return n;
    }
    if (n->kind == nd_size)
        n->ival = type_void_ptr->size;
    // &a is a pointer to the whole array a; &a[0] folds to the same symbol
    // but has the element's type (an array too when a has two dimensions).
    if (n->kind == nd_sym && n->sym->type && is_array(n->sym->type) && t->ref == n->sym->type->ref)
        n->type = pointer_to(n->sym->type);
    else
        n->type = pointer_to(t);
    return n;
}

expr_node *parse_unary_inner()
{
    switch (lastst) {
    case tk_plus:
    case tk_minus: {
        bool minus = lastst == tk_minus;
        if (!minus && opt_trad)
            return nullptr;
        read_token();
        expr_node *e = parse_unary();
        if (!e) {
            report_message(25);
            return nullptr;
        }
        if (!is_arithmetic(e->type)) {
            report_message(2);
            return e;
        }
        check_operand(e);
        if (minus && is_unsigned(e->type))
            report_message(122);
        e = promote(e);
        if (!minus)
            return e;
        return make_node(nd_neg, e, nullptr, e->type);
    }
    case tk_bang: {
        read_token();
        expr_node *e = parse_unary();
        if (!e) {
            report_message(25);
            return nullptr;
        }
        if (!is_scalar_type(e->type))
            report_message(59);
        check_operand(e);
        if (e->kind == nd_int_const)
            report_message(141);
        return make_node(nd_not, e, nullptr, type_int);
    }
    case tk_tilde: {
        read_token();
        expr_node *e = parse_unary();
        if (!e) {
            report_message(25);
            return nullptr;
        }
        if (!is_integral(e->type)) {
            report_message(37);
            return e;
        }
        check_operand(e);
        e = promote(e);
        return make_node(nd_compl, e, nullptr, e->type);
    }
    case tk_plus_plus:
    case tk_minus_minus: {
        node_kind kind = lastst == tk_plus_plus ? nd_add_assign : nd_sub_assign;
        read_token();
        expr_node *e = parse_unary();
        if (!e) {
            report_message(25);
            return nullptr;
        }
        check_lvalue(e);
        bool scalar = is_scalar_type(e->type);
        if (!scalar)
            report_message(59);
        check_modified(e);
        if (scalar)
            need_size(e->type);
        return make_node(kind, e, increment_step(e), e->type);
    }
    case tk_star: {
        read_token();
        expr_node *e = parse_unary();
        if (!e) {
            report_message(25);
            return nullptr;
        }
        check_operand(e);
        type_desc *t = e->type;
        if (t && is_function_or_pointer(t) && (t->flags & tf_array))
            return e;
        if (!t || !(is_pointer(t) || t->kind == ty_func) || !t->ref) {
            report_message(16);
            return e;
        }
        if (t->kind == ty_func)
            return e;
        return make_lvalue(e, t->ref);
    }
    case tk_amp:
        return parse_address_of();
    case kw_sizeof:
        return parse_sizeof();
    default: {
        expr_node *p = parse_primary();
        if (!p)
            return nullptr;
        return parse_postfix(p);
    }
    }
}

} // namespace

// An operand that parse_conditional has already read: the first parse_unary
// of the binary levels takes it instead of reading one.
static expr_node *first_operand = nullptr;

expr_node *parse_unary()
{
    if (first_operand) {
        expr_node *n = first_operand;
        first_operand = nullptr;
        return n;
    }
    if (expr_depth >= max_expr_depth)
        return too_deep();
    depth_guard guard;
    expr_node *n = parse_unary_inner();
    return n ? fold_new(n) : n;
}

// ===========================================================================
// Binary operators.
// ===========================================================================

namespace {

// The comparison kind with its operands swapped: c < a is a > c.
int mirrored(int kind)
{
    switch (kind) {
    case nd_lt: return nd_gt;
    case nd_gt: return nd_lt;
    case nd_le: return nd_ge;
    case nd_ge: return nd_le;
    default: return kind;
    }
}

// The type an operand has once C promotes it: bit fields narrower than
// int and the narrow integer types become int.
const type_desc *comparison_type(const expr_node *n)
{
    if (n->kind == nd_field && n->bits.bit_width < 8 * type_int->size)
        return type_int;
    return is_integral(n->type) ? promote_arg_type(n->type) : n->type;
}

// Always-positive check of "a kind c" for an unsigned operand a and an
// integer constant c: message 95 exactly when the result is fixed because
// a cannot be negative (u < 0, u >= 0, or, compared as signed numbers, a
// negative constant: uc == -1). Compared as unsigned numbers a negative
// constant is a large one, so u == -1 is left alone. A plain char compared
// with a negative constant (or with 0 by <) draws the portability message.
void positive_check_one(const expr_node *a, const expr_node *c, int kind, int written_kind)
{
    if (c->kind != nd_int_const || a->kind == nd_int_const || !is_integral(c->type) || !a->type)
        return;
    if (is_unsigned(a->type) && is_integral(a->type)) {
        const type_desc *pa = comparison_type(a), *pc = comparison_type(c);
        bool unsigned_domain =
            (is_unsigned(pa) && pa->size >= pc->size) || (is_unsigned(pc) && pc->size >= pa->size);
        bool negative = !unsigned_domain && is_signed(c->type) && c->ival < 0;
        bool zero = c->ival == 0;
        bool fixed = kind == nd_lt || kind == nd_ge ? negative || zero : negative;
        if (fixed)
            report_message(95, a->type->name);
        return;
    }
    if (is_plain_char(a->type) && is_signed(c->type)) {
        bool equality = written_kind == nd_eq || written_kind == nd_ne;
        bool hit = written_kind == nd_lt ? c->ival <= 0 : equality && c->ival < 0;
        if (hit)
            report_message(128);
    }
}

void positive_check(const expr_node *l, const expr_node *r, int kind)
{
    positive_check_one(l, r, kind, kind);
    positive_check_one(r, l, mirrored(kind), kind);
}

void shift_count_check(const expr_node *count, const type_desc *shifted)
{
    if (count->kind == nd_int_const && is_integral(count->type)) {
        int32_t v = count->ival;
        bool uns = is_unsigned(count->type);
        bool out = uns ? static_cast<uint32_t>(v) >= static_cast<uint32_t>(8 * shifted->size)
                       : (v < 0 || v >= 8 * shifted->size);
        if (out)
            report_message(110, static_cast<long>(v), shifted->name);
    }
}

void division_check(const expr_node *divisor)
{
    if ((divisor->kind == nd_int_const && divisor->ival == 0) ||
        (divisor->kind == nd_float_const && divisor->fval == 0.0))
        report_message(96);
}

expr_node *parse_multiplicative()
{
    expr_node *left = parse_unary();
    if (!left)
        return nullptr;
    for (;;) {
        node_kind kind;
        switch (lastst) {
        case tk_star: kind = nd_mul; break;
        case tk_slash: kind = nd_div; break;
        case tk_percent: kind = nd_mod; break;
        default: return left;
        }
        read_token();
        expr_node *right = parse_unary();
        if (!right) {
            report_message(25);
            continue;
        }
        check_operand(left);
        check_operand(right);
        if (kind != nd_mul)
            division_check(right);
        if (kind == nd_mod) {
            if (!is_integral(left->type) || !is_integral(right->type)) {
                report_message(37);
                continue;
            }
        } else if (!is_arithmetic(left->type) || !is_arithmetic(right->type)) {
            report_message(2);
            continue;
        }
        type_desc *t = usual_conversions(left, right);
        left = fold_new(make_node(kind, left, right, t));
    }
}

// Pointer arithmetic and the ordinary sums and differences.
expr_node *make_additive(node_kind kind, expr_node *left, expr_node *right)
{
    bool lp = is_pointer(left->type), rp = is_pointer(right->type);
    type_desc *ot = offset_type();
    if (lp && rp && kind == nd_sub) {
        if (!type_compatible(left->type->ref, right->type->ref))
            report_message(107);
        pointed_size(left->type);
        int32_t size = pointed_size(right->type);
        expr_node *diff = fold_new(make_node(nd_sub, left, right, ot));
        // The difference is an exact multiple of the size, so a power of
        // two divides it by an arithmetic shift.
        if (size > 1 && (size & (size - 1)) == 0) {
            int k = 0;
            while ((int32_t{1} << k) != size)
                ++k;
            expr_node *wide = explicit_cast(diff, type_long);
            return fold_new(make_node(nd_shr, wide, make_int_const(k, type_int), type_long));
        }
        expr_node *q = fold_new(make_node(nd_div, diff, make_int_const(size, ot), type_long));
        return explicit_cast(q, type_long);
    }
    if (lp) {
        if (!is_integral(right->type)) {
            report_message(37);
            return left;
        }
        int32_t size = pointed_size(left->type);
        expr_node *scaled =
            fold_new(make_node(nd_mul, make_int_const(size, ot), explicit_cast(right, ot), ot));
        return make_node(kind, left, scaled, left->type);
    }
    if (rp) {
        if (kind == nd_sub) {
            report_message(40);
            return left;
        }
        if (!is_integral(left->type)) {
            report_message(37);
            return right;
        }
        int32_t size = pointed_size(right->type);
        expr_node *scaled = fold_new(make_node(nd_mul, make_int_const(size, ot), explicit_cast(left, ot), ot));
        return make_node(kind, scaled, right, right->type);
    }
    if (!is_arithmetic(left->type) || !is_arithmetic(right->type)) {
        report_message(2);
        return left;
    }
    type_desc *t = usual_conversions(left, right);
    return make_node(kind, left, right, t);
}

expr_node *parse_additive()
{
    expr_node *left = parse_multiplicative();
    if (!left)
        return nullptr;
    for (;;) {
        node_kind kind;
        if (lastst == tk_plus)
            kind = nd_add;
        else if (lastst == tk_minus)
            kind = nd_sub;
        else
            return left;
        read_token();
        expr_node *right = parse_multiplicative();
        if (!right) {
            report_message(25);
            return nullptr;
        }
        check_operand(left);
        check_operand(right);
        left = fold_new(make_additive(kind, left, right));
        // Under sizeof an array operand is not converted to a pointer, but
        // the sum is one (sizeof(a + 0) is the size of a pointer).
        if (in_sizeof && left && left->type && is_array(left->type) && left->type->ref) {
            left->type = pointer_to(left->type->ref);
            if (left->kind == nd_size)
                left->ival = left->type->size;
        }
    }
}

expr_node *parse_shift()
{
    expr_node *left = parse_additive();
    if (!left)
        return nullptr;
    for (;;) {
        node_kind kind;
        if (lastst == tk_shl)
            kind = nd_shl;
        else if (lastst == tk_shr)
            kind = nd_shr;
        else
            return left;
        read_token();
        expr_node *right = parse_additive();
        if (!right) {
            report_message(25);
            continue;
        }
        check_operand(left);
        check_operand(right);
        if (!is_integral(left->type) || !is_integral(right->type)) {
            report_message(37);
            continue;
        }
        left = promote(left);
        shift_count_check(right, left->type);
        right = promote(right);
        left = fold_new(make_node(kind, left, right, left->type));
    }
}

// Comparison operands of pointer type must point at compatible types.
void pointer_compare_check(const expr_node *l, const expr_node *r)
{
    if (is_pointer(l->type) && is_pointer(r->type) && !type_compatible(l->type, r->type))
        report_message(86);
}

expr_node *parse_relational()
{
    expr_node *left = parse_shift();
    if (!left)
        return nullptr;
    for (;;) {
        node_kind kind;
        switch (lastst) {
        case tk_less: kind = nd_lt; break;
        case tk_less_eq: kind = nd_le; break;
        case tk_greater: kind = nd_gt; break;
        case tk_greater_eq: kind = nd_ge; break;
        default: return left;
        }
        read_token();
        expr_node *right = parse_shift();
        if (!right) {
            report_message(25);
            continue;
        }
        check_operand(left);
        check_operand(right);
        if (is_structure(left->type) || is_structure(right->type)) {
            report_message(59);
            continue;
        }
        positive_check(left, right, kind);
        pointer_compare_check(left, right);
        balance(left, right);
        left = fold_new(make_node(kind, left, right, type_int));
    }
}

expr_node *parse_equality()
{
    expr_node *left = parse_relational();
    if (!left)
        return nullptr;
    for (;;) {
        node_kind kind;
        if (lastst == tk_eq_eq)
            kind = nd_eq;
        else if (lastst == tk_not_eq)
            kind = nd_ne;
        else
            return left;
        read_token();
        expr_node *right = parse_relational();
        if (!right) {
            report_message(25);
            continue;
        }
        check_operand(left);
        check_operand(right);
        // Structures cannot be compared: no code could do it (the 68000
        // generator takes only scalars here).
        if (is_structure(left->type) || is_structure(right->type)) {
            report_message(59);
            continue;
        }
        positive_check(left, right, kind);
        pointer_compare_check(left, right);
        balance(left, right);
        left = fold_new(make_node(kind, left, right, type_int));
    }
}

// One of the bitwise levels: & (tk_amp), ^ (tk_caret), | (tk_bar).
expr_node *parse_bitwise(int level)
{
    static const int tokens[3] = {tk_amp, tk_caret, tk_bar};
    static const node_kind kinds[3] = {nd_and, nd_xor, nd_or};
    expr_node *left = level == 0 ? parse_equality() : parse_bitwise(level - 1);
    if (!left)
        return nullptr;
    while (lastst == tokens[level]) {
        read_token();
        expr_node *right = level == 0 ? parse_equality() : parse_bitwise(level - 1);
        if (!right) {
            report_message(25);
            continue;
        }
        check_operand(left);
        check_operand(right);
        if (!is_integral(left->type) || !is_integral(right->type)) {
            report_message(37);
            continue;
        }
        type_desc *lt = left->type, *rt = right->type;
        type_desc *t = balance(left, right);
        left = fold_new(make_node(kinds[level], left, right, t));
        if (type_desc *wide = wider_than_balanced(lt, rt, t))
            left = fold_new(implicit_cast(left, wide, false));
    }
    return left;
}

// && (level 0) and || (level 1).
expr_node *parse_logical(int level)
{
    int token = level == 0 ? tk_amp_amp : tk_bar_bar;
    node_kind kind = level == 0 ? nd_land : nd_lor;
    expr_node *left = level == 0 ? parse_bitwise(2) : parse_logical(0);
    if (!left)
        return nullptr;
    while (lastst == token) {
        read_token();
        sequence_point();
        expr_node *right = level == 0 ? parse_bitwise(2) : parse_logical(0);
        if (!right) {
            report_message(25);
            continue;
        }
        check_use_before_set(left);
        check_use_before_set(right);
        if (!is_scalar_type(left->type) || !is_scalar_type(right->type)) {
            report_message(59);
            continue;
        }
        left = fold_new(make_node(kind, to_boolean(left), to_boolean(right), type_int));
    }
    return left;
}

// The type of c ? a : b from the types of its arms.
type_desc *conditional_type(expr_node *&a, expr_node *&b)
{
    type_desc *ta = a->type, *tb = b->type;
    if (is_arithmetic(ta) && is_arithmetic(tb)) {
        type_desc *t = balance(a, b);
        if (type_desc *wide = wider_than_balanced(ta, tb, t)) {
            a = implicit_cast(a, wide, false);
            b = implicit_cast(b, wide, false);
            return wide;
        }
        return t;
    }
    if ((is_structure(ta) && is_structure(tb) && type_compatible(ta, tb)) ||
        (ta->kind == ty_void && tb->kind == ty_void))
        return ta;
    if (is_pointer(ta) && is_pointer(tb)) {
        bool compatible = type_compatible(ta, tb);
        type_desc *t = balance(a, b);
        if (!compatible) {
            report_message(86);
            return t;
        }
        int qual = (ta->ref ? ta->ref->qual : 0) | (tb->ref ? tb->ref->qual : 0);
        if (t->ref && t->ref->qual != qual)
            t = pointer_to(qualify_type(t->ref, qual));
        return t;
    }
    if ((is_pointer(ta) && b->kind == nd_int_const && b->ival == 0) ||
        (is_pointer(tb) && a->kind == nd_int_const && a->ival == 0))
        return balance(a, b);
    if (ta->kind == ty_void && tb->kind != ty_void) {
        b = explicit_cast(b, type_void);
        report_message(100, 3);
        return type_void;
    }
    if (tb->kind == ty_void && ta->kind != ty_void) {
        a = explicit_cast(a, type_void);
        report_message(100, 2);
        return type_void;
    }
    report_message(32);
    return ta;
}

// Whether the token continues an operand with a binary or conditional
// operator.
bool continues_operand(int token)
{
    switch (token) {
    case tk_star: case tk_slash: case tk_percent: case tk_plus: case tk_minus: case tk_shl: case tk_shr:
    case tk_less: case tk_less_eq: case tk_greater: case tk_greater_eq: case tk_eq_eq: case tk_not_eq:
    case tk_amp: case tk_caret: case tk_bar: case tk_amp_amp: case tk_bar_bar: case tk_question:
        return true;
    default:
        return false;
    }
}

// The operand is read first: most expressions (arguments, initialisers,
// right-hand sides) are a single operand, and those skip the binary levels.
expr_node *parse_conditional()
{
    expr_node *u = parse_unary();
    if (!u || !continues_operand(lastst))
        return u;
    first_operand = u;
    expr_node *c = parse_logical(1);
    if (!c || lastst != tk_question)
        return c;
    read_token();
    if (!is_scalar_type(c->type))
        report_message(59);
    check_operand(c);
    c = to_boolean(c);
    sequence_point();
    // Only one arm runs: what the first arm modifies is hidden while the
    // second is parsed, and counts as modified again after both.
    std::size_t first_arm = arm_modified.size();
    ++conditional_depth;
    expr_node *a = parse_expression();
    need_token(tk_colon);
    int32_t before_second = sequence_count;
    std::vector<symbol_rec *> hidden;
    for (std::size_t i = first_arm; i < arm_modified.size(); ++i)
        if (arm_modified[i]->seq_stamp == before_second) {
            arm_modified[i]->seq_stamp = before_second - 1;
            hidden.push_back(arm_modified[i]);
        }
    expr_node *b = parse_assignment();
    for (symbol_rec *sym : hidden)
        if (sym->seq_stamp == before_second - 1)
            sym->seq_stamp = before_second;
    if (--conditional_depth == 0)
        arm_modified.clear();
    if (!a || !b) {
        report_message(25);
        return c;
    }
    check_use_before_set(b);
    a = fold_new(a);
    b = fold_new(b);
    type_desc *t = conditional_type(a, b);
    if (!a || !b)
        return c;
    expr_node *list = make_node(nd_list, a, b, type_void);
    return fold_new(make_node(nd_cond, c, list, t));
}

int assignment_kind(int token)
{
    switch (token) {
    case tk_assign: return nd_assign;
    case tk_plus_assign: return nd_add_assign;
    case tk_minus_assign: return nd_sub_assign;
    case tk_star_assign: return nd_mul_assign;
    case tk_slash_assign: return nd_div_assign;
    case tk_percent_assign: return nd_mod_assign;
    case tk_shl_assign: return nd_shl_assign;
    case tk_shr_assign: return nd_shr_assign;
    case tk_amp_assign: return nd_and_assign;
    case tk_caret_assign: return nd_xor_assign;
    case tk_bar_assign: return nd_or_assign;
    default: return -1;
    }
}

// The type x /= y and x %= y divide in: that of x / y, the usual arithmetic
// conversions of both operands. Narrowing y to x's type instead would cut a
// wide divisor (short /= 70000) or divide signed where C divides unsigned
// (int /= 2u).
type_desc *division_type(expr_node *left, expr_node *right)
{
    expr_node *l = left, *r = right;
    return usual_conversions(l, r);
}

// Builds one assignment from its parsed operands.
expr_node *make_assignment(node_kind kind, expr_node *left, expr_node *right)
{
    // The right operand is checked before the left one is marked as
    // modified, so that x += x is not taken for two accesses.
    check_operand(right);
    switch (kind) {
    case nd_assign:
        check_qualifiers(left->type, right->type);
        if (left->kind == nd_deref && left->left && left->left->kind == nd_sym)
            left->left->sym->flags |= sf_set;
        break;
    case nd_add_assign:
    case nd_sub_assign:
        check_use_before_set(left);
        check_modified(left);
        if (is_pointer(left->type) && is_integral(right->type)) {
            int32_t size = pointed_size(left->type);
            expr_node *m = fold_new(make_node(nd_mul, explicit_cast(right, type_long),
                                              make_int_const(size, type_long), type_long));
            right = explicit_cast(m, left->type);
        }
        break;
    case nd_mul_assign:
    case nd_div_assign:
        if (!is_arithmetic(left->type) || !is_arithmetic(right->type))
            report_message(2);
        check_use_before_set(left);
        check_modified(left);
        break;
    case nd_shl_assign:
    case nd_shr_assign:
        shift_count_check(right, left->type);
        if (!is_integral(left->type) || !is_integral(right->type))
            report_message(37);
        check_use_before_set(left);
        check_modified(left);
        break;
    default:
        if (!is_integral(left->type) || !is_integral(right->type))
            report_message(37);
        check_use_before_set(left);
        check_modified(left);
        break;
    }
    if (!right->type)
        return left;
    check_lvalue(left);
    if ((kind == nd_mul_assign || kind == nd_div_assign) && is_integral(left->type) && is_floating(right->type)) {
        kind = kind == nd_mul_assign ? nd_mul_assign_float : nd_div_assign_float;
    } else if ((kind == nd_add_assign || kind == nd_sub_assign) && is_integral(left->type) &&
               is_floating(right->type)) {
        // i += 1.5 adds in the floating type, as i = i + 1.5 does: the right
        // operand keeps its type (code generation calls a mixed routine).
    } else if ((kind == nd_add_assign || kind == nd_sub_assign || kind == nd_mul_assign || kind == nd_div_assign) &&
               is_floating(left->type) && is_floating(right->type) && right->type->kind > left->type->kind) {
        // f += d works in the wider type, as f = f + d does: the right
        // operand keeps its type and the result is rounded once.
    } else if (kind == nd_shl_assign || kind == nd_shr_assign) {
        right = explicit_cast(right, left->type);
    } else if ((kind == nd_div_assign || kind == nd_mod_assign) && is_integral(left->type) &&
               is_integral(right->type)) {
        right = implicit_cast(right, division_type(left, right), false);
    } else {
        right = implicit_cast(right, left->type);
    }
    if (!right)
        return left;
    type_desc *t = left->type->qual ? qualify_type(left->type, 0) : left->type;
    left->type = t;
    if (is_structure(t))
        need_size(t);
    return fold_new(make_node(kind, left, right, t));
}

} // namespace

// Assignments are right-associative: the targets of a chain are collected
// and the chain is built from its right end, without recursion.
expr_node *parse_assignment()
{
    if (expr_depth >= max_expr_depth)
        return too_deep();
    depth_guard guard;
    struct pending {
        expr_node *left;
        node_kind kind;
    };
    std::vector<pending> chain;
    expr_node *right = nullptr;
    for (;;) {
        expr_node *e = parse_conditional();
        int kind = e ? assignment_kind(lastst) : -1;
        if (kind < 0) {
            right = e;
            break;
        }
        read_token();
        chain.push_back({e, static_cast<node_kind>(kind)});
    }
    if (!right && !chain.empty()) {
        report_message(23);
        right = chain.back().left;
        chain.pop_back();
    }
    for (size_t i = chain.size(); i-- > 0;)
        right = make_assignment(chain[i].kind, chain[i].left, right);
    return bounded_depth(right);
}

// A comma expression: the operands are collected and the right-nested tree
// built from its end.
expr_node *parse_expression()
{
    expr_node *first = parse_assignment();
    if (!first || lastst != tk_comma)
        return first;
    std::vector<expr_node *> items{first};
    while (lastst == tk_comma) {
        read_token();
        check_discarded(items.back());
        sequence_point();
        expr_node *e = parse_assignment();
        if (!e) {
            report_message(25);
            break;
        }
        items.push_back(e);
    }
    expr_node *n = items.back();
    for (size_t i = items.size() - 1; i-- > 0;)
        n = make_node(nd_comma, items[i], n, n->type);
    return bounded_depth(n);
}

expr_node *parse_condition()
{
    expr_node *e = parse_expression();
    if (!e) {
        report_message(23);
        return nullptr;
    }
    if (!is_scalar_type(e->type))
        report_message(59);
    sequence_point();
    return to_boolean(e);
}

expr_node *parse_integral_expression()
{
    expr_node *e = parse_expression();
    if (!e) {
        report_message(23);
        return nullptr;
    }
    if (!is_integral(e->type))
        report_message(37);
    return e;
}

// ===========================================================================
// Runtime support calls.
// ===========================================================================

namespace {

expr_node *routine_sym(const char *routine, type_desc *result)
{
    // Interning sets the current token code, which must survive.
    token_code saved = lastst;
    const char *name = intern_text(routine, static_cast<int>(std::strlen(routine)), false);
    lastst = saved;
    return make_sym(implicit_function(name, result));
}

// An argument list in call order (the list is built last first).
expr_node *arg_list(std::initializer_list<expr_node *> args)
{
    expr_node *list = nullptr;
    for (expr_node *a : args)
        list = make_node(nd_list, a, list, type_void);
    return list;
}

expr_node *address_under(expr_node *lvalue, const char *routine)
{
    if (!lvalue || lvalue->kind != nd_deref)
        fatal_error("expr", "make_support_call", "lvalue of kind %d for %s", lvalue ? lvalue->kind : -1, routine);
    return lvalue->left;
}

// The bits of the unit a field's offset counts in: an int, or the one byte
// that a narrowed field (typed as a character) has been moved to. The
// routines read the field as the top bits of a long word at the unit's
// address, touching only its first byte or word when the field lies there.
int field_unit_bits(const expr_node *field) { return 8 * static_cast<int>(field->type->size); }

void become_call(expr_node *n, const char *routine, expr_node *args)
{
    expr_node *f = routine_sym(routine, n->type);
    n->kind = nd_support_call;
    n->left = f;
    n->right = args;
}

} // namespace

void make_support_call_unary(expr_node *n, const char *routine) { become_call(n, routine, arg_list({n->left})); }

void make_support_call_unary_addr(expr_node *n, const char *routine)
{
    become_call(n, routine, arg_list({address_under(n->left, routine)}));
}

void make_support_call_binary(expr_node *n, const char *routine)
{
    become_call(n, routine, arg_list({n->left, n->right}));
}

void make_support_call_binary_addr(expr_node *n, const char *routine)
{
    become_call(n, routine, arg_list({address_under(n->left, routine), n->right}));
}

void make_support_call_int_assign(expr_node *n, const char *routine, const char *field_routine)
{
    expr_node *lv = n->left;
    if (lv && lv->kind == nd_field) {
        int width = lv->bits.bit_width;
        int above = field_unit_bits(lv) - width - lv->bits.bit_offset;
        int desc = (is_unsigned(n->type) ? 0x8000 : 0) | ((width & 0x7f) << 8) | (above & 0xff);
        expr_node *d = make_int_const(static_cast<int16_t>(desc), type_short);
        expr_node *a = routine_sym(routine, n->type);
        become_call(n, field_routine, arg_list({lv->left, d, a, n->right}));
        return;
    }
    become_call(n, routine, arg_list({address_under(lv, routine), n->right}));
}

void make_support_call_word_assign(expr_node *n, const char *routine, const char *field_routine)
{
    expr_node *lv = n->left;
    int width = 8 * static_cast<int>(lv->type->size);
    int desc = (is_unsigned(lv->type) ? 0x8000 : 0) | ((width & 0x7f) << 8);
    expr_node *d = make_int_const(static_cast<int16_t>(desc), type_short);
    expr_node *a = routine_sym(routine, n->type);
    become_call(n, field_routine, arg_list({address_under(lv, field_routine), d, a, n->right}));
}

void make_support_call_mixed_assign(expr_node *n, const char *routine)
{
    expr_node *lv = n->left;
    int desc = is_unsigned(n->type) ? 0x8000 : 0;
    expr_node *address;
    if (lv && lv->kind == nd_field) {
        int width = lv->bits.bit_width;
        int above = field_unit_bits(lv) - width - lv->bits.bit_offset;
        desc |= ((width & 0x7f) << 8) | (above & 0xff);
        address = lv->left;
    } else {
        address = address_under(lv, routine);
        desc |= (lv->type->size & 0xf) << 11;
    }
    expr_node *d = make_int_const(static_cast<int16_t>(desc), type_short);
    become_call(n, routine, arg_list({address, d, n->right}));
}

} // namespace vonk
