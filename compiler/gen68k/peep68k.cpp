// The peephole optimiser: rewrites one function's code list in place before
// it is printed. The first pass of a sweep picks short and quick instruction
// forms and removes moves, tests and extensions whose effect is already
// present or never used; the second pass works on branches and labels
// (unreachable code, branch chains and inversions, label merging, identical
// tails, the entry code moved to the front). Sweeps repeat until one makes
// no change.
//
// Every walk through the list is bounded (a few hundred items at most), and
// labels are found through maps rebuilt once per sweep, so a sweep costs time
// in proportion to the length of the list.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gen68k.h"

namespace vonk {

namespace peep {

// Per-opcode flags: 1 reads and writes the destination, 2 writes it, 4 sets
// the condition codes, 8 reads them, 16 sets them only when the destination
// is no address register.
const uint8_t opcode_flags[opcode_count] = {
    6, 6, 2, 5, 5, 21, 1, 5, 5, 21,      // move moveq movea add addi addq adda sub subi subq
    1, 5, 5, 5, 5, 5, 5, 5, 5, 5,        // suba muls mulu divs divu and andi or ori eor
    5, 5, 0, 0, 0, 2, 0, 0, 8, 8,        // asl lsr jmp jsr bsr movem rts bra beq bne
    8, 8, 8, 8, 8, 8, 8, 8, 8, 4,        // blt ble bgt bge bhi bcc bcs bls btst tst
    5, 5, 2, 6, 5, 5, 4, 4, 6, 2,        // ext extb lea swap neg not cmp cmpa clr link
    2, 2, 0, 2, 5, 5, 5, 10, 10, 10,     // unlk pea cmpi dbra asr rol ror seq sne slt
    10, 10, 10, 10, 10, 10, 10, 10, 0, 5, // sle sgt sge shi scc scs sls st nop fabs
    5, 5, 5, 5, 5, 4, 4, 6, 2, 0,        // fneg fadd fsub fdiv fmul fcmp ftst fmove fmovem line
    0                                    // label: handled on its own
};

// A deleted item keeps this opcode, so stale index entries are recognised.
constexpr opcode opc_deleted = static_cast<opcode>(-1);

// Longest stretch of items a single question may walk over; past it the
// answer is the cautious one.
constexpr int walk_budget = 256;

code_item *current;   // where the running pass stands (null: restart at the head)
int changes;          // rewrites and deletions of the running sweep

// Indexes of the running sweep, by label: its label item, the items whose
// operands name it (appended to as references are made, filtered when
// read) and how many operands name it; table_uses: the switch-table fields
// that hold a label. Labels are numbered densely from one counter, so the
// per-label records lie in a vector from the smallest label of the list up.
struct label_info {
    code_item *item = nullptr;
    int32_t refs = 0;
    int32_t first_use = -1;   // the newest entry of its users in use_arena
    int32_t use_count = 0;
};
// The users of all labels, as singly linked entries in one array.
struct use_entry {
    code_item *item;
    int32_t next;
};
std::vector<label_info, big_allocator<label_info>> labels;
// Labels whose last reference went in this sweep: one the sweep had passed
// already is deleted at its end, not a whole sweep later.
std::vector<int32_t, big_allocator<int32_t>> unreferenced;
std::vector<use_entry, big_allocator<use_entry>> use_arena;
int32_t label_base;

label_info &info(int32_t label)
{
    if (labels.empty())
        label_base = label;
    if (label < label_base) {
        labels.insert(labels.begin(), static_cast<size_t>(label_base - label), label_info{});
        label_base = label;
    }
    size_t i = static_cast<size_t>(label - label_base);
    if (i >= labels.size())
        labels.resize(i + 1);
    return labels[i];
}

std::unordered_map<int32_t, std::vector<int32_t *>> table_uses;
// The jmp items of the list in list order, as the sweep started. The
// optimiser makes none and only deletes them (the deleted are skipped), and
// the first pass moves none, so the list serves both passes of a sweep.
std::vector<code_item *, big_allocator<code_item *>> jumps;

// ---------------------------------------------------------------------------
// Operands.
// ---------------------------------------------------------------------------

bool same_expr(const expr_node *a, const expr_node *b)
{
    if (a == b)
        return true;
    if (!a || !b || a->kind != b->kind)
        return false;
    switch (a->kind) {
    case nd_int_const:
    case nd_frame_addr:
    case nd_label_addr:
        return a->ival == b->ival;
    case nd_name_addr:
    case nd_text:
        return a->name && b->name && std::strcmp(a->name, b->name) == 0;
    case nd_sym:
        return a->sym == b->sym;
    case nd_add:
    case nd_sub:
        return same_expr(a->left, b->left) && same_expr(a->right, b->right);
    case nd_neg:
    case nd_cast:
        return same_expr(a->left, b->left);
    default:
        return false;
    }
}

bool same_operand(const operand *a, const operand *b)
{
    if (a == b)
        return true;
    if (!a || !b || a->mode != b->mode)
        return false;
    switch (a->mode) {
    case mode_dreg:
    case mode_areg:
    case mode_freg:
    case mode_ind:
    case mode_postinc:
    case mode_predec:
        return a->reg == b->reg;
    case mode_disp:
    case mode_pcrel_areg:
        return a->reg == b->reg && same_expr(a->offset, b->offset);
    case mode_index_dl:
    case mode_index_al:
    case mode_index_dw:
        return a->reg == b->reg && a->index_reg == b->index_reg && same_expr(a->offset, b->offset);
    case mode_pcrel:
    case mode_direct:
    case mode_immed:
    case mode_text:
    case mode_line:
        return same_expr(a->offset, b->offset);
    case mode_mask_src:
    case mode_mask_dst:
        return a->number == b->number;
    case mode_dreg_pair:
        return a->reg == b->reg && a->index_reg == b->index_reg;
    case mode_dreg_triple:
        return a->reg == b->reg && a->index_reg == b->index_reg && a->number == b->number;
    default:
        return false;
    }
}

bool same_item(const code_item *a, const code_item *b)
{
    return a->op == b->op && a->length == b->length && same_operand(a->oper1, b->oper1) &&
           same_operand(a->oper2, b->oper2);
}

uint32_t bit(int reg) { return reg >= 0 && reg < register_count ? 1u << reg : 0; }

// The registers an operand names (as value, base or index).
uint32_t operand_regs(const operand *ap)
{
    if (!ap)
        return 0;
    switch (ap->mode) {
    case mode_dreg:
    case mode_areg:
    case mode_freg:
    case mode_ind:
    case mode_postinc:
    case mode_predec:
    case mode_disp:
    case mode_pcrel_areg:
        return bit(ap->reg);
    case mode_index_dl:
    case mode_index_al:
    case mode_index_dw:
    case mode_dreg_pair:
        return bit(ap->reg) | bit(ap->index_reg);
    case mode_dreg_triple:
        return bit(ap->reg) | bit(ap->index_reg) | bit(ap->number);
    case mode_mask_src:
    case mode_mask_dst:
        return static_cast<uint32_t>(ap->number) & 0xFFFFFF;
    default:
        return 0;
    }
}

bool is_register_mode(const operand *ap)
{
    return ap && (ap->mode == mode_dreg || ap->mode == mode_areg || ap->mode == mode_freg ||
                  ap->mode == mode_dreg_pair || ap->mode == mode_dreg_triple || ap->mode == mode_mask_dst);
}

bool is_memory(const operand *ap)
{
    if (!ap)
        return false;
    switch (ap->mode) {
    case mode_ind:
    case mode_postinc:
    case mode_predec:
    case mode_disp:
    case mode_index_dl:
    case mode_index_al:
    case mode_index_dw:
    case mode_pcrel:
    case mode_pcrel_areg:
    case mode_direct:
        return true;
    default:
        return false;
    }
}

bool has_side_effect(const operand *ap) { return ap && (ap->mode == mode_postinc || ap->mode == mode_predec); }

// Whether an item reads or writes a volatile object: every such access
// stays as it is, none removed, merged, widened or turned into another
// access (clr reads its destination on the 68000).
bool accesses_volatile(const code_item *p)
{
    return (p->oper1 && p->oper1->volatile_object && is_memory(p->oper1)) ||
           (p->oper2 && p->oper2->volatile_object && is_memory(p->oper2));
}

bool is_mode(const operand *ap, address_mode m) { return ap && ap->mode == m; }
bool is_reg(const operand *ap, address_mode m, int reg) { return ap && ap->mode == m && ap->reg == reg; }

bool int_immediate(const operand *ap, int32_t *value)
{
    if (!ap || ap->mode != mode_immed || !ap->offset || ap->offset->kind != nd_int_const)
        return false;
    *value = ap->offset->ival;
    return true;
}

bool fits16(int64_t v) { return v >= -32768 && v <= 32767; }

// The value of an integer constant of an item of the length, sign-extended
// as the processor sees it.
int32_t at_length(int32_t v, int32_t length)
{
    if (length == len_byte)
        return static_cast<int8_t>(v & 0xFF);
    if (length == len_word)
        return static_cast<int16_t>(v & 0xFFFF);
    return v;
}

// The registers an item writes (its destination, the registers it steps,
// the stack pointer of pushes and frames) and whether it writes memory.
uint32_t written_regs(const code_item *p, bool *memory)
{
    *memory = false;
    uint32_t w = 0;
    for (const operand *ap : {p->oper1, p->oper2})
        if (has_side_effect(ap)) {
            w |= bit(ap->reg);
            if (ap->mode == mode_predec && (ap == p->oper2 || !p->oper2))
                *memory = true;
        }
    switch (p->op) {
    case opc_pea:
        *memory = true;
        return w | bit(reg_a7);
    case opc_link:
        *memory = true;
        return w | operand_regs(p->oper1) | bit(reg_a7);
    case opc_unlk:
        return w | operand_regs(p->oper1) | bit(reg_a7);
    case opc_dbra:
        return w | operand_regs(p->oper1);
    case opc_jsr:
    case opc_bsr:
        *memory = true;
        return 0xFFFFFF;
    default:
        break;
    }
    if (p->op < 0 || p->op >= opcode_count || !(opcode_flags[p->op] & 3))
        return w;
    const operand *d = p->oper2 ? p->oper2 : p->oper1;
    if (is_register_mode(d))
        w |= operand_regs(d);
    else if (is_memory(d))
        *memory = true;
    return w;
}

// Whether a label number is taken by a label-address node in the expression.
int count_labels(const expr_node *n, int32_t label)
{
    if (!n)
        return 0;
    switch (n->kind) {
    case nd_label_addr:
        return label < 0 || n->ival == label;
    case nd_add:
    case nd_sub:
        return count_labels(n->left, label) + count_labels(n->right, label);
    case nd_neg:
    case nd_cast:
        return count_labels(n->left, label);
    default:
        return 0;
    }
}

bool has_offset(const operand *ap) { return ap && ap->mode != mode_mask_src && ap->mode != mode_mask_dst && ap->mode != mode_dreg_triple; }

// Calls fn(label) for every label an item's operands name.
template <class F> void each_label(const code_item *p, F fn)
{
    if (p->op == opc_label)
        return;
    for (const operand *ap : {p->oper1, p->oper2}) {
        if (!has_offset(ap))
            continue;
        // Walk the small constant expression.
        const expr_node *stack[16];
        int top = 0;
        if (ap->offset)
            stack[top++] = ap->offset;
        while (top > 0) {
            const expr_node *n = stack[--top];
            if (n->kind == nd_label_addr)
                fn(n->ival);
            else if ((n->kind == nd_add || n->kind == nd_sub) && top < 15) {
                if (n->left)
                    stack[top++] = n->left;
                if (n->right)
                    stack[top++] = n->right;
            } else if ((n->kind == nd_neg || n->kind == nd_cast) && n->left) {
                stack[top++] = n->left;
            }
        }
    }
}

// A copy of the expression with every label old replaced by new_label.
expr_node *renamed(expr_node *n, int32_t old_label, int32_t new_label)
{
    if (!n || !count_labels(n, old_label))
        return n;
    expr_node *c = pool_new<expr_node>();
    *c = *n;
    if (n->kind == nd_label_addr)
        c->ival = new_label;
    else if (n->kind == nd_add || n->kind == nd_sub) {
        c->left = renamed(n->left, old_label, new_label);
        c->right = renamed(n->right, old_label, new_label);
    } else
        c->left = renamed(n->left, old_label, new_label);
    return c;
}

int32_t label_of(const code_item *p) { return p->oper1->offset->ival; }

bool is_cond_branch(opcode op) { return op >= opc_beq && op <= opc_bls; }
bool is_branch(opcode op) { return op == opc_bra || is_cond_branch(op); }
bool ends_flow(opcode op) { return op == opc_bra || op == opc_jmp || op == opc_rts; }

// The label a branch item (bra, conditional branch, dbra) goes to, or -1.
int32_t branch_target(const code_item *p)
{
    const operand *ap = is_branch(p->op) ? p->oper1 : p->op == opc_dbra ? p->oper2 : nullptr;
    if (ap && ap->mode == mode_direct && ap->offset && ap->offset->kind == nd_label_addr)
        return ap->offset->ival;
    return -1;
}

opcode reversed(opcode op)
{
    static const opcode pairs[][2] = {{opc_beq, opc_bne}, {opc_blt, opc_bge}, {opc_ble, opc_bgt},
                                      {opc_bhi, opc_bls}, {opc_bcc, opc_bcs}};
    for (const auto &p : pairs) {
        if (p[0] == op)
            return p[1];
        if (p[1] == op)
            return p[0];
    }
    return op;
}

code_item *find_label(int32_t label) { return info(label).item; }

bool in_tables(int32_t label)
{
    auto it = table_uses.find(label);
    if (it == table_uses.end())
        return false;
    for (int32_t *field : it->second)
        if (*field == label)
            return true;
    return false;
}

int32_t ref_count(int32_t label) { return info(label).refs; }

// Counts (delta +1) or uncounts (-1) the label references of an item.
void note_refs(code_item *p, int delta)
{
    each_label(p, [&](int32_t label) {
        label_info &l = info(label);
        l.refs += delta;
        if (l.refs == 0 && delta < 0)
            unreferenced.push_back(label);
        if (delta > 0) {
            use_arena.push_back(use_entry{p, l.first_use});
            l.first_use = static_cast<int32_t>(use_arena.size() - 1);
            ++l.use_count;
        }
    });
}

bool names_label(const code_item *p, int32_t label)
{
    bool names = false;
    if (p->op != opc_deleted)
        each_label(p, [&](int32_t l) { names = names || l == label; });
    return names;
}

// Walks the users of a label, dropping for good those that no longer name
// it (so each is looked at once); stops when fn returns true.
template <class F> void each_user(int32_t label, F fn)
{
    int32_t *link = &info(label).first_use;
    while (*link >= 0) {
        use_entry &e = use_arena[static_cast<size_t>(*link)];
        if (!names_label(e.item, label)) {
            *link = e.next;
            --info(label).use_count;
            continue;
        }
        if (fn(e.item))
            return;
        link = &e.next;
    }
}

// The items still in the list whose operands name the label.
std::vector<code_item *> live_users(int32_t label)
{
    std::vector<code_item *> out;
    each_user(label, [&](code_item *p) {
        if (out.empty() || out.back() != p)
            out.push_back(p);
        return false;
    });
    return out;
}

// Rebuilds the indexes from the list and the function's switch tables.
void build_indexes()
{
    labels.clear();
    use_arena.clear();
    table_uses.clear();
    unreferenced.clear();
    jumps.clear();
    for (code_item *p = code_head; p; p = p->next) {
        prefetch_ahead(p);
        if (p->op == opc_label) {
            info(label_of(p)).item = p;
            continue;
        }
        note_refs(p, +1);
        if (p->op == opc_jmp)
            jumps.push_back(p);
    }
    for (switch_table *t = switch_tables; t; t = t->next) {
        table_uses[t->base_label].push_back(&t->base_label);
        for (int32_t i = 0; i < t->count; ++i)
            table_uses[t->entries[i]].push_back(&t->entries[i]);
    }
}

// ---------------------------------------------------------------------------
// List surgery.
// ---------------------------------------------------------------------------

void unlink_item(code_item *p)
{
    if (p->prev)
        p->prev->next = p->next;
    else
        code_head = p->next;
    if (p->next)
        p->next->prev = p->prev;
    else
        code_tail = p->prev;
    p->next = p->prev = nullptr;
}

// Links p into the list directly after where (at the head when where is null).
void insert_after(code_item *where, code_item *p)
{
    p->prev = where;
    p->next = where ? where->next : code_head;
    if (p->next)
        p->next->prev = p;
    else
        code_tail = p;
    if (where)
        where->next = p;
    else
        code_head = p;
}

void insert_before(code_item *where, code_item *p) { insert_after(where->prev, p); }

} // namespace peep

using namespace peep;

// Unlinks an item and counts the change; when it is the item the running
// pass stands on, the pass goes on from its predecessor.
void peep_delete(code_item *item)
{
    if (!item)
        fatal_error("peep68k", "peep_delete", "null item");
    if (item->op == opc_label) {
        label_info &l = info(label_of(item));
        if (l.item == item)
            l.item = nullptr;
    } else {
        note_refs(item, -1);
    }
    if (item == current)
        current = item->prev;
    unlink_item(item);
    item->op = opc_deleted;
    ++changes;
}

namespace peep {

// The label item directly before where, made when there is none.
int32_t label_before(code_item *where)
{
    if (where->prev && where->prev->op == opc_label)
        return label_of(where->prev);
    auto label = static_cast<int32_t>(next_label());
    code_item *l = make_item(opc_label, len_none, make_label_operand(label), nullptr);
    insert_before(where, l);
    info(label).item = l;
    return label;
}

// Points a branch (or jmp made a branch) at another label.
void retarget(code_item *p, int32_t label)
{
    note_refs(p, -1);
    p->oper1 = make_label_operand(label);
    note_refs(p, +1);
    ++changes;
}

// Deletes the items after p up to the next label that something still
// refers to: nothing reaches them (a label that only the deleted code named
// goes with it).
void delete_unreachable(code_item *p)
{
    while (p->next) {
        code_item *n = p->next;
        if (n->op == opc_label && (ref_count(label_of(n)) > 0 || in_tables(label_of(n))))
            break;
        peep_delete(n);
    }
}

// ---------------------------------------------------------------------------
// Questions about the flow.
// ---------------------------------------------------------------------------

// Whether the condition codes an item leaves are read before being set
// again. A label counts as a reader (its other entries are not followed),
// so a branch, which reaches a label, does too.
bool codes_needed(const code_item *item)
{
    int budget = walk_budget;
    for (const code_item *p = item->next; p; p = p->next) {
        if (--budget < 0)
            return true;
        switch (p->op) {
        case opc_jmp:
        case opc_jsr:
        case opc_bsr:
        case opc_rts:
            return false;
        case opc_label:
        case opc_bra:
        case opc_dbra:
            return true;
        case opc_line:
        case opc_nop:
            continue;
        default:
            break;
        }
        uint8_t f = opcode_flags[p->op];
        if (f & 8)
            return true;
        if (f & 16) {
            const operand *d = p->oper2 ? p->oper2 : p->oper1;
            if (d && d->mode == mode_areg)
                continue;
        }
        if (f & 4)
            return false;
    }
    return false;
}

bool sets_codes(const code_item *p)
{
    uint8_t f = opcode_flags[p->op];
    if (!(f & 4))
        return false;
    if (f & 16) {
        const operand *d = p->oper2 ? p->oper2 : p->oper1;
        if (d && d->mode == mode_areg)
            return false;
    }
    // Nothing but a compare sets the codes when it writes an address register.
    const operand *d = p->oper2 ? p->oper2 : p->oper1;
    if (d && d->mode == mode_areg && p->op != opc_cmp && p->op != opc_cmpa)
        return false;
    return true;
}

// Whether removing or changing an item that sets the condition codes keeps
// every reader of them correct: only when nothing reads them afterwards.
bool codes_free(const code_item *p) { return !sets_codes(p) || !codes_needed(p); }

// Labels a walk has already entered (a few at most; a walk that would
// enter more gives the cautious answer).
struct seen_labels {
    const code_item *items[16];
    int count = 0;
    bool has(const code_item *l) const { return std::find(items, items + count, l) != items + count; }
    bool add(const code_item *l)
    {
        if (count == 16)
            return false;
        items[count++] = l;
        return true;
    }
};

struct dead_walk {
    int reg;
    int budget = walk_budget;
    seen_labels seen;
};

bool dead_from(const code_item *p, dead_walk &w);

bool dead_at_label(int32_t label, dead_walk &w)
{
    const code_item *l = find_label(label);
    if (!l)
        return false;
    if (w.seen.has(l))
        return true;
    if (!w.seen.add(l))
        return false;
    return dead_from(l, w);
}

// Walks forward from p (inclusive) and answers whether register w.reg is
// dead: its value is replaced or discarded before anything reads it.
bool dead_from(const code_item *p, dead_walk &w)
{
    bool temp = reg_attr[w.reg] & ra_temp;
    for (; p; p = p->next) {
        if (--w.budget < 0)
            return false;
        switch (p->op) {
        case opc_jmp:
            return false;
        case opc_jsr:
        case opc_bsr:
            // A call pushes its return address on A7 and clobbers temporaries.
            if (w.reg == reg_a7 || (operand_regs(p->oper1) & bit(w.reg)))
                return false;
            if (temp)
                return true;
            continue;
        case opc_line:
        case opc_label:
        case opc_nop:
            continue;
        default:
            break;
        }
        if ((operand_regs(p->oper1) | operand_regs(p->oper2)) & bit(w.reg))
            return false;
        switch (p->op) {
        case opc_rts:
            // rts takes its return address through A7.
            if (w.reg == reg_a7)
                return false;
            [[fallthrough]];
        case opc_unlk:
            if (temp && (is_dreg(w.reg) || is_freg(w.reg)))
                return false;
            return true;
        case opc_link:
        case opc_pea:
            if (w.reg == reg_a7)
                return false;
            continue;
        case opc_bra: {
            int32_t t = branch_target(p);
            return t >= 0 && dead_at_label(t, w);
        }
        default:
            break;
        }
        if (is_cond_branch(p->op) || p->op == opc_dbra) {
            // The way on first: it is the short one to a use more often.
            int32_t t = branch_target(p);
            return t >= 0 && dead_from(p->next, w) && dead_at_label(t, w);
        }
    }
    return true;
}

bool reg_is_dead(const code_item *item, int reg)
{
    dead_walk w;
    w.reg = reg;
    return dead_from(item->next, w);
}

struct present_walk {
    const code_item *item;
    const operand *s, *d;
    uint32_t regs;        // registers S and D name
    bool s_memory;
    int budget = walk_budget;
    seen_labels seen;
};

bool present_before(const code_item *p, present_walk &w);

// Present at a label: present on the fall-through and along every branch
// to it. A label reached again while being examined adds no new way in.
bool present_at_label(const code_item *l, present_walk &w)
{
    if (w.seen.has(l))
        return true;
    if (!w.seen.add(l))
        return false;
    int32_t label = label_of(l);
    if (in_tables(label))
        return false;
    if (info(label).use_count > w.budget)
        return false;
    std::vector<code_item *> ways = live_users(label);
    w.budget -= static_cast<int>(ways.size());
    if (w.budget < 0)
        return false;
    for (code_item *u : ways) {
        if (!is_branch(u->op))
            return false;   // a dbra or an address taken: a way in not followed
        if (!present_before(u->prev, w))
            return false;
    }
    return present_before(l->prev, w);
}

// Walks backward from p (inclusive) and answers whether the destination of
// w.item already holds the value of its source.
bool present_before(const code_item *p, present_walk &w)
{
    for (; p; p = p->prev) {
        if (--w.budget < 0)
            return false;
        switch (p->op) {
        case opc_jmp:
        case opc_rts:
        case opc_bra:
            return true;
        case opc_jsr:
        case opc_bsr:
            return false;
        case opc_line:
        case opc_nop:
            continue;
        case opc_label:
            return present_at_label(p, w);
        default:
            break;
        }
        bool memory;
        uint32_t written = written_regs(p, &memory);
        if (same_item(p, w.item))
            return !(written & operand_regs(w.s));
        const operand *dest = p->oper2 ? p->oper2 : p->oper1;
        bool writes_s = w.s_memory ? (opcode_flags[p->op] & 3) && same_operand(dest, w.s)
                                   : (written & operand_regs(w.s)) != 0;
        if (writes_s) {
            // A plain move from D into S: both hold the same value. Memory
            // must have been written with the same length (a long store
            // and a word load see different words); a register written
            // longer still holds the value in its low part.
            bool plain = p->op == opc_move || p->op == opc_movea || p->op == opc_moveq;
            bool long_enough = w.s_memory ? p->length == w.item->length : p->length >= w.item->length;
            // A word move into an address register sign-extends: the low
            // words being equal says nothing about the whole register.
            bool extends = is_mode(w.d, mode_areg) && w.item->length == len_word;
            return plain && long_enough && !extends && same_operand(p->oper1, w.d);
        }
        if (written & w.regs)
            return false;
        if (memory && w.s_memory)
            return false;
    }
    return false;   // the start of the list: nothing is known there
}

bool move_is_redundant(const code_item *item)
{
    const operand *s = item->oper1, *d = item->oper2;
    if (!s || !d || has_side_effect(s) || has_side_effect(d))
        return false;
    present_walk w;
    w.item = item;
    w.s = s;
    w.d = d;
    w.regs = operand_regs(s) | operand_regs(d);
    w.s_memory = is_memory(s);
    return present_before(item->prev, w);
}

// ---------------------------------------------------------------------------
// First-pass rules.
// ---------------------------------------------------------------------------

void set_op(code_item *p, opcode op, int32_t length)
{
    p->op = op;
    p->length = length;
    ++changes;
}

void peep_move(code_item *p)
{
    operand *s = p->oper1, *d = p->oper2;
    if (!s || !d)
        return;
    if (same_operand(s, d) && !has_side_effect(s) && !(p->length == len_word && s->mode == mode_areg)) {
        if (codes_free(p))
            peep_delete(p);
        return;
    }
    int32_t v = 0;
    bool is_int = int_immediate(s, &v);
    if (s->mode == mode_immed && p->op != opc_fmove) {
        if (p->length == len_long && is_reg(d, mode_predec, reg_a7) && !(is_int && v == 0)) {
            if (codes_free(p)) {
                p->oper1 = make_operand(mode_direct, s->offset);
                p->oper2 = nullptr;
                set_op(p, opc_pea, len_none);
            }
            return;
        }
        if (is_mode(d, mode_areg)) {
            if (p->length == len_long) {
                p->oper1 = make_operand(mode_direct, s->offset);
                p->oper2 = d;
                set_op(p, opc_lea, len_none);
                return;
            }
            if (is_int && at_length(v, p->length) == 0) {
                p->oper1 = d;
                set_op(p, opc_sub, len_long);
                return;
            }
            if (is_int && p->length != len_word && fits16(at_length(v, p->length))) {
                p->oper1 = make_immediate(at_length(v, p->length));
                set_op(p, p->op, len_word);
                return;
            }
        } else if (is_mode(d, mode_dreg) && is_int) {
            // moveq writes all 32 bits: only a long move can become one.
            if (p->length == len_long && v >= -128 && v <= 127) {
                set_op(p, opc_moveq, len_none);
                return;
            }
        }
        if (is_int && p->length == len_word && d->mode == mode_predec && p->next &&
            p->next->op == opc_move && p->next->length == len_word && same_operand(p->next->oper2, d)) {
            int32_t second;
            if (int_immediate(p->next->oper1, &second) && codes_free(p->next)) {
                uint32_t combined = (static_cast<uint32_t>(second) << 16) | (static_cast<uint32_t>(v) & 0xFFFF);
                p->oper1 = make_immediate(static_cast<int32_t>(combined));
                set_op(p, opc_move, len_long);
                peep_delete(p->next);
                return;
            }
        }
        if (is_int && v == 0 && opt_target == target_68000 && !opt_trad && p->op == opc_move &&
            !is_mode(d, mode_areg) && p->length != len_none) {
            p->oper1 = d;
            p->oper2 = nullptr;
            set_op(p, opc_clr, p->length);
            return;
        }
    }
    bool simple_s = s->mode == mode_dreg || s->mode == mode_areg || s->mode == mode_freg ||
                    s->mode == mode_direct || s->mode == mode_immed;
    bool memory_s = s->mode == mode_ind || s->mode == mode_disp;
    bool candidate = false;
    if (is_mode(d, mode_dreg))
        candidate = (simple_s || memory_s) && !codes_needed(p);
    else if (is_mode(d, mode_freg))
        candidate = simple_s || memory_s;
    else if (is_mode(d, mode_areg))
        candidate = simple_s || (memory_s && s->reg != d->reg);
    if (candidate && move_is_redundant(p))
        peep_delete(p);
}

void peep_moveq(code_item *p)
{
    if (is_mode(p->oper2, mode_dreg) && !codes_needed(p) && move_is_redundant(p))
        peep_delete(p);
}

// Add of an immediate: the address, immediate and quick forms, the stack
// step before a push folded into it, and the adds that do nothing.
void peep_add(code_item *p)
{
    operand *s = p->oper1, *d = p->oper2;
    if (!is_mode(s, mode_immed) || !d)
        return;
    int32_t v = 0;
    bool is_int = int_immediate(s, &v);
    if (is_int)
        v = at_length(v, p->length);
    bool areg = d->mode == mode_areg;
    if (areg && d->reg == reg_a7 && reg_is_dead(p, reg_a7)) {
        peep_delete(p);
        return;
    }
    if (is_int && v >= 1 && v <= 8) {
        code_item *n = p->next;
        if (areg && n && n->op == opc_move && n->length == v && is_reg(n->oper2, mode_predec, d->reg) &&
            !(operand_regs(n->oper1) & bit(d->reg)) && !(d->reg == reg_a7 && v == len_byte)) {
            n->oper2 = copy_operand(n->oper2, mode_ind);
            peep_delete(p);
            return;
        }
        if (p->op != opc_addq)
            set_op(p, opc_addq, p->length);
        return;
    }
    if (is_int && v >= -8 && v <= -1) {
        if (areg || codes_free(p)) {
            p->oper1 = make_immediate(-v);
            set_op(p, opc_subq, p->length);
        }
        return;
    }
    if (is_int && v == 0) {
        if (areg) {
            peep_delete(p);
        } else {
            p->oper1 = d;
            p->oper2 = nullptr;
            set_op(p, opc_tst, p->length);
        }
        return;
    }
    if (areg) {
        if (is_int && fits16(v)) {
            p->oper1 = make_disp(d->reg, make_int_node(v));
            set_op(p, opc_lea, len_none);
        }
        return;
    }
    if (p->op != opc_addi)
        set_op(p, opc_addi, p->length);
}

void peep_sub(code_item *p)
{
    operand *s = p->oper1, *d = p->oper2;
    if (!is_mode(s, mode_immed) || !d)
        return;
    int32_t v = 0;
    bool is_int = int_immediate(s, &v);
    if (is_int)
        v = at_length(v, p->length);
    bool areg = d->mode == mode_areg;
    if (is_int && v == 0) {
        if (areg) {
            peep_delete(p);
        } else {
            p->oper1 = d;
            p->oper2 = nullptr;
            set_op(p, opc_tst, p->length);
        }
        return;
    }
    if (is_int && v >= 1 && v <= 8) {
        set_op(p, opc_subq, p->length);
        return;
    }
    if (is_int && v >= -8 && v <= -1) {
        if (areg || codes_free(p)) {
            p->oper1 = make_immediate(-v);
            set_op(p, opc_addq, p->length);
        }
        return;
    }
    if (!areg) {
        if (p->op != opc_subi)
            set_op(p, opc_subi, p->length);
    } else if (is_int && fits16(v) && p->length != len_word) {
        p->oper1 = make_immediate(v);
        set_op(p, p->op, len_word);
    }
}

uint32_t length_mask(int32_t length)
{
    return length == len_byte ? 0xFFu : length == len_word ? 0xFFFFu : 0xFFFFFFFFu;
}

void peep_and(code_item *p)
{
    operand *d = p->oper2;
    int32_t v;
    if (!int_immediate(p->oper1, &v) || !d || has_side_effect(d))
        return;
    uint32_t mask = length_mask(p->length);
    if ((static_cast<uint32_t>(v) & mask) == mask) {
        if (codes_free(p))
            peep_delete(p);
        return;
    }
    code_item *q = p->prev;
    int32_t w;
    if (q && (q->op == opc_and || q->op == opc_andi) && int_immediate(q->oper1, &w) && same_operand(q->oper2, d) &&
        (p->length >= q->length || codes_free(p))) {
        // Each constant as the processor applies it: ones above its length.
        uint32_t a = static_cast<uint32_t>(w) | ~length_mask(q->length);
        uint32_t b = static_cast<uint32_t>(v) | ~mask;
        int32_t length = std::max(p->length, q->length);
        q->oper1 = make_immediate(static_cast<int32_t>(a & b & length_mask(length)));
        q->length = length;
        peep_delete(p);
        return;
    }
    uint32_t low = static_cast<uint32_t>(v) & mask;
    int32_t from = low == 0xFF ? len_byte : low == 0xFFFF ? len_word : 0;
    if (from && p->length > from && is_mode(d, mode_dreg) && q && q->op == opc_move && q->length == from &&
        same_operand(q->oper2, d) && !(operand_regs(q->oper1) & bit(d->reg)) && codes_free(p)) {
        operand *source = q->oper1;
        q->op = opc_clr;
        q->oper1 = d;
        q->oper2 = nullptr;
        q->length = p->length;
        p->op = opc_move;
        p->oper1 = source;
        p->length = from;
        ++changes;
    }
}

void peep_asl(code_item *p)
{
    int32_t v;
    if (int_immediate(p->oper1, &v) && v == 1 && is_mode(p->oper2, mode_dreg)) {
        p->oper1 = p->oper2;
        set_op(p, opc_add, p->length);
    }
}

void peep_movem(code_item *p)
{
    operand *s = p->oper1, *d = p->oper2;
    if (!s || !d)
        return;
    bool loading = d->mode == mode_mask_dst;
    const operand *list = loading ? d : s;
    if (list->mode != mode_mask_src && list->mode != mode_mask_dst)
        return;
    uint32_t mask = static_cast<uint32_t>(list->number) & 0xFFFFFF;
    if (mask && !(mask & (mask - 1))) {
        int reg = __builtin_ctz(mask);
        operand *r = make_register_operand(reg);
        opcode op = opc_move;
        if (is_freg(reg))
            op = opc_fmove;
        else if (loading && is_areg(reg))
            op = opc_movea;
        // movem.w sign-extends into a whole data register; move.w would not.
        if (op == opc_move && loading && p->length != len_long)
            return;
        if (op == opc_move && codes_needed(p))
            return;   // a move sets the codes, movem leaves them
        p->oper1 = loading ? s : r;
        p->oper2 = loading ? r : d;
        set_op(p, op, p->length);
        return;
    }
    if (loading && !has_side_effect(s) && move_is_redundant(p))
        peep_delete(p);
}

// Whether item q left the condition codes exactly as a tst of x with the
// length would: N and Z from that value, V and C clear.
bool codes_from(const code_item *q, const operand *x, int32_t length)
{
    switch (q->op) {
    case opc_move:
        return q->length == length && !is_mode(q->oper2, mode_areg) &&
               (same_operand(q->oper1, x) || same_operand(q->oper2, x));
    case opc_moveq:
        return length == len_long && same_operand(q->oper2, x);
    case opc_clr:
    case opc_not:
    case opc_ext:
    case opc_extb:
    case opc_swap:
        return q->length == length && same_operand(q->oper1, x);
    case opc_and:
    case opc_andi:
    case opc_or:
    case opc_ori:
    case opc_eor:
        return q->length == length && same_operand(q->oper2, x);
    case opc_muls:
    case opc_mulu:
        return q->length == len_long && length == len_long && same_operand(q->oper2, x);
    case opc_tst:
        return q->length == length && same_operand(q->oper1, x);
    default:
        return false;   // shifts, adds, subtracts, compares set other codes
    }
}

void peep_tst(code_item *p)
{
    const operand *x = p->oper1;
    if (!x || has_side_effect(x) || !p->prev)
        return;
    if (codes_from(p->prev, x, p->length))
        peep_delete(p);
}

void peep_ext(code_item *p)
{
    operand *r = p->oper1;
    code_item *n = p->next;
    if (!is_mode(r, mode_dreg) || !n || !codes_free(p))
        return;
    int reg = r->reg;
    uint32_t rb = bit(reg);
    auto dead_after_next = [&] { return reg_is_dead(n, reg); };
    if (p->length == len_long && n->oper1 && n->oper1->mode == mode_index_dl && n->oper1->index_reg == reg &&
        !(n->oper1->reg == reg) && !(operand_regs(n->oper2) & rb) && dead_after_next()) {
        n->oper1 = copy_operand(n->oper1, mode_index_dw);
        peep_delete(p);
        return;
    }
    if (p->length == len_long && (n->op == opc_movea || n->op == opc_adda || n->op == opc_suba ||
                                  ((n->op == opc_move || n->op == opc_add || n->op == opc_sub) &&
                                   is_mode(n->oper2, mode_areg))) &&
        n->length == len_long && is_reg(n->oper1, mode_dreg, reg) && is_mode(n->oper2, mode_areg) &&
        dead_after_next()) {
        n->length = len_word;
        peep_delete(p);
        return;
    }
    bool shift = n->op == opc_asl || n->op == opc_asr || n->op == opc_lsr || n->op == opc_rol || n->op == opc_ror;
    if (shift && is_reg(n->oper1, mode_dreg, reg) && n->oper2 && !(operand_regs(n->oper2) & rb) &&
        dead_after_next()) {
        peep_delete(p);
    }
}

void peep_lea(code_item *p)
{
    operand *x = p->oper1, *a = p->oper2;
    if (!x || !is_mode(a, mode_areg))
        return;
    if (x->mode == mode_ind && x->reg == a->reg) {
        peep_delete(p);
        return;
    }
    code_item *n = p->next;
    if (n && (n->op == opc_movea || n->op == opc_move) && n->length == len_long && is_reg(n->oper1, mode_areg, a->reg) &&
        is_mode(n->oper2, mode_areg) && n->oper2->reg != a->reg && (reg_attr[a->reg] & ra_temp) &&
        reg_is_dead(n, a->reg)) {
        p->oper2 = n->oper2;
        peep_delete(n);
        ++changes;
        return;
    }
    if (a->reg == reg_a7 && reg_is_dead(p, reg_a7))
        peep_delete(p);
}

void peep_cmp(code_item *p)
{
    operand *d = p->oper2;
    if (!is_mode(p->oper1, mode_immed) || !d)
        return;
    int32_t v = 0;
    bool is_int = int_immediate(p->oper1, &v);
    if (d->mode != mode_areg) {
        if (is_int && at_length(v, p->length) == 0) {
            p->oper1 = d;
            p->oper2 = nullptr;
            set_op(p, opc_tst, p->length);
        } else if (p->op != opc_cmpi) {
            set_op(p, opc_cmpi, p->length);
        }
    } else if (is_int && p->length != len_word && fits16(v)) {
        set_op(p, p->op, len_word);
    }
}

void peep_clr(code_item *p)
{
    code_item *q = p->prev;
    if (q && q->op == opc_clr && same_operand(q->oper1, p->oper1) && !has_side_effect(p->oper1)) {
        q->length = std::max(q->length, p->length);
        peep_delete(p);
    }
}

void peep_pea(code_item *p)
{
    code_item *q = p->prev;
    if (!is_mode(p->oper1, mode_ind) || !q || q->op != opc_lea || !is_reg(q->oper2, mode_areg, p->oper1->reg))
        return;
    int reg = p->oper1->reg;
    if (!(reg_attr[reg] & ra_temp) || reg == reg_a7 || !reg_is_dead(p, reg))
        return;
    q->op = opc_pea;
    q->oper2 = nullptr;
    peep_delete(p);
}

void peep_line(code_item *p)
{
    code_item *n = p->next;
    if (!n)
        return;
    if (n->op == opc_line) {
        peep_delete(p);
    } else if (n->op == opc_label) {
        unlink_item(p);
        insert_after(n, p);
        current = n;
        ++changes;
    }
}

void first_pass_item(code_item *p)
{
    if (accesses_volatile(p)) {
        // A compare with 0 may still become a tst: the same single read.
        if (p->op == opc_cmp)
            peep_cmp(p);
        return;
    }
    switch (p->op) {
    case opc_move:
    case opc_movea:
    case opc_fmove:
        peep_move(p);
        break;
    case opc_moveq:
        peep_moveq(p);
        break;
    case opc_add:
    case opc_addq:
    case opc_adda:
        peep_add(p);
        break;
    case opc_sub:
    case opc_suba:
        peep_sub(p);
        break;
    case opc_and:
    case opc_andi:
        peep_and(p);
        break;
    case opc_asl:
        peep_asl(p);
        break;
    case opc_movem:
    case opc_fmovem:
        peep_movem(p);
        break;
    case opc_tst:
        peep_tst(p);
        break;
    case opc_ext:
        peep_ext(p);
        break;
    case opc_lea:
        peep_lea(p);
        break;
    case opc_cmp:
    case opc_cmpa:
        peep_cmp(p);
        break;
    case opc_clr:
        peep_clr(p);
        break;
    case opc_pea:
        peep_pea(p);
        break;
    case opc_line:
        peep_line(p);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Second-pass rules.
// ---------------------------------------------------------------------------

void peep_rts(code_item *p) { delete_unreachable(p); }

void peep_jmp(code_item *p)
{
    if (opt_O) {
        for (code_item *other : jumps) {
            if (other == p || other->op != opc_jmp || !same_item(other, p))
                continue;
            int32_t label = label_before(other);
            note_refs(p, -1);
            p->op = opc_bra;
            p->length = len_none;
            p->oper1 = make_label_operand(label);
            p->oper2 = nullptr;
            note_refs(p, +1);
            ++changes;
            break;
        }
    }
    delete_unreachable(p);
}

void peep_branch(code_item *p)
{
    code_item *n = p->next;
    if (!n || n->op != opc_bra)
        return;
    delete_unreachable(n);
    code_item *after = n->next;
    if (after && after->op == opc_label && label_of(after) == branch_target(p)) {
        n->op = reversed(p->op);
        peep_delete(p);
    }
}

// A bra other than p still going to the label, or null.
code_item *another_branch(int32_t label, const code_item *p)
{
    code_item *found = nullptr;
    each_user(label, [&](code_item *u) {
        if (u != p && u->op == opc_bra && branch_target(u) == label)
            found = u;
        return found != nullptr;
    });
    return found;
}

// Merges the code before a branch with identical code before its target:
// the copy before the branch goes and the branch jumps to the other copy.
void merge_tails(code_item *bra, code_item *target)
{
    code_item *p = bra->prev;
    code_item *q = target->prev;
    while (q && q->op == opc_label)
        q = q->prev;
    code_item *start = nullptr;
    int budget = walk_budget;
    while (p && q && p != q && p != target && q != bra && --budget > 0) {
        if (p->op == opc_label && start && p != target) {
            // Whatever jumps here runs the shared tail: the label moves to
            // its start, and the merge goes on before it.
            code_item *before = p->prev;
            unlink_item(p);
            insert_before(start, p);
            ++changes;
            p = before;
            continue;
        }
        if (p->op == opc_label || p->op == opc_line || !same_item(p, q))
            break;
        code_item *before = p->prev;
        peep_delete(p);
        p = before;
        start = q;
        q = q->prev;
        while (q && q->op == opc_label)
            q = q->prev;
    }
    if (start)
        retarget(bra, label_before(start));
}

// A branch: removed when it goes to the next item; with O, the block it
// goes to is moved here when nothing falls into it, or the common tail of
// the two places is shared.
void peep_bra(code_item *p)
{
    int32_t target = branch_target(p);
    if (target < 0)
        return;
    for (code_item *n = p->next; n && n->op == opc_label; n = n->next)
        if (label_of(n) == target) {
            peep_delete(p);
            return;
        }
    if (opt_O) {
        code_item *l = find_label(target);
        if (!l)
            fatal_error("peep68k", "peep_bra", "target == 0");
        if (l->prev && ends_flow(l->prev->op)) {
            int conditionals = 0, budget = walk_budget;
            code_item *end = l->next;
            for (; end && !ends_flow(end->op) && end != p && --budget > 0; end = end->next)
                conditionals += is_cond_branch(end->op) || end->op == opc_dbra;
            if (end && end != p && ends_flow(end->op) && conditionals <= 2) {
                code_item *before = l->prev;
                code_item *after = end->next;
                before->next = after;
                if (after)
                    after->prev = before;
                else
                    code_tail = before;
                l->prev = p->prev;
                if (p->prev)
                    p->prev->next = l;
                else
                    code_head = l;
                end->next = p;
                p->prev = end;
                ++changes;
                peep_delete(p);
                // The moved block's last branch is looked at in this sweep
                // too (it often goes to the label that now follows it).
                if (current == end && end->op == opc_bra)
                    current = end->prev;
                return;
            }
        } else {
            merge_tails(p, l);
            // The same once for another branch to that label.
            if (code_item *u = another_branch(target, p))
                merge_tails(u, l);
        }
    }
    if (p->op == opc_bra)
        delete_unreachable(p);
}

void peep_label(code_item *p)
{
    int32_t label = label_of(p);
    code_item *n = p->next;
    if (opt_O && n && n->op == opc_bra && branch_target(n) != label) {
        code_item *m = find_label(branch_target(n));
        if (!m) {
            report_message(165);
            return;
        }
        if (m->next == p)
            return;
        code_item *before = p->prev;
        unlink_item(p);
        insert_after(m, p);
        ++changes;
        current = before;
        if (before && ends_flow(before->op))
            delete_unreachable(before);
        return;
    }
    if (n && n->op == opc_label) {
        int32_t other = label_of(n);
        for (code_item *u : live_users(other)) {
            note_refs(u, -1);
            for (operand **slot : {&u->oper1, &u->oper2})
                if (has_offset(*slot) && count_labels((*slot)->offset, other)) {
                    operand *c = copy_operand(*slot, (*slot)->mode);
                    c->offset = renamed(c->offset, other, label);
                    *slot = c;
                }
            note_refs(u, +1);
        }
        auto it = table_uses.find(other);
        if (it != table_uses.end()) {
            for (int32_t *field : it->second)
                if (*field == other) {
                    *field = label;
                    table_uses[label].push_back(field);
                }
        }
        peep_delete(n);
        return;
    }
    bool near_label = (p->prev && p->prev->op == opc_label) || (n && n->op == opc_label);
    if (ref_count(label) == 0 && !in_tables(label) && !near_label)
        peep_delete(p);
}

// The label rule for the labels that lost their last reference during the
// sweep (peep_label saw the ones still ahead of it).
void drop_unreferenced_labels()
{
    for (size_t i = 0; i < unreferenced.size(); ++i) {
        code_item *p = info(unreferenced[i]).item;
        if (p && p->op == opc_label && ref_count(unreferenced[i]) == 0) {
            current = p;
            peep_label(p);
        }
    }
    unreferenced.clear();
    current = nullptr;
}

} // namespace peep

// Runs the sweeps over the current code list until one makes no change.
void peephole()
{
    using namespace peep;
    for (int sweep = 0; sweep < 64; ++sweep) {
        changes = 0;
        build_indexes();
        for (code_item *p = code_head; p;) {
            prefetch_ahead(p);
            current = p;
            first_pass_item(p);
            p = current ? current->next : code_head;
        }
        for (code_item *p = code_head; p;) {
            prefetch_ahead(p);
            current = p;
            switch (p->op) {
            case opc_rts:
                peep_rts(p);
                break;
            case opc_jmp:
                peep_jmp(p);
                break;
            case opc_bra:
                peep_bra(p);
                break;
            case opc_label:
                peep_label(p);
                break;
            default:
                if (is_cond_branch(p->op))
                    peep_branch(p);
                break;
            }
            p = current ? current->next : code_head;
        }
        drop_unreferenced_labels();
        if (changes == 0)
            break;
    }
    labels.clear();
    use_arena.clear();
    table_uses.clear();
    jumps.clear();
    current = nullptr;
}

} // namespace vonk
