// Analysis of a function body before its code is generated: expressions are
// folded and lowered to runtime calls, local variables, addresses and large
// constants are counted, the most used get the free registers, symbols
// become address constants, and operands are put in the order the
// expression code wants.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gen68k.h"

namespace vonk {

bool function_has_calls;

namespace {

// Every expression slot of the body in source order, and its switches.
std::vector<expr_node **, big_allocator<expr_node **>> slots;
std::vector<stmt_node *> switches;

// The statements of the body in the order collect met them.
statement_order body_statements;

// Collects the expression slots of a statement list without recursion: of
// the whole list (which also records the order of its statements), or (with_next
// false) of its first statement alone.
void collect(stmt_node *body, bool with_next)
{
    slots.clear();
    switches.clear();
    if (with_next)
        body_statements.clear();
    static std::vector<stmt_node *> stack;   // kept from call to call
    stack.clear();
    if (body)
        stack.push_back(body);
    while (!stack.empty()) {
        stmt_node *s = stack.back();
        stack.pop_back();
        __builtin_prefetch(reinterpret_cast<const char *>(s) + 768);
        if (with_next)
            body_statements.push_back(s);
        if (s->next && (with_next || s != body))
            stack.push_back(s->next);
        switch (s->kind) {
        case stmt_expr:
        case stmt_return:
            if (s->expr)
                slots.push_back(&s->expr);
            break;
        case stmt_while:
        case stmt_do:
            if (s->expr)
                slots.push_back(&s->expr);
            if (s->body)
                stack.push_back(s->body);
            break;
        case stmt_for:
            if (s->expr)
                slots.push_back(&s->expr);
            if (s->cond)
                slots.push_back(&s->cond);
            if (s->aux_expr)
                slots.push_back(&s->aux_expr);
            if (s->body)
                stack.push_back(s->body);
            break;
        case stmt_if:
            if (s->expr)
                slots.push_back(&s->expr);
            if (s->other)
                stack.push_back(s->other);
            if (s->body)
                stack.push_back(s->body);
            break;
        case stmt_switch:
            if (s->expr)
                slots.push_back(&s->expr);
            switches.push_back(s);
            if (s->other)
                stack.push_back(s->other);
            break;
        case stmt_case:
        case stmt_default:
        case stmt_label:
            if (s->other)
                stack.push_back(s->other);
            break;
        case stmt_block:
            if (s->body)
                stack.push_back(s->body);
            break;
        case stmt_goto:
        case stmt_break:
        case stmt_continue:
            break;
        default:
            fatal_error("analyze", "analyse_function", "unknown statement %d", static_cast<int>(s->kind));
        }
    }
}

// How the generic walk treats a kind: 0 leaf, 1 unary (left only; the step
// of the postfix increments is not visited), 2 binary.
int shape(int kind)
{
    if ((kind >= nd_int_const && kind <= nd_data_addr) || kind == nd_register || kind >= nd_sym)
        return 0;
    if ((kind >= nd_neg && kind <= nd_not) || (kind >= nd_post_inc && kind <= nd_field))
        return 1;
    return 2;
}

bool is_local_class(int storage) { return storage == st_auto || storage == st_register || storage == st_param; }

// ---------------------------------------------------------------------------
// Candidates: equality, hashing and the counting pass.
// ---------------------------------------------------------------------------

bool equal_expr(const expr_node *a, const expr_node *b)
{
    if (!a || !b || a->kind != b->kind)
        return false;
    switch (a->kind) {
    case nd_int_const:
    case nd_label_addr:
    case nd_frame_addr:
        return a->ival == b->ival;
    case nd_name_addr:
    case nd_data_addr:
        return a->name == b->name || (a->name && b->name && std::strcmp(a->name, b->name) == 0);
    case nd_add:
    case nd_sub:
        return equal_expr(a->right, b->right) && equal_expr(a->left, b->left);
    case nd_neg:
    case nd_deref:
    case nd_cast:
    case nd_field:
        return equal_expr(a->left, b->left);
    case nd_sym: {
        const symbol_rec *x = a->sym, *y = b->sym;
        if (x == y)
            return true;
        if (!x || !y)
            return false;
        if (is_local_class(x->storage) && x->storage == y->storage)
            return x->value == y->value;
        bool gx = x->storage == st_global || x->storage == st_extern;
        bool gy = y->storage == st_global || y->storage == st_extern;
        return gx && gy && std::strcmp(x->name, y->name) == 0;
    }
    default:
        return false;
    }
}

size_t mix(size_t h, size_t v) { return h * 1000003u ^ v; }

// A hash that agrees with equal_expr.
size_t hash_expr(const expr_node *n)
{
    if (!n)
        return 0;
    size_t h = static_cast<size_t>(n->kind);
    switch (n->kind) {
    case nd_int_const:
    case nd_label_addr:
    case nd_frame_addr:
        return mix(h, static_cast<uint32_t>(n->ival));
    case nd_name_addr:
    case nd_data_addr:
        return mix(h, n->name ? std::hash<std::string_view>()(n->name) : 0);
    case nd_add:
    case nd_sub:
        return mix(mix(h, hash_expr(n->left)), hash_expr(n->right));
    case nd_neg:
    case nd_deref:
    case nd_cast:
    case nd_field:
        return mix(h, hash_expr(n->left));
    case nd_sym: {
        const symbol_rec *s = n->sym;
        if (!s)
            return h;
        if (is_local_class(s->storage))
            return mix(mix(h, s->storage), static_cast<uint32_t>(s->value));
        if (s->storage == st_global || s->storage == st_extern)
            return mix(h, std::hash<std::string_view>()(s->name));
        return mix(h, reinterpret_cast<uintptr_t>(s));
    }
    default:
        return h;
    }
}

std::vector<reg_candidate *> candidates;
std::unordered_multimap<size_t, reg_candidate *> index_by_expr;
std::unordered_multimap<size_t, reg_candidate *> index_by_address;   // lvalue candidates by their address

reg_candidate *find_candidate(const expr_node *n)
{
    auto range = index_by_expr.equal_range(hash_expr(n));
    for (auto it = range.first; it != range.second; ++it)
        if (equal_expr(it->second->expr, n))
            return it->second;
    return nullptr;
}

bool is_lvalue_kind(int kind) { return kind == nd_deref || kind == nd_field; }

// Two uses of one candidate that differ in size, in being floating or in
// being a structure cannot share a register (block-level variables of
// sibling blocks share frame offsets: a pointer and a four-byte structure
// may stand at the same place).
bool same_shape(const type_desc *a, const type_desc *b)
{
    if (!a || !b)
        return a == b;
    return a->size == b->size && is_floating(a) == is_floating(b) && is_structure(a) == is_structure(b);
}

expr_node *copy_candidate_expr(const expr_node *n)
{
    expr_node *c = copy_node(n);
    if (is_lvalue_kind(n->kind) && n->left)
        c->left = copy_node(n->left);
    return c;
}

// Counts one occurrence of n; returns its candidate and whether it is new.
reg_candidate *count_node(expr_node *n, bool address, bool *created)
{
    reg_candidate *c = find_candidate(n);
    *created = false;
    if (c) {
        if (c->usage_count < 0xFFFF)
            ++c->usage_count;
        if (address && c->indirection_count < 0xFFFF)
            ++c->indirection_count;
        if (n->kind == nd_int_const) {
            if (n->type && c->expr->type && n->type->size > c->expr->type->size)
                c->expr->type = n->type;
        } else if (is_lvalue_kind(n->kind) && !same_shape(n->type, c->expr->type)) {
            c->disqualified = 1;
        }
        return c;
    }
    c = static_cast<reg_candidate *>(pool_alloc(sizeof(reg_candidate)));
    c->next = nullptr;
    c->expr = copy_candidate_expr(n);
    c->usage_count = 0;
    c->indirection_count = 0;
    c->disqualified = 0;
    c->assigned_register = reg_none;
    candidates.push_back(c);
    index_by_expr.emplace(hash_expr(n), c);
    if (is_lvalue_kind(n->kind))
        index_by_address.emplace(hash_expr(n->left), c);
    *created = true;
    return c;
}

void add_saturated(uint16_t &field, uint32_t amount)
{
    uint32_t v = field + amount;
    field = static_cast<uint16_t>(v > 0xFFFF ? 0xFFFF : v);
}

// The lvalue candidate (not disqualified) whose address equals n.
reg_candidate *lvalue_with_address(const expr_node *n)
{
    auto range = index_by_address.equal_range(hash_expr(n));
    for (auto it = range.first; it != range.second; ++it)
        if (!it->second->disqualified && equal_expr(it->second->expr->left, n))
            return it->second;
    return nullptr;
}

// The counting pass over one expression (iterative: long operand chains).
void count_expression(expr_node *root)
{
    struct item {
        expr_node *n;
        bool address;
    };
    static std::vector<item> stack;   // kept from call to call: no allocation per expression
    stack.clear();
    stack.push_back({root, false});
    while (!stack.empty()) {
        item it = stack.back();
        stack.pop_back();
        expr_node *n = it.n;
        if (!n)
            continue;
        bool created;
        switch (n->kind) {
        case nd_int_const:
        case nd_frame_addr:
        case nd_sym: {
            reg_candidate *lv = lvalue_with_address(n);
            if (lv) {
                lv->disqualified = 1;
                reg_candidate *c = count_node(n, it.address, &created);
                add_saturated(c->indirection_count, lv->usage_count);
            } else {
                count_node(n, it.address, &created);
            }
            break;
        }
        case nd_label_addr:
        case nd_name_addr:
        case nd_data_addr:
            count_node(n, it.address, &created);
            break;
        case nd_float_const:
        case nd_text:
        case nd_size:
            break;
        case nd_register:
            fatal_error("analyze", "count", "register node before assignment");
        case nd_deref:
        case nd_field: {
            expr_node *a = n->left;
            if (a && a->kind == nd_sym && a->sym && is_local_class(a->sym->storage)) {
                reg_candidate *c = count_node(n, it.address, &created);
                if (find_candidate(a)) {
                    c->disqualified = 1;
                    stack.push_back({a, true});
                } else {
                    // Every variable that shares the candidate (sibling blocks
                    // share frame offsets) must be fit for a register.
                    int i = declared_register_position(a->sym);
                    if (i < 0 && !is_local_scalar(a->sym)) {
                        c->disqualified = 1;
                        stack.push_back({a, true});
                    } else if (created && i >= 0) {
                        add_saturated(c->usage_count, static_cast<uint32_t>(100 - i) * 90);
                        add_saturated(c->indirection_count, static_cast<uint32_t>(100 - i) * 30);
                    }
                }
            } else {
                stack.push_back({a, true});
            }
            break;
        }
        case nd_add:
        case nd_sub:
            stack.push_back({n->left, it.address});
            stack.push_back({n->right, it.address});
            break;
        case nd_post_inc:
        case nd_post_dec:
        case nd_value_addr:
            stack.push_back({n->left, it.address});
            break;
        case nd_call:
            stack.push_back({n->right, false});
            stack.push_back({n->left, true});
            break;
        case nd_support_call:
            // Runtime routines are always called by name, never through a register.
            stack.push_back({n->right, false});
            break;
        case nd_neg:
        case nd_compl:
        case nd_test:
        case nd_not:
        case nd_cast:
            stack.push_back({n->left, false});
            break;
        default:
            if (shape(n->kind) == 2) {
                stack.push_back({n->left, false});
                stack.push_back({n->right, false});
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Symbols to address constants; register nodes; operand order.
// ---------------------------------------------------------------------------

expr_node *symbol_to_constant(expr_node *n)
{
    if (n->kind != nd_sym)
        return n;
    symbol_rec *s = n->sym;
    if (!s)
        fatal_error("analyze", "analyse_function", "symbol node without symbol");
    type_desc *t = s->type;
    bool function = t && t->kind == ty_func;
    switch (s->storage) {
    case st_static:
        if (function) {
            n->kind = nd_name_addr;
            n->name = s->name;
        } else {
            n->kind = nd_label_addr;
            n->ival = s->value;
        }
        break;
    case st_global:
    case st_extern:
        n->kind = (!function && opt_datamodel != model_absolute) ? nd_data_addr : nd_name_addr;
        n->name = s->name;
        break;
    case st_auto:
    case st_register:
    case st_param:
        n->kind = nd_frame_addr;
        n->ival = s->value;
        break;
    case st_enum_const:
        n->kind = nd_int_const;
        n->ival = s->value;
        n->type = t ? t : type_int;
        return n;
    default:
        fatal_error("analyze", "analyse_function", "symbol '%s' of storage class %d", s->name, s->storage);
    }
    n->type = t ? pointer_to(t) : type_void_ptr;
    return n;
}

// Assigned candidates by expression (rebuilt after the symbols changed).
std::unordered_multimap<size_t, reg_candidate *> assigned_index;

reg_candidate *assigned_candidate(const expr_node *n)
{
    auto range = assigned_index.equal_range(hash_expr(n));
    for (auto it = range.first; it != range.second; ++it)
        if (equal_expr(it->second->expr, n))
            return it->second;
    return nullptr;
}

bool may_become_register(int kind)
{
    return (kind >= nd_int_const && kind <= nd_data_addr && kind != nd_float_const) || kind == nd_deref ||
           kind == nd_field || kind == nd_sym;
}

// Rewrites uses of candidates that got a register, top down, so that a
// variable's whole access becomes the register.
void rewrite_registers(expr_node *root)
{
    static std::vector<expr_node *> stack;   // kept from call to call: no allocation per expression
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        expr_node *n = stack.back();
        stack.pop_back();
        if (!n)
            continue;
        if (may_become_register(n->kind)) {
            reg_candidate *c = assigned_candidate(n);
            if (c && (n->kind == nd_int_const || !is_lvalue_kind(n->kind) || same_shape(n->type, c->expr->type))) {
                n->kind = nd_register;
                n->left = nullptr;
                n->regno = c->assigned_register;
                continue;
            }
        }
        int sh = shape(n->kind);
        if (sh >= 1 && n->kind != nd_support_call)   // runtime routines stay named
            stack.push_back(n->left);
        if (sh == 2)
            stack.push_back(n->right);
    }
}

// The estimate reorder_node left in a node: the walk is bottom-up, so every
// operand it reads has been estimated in the same walk.
int estimate_of(const expr_node *n) { return n ? n->estimate : 0; }

// Complexity estimate of a node (its operands are done), and the swap of
// commutative operands so that the more demanding one is evaluated first.
expr_node *reorder_node(expr_node *n)
{
    int e;
    switch (n->kind) {
    case nd_int_const:
    case nd_float_const:
    case nd_label_addr:
    case nd_name_addr:
    case nd_frame_addr:
    case nd_data_addr:
    case nd_sym:
    case nd_text:
        e = 2;
        break;
    case nd_register:
        e = 1;
        break;
    case nd_call:
    case nd_support_call:
        e = 10 + estimate_of(n->left) + estimate_of(n->right);
        break;
    case nd_deref:
    case nd_field:
        e = estimate_of(n->left);
        break;
    case nd_neg:
    case nd_compl:
    case nd_test:
    case nd_not:
    case nd_cast:
    case nd_post_inc:
    case nd_post_dec:
    case nd_value_addr:
        e = 1 + estimate_of(n->left);
        break;
    default:
        if (n->kind > nd_text)
            fatal_error("analyze", "analyse_function", "unexpected node %d", static_cast<int>(n->kind));
        e = estimate_of(n->left) + estimate_of(n->right);
        break;
    }
    n->estimate = e;
    bool commutes = n->kind == nd_add || n->kind == nd_mul || (n->kind >= nd_eq && n->kind <= nd_or) ||
                    n->kind == nd_xor;
    if (commutes && n->left && n->right && estimate_of(n->left) < estimate_of(n->right)) {
        expr_node *l = n->left;
        n->left = n->right;
        n->right = l;
        switch (n->kind) {
        case nd_lt: n->kind = nd_gt; break;
        case nd_gt: n->kind = nd_lt; break;
        case nd_le: n->kind = nd_ge; break;
        case nd_ge: n->kind = nd_le; break;
        default: break;
        }
    }
    return n;
}

// Stacked case labels (a case whose labelled statement is the next case of
// the chain) get their values in ascending order, so that labels written
// in descending order still form one run.
void order_stacked_cases(stmt_node *sw)
{
    std::vector<int32_t> values;
    stmt_node *c = sw->body;
    while (c) {
        if (c->kind != stmt_case) {
            c = c->body;
            continue;
        }
        stmt_node *first = c, *last = c;
        values.clear();
        values.push_back(c->aux);
        while (last->body && last->body->kind == stmt_case && last->other == last->body) {
            last = last->body;
            values.push_back(last->aux);
        }
        if (values.size() > 1) {
            std::sort(values.begin(), values.end());
            size_t i = 0;
            for (stmt_node *m = first;; m = m->body) {
                m->aux = values[i++];
                if (m == last)
                    break;
            }
        }
        c = last->body;
    }
}

// Whether the body calls anything: a function, a runtime routine, or the
// floating compare routines (without the FPU).
bool calls_found;

expr_node *note_calls(expr_node *n)
{
    if (n->kind == nd_call || n->kind == nd_support_call)
        calls_found = true;
    else if (n->kind >= nd_eq && n->kind <= nd_ge && !opt_fpu && n->left && n->left->type &&
             is_floating(n->left->type))
        calls_found = true;
    return n;
}

// Candidates of different storage classes (a register variable and an
// automatic one of a sibling block) can stand at one frame offset: once
// their symbols are frame addresses a register given to one would replace
// the other's accesses too, so when one of them must stay in memory, all do.
void disqualify_shared_slots(reg_candidate *list)
{
    std::unordered_multimap<size_t, reg_candidate *> by_expr;
    for (reg_candidate *c = list; c; c = c->next)
        if (is_lvalue_kind(c->expr->kind))
            by_expr.emplace(hash_expr(c->expr), c);
    for (reg_candidate *c = list; c; c = c->next) {
        if (!c->disqualified || !is_lvalue_kind(c->expr->kind))
            continue;
        auto range = by_expr.equal_range(hash_expr(c->expr));
        for (auto it = range.first; it != range.second; ++it)
            if (equal_expr(it->second->expr, c->expr))
                it->second->disqualified = 1;
    }
}

} // namespace

// Priority of a candidate: lvalues count double; disqualified candidates
// and constants that fit the quick instructions never get a register.
int candidate_weight(const reg_candidate *c)
{
    if (c->disqualified)
        return 0;
    const expr_node *e = c->expr;
    if (e->kind == nd_int_const && static_cast<uint32_t>(e->ival) < 32)
        return 0;
    if (is_lvalue_kind(e->kind))
        return static_cast<uint16_t>(2 * c->usage_count);
    return c->usage_count;
}

// Analyses the body for code generation; returns the register candidates
// in weight order, those chosen carrying their register. Each expression
// goes through all the walks of the counting stage at once, while its nodes
// are in the processor's caches; the second stage, which needs the chosen
// registers, is made statement by statement just before each is compiled
// (prepare_statement), so a long body is swept once here, not once per walk.
reg_candidate *analyse_function(stmt_node *body)
{
    save_mask = float_save_mask = 0;
    collect(body, true);
    candidates.clear();
    index_by_expr.clear();
    index_by_address.clear();
    calls_found = !leaf_function;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i + 8 < slots.size())
            prefetch_bytes(*slots[i + 8], 4);
        expr_node **s = slots[i];
        *s = fold_constant_expression(*s);
        *s = walk_tree(*s, support_rewrite);
        walk_tree(*s, note_calls);
        if (opt_opt)
            count_expression(*s);
    }
    function_has_calls = calls_found;
    if (opt_opt)
        std::stable_sort(candidates.begin(), candidates.end(), [](const reg_candidate *a, const reg_candidate *b) {
            return candidate_weight(a) > candidate_weight(b);
        });
    reg_candidate *list = nullptr;
    for (size_t i = candidates.size(); i-- > 0;) {
        candidates[i]->next = list;
        list = candidates[i];
    }
    for (reg_candidate *c = list; c; c = c->next)
        c->expr = walk_tree(c->expr, symbol_to_constant);
    disqualify_shared_slots(list);

    if (opt_opt) {
        assign_registers(list);
        assigned_index.clear();
        for (reg_candidate *c = list; c; c = c->next)
            if (c->assigned_register != reg_none)
                assigned_index.emplace(hash_expr(c->expr), c);
    }
    clear_candidates();
    candidates.clear();
    index_by_expr.clear();
    index_by_address.clear();
    slots.clear();
    switches.clear();
    return list;
}

// The second stage for one statement of the analysed body (its own
// expressions and those of the statements inside it): symbols become
// address constants, uses of variables that got a register become the
// register, operands are put in order, stacked case labels sorted.
void prepare_statement(stmt_node *statement)
{
    collect(statement, false);
    for (expr_node **s : slots) {
        *s = walk_tree(*s, symbol_to_constant);
        if (!opt_opt)
            continue;
        if (!assigned_index.empty())
            rewrite_registers(*s);
        *s = walk_tree(*s, reorder_node);
        *s = walk_tree(*s, order_operands);
    }
    if (opt_opt)
        for (stmt_node *sw : switches)
            order_stacked_cases(sw);
    slots.clear();
    switches.clear();
}

const statement_order &analysed_statements() { return body_statements; }

// Forgets the registers chosen for the function just compiled.
void end_analysis()
{
    assigned_index.clear();
    body_statements.clear();
}

} // namespace vonk
