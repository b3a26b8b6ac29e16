// Statement code: labels and jumps for every statement kind, the choice
// between a jump table and a compare chain for each switch, the deferred
// removal of call arguments kept consistent across labels, and the whole
// function wrapped in its entry and exit code.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "gen68k.h"

namespace vonk {

namespace {

int32_t break_label, continue_label, return_label;
type_desc *result_type;   // the function's declared result type

// Jump summary of every statement of the function: bit 0/1 whether the
// statement itself contains a jump that leaves it (loop exits not counted /
// counted), bit 2/3 the same for the statement and all that follow it in
// its list. A goto, and a label a goto may reach, always count.
// Kept in each statement's jump_bits, set by compute_jump_bits (children and
// later statements first, so every statement read has been set).
uint8_t suffix_bits(const stmt_node *s) { return s ? static_cast<uint8_t>((s->jump_bits >> 2) & 3) : 0; }

// The statement's own bits from those of its sub-lists.
uint8_t own_bits(const stmt_node *s)
{
    switch (s->kind) {
    case stmt_expr:
    case stmt_return:
        return 0;
    case stmt_while:
    case stmt_for:
    case stmt_do:
        return (suffix_bits(s->body) & 1) ? 3 : 0;   // loop exits stay inside the loop
    case stmt_if:
        return suffix_bits(s->body) | suffix_bits(s->other);
    case stmt_switch:
    case stmt_case:
    case stmt_default:
        return suffix_bits(s->other);
    case stmt_label:
        return 3;
    case stmt_goto:
        return 3;
    case stmt_break:
    case stmt_continue:
        return 2;
    case stmt_block:
        return suffix_bits(s->body);
    }
    fatal_error("genstmt", "jumps_out", "unknown statement %d", static_cast<int>(s->kind));
}

// Computes the jump bits of every statement of the analysed body, from the
// last statement of the analysis's order to the first: there every statement
// comes before those of its sub-lists and before those that follow it, so
// the bits read have been set. The order is an array, so the statements
// further back can be fetched from memory ahead of the walk.
void compute_jump_bits(const statement_order &order)
{
    for (size_t i = order.size(); i-- > 0;) {
        if (i >= 16)
            __builtin_prefetch(order[i - 16]);
        stmt_node *s = order[i];
        uint8_t own = own_bits(s);
        uint8_t suffix = own | suffix_bits(s->next);
        s->jump_bits = static_cast<uint8_t>(own | (suffix << 2));
    }
}

// Whether the statement or one that follows it in its list jumps out
// (counting loop exits) or holds a goto target.
bool jumps_out(const stmt_node *s) { return (suffix_bits(s) & 2) != 0; }

// Around a statement that may hold labels: unless jumps cross its bounds,
// argument bytes pending before it stay deferred across it, and what
// accumulates inside is removed at its end.
struct deferral {
    bool jumps;
    int32_t saved;
};

deferral begin_deferral(const stmt_node *s)
{
    deferral d{jumps_out(s), 0};
    if (!d.jumps) {
        d.saved = pending_adjustment;
        pending_adjustment = 0;
    }
    return d;
}

void end_deferral(const deferral &d)
{
    if (!d.jumps) {
        flush_stack_adjustment();
        pending_adjustment = d.saved;
    }
}

int32_t new_label() { return static_cast<int32_t>(next_label()); }

void true_jump(expr_node *cond, int32_t label)
{
    reset_registers();
    g_truejp(cond, label);
    checkstack();
}

void false_jump(expr_node *cond, int32_t label)
{
    reset_registers();
    g_falsejp(cond, label);
    checkstack();
}

void compile_statement(stmt_node *s);

void compile_while(stmt_node *s)
{
    int32_t saved_break = break_label, saved_continue = continue_label;
    int32_t top = new_label();
    break_label = new_label();
    continue_label = new_label();
    append_branch(opc_bra, continue_label);
    append_label(top);
    compile_statement(s->body);
    append_label(continue_label);
    true_jump(s->expr, top);
    append_label(break_label);
    break_label = saved_break;
    continue_label = saved_continue;
}

void compile_for(stmt_node *s)
{
    int32_t saved_break = break_label, saved_continue = continue_label;
    int32_t top = new_label();
    int32_t test = new_label();
    break_label = new_label();
    continue_label = new_label();
    if (s->expr)
        gen_expr_statement(s->expr);
    append_branch(opc_bra, test);
    append_label(top);
    compile_statement(s->body);
    append_label(continue_label);
    if (s->aux_expr)
        gen_expr_statement(s->aux_expr);
    append_label(test);
    if (s->cond)
        true_jump(s->cond, top);
    else
        append_branch(opc_bra, top);
    append_label(break_label);
    break_label = saved_break;
    continue_label = saved_continue;
}

void compile_do(stmt_node *s)
{
    int32_t saved_break = break_label, saved_continue = continue_label;
    int32_t top = new_label();
    break_label = new_label();
    continue_label = new_label();
    append_label(top);
    compile_statement(s->body);
    append_label(continue_label);
    true_jump(s->expr, top);
    append_label(break_label);
    break_label = saved_break;
    continue_label = saved_continue;
}

// An if statement; an else-branch that is itself an if continues the loop,
// so long else-if chains do not nest on the host stack.
void compile_if(stmt_node *s)
{
    struct level {
        deferral d;
        int32_t end_label;
    };
    std::vector<level> open;
    for (;;) {
        deferral d = begin_deferral(s);
        int32_t false_label = new_label();
        false_jump(s->expr, false_label);
        compile_statement(s->body);
        if (!s->other) {
            append_label(false_label);
            end_deferral(d);
            break;
        }
        int32_t end_label = new_label();
        append_branch(opc_bra, end_label);
        append_label(false_label);
        stmt_node *e = s->other;
        if (e->kind == stmt_if && !e->next) {
            open.push_back({d, end_label});
            if (opt_g)
                append_line(e->line, e->line_text);
            s = e;
            continue;
        }
        compile_statement(e);
        append_label(end_label);
        end_deferral(d);
        break;
    }
    while (!open.empty()) {
        level l = open.back();
        open.pop_back();
        append_label(l.end_label);
        end_deferral(l.d);
    }
}

// Unsigned distance of a case value from the lowest one.
uint32_t distance(int32_t v, int32_t min) { return static_cast<uint32_t>(v) - static_cast<uint32_t>(min); }

void compile_switch(stmt_node *s)
{
    int32_t saved_break = break_label;
    break_label = new_label();
    stmt_node *chain = s->body;
    stmt_node *dflt = nullptr;
    stmt_node *m = chain;
    if (m && m->kind == stmt_default) {
        dflt = m;
        m = m->body;
    }
    uint32_t count = 0, runs = 0;
    int32_t min = 0, max = 0;
    if (m) {
        count = 1;
        runs = 1;
        min = max = m->aux;
        for (stmt_node *c = m->body; c; c = c->body) {
            if (c->kind == stmt_default) {
                dflt = c;
                continue;
            }
            ++count;
            if (c->aux < min)
                min = c->aux;
            if (c->body && !(c->other == c->body && c->body->kind == stmt_case &&
                             static_cast<uint32_t>(c->body->aux) == static_cast<uint32_t>(c->aux) + 1))
                ++runs;
        }
        for (stmt_node *c = m; c; c = c->body)
            if (c->kind == stmt_case && distance(c->aux, min) > distance(max, min))
                max = c->aux;
    }
    int32_t default_target = break_label;
    if (dflt) {
        dflt->aux = new_label();
        default_target = dflt->aux;
    }
    if (count < 8 || runs < 5 || distance(max, min) / count > 5) {
        gen_switch_compare(s->expr, chain, default_target);
        append_branch(opc_bra, default_target);
    } else {
        switch_table *table = static_cast<switch_table *>(pool_alloc(sizeof(switch_table)));
        table->label = new_label();
        table->base_label = opt_separate ? new_label() : table->label;
        table->default_label = default_target;
        table->count = static_cast<int32_t>(distance(max, min) + 1);
        table->entries = static_cast<int32_t *>(pool_alloc(sizeof(int32_t) * static_cast<size_t>(table->count)));
        table->next = switch_tables;
        switch_tables = table;
        gen_switch_table(s->expr, table, min, max);
        std::vector<stmt_node *> cases;
        cases.reserve(count);
        for (stmt_node *c = chain; c; c = c->body)
            if (c->kind == stmt_case)
                cases.push_back(c);
        // Cases stacked on one statement share one label: the innermost
        // defines it, the others define none (label 0). A stacked case's
        // labelled statement is the next case of the chain.
        std::unordered_map<const stmt_node *, const stmt_node *> target;
        for (size_t k = cases.size(); k-- > 0;) {
            const stmt_node *c = cases[k];
            auto inner = c->other && c->other->kind == stmt_case ? target.find(c->other) : target.end();
            target[c] = inner != target.end() ? inner->second : c;
        }
        std::vector<stmt_node *> by_value(cases);
        std::sort(by_value.begin(), by_value.end(), [min](const stmt_node *a, const stmt_node *b) {
            return distance(a->aux, min) < distance(b->aux, min);
        });
        for (int32_t i = 0; i < table->count; ++i)
            table->entries[i] = default_target;
        std::unordered_map<const stmt_node *, int32_t> group_label;
        for (stmt_node *c : by_value) {
            const stmt_node *t = target[c];
            auto found = group_label.find(t);
            int32_t label = found != group_label.end() ? found->second : new_label();
            group_label.emplace(t, label);
            table->entries[distance(c->aux, min)] = label;
        }
        for (stmt_node *c : cases)
            c->aux = group_label[target[c]];
        for (stmt_node *c : cases) {
            if (c->other && c->other->kind == stmt_case) {
                c->kind = stmt_label;
                c->aux = 0;
            } else {
                c->kind = stmt_default;
            }
        }
    }
    compile_statement(s->other);
    append_label(break_label);
    break_label = saved_break;
}

void compile_statement(stmt_node *s)
{
    // Labelled statements are followed in a loop: long runs of stacked
    // case labels must not nest on the host stack.
    while (s && (s->kind == stmt_case || s->kind == stmt_default || s->kind == stmt_label)) {
        if (s->aux)
            append_label(s->aux);
        s = s->other;
    }
    if (!s)
        return;
    switch (s->kind) {
    case stmt_expr:
        if (s->expr)
            gen_expr_statement(s->expr);
        return;
    case stmt_while:
    case stmt_for:
    case stmt_do:
    case stmt_if:
    case stmt_switch: {
        if (s->kind == stmt_if) {
            compile_if(s);   // keeps its own deferral per level
            return;
        }
        deferral d = begin_deferral(s);
        if (s->kind == stmt_while)
            compile_while(s);
        else if (s->kind == stmt_for)
            compile_for(s);
        else if (s->kind == stmt_do)
            compile_do(s);
        else
            compile_switch(s);
        end_deferral(d);
        return;
    }
    case stmt_goto:
        append_branch(opc_bra, s->aux);
        return;
    case stmt_break:
        append_branch(opc_bra, break_label);
        return;
    case stmt_continue:
        append_branch(opc_bra, continue_label);
        return;
    case stmt_return:
        if (s->expr)
            g_return(s->expr, result_type);
        if (return_label == 0)
            return_label = new_label();
        append_branch(opc_bra, return_label);
        return;
    case stmt_block:
        compile_statements(s->body);
        return;
    case stmt_case:
    case stmt_default:
    case stmt_label:
        return;   // handled above
    }
    fatal_error("genstmt", "genstmt", "unknown statement %d", static_cast<int>(s->kind));
}

} // namespace

// Compiles a statement list, with a source-line item before each statement
// under "g".
void compile_statements(stmt_node *list)
{
    for (stmt_node *s = list; s; s = s->next) {
        if (s->next)
            prefetch_bytes(s->next, 12);
        if (opt_g)
            append_line(s->line, s->line_text);
        compile_statement(s);
    }
}

namespace {

// Compiles the function's statement list, each statement prepared by the
// analysis just before it is compiled, while its trees are in the caches; a
// block is followed into, as compile_statement would.
void compile_body(stmt_node *list)
{
    for (stmt_node *s = list; s; s = s->next) {
        if (s->next)
            prefetch_bytes(s->next, 12);
        if (opt_g)
            append_line(s->line, s->line_text);
        if (s->kind == stmt_block) {
            compile_body(s->body);
            continue;
        }
        prepare_statement(s);
        compile_statement(s);
    }
}

} // namespace

// Compiles one function: the body is analysed, compiled between a branch to
// the entry code and the exit code, the entry code follows last (the frame
// size and the saved registers are known only then), and all is flushed.
// What code generation makes comes from the code pool, apart from the trees.
void compile_function(symbol_rec *function, stmt_node *body, int32_t line, const char *line_text)
{
    type_desc *ftype = function->type;
    result_type = ftype && ftype->ref ? ftype->ref : type_int;
    reg_candidate *candidates = analyse_function(body);
    compute_jump_bits(analysed_statements());
    pool_kind tree_pool = pool_mode;
    pool_mode = pool_code;

    int32_t entry = new_label();
    int32_t start = new_label();
    break_label = continue_label = return_label = 0;
    stack_temps_in_use = stack_temps_max = 0;
    pending_adjustment = 0;
    largest_adjustment = 0;
    argument_nesting = 0;
    if (frame_size > max_frame_size)
        max_frame_size = frame_size;
    max_frame_size = (max_frame_size + 1) & ~1;
    locals_size = max_frame_size;

    if (opt_g)
        append_line(line, line_text);
    append_branch(opc_bra, entry);
    append_label(start);
    load_register_variables(candidates);
    compile_body(body);
    end_analysis();
    if (return_label)
        append_label(return_label);
    int32_t frame = locals_size + stack_temps_max;
    gen_exit_code(frame);
    append_label(entry);
    gen_entry_code(frame);
    append_branch(opc_bra, start);

    output().out_string_pool();
    output().out_code_section(type_align(ftype));
    output().out_global_label(function);
    flush_code_list();
    pool_mode = tree_pool;
}

} // namespace vonk
