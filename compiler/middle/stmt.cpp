// Statement parser: builds the statement tree of a function body and checks
// the statement-level rules (placement of break, continue and case, switch
// labels, unreachable statements, suspicious conditions), then ends the
// function with its label and return checks and releases its memory.
#include "stmt.h"

#include <unordered_map>
#include <vector>

#include "backend.h"
#include "decl.h"
#include "expr.h"
#include "getsym.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

expr_node *pending_init;

namespace {

// Per-function parser state.
bool after_jump;
bool return_seen;
int break_depth, continue_depth, switch_depth;
stmt_node *switch_tail;       // the current switch's label-chain tail
type_desc *return_type;       // the function's declared result type
bool skipped_once;            // the first missing expression is skipped silently

// Nesting of statements; deeper input is reported and skipped so that the
// host stack stays bounded.
int stmt_depth;
constexpr int max_stmt_depth = 400;

struct stmt_guard {
    stmt_guard() { ++stmt_depth; }
    ~stmt_guard() { --stmt_depth; }
    stmt_guard(const stmt_guard &) = delete;
    stmt_guard &operator=(const stmt_guard &) = delete;
};

bool is_opener(int t) { return t == tk_lparen || t == tk_lbracket || t == tk_lbrace; }
bool is_closer(int t) { return t == tk_rparen || t == tk_rbracket || t == tk_rbrace; }

// Skips one statement: up to and including its ";" or its closing brace,
// or up to an unmatched closing bracket.
void skip_statement()
{
    int depth = 0;
    while (lastst != tk_eof) {
        if (is_opener(lastst)) {
            ++depth;
        } else if (is_closer(lastst)) {
            if (depth == 0)
                return;
            if (--depth == 0 && lastst == tk_rbrace) {
                read_token();
                return;
            }
        } else if (lastst == tk_semicolon && depth == 0) {
            read_token();
            return;
        }
        read_token();
    }
}

// The source-line copy of the current line, made once per line. Only the
// source-line records of option "g" read it, so no copy is made without.
const char *line_copy;
unsigned line_copy_number;
const char *line_copy_file;

const char *current_line_text()
{
    if (!opt_g)
        return nullptr;
    if (!line_copy || line_copy_number != current_line || line_copy_file != current_file) {
        line_copy = line_text_copy();
        line_copy_number = current_line;
        line_copy_file = current_file;
    }
    return line_copy;
}

stmt_node *new_stmt(stmt_kind kind)
{
    auto *s = static_cast<stmt_node *>(pool_alloc(sizeof(stmt_node)));
    *s = stmt_node{};
    s->kind = kind;
    s->line = static_cast<int32_t>(current_line);
    s->line_text = current_line_text();
    return s;
}

// Message 114 for a constant condition, 98 for an array used as one.
void constant_condition_check(const expr_node *e, const char *word)
{
    if (!e)
        return;
    if (e->kind == nd_test && e->left && e->left->kind == nd_sym && e->left->sym->type &&
        is_array(e->left->sym->type)) {
        report_message(98, word);
        return;
    }
    auto is_address_const = [](const expr_node *n) {
        while (n && (n->kind == nd_neg || n->kind == nd_test || n->kind == nd_not || n->kind == nd_cast))
            n = n->left;
        return n && (n->kind == nd_int_const || n->kind == nd_label_addr || n->kind == nd_name_addr ||
                     n->kind == nd_sym);
    };
    const expr_node *n = e;
    while (n->kind == nd_neg || n->kind == nd_test || n->kind == nd_not || n->kind == nd_cast) {
        if (!n->left)
            return;
        n = n->left;
    }
    bool constant = is_address_const(n) ||
                    ((n->kind == nd_add || n->kind == nd_sub) && is_address_const(n->left) &&
                     is_address_const(n->right));
    if (constant)
        report_message(114, word);
}

// A branch that does nothing: absent, or a block whose first statement is
// (recursively) empty.
bool is_empty_branch(const stmt_node *s)
{
    while (s && s->kind == stmt_block)
        s = s->body;
    return !s;
}

// Whether the expression is the address of an automatic, register or
// parameter variable.
bool is_local_address(const expr_node *e)
{
    while (e && e->kind == nd_cast)
        e = e->left;
    if (e && (e->kind == nd_add || e->kind == nd_sub)) {
        const expr_node *l = e->left, *r = e->right;
        if (l && l->kind == nd_sym)
            e = l;
        else if (r && r->kind == nd_sym)
            e = r;
    }
    if (!e || e->kind != nd_sym)
        return false;
    int sc = e->sym->storage;
    return sc == st_auto || sc == st_register || sc == st_param;
}

// The duplicate-label check of a switch: the first label that has a later
// duplicate is reported (17 or 18), found with one pass over the chain.
void check_switch_labels(const stmt_node *sw)
{
    std::unordered_map<int32_t, int> first_case;
    int first_default = -1;
    int best = -1;
    int32_t best_value = 0;
    bool best_default = false;
    int index = 0;
    for (const stmt_node *l = sw->body; l; l = l->body, ++index) {
        if (l->kind == stmt_default) {
            if (first_default < 0)
                first_default = index;
            else if (best < 0 || first_default < best) {
                best = first_default;
                best_default = true;
            }
            continue;
        }
        auto [it, fresh] = first_case.emplace(l->aux, index);
        if (!fresh && (best < 0 || it->second < best)) {
            best = it->second;
            best_value = l->aux;
            best_default = false;
        }
    }
    if (best < 0)
        return;
    if (best_default)
        report_message(18);
    else
        report_message(17, static_cast<long>(best_value));
}

bool switch_has_default(const stmt_node *sw)
{
    for (const stmt_node *l = sw->body; l; l = l->body)
        if (l->kind == stmt_default)
            return true;
    return false;
}

struct depth_scope {
    bool loop;
    bool is_switch;
    depth_scope(bool l, bool s) : loop(l), is_switch(s)
    {
        ++break_depth;
        if (loop)
            ++continue_depth;
        if (is_switch)
            ++switch_depth;
    }
    ~depth_scope()
    {
        --break_depth;
        if (loop)
            --continue_depth;
        if (is_switch)
            --switch_depth;
    }
    depth_scope(const depth_scope &) = delete;
    depth_scope &operator=(const depth_scope &) = delete;
};

stmt_node *parse_compound()
{
    read_token();
    open_scope();
    stmt_node *s = parse_block();
    symbol_table *t = current_scope;
    int saved = t->saved_frame;
    close_scope();
    frame_size = saved;
    need_token(tk_rbrace);
    return s;
}

// An if statement. The ifs of an else-if chain are parsed in a loop and
// finished from the last back to the first, so that long chains do not nest
// on the host stack.
stmt_node *parse_if()
{
    struct chained_if {
        stmt_node *s;
        bool then_jump;
    };
    std::vector<chained_if> outer;
    stmt_node *first = nullptr;
    stmt_node **hole = &first;
    for (;;) {
        stmt_node *s = new_stmt(stmt_if);
        *hole = s;
        read_token();
        if (lastst != tk_lparen) {
            report_message(23);
            break;
        }
        read_token();
        s->expr = parse_condition();
        constant_condition_check(s->expr, "if");
        need_token(tk_rparen);
        s->body = parse_statement();
        bool then_jump = after_jump;
        after_jump = false;
        bool else_jump = false;
        if (lastst == kw_else) {
            read_token();
            if (lastst == kw_if) {
                outer.push_back({s, then_jump});
                hole = &s->other;
                continue;
            }
            s->other = parse_statement();
            else_jump = after_jump;
        } else if (s->body && s->body->kind == stmt_if && s->body->other) {
            report_message(117);
        }
        after_jump = then_jump && else_jump;
        if (is_empty_branch(s->body) && is_empty_branch(s->other))
            report_message(102);
        break;
    }
    while (!outer.empty()) {
        chained_if c = outer.back();
        outer.pop_back();
        after_jump = c.then_jump && after_jump;
        if (is_empty_branch(c.s->body) && is_empty_branch(c.s->other))
            report_message(102);
    }
    return first;
}

stmt_node *parse_while()
{
    stmt_node *s = new_stmt(stmt_while);
    depth_scope d(true, false);
    read_token();
    need_token(tk_lparen);
    s->expr = parse_condition();
    need_token(tk_rparen);
    s->body = parse_statement();
    after_jump = false;
    return s;
}

stmt_node *parse_do()
{
    stmt_node *s = new_stmt(stmt_do);
    depth_scope d(true, false);
    read_token();
    s->body = parse_statement();
    need_token(kw_while);
    need_token(tk_lparen);
    s->expr = parse_condition();
    need_token(tk_rparen);
    need_token(tk_semicolon);
    after_jump = false;
    return s;
}

stmt_node *parse_for()
{
    stmt_node *s = new_stmt(stmt_for);
    depth_scope d(true, false);
    read_token();
    need_token(tk_lparen);
    if (lastst != tk_semicolon) {
        s->expr = parse_expression();
        sequence_point();
        check_discarded(s->expr);
    }
    need_token(tk_semicolon);
    if (lastst != tk_semicolon)
        s->cond = parse_condition();
    need_token(tk_semicolon);
    if (lastst != tk_rparen) {
        s->aux_expr = parse_expression();
        sequence_point();
        check_discarded(s->aux_expr);
    }
    need_token(tk_rparen);
    s->body = parse_statement();
    after_jump = false;
    return s;
}

stmt_node *parse_switch()
{
    stmt_node *s = new_stmt(stmt_switch);
    depth_scope d(false, true);
    stmt_node *saved_tail = switch_tail;
    switch_tail = s;
    read_token();
    need_token(tk_lparen);
    s->expr = parse_integral_expression();
    sequence_point();
    constant_condition_check(s->expr, "switch");
    need_token(tk_rparen);
    after_jump = true;
    s->other = parse_statement();
    after_jump = false;
    check_switch_labels(s);
    if (!switch_has_default(s))
        report_message(139);
    switch_tail = saved_tail;
    return s;
}

stmt_node *parse_return()
{
    stmt_node *s = new_stmt(stmt_return);
    read_token();
    if (lastst != tk_semicolon) {
        expr_node *e = parse_expression();
        sequence_point();
        if (e) {
            bool ok = true;
            if (return_type->kind == ty_void) {
                report_message(68);
                ok = false;
            }
            if (e->type && e->type->kind == ty_void) {
                report_message(70);
                ok = false;
            }
            if (ok) {
                check_use_before_set(e);
                if (is_local_address(e))
                    report_message(84);
                check_qualifiers(return_type, e->type);
                e = implicit_cast(e, return_type);
                if (e)
                    e = fold_new(e);
            }
            s->expr = e;
        } else if (return_type->kind != ty_void) {
            report_message(94);
        }
    } else {
        sequence_point();
        if (return_type->kind != ty_void)
            report_message(94);
    }
    return_seen = true;
    after_jump = true;
    need_token(tk_semicolon);
    return s;
}

stmt_node *parse_jump(stmt_kind kind)
{
    stmt_node *s = new_stmt(kind);
    read_token();
    if (kind == stmt_break && break_depth == 0)
        report_message(6);
    if (kind == stmt_continue && continue_depth == 0)
        report_message(14);
    need_token(tk_semicolon);
    after_jump = true;
    return s;
}

stmt_node *parse_goto()
{
    stmt_node *s = new_stmt(stmt_goto);
    read_token();
    if (lastst == tk_id) {
        s->aux = use_label(token_text);
        read_token();
    } else {
        report_message(25);
    }
    need_token(tk_semicolon);
    after_jump = true;
    return s;
}

stmt_node *parse_expression_statement()
{
    if (lastst == tk_semicolon) {
        read_token();
        return nullptr;
    }
    stmt_node *s = new_stmt(stmt_expr);
    s->expr = parse_expression();
    if (s->expr) {
        check_discarded(s->expr);
    } else if (!skipped_once) {
        skipped_once = true;
        read_token();
        sequence_point();
        return nullptr;
    } else {
        report_message(23);
        sequence_point();
        need_token(tk_semicolon);
        // Nothing was consumed: drop the token so that parsing advances.
        if (lastst != tk_rbrace && lastst != tk_eof && lastst != tk_semicolon)
            read_token();
        return nullptr;
    }
    sequence_point();
    need_token(tk_semicolon);
    return s;
}

// The statement after its labels.
stmt_node *parse_unlabelled()
{
    switch (lastst) {
    case tk_lbrace: return parse_compound();
    case kw_if: return parse_if();
    case kw_while: return parse_while();
    case kw_do: return parse_do();
    case kw_for: return parse_for();
    case kw_switch: return parse_switch();
    case kw_return: return parse_return();
    case kw_break: return parse_jump(stmt_break);
    case kw_continue: return parse_jump(stmt_continue);
    case kw_goto: return parse_goto();
    default: return parse_expression_statement();
    }
}

// The reachability warning at the start of a statement.
void reach_check()
{
    // An empty statement (break;; from a macro) is not reported and leaves
    // the code after it unreachable.
    bool keeps = lastst == tk_lbrace || lastst == tk_id || lastst == tk_semicolon;
    if (!keeps && lastst != kw_case && lastst != kw_default && after_jump)
        report_message(106);
    if (!keeps)
        after_jump = false;
}

} // namespace

void init_statements()
{
    pending_init = nullptr;
    skipped_once = false;
    stmt_depth = 0;
    switch_tail = nullptr;
    break_depth = continue_depth = switch_depth = 0;
}

// A statement with its labels. Labels are collected in a loop and the
// labelled statement hung below the last one, so that long runs of case
// labels do not nest on the host stack.
stmt_node *parse_statement()
{
    if (stmt_depth >= max_stmt_depth) {
        report_message(53, current_token_spelling().c_str());
        skip_statement();
        return nullptr;
    }
    stmt_guard guard;
    stmt_node *first = nullptr;
    stmt_node **hole = &first;
    for (;;) {
        reach_check();
        if (lastst == tk_id && label_test()) {
            after_jump = false;
            stmt_node *s = new_stmt(stmt_label);
            s->aux = define_label(token_text);
            read_token();
            need_token(tk_colon);
            *hole = s;
            hole = &s->other;
            continue;
        }
        if (lastst == kw_case || lastst == kw_default) {
            bool is_case = lastst == kw_case;
            stmt_node *s = new_stmt(is_case ? stmt_case : stmt_default);
            read_token();
            if (is_case) {
                expr_node *e = parse_assignment();
                if (e)
                    e = fold_constant_expression(e);
                if (e && e->kind == nd_int_const && e->type && is_integral(e->type)) {
                    s->aux = e->ival;
                } else {
                    report_message(13);
                    s->aux = 1;
                }
            }
            need_token(tk_colon);
            if (switch_depth == 0 || !switch_tail) {
                report_message(7);
                continue;
            }
            switch_tail->body = s;
            switch_tail = s;
            *hole = s;
            hole = &s->other;
            continue;
        }
        if (lastst == tk_id && after_jump) {
            report_message(106);
            after_jump = false;
        }
        break;
    }
    *hole = parse_unlabelled();
    return first;
}

namespace {

// A new block node with the block's declarations and, as its first
// statement, the assignments of their automatic initialisers.
stmt_node *begin_block(stmt_node **&tail)
{
    stmt_node *block = new_stmt(stmt_block);
    declaration_list(ctx_block, frame_size);
    tail = &block->body;
    if (pending_init) {
        stmt_node *init = new_stmt(stmt_expr);
        init->expr = pending_init;
        pending_init = nullptr;
        *tail = init;
        tail = &init->next;
    }
    return block;
}

} // namespace

// The statements of a block up to its closing brace. Blocks nested directly
// in blocks are kept on an explicit stack rather than parsed recursively,
// so that deep nesting does not use the host stack.
stmt_node *parse_block()
{
    struct open_block {
        stmt_node *block;
        stmt_node **tail;
    };
    std::vector<open_block> stack;
    open_block cur;
    cur.block = begin_block(cur.tail);
    for (;;) {
        if (lastst == tk_rbrace || lastst == tk_eof) {
            if (stack.empty())
                break;
            int saved = current_scope->saved_frame;
            close_scope();
            frame_size = saved;
            need_token(tk_rbrace);
            stmt_node *done = cur.block;
            cur = stack.back();
            stack.pop_back();
            *cur.tail = done;
            cur.tail = &done->next;
            continue;
        }
        if (lastst == tk_lbrace) {
            read_token();
            open_scope();
            stack.push_back(cur);
            cur.block = begin_block(cur.tail);
            continue;
        }
        stmt_node *s = parse_statement();
        if (!s)
            continue;
        *cur.tail = s;
        cur.tail = &s->next;
    }
    return cur.block;
}

namespace {

// Frame offset and slot of one parameter; returns the next offset.
int allocate_parameter(symbol_rec *p, int offset, bool promote)
{
    type_desc *t = p->type;
    if (!t || t->kind == ty_ellipsis || t->kind == ty_void)
        return offset;
    int pointer_size = type_void_ptr->size;
    int slot;
    int k = t->kind;
    if (k >= ty_char && k <= ty_schar) {
        slot = promote ? type_int->size : type_short->size;
        p->value = offset + slot - 1;
        return offset + slot;
    }
    if (k == ty_short || k == ty_ushort || (k >= ty_int16 && k <= ty_uint16)) {
        slot = promote ? type_int->size : type_short->size;
        if (slot < 2)
            slot = 2;
        p->value = offset + slot - 2;
        return offset + slot;
    }
    if (k == ty_float) {
        p->value = offset;
        if (!promote)
            return offset + type_float->size;
        expr_node *slot_value = make_deref(make_frame_addr(offset), type_double);
        expr_node *target = make_deref(make_sym(p), type_float);
        expr_node *assign = make_node(nd_assign, target, explicit_cast(slot_value, type_float), type_float);
        pending_init = pending_init ? make_node(nd_comma, pending_init, assign, type_float) : assign;
        return offset + type_double->size;
    }
    if (is_array(t) || k == ty_func || (is_pointer(t) && (t->flags & tf_array))) {
        type_desc *c = copy_type(t);
        c->flags = static_cast<uint8_t>(c->flags & ~tf_array);
        c->size = pointer_size;
        if (k == ty_func)
            c = pointer_to(t);
        p->type = c;
        p->value = offset;
        return offset + pointer_size;
    }
    slot = t->size > 0 ? t->size : pointer_size;
    slot = (slot + 1) & ~1;
    p->value = offset;
    return offset + slot;
}

} // namespace

// The body of a function definition: parameters get their frame offsets,
// the body is parsed into a statement tree and checked, and the function's
// memory is released. Code generation hooks in after the checks.
void compile_function_body(symbol_rec *function, symbol_table *params)
{
    frame_size = max_frame_size = 0;
    pool_mode = pool_local;
    line_copy = nullptr;
    int32_t start_line = static_cast<int32_t>(current_line);
    const char *start_text = current_line_text();
    after_jump = false;
    return_seen = false;
    break_depth = continue_depth = switch_depth = 0;
    switch_tail = nullptr;
    leaf_function = 1;
    pending_init = nullptr;
    clear_candidates();
    type_desc *ftype = function->type;
    return_type = ftype && ftype->ref ? ftype->ref : type_int;
    bool promote = !(ftype && (ftype->flags & tf_prototype));

    need_token(tk_lbrace);
    open_body_scope(params);
    int offset = 2 * type_void_ptr->size;
    if (is_structure(return_type))
        offset += type_void_ptr->size;
    for (symbol_rec *p = current_scope->first; p; p = p->next) {
        if (p->storage != st_param && p->storage != st_register)
            continue;
        offset = allocate_parameter(p, offset, promote);
        offer_candidate(p, true);
    }
    stmt_node *body = parse_block();
    check_labels();
    if (return_type->kind != ty_void && !return_seen)
        report_message(120);
    if (code_enabled)
        backend->function_body(function, body, start_line, start_text);
    clear_candidates();
    close_scope();
    pool_mode = pool_global;
    need_token(tk_rbrace);
    pool_release_local();
}

} // namespace vonk
