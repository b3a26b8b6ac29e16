// The 68000 generator's code list and its expression code. Every instruction
// is appended to the function's code list as a code_item; expression trees
// are compiled by g_expr, which returns the operand holding a value shaped by
// legality flags.
#include "gen68k.h"
#include "kinds68k.h"

#include <cstdlib>

namespace vonk {

// ===========================================================================
// Code list and operand records
// ===========================================================================

namespace {
// The shared operands for -(a7) and (a7)+. g_expr's dereference case compares operands against
// push_operand and pop_operand by address, so these two records are handed out as they are, not
// rebuilt per use.
operand push_record{mode_predec, false, reg_a7, 0, 255, 0, nullptr};
operand pop_record{mode_postinc, false, reg_a7, 0, 255, 0, nullptr};
} // namespace

operand *push_operand = &push_record;
operand *pop_operand = &pop_record;
// The current function's instructions as a doubly linked list: append_item links each new item
// after code_tail, and flush_code_list prints the whole list and then empties it.
code_item *code_head, *code_tail;
// Switch tables are pushed onto this list newest first; flush_code_list reverses them and prints
// them after the code.
switch_table *switch_tables;

// Integer constants built here are always typed long, whatever the value's range.
expr_node *make_int_node(int32_t value) { return make_int_const(value, type_long); }

// Every operand comes from the pool with alloc_slot set to 255; fields other than mode, alloc_slot
// and offset keep whatever pool_new gave them.
operand *make_operand(address_mode mode, expr_node *offset)
{
    operand *ap = pool_new<operand>();
    ap->mode = mode;
    ap->alloc_slot = 255;
    ap->offset = offset;
    return ap;
}

// Copies every field and then replaces only the mode. block_move uses this to turn an address
// register into (an)+, and g_expr uses it to mark a volatile access without touching the original.
// A null operand is a fatal error.
operand *copy_operand(const operand *ap, address_mode mode)
{
    if (!ap)
        fatal_error("gen68k", "copy_operand", "ap");
    operand *c = pool_new<operand>();
    *c = *ap;
    c->mode = mode;
    return c;
}

operand *make_register_operand(int reg)
{
    // A register number outside 0..register_count-1 is fatal. Otherwise the mode follows the
    // register's class: data, then address, else floating.
    if (reg < 0 || reg >= register_count)
        fatal_error("gen68k", "make_register_operand", "register %d", reg);
    operand *ap = make_operand(is_dreg(reg) ? mode_dreg : is_areg(reg) ? mode_areg : mode_freg);
    ap->reg = static_cast<uint8_t>(reg);
    return ap;
}

operand *make_pair(int r1, int r2)
{
    // A pair keeps its first register in reg and its second in index_reg; same_operand compares
    // both.
    operand *ap = make_operand(mode_dreg_pair);
    ap->reg = static_cast<uint8_t>(r1);
    ap->index_reg = static_cast<uint8_t>(r2);
    return ap;
}

operand *make_triple(int r1, int r2, int r3)
{
    // A triple keeps its third register in number, next to reg and index_reg.
    operand *ap = make_operand(mode_dreg_triple);
    ap->reg = static_cast<uint8_t>(r1);
    ap->index_reg = static_cast<uint8_t>(r2);
    ap->number = r3;
    return ap;
}

operand *make_mask(uint32_t mask, bool destination)
{
    // The destination flag chooses between the two mask modes. Only the low 24 bits of the mask
    // are kept.
    operand *ap = make_operand(destination ? mode_mask_dst : mode_mask_src);
    ap->number = static_cast<int32_t>(mask & 0xFFFFFF);
    return ap;
}

operand *make_immediate(int32_t value) { return make_operand(mode_immed, make_int_node(value)); }
operand *make_label_operand(int32_t label) { return make_operand(mode_direct, make_label_addr(label)); }

operand *make_name_operand(const char *name)
{
    // A name is held as an nd_name_addr node typed as a void pointer, so it prints as an address
    // operand.
    expr_node *n = make_node(nd_name_addr, nullptr, nullptr, type_void_ptr);
    n->name = name;
    return make_operand(mode_direct, n);
}

operand *make_symbol_operand(symbol_rec *sym) { return make_operand(mode_direct, make_sym(sym)); }

operand *make_disp(int reg, expr_node *offset)
{
    // The displacement is an expression node, not a plain number, so symbolic offsets work as
    // well; g_assign passes a negative constant here to step an address back.
    operand *ap = make_operand(mode_disp, offset);
    ap->reg = static_cast<uint8_t>(reg);
    return ap;
}

code_item *make_item(opcode op, int32_t length, operand *a1, operand *a2)
{
    // The static_assert guards the placement new below: the item pool must align memory at least
    // as strictly as code_item needs.
    static_assert(alignof(code_item) <= pool_align);
    code_item *item = new (pool_alloc_items(sizeof(code_item))) code_item();
    item->op = op;
    item->length = length;
    item->oper1 = a1;
    item->oper2 = a2;
    return item;
}

code_item *append_item(opcode op, int32_t length, operand *a1, operand *a2)
{
    // The new item always becomes the tail. When the list is empty it also becomes the head, which
    // is how flush_code_list finds the start again.
    code_item *item = make_item(op, length, a1, a2);
    item->prev = code_tail;
    if (code_tail)
        code_tail->next = item;
    else
        code_head = item;
    code_tail = item;
    return item;
}

code_item *append_float_item(opcode op, int32_t length, operand *a1, operand *a2)
{
    // When both operands are floating registers, or a lone operand is one, the length is replaced
    // by 12. The stored length is always that value plus one. Example: fadd of size 4 from a
    // register to a register is stored as 13, but from memory as 5.
    if (a1 && a1->mode == mode_freg && (!a2 || a2->mode == mode_freg))
        length = 12;
    return append_item(op, length + 1, a1, a2);
}

void append_label(int32_t label)
{
    // A pending stack adjustment is emitted ahead of the label, but only outside argument lists
    // (argument_nesting 0). Inside an argument list the pushed arguments are still being counted,
    // so it is left pending.
    if (argument_nesting == 0)
        flush_stack_adjustment();
    append_item(opc_label, len_none, make_label_operand(label), nullptr);
}

void append_branch(opcode op, int32_t label)
{
    // Branches flush the pending adjustment under the same rule as labels, so the stack depth is
    // settled before control leaves.
    if (argument_nesting == 0)
        flush_stack_adjustment();
    append_item(op, len_none, make_label_operand(label), nullptr);
}

void append_line(int32_t line, const char *text)
{
    expr_node *t = make_node(nd_text, nullptr, nullptr, type_void);
    t->name = text;
    // A source line marker: the line number and the text travel as two operands of an opc_line
    // item.
    append_item(opc_line, len_none, make_operand(mode_line, make_int_node(line)), make_operand(mode_text, t));
}

void flush_code_list()
{
    // The peephole pass, when enabled, rewrites the list before anything is printed.
    if (opt_peep)
        peephole();
    const output_ops &out = output();
    // Label items print as local labels and every other item as an instruction.
    for (code_item *p = code_head; p; p = p->next) {
        prefetch_ahead(p);
        if (p->op == opc_label)
            out.out_local_label(static_cast<uint32_t>(p->oper1->offset->ival));
        else
            out.out_instruction(p);
    }
    // The list is emptied before the tables are printed, so the next function starts from an empty
    // list.
    code_head = code_tail = nullptr;
    // Tables were pushed newest first; print them in the order they were made.
    switch_table *order = nullptr;
    // An in-place reversal: each table is popped from switch_tables and pushed onto order.
    while (switch_tables) {
        switch_table *t = switch_tables;
        switch_tables = t->next;
        t->next = order;
        order = t;
    }
    // Each table is printed in the constant section, aligned as a pointer, under its own label.
    for (switch_table *t = order; t; t = t->next) {
        out.out_const_section(type_align(type_void_ptr));
        out.out_local_label(static_cast<uint32_t>(t->label));
        // Entries are written as differences from the table's base label. Example: entries L5 and
        // L7 with base L3 print as L5-L3 and L7-L3.
        for (int32_t i = 0; i < t->count; ++i)
            out.out_word_expr(make_node(nd_sub, make_label_addr(t->entries[i]), make_label_addr(t->base_label),
                                        type_long));
    }
}

// ===========================================================================
// Expression code
// ===========================================================================

namespace gen68k {

// On these targets g_mul, g_div, asmul and asdiv send 32-bit multiplies and divides to runtime
// routines instead of one long instruction.
bool is_68000_class() { return opt_target == target_68000 || opt_target == target_68010 || opt_target == target_coldfire; }

// The type a value of node is handled as: structures, unions and arrays are
// handled through their addresses.
type_desc *value_type(const expr_node *node)
{
    // Functions count with structures, unions and arrays here: all are handed on as void pointers
    // to their addresses.
    type_desc *t = node->type;
    if (is_struct_kind(t->kind) || is_array(t) || t->kind == ty_func)
        return type_void_ptr;
    return t;
}

// Address constants: what the assembly output prints as an operand expression.
bool is_address_constant(const expr_node *n)
{
    // A null node is not a constant, so callers may pass an absent child.
    if (!n)
        return false;
    // Leaves and sums of leaves qualify. Example: sym+4 is an address constant, while sym+x is not
    // because x is none of the leaf kinds.
    switch (n->kind) {
    case nd_int_const:
    case nd_label_addr:
    case nd_name_addr:
    case nd_sym:
        return true;
    case nd_add:
    case nd_sub:
        // The right operand first: in a long left-nested chain it is the
        // leaf, so a chain that is no constant is told at once, not after a
        // walk down the whole chain at each of its nodes.
        return is_address_constant(n->right) && is_address_constant(n->left);
    case nd_neg:
        return is_address_constant(n->left);
    case nd_cast:
        // A constant under a cast stays constant only when the cast is to an integral or pointer
        // type; a cast to a floating type ends it.
        return (is_integral(n->type) || is_pointer(n->type)) && is_address_constant(n->left);
    default:
        return false;
    }
}

// The register classes of the caller's flags, data when it names none.
int register_flags(int flags, int32_t size)
{
    // Only the data and address classes are taken from flags. A byte value always goes to a data
    // register, since the 68000 has no byte operations on address registers.
    int rf = flags & (legal_dreg | legal_areg);
    if (rf == 0 || size == 1)
        rf = legal_dreg;
    return rf;
}

// Shifts (or rotates) register operand d by a constant count. The 68000
// has immediate counts 1..8 only; a larger count is split into several
// shifts, which needs no second register (so it never disturbs the register
// stack while d is live).
void shift_by(opcode op, int32_t count, int32_t size, operand *d)
{
    // Example: a count of 20 becomes three shifts, by 8, 8 and 4.
    while (count > 0) {
        int32_t step = count > 8 ? 8 : count;
        append_item(op, size, make_immediate(step), d);
        count -= step;
    }
}

// Turns node into a call of a runtime routine and compiles the call.
operand *runtime_call(expr_node *node, const char *routine, int flags)
{
    // The node is rewritten in place into a support call and then compiled like any other call,
    // with the caller's flags.
    make_support_call_binary(node, routine);
    return call_function(node, flags);
}

operand *runtime_assign_call(expr_node *node, const char *routine, const char *field_routine, int flags)
{
    // This is the assignment form: field_routine is passed along for destinations that are bit
    // fields.
    make_support_call_int_assign(node, routine, field_routine);
    return call_function(node, flags);
}

bool same_operand(const operand *a, const operand *b)
{
    // Two null operands compare equal; a single null never matches.
    if (!a || !b)
        return a == b;
    // Only the mode and the register numbers are compared. g_hook uses this to check that both
    // arms of ?: ended in the same register.
    if (a->mode != b->mode || a->reg != b->reg)
        return false;
    if (a->mode == mode_dreg_pair || a->mode == mode_dreg_triple)
        return a->index_reg == b->index_reg && (a->mode == mode_dreg_pair || a->number == b->number);
    return true;
}

bool is_register_mode(const operand *ap)
{
    return ap->mode == mode_dreg || ap->mode == mode_areg || ap->mode == mode_freg;
}

// --- Arithmetic --------------------------------------------------------------------

operand *g_float_binary(expr_node *node, int flags, opcode op)
{
    // Without a floating unit any floating binary operation is fatal.
    if (!opt_fpu)
        fatal_error("gen68k", "g_float_binary", "illegal type %d", node->type->kind);
    operand *left = g_expr(node->left, legal_freg | legal_temp);
    operand *right = g_expr(node->right, legal_freg | legal_mem);
    // Compiling right may have pushed left's register off the register stack; restore_operand
    // brings it back before the instruction names it.
    restore_operand(left);
    // The operation is right,left, so the result lands in left's floating temporary. The source
    // format is sized by the right operand's type.
    append_float_item(op, value_size(node->right->type), right, left);
    freeop(right);
    return mk_legal(left, flags, node->type);
}

operand *g_addsub(expr_node *node, int flags, opcode op)
{
    type_desc *t = value_type(node);
    // Floating add and subtract go to the floating path with the opcode mapped to fadd or fsub.
    if (is_float_kind(t->kind))
        return g_float_binary(node, flags, op == opc_add ? opc_fadd : opc_fsub);
    int32_t size = value_size(t);
    // Left goes into a temporary of the register class the caller asked for. Pointer arithmetic
    // can therefore end directly in an address register.
    operand *left = g_expr(node->left, register_flags(flags, size) | legal_temp);
    operand *right = g_expr(node->right, legal_all);
    restore_operand(left);
    append_item(op, size, right, left);
    freeop(right);
    return mk_legal(left, flags, t);
}

operand *logic_op(expr_node *node, int flags, opcode op)
{
    type_desc *t = value_type(node);
    int32_t size = value_size(t);
    // The logical operations are done in a data register, since the 68000 has no and, or or eor on
    // address registers.
    operand *left = g_expr(node->left, legal_dreg | legal_temp);
    // eor takes its source only from a data register, so for eor the right operand may not stay in
    // memory; and and or accept a memory source.
    operand *right = g_expr(node->right, op == opc_eor ? legal_dreg | legal_immed : legal_dreg | legal_mem | legal_immed);
    right = legal_immediate_operand(right, size, false);
    restore_operand(left);
    append_item(op, size, right, left);
    freeop(right);
    return mk_legal(left, flags, t);
}

// A shift count operand: registers as they are, immediates 1..8 as
// immediates, other counts loaded into a data register.
operand *shift_count(expr_node *count)
{
    // Example: a count of 3 stays an immediate. A count of 12, or a symbolic constant, is loaded
    // into a data register as a char.
    operand *right = g_expr(count, legal_dreg | legal_immed);
    if (right->mode == mode_immed &&
        (right->offset->kind != nd_int_const || right->offset->ival < 1 || right->offset->ival > 8))
        right = mk_legal(right, legal_dreg, type_char);
    return right;
}

operand *shift_op(expr_node *node, int flags, opcode op)
{
    type_desc *t = value_type(node);
    int32_t size = value_size(t);
    operand *left = g_expr(node->left, legal_dreg | legal_temp);
    operand *right = shift_count(node->right);
    restore_operand(left);
    append_item(op, size, right, left);
    freeop(right);
    return mk_legal(left, flags, t);
}

operand *g_unary(expr_node *node, int flags, opcode op)
{
    type_desc *t = value_type(node);
    // Floating negation with a floating unit uses fneg in a floating temporary. Any other floating
    // operation reaching here is fatal.
    if (is_float_kind(t->kind) && opt_fpu && op == opc_neg) {
        operand *f = g_expr(node->left, legal_freg | legal_temp);
        append_float_item(opc_fneg, value_size(t), f, nullptr);
        return mk_legal(f, flags, t);
    }
    if (!is_integral(t) && !is_pointer(t))
        fatal_error("gen68k", "g_unary", "illegal type %d or operation %d", t->kind, op);
    operand *left = g_expr(node->left, legal_dreg | legal_temp);
    // A one-operand integer operation (neg or not) is applied in place in the data temporary.
    append_item(op, value_size(t), left, nullptr);
    return mk_legal(left, flags, t);
}

// A multiply by a constant as shifts plus one add or subtract; mul_shift_add below shows how k, i
// and subtract are used.
struct shift_add_plan {
    bool subtract;
    int k, i;
};

// x * c by shifts and one add or subtract, in a temporary: the operand
// itself is never written.
operand *mul_shift_add(expr_node *node, int flags, const shift_add_plan &f, int32_t c)
{
    // The result is ((x << (k-i)) ± x) << i. Example: k=3, i=1 with add gives ((x<<2)+x)<<1 = 10x.
    // A negative constant then ends in a neg.
    operand *x = g_expr(node->left, legal_dreg | legal_temp);
    operand *t = alloc_temp_dreg();
    restore_operand(x);
    // t keeps the unshifted x for the single add or subtract.
    append_item(opc_move, len_long, x, t);
    shift_by(opc_asl, f.k - f.i, len_long, x);
    append_item(f.subtract ? opc_sub : opc_add, len_long, t, x);
    shift_by(opc_asl, f.i, len_long, x);
    if (c < 0)
        append_item(opc_neg, len_long, x, nullptr);
    freeop(t);
    return mk_legal(x, flags, node->type);
}

// A copy of node retyped (constants keep their value; casts now end in t).
expr_node *retyped(expr_node *node, type_desc *t)
{
    // The node is copied before retyping, so the original tree keeps its type.
    expr_node *c = copy_node(node);
    c->type = t;
    return c;
}

// 16x16 to 32-bit multiply of two operands of the given 16-bit or char type.
operand *word_multiply(expr_node *l, expr_node *r, type_desc *t, int flags, type_desc *result)
{
    // muls and mulu take two 16-bit operands and give a 32-bit product. Char operands are
    // therefore widened to words first.
    bool is_char = is_char_kind(t->kind);
    bool is_uns = is_unsigned_kind(t->kind);
    type_desc *wide = is_uns ? type_ushort : type_short;
    operand *left = g_expr(l, legal_dreg | legal_temp);
    // A char right operand must be a data temporary so it can be widened in place. A 16-bit one
    // may stay in memory or be an immediate.
    operand *right = g_expr(r, is_char ? legal_dreg | legal_temp | legal_immed : legal_dreg | legal_mem | legal_immed);
    if (is_char) {
        restore_operand(left);
        extend_value(left, t, wide);
        restore_operand(right);
        extend_value(right, t, wide);
    }
    restore_operand(left);
    // The length is len_none, which selects the word form of mulu or muls.
    append_item(is_uns ? opc_mulu : opc_muls, len_none, right, left);
    freeop(right);
    return mk_legal(left, flags, result);
}

operand *g_mul(expr_node *node, int flags)
{
    // The cheapest form is tried first. Floating values use fmul, chars and words use the word
    // multiply, and long values use the word multiply when both operands fit in 16 bits. After
    // that come shifts and an add for a suitable constant, then a runtime routine on the 68000
    // class, and otherwise a single long multiply.
    type_desc *t = value_type(node);
    int k = t->kind;
    if (is_float_kind(k))
        return g_float_binary(node, flags, opc_fmul);
    if (is_char_kind(k) || is_word_kind(k))
        return word_multiply(node->left, node->right, t, flags, t);
    if (!is_long_kind(k) && !is_pointer_kind(k))
        fatal_error("gen68k", "g_mul", "illegal type %d", k);
    // Example: two long operands both known to lie in 0..65535 are read as unsigned shorts, and
    // mulu still yields the full 32-bit product.
    if (fits_unsigned16(node->left) && fits_unsigned16(node->right))
        return word_multiply(retyped(node->left, type_ushort), retyped(node->right, type_ushort), type_ushort, flags, t);
    if (fits_signed16(node->left) && fits_signed16(node->right))
        return word_multiply(retyped(node->left, type_short), retyped(node->right, type_short), type_short, flags, t);
    // The shift-and-add form is used only when shift_add_form accepts the constant.
    if (is_int_const(node->right)) {
        shift_add_plan f{};
        if (shift_add_form(node->right->ival, &f.k, &f.i, &f.subtract))
            return mul_shift_add(node, flags, f, node->right->ival);
    }
    if (is_68000_class())
        return runtime_call(node, is_unsigned_kind(k) ? ".Xulmul" : ".Xlmul", flags);
    operand *left = g_expr(node->left, legal_dreg | legal_temp);
    operand *right = g_expr(node->right, legal_dreg | legal_mem | legal_immed);
    restore_operand(left);
    append_item(is_unsigned_kind(k) ? opc_mulu : opc_muls, len_long, right, left);
    freeop(right);
    return mk_legal(left, flags, t);
}

// 32/16 division of two operands of a char or 16-bit type t: the quotient
// (or after a swap the remainder) ends in the low word of the result.
operand *word_divide(expr_node *l, expr_node *r, type_desc *t, bool remainder, int flags, type_desc *result)
{
    bool is_char = is_char_kind(t->kind);
    bool is_uns = is_unsigned_kind(t->kind);
    // divs and divu divide a 32-bit dividend by a 16-bit divisor. The dividend is therefore
    // widened to long, while a char divisor is widened only to a word.
    operand *left = g_expr(l, legal_dreg | legal_temp);
    operand *right = g_expr(r, is_char ? legal_dreg | legal_temp | legal_immed : legal_dreg | legal_mem | legal_immed);
    if (is_char) {
        restore_operand(right);
        extend_value(right, t, is_uns ? type_ushort : type_short);
    }
    restore_operand(left);
    extend_value(left, t, is_uns ? type_ulong : type_long);
    // The quotient ends in the low word and the remainder in the high word. Example: 100/7 leaves
    // 14 in the low word and 2 in the high word, and the swap brings 2 down.
    append_item(is_uns ? opc_divu : opc_divs, len_none, right, left);
    if (remainder)
        append_item(opc_swap, len_none, left, nullptr);
    freeop(right);
    // For a 4-byte result the 16-bit quotient or remainder is extended to long, since the high
    // word still holds the other half of the division.
    if (value_size(result) == 4)
        extend_value(left, is_uns ? type_ushort : type_short, result);
    return mk_legal(left, flags, result);
}

} // namespace gen68k

// Both operands within 0..65535 (divisor not 0): the word division cannot
// overflow.
bool divide_inline(const expr_node *n)
{
    // With both operands in 0..65535 the quotient fits in 16 bits, so divu cannot overflow. A
    // divisor that is the constant 0 keeps the general path.
    return fits_unsigned16(n->left) && fits_unsigned16(n->right) && !(is_int_const(n->right) && n->right->ival == 0);
}

namespace gen68k {

operand *g_div(expr_node *node, int flags, bool remainder)
{
    // A floating remainder is fatal. Floating division uses fdiv.
    type_desc *t = value_type(node);
    int k = t->kind;
    if (is_float_kind(k)) {
        if (remainder)
            fatal_error("gen68k", "g_div", "%d: illegal type %d", 1, k);
        return g_float_binary(node, flags, opc_fdiv);
    }
    if (is_char_kind(k) || is_word_kind(k))
        return word_divide(node->left, node->right, t, remainder, flags, t);
    if (!is_long_kind(k) && !is_pointer_kind(k))
        fatal_error("gen68k", "g_div", "%d: illegal type %d", remainder ? 1 : 0, k);
    // Long operands proven small take the word division and are then extended to the long result
    // type.
    if (divide_inline(node))
        return word_divide(retyped(node->left, type_ushort), retyped(node->right, type_ushort), type_ushort, remainder,
                           flags, t);
    bool uns = is_unsigned_kind(k);
    // A long remainder always goes to a runtime routine. A long quotient does so only on the 68000
    // class; other targets get one long divide.
    if (remainder || is_68000_class())
        return runtime_call(node, remainder ? (uns ? ".Xulrem" : ".Xlrem") : (uns ? ".Xuldiv" : ".Xldiv"), flags);
    operand *left = g_expr(node->left, legal_dreg | legal_temp);
    operand *right = g_expr(node->right, legal_dreg | legal_mem | legal_immed);
    restore_operand(left);
    append_item(uns ? opc_divu : opc_divs, len_long, right, left);
    freeop(right);
    return mk_legal(left, flags, t);
}

// --- Bit fields ------------------------------------------------------------------------

// The storage unit's type: one int, or the byte a narrow field was moved to.
type_desc *unit_type(const expr_node *field)
{
    // Example: a 1-byte field type gives unsigned char, 2 bytes give unsigned short, and any other
    // size gives unsigned long.
    int32_t size = value_size(field->type);
    return size == 1 ? type_uchar : size == 2 ? type_ushort : type_ulong;
}

// Example: w=5 gives 0x1F. Widths of 32 or more return all ones instead, because shifting a 32-bit
// value by 32 is undefined in C++.
uint32_t field_mask(int w) { return w >= 32 ? 0xFFFFFFFFu : (1u << w) - 1; }

// Extracts the field from the unit held in data temporary d: signed fields
// are moved to the top and shifted back arithmetically, unsigned ones rotated
// down and masked.
void extract_field(operand *d, const expr_node *field)
{
    int32_t size = value_size(field->type);
    // b is the unit's width in bits, w the field's width, and o its offset counted from bit 0.
    int b = 8 * size, w = field->bits.bit_width, o = field->bits.bit_offset;
    if (!is_unsigned_kind(field->type->kind)) {
        // Example for a signed field with b=32, o=4, w=6: rol 22 puts the field's top bit at bit
        // 31, then asr 26 brings the field down to bits 0..5, sign-extended.
        if (b - o - w > 0)
            shift_by(opc_rol, b - o - w, size, d);
        shift_by(opc_asr, b - w, size, d);
        // A field in a narrower unit is still handed on as a whole long.
        if (size < 4)
            extend_value(d, size == 1 ? type_schar : type_short, type_long);
        return;
    }
    int r = o;
    // A 32-bit swap rotates by 16 in one instruction. Offsets 9..23 use it and rotate only the
    // rest: for o=20 that is a swap and then ror 4.
    if (size == 4 && r >= 9 && r <= 23) {
        append_item(opc_swap, len_none, d, nullptr);
        r -= 16;
    }
    // A rotation of more than half the unit is done the other way. Example: o=28 in a long becomes
    // rol 4 instead of ror 28.
    if (r > b / 2)
        r -= b;
    if (r > 0)
        shift_by(opc_ror, r, size, d);
    else if (r < 0)
        shift_by(opc_rol, -r, size, d);
    // The mask is applied even for narrow units, because the register's bits above the unit are
    // not known to be clear. The and is always long-sized.
    if (w < b || size < 4) {
        operand *mask = legal_immediate_operand(make_immediate(static_cast<int32_t>(field_mask(w))), len_long, false);
        restore_operand(d);
        append_item(opc_and, len_long, mask, d);
        freeop(mask);
    }
}

// Truncates the value in d to the field's width as the field would hold it.
void truncate_to_field(operand *d, const expr_node *field)
{
    // A field of 32 bits or more needs no truncation.
    int w = field->bits.bit_width;
    if (w >= 32)
        return;
    if (is_unsigned_kind(field->type->kind)) {
        append_item(opc_and, len_long, make_immediate(static_cast<int32_t>(field_mask(w))), d);
    } else {
        // Example: w=3 with value 5 (binary 101) becomes -3 after shifting left by 29 and
        // arithmetically right by 29.
        shift_by(opc_asl, 32 - w, len_long, d);
        shift_by(opc_asr, 32 - w, len_long, d);
    }
}

// Merges the value in data temporary p into the unit operand: p is masked
// and moved into place, the unit's field cleared and the value or-ed in.
void merge_field(operand *p, operand *unit, const expr_node *field)
{
    int32_t size = value_size(field->type);
    int w = field->bits.bit_width, o = field->bits.bit_offset;
    uint32_t m = field_mask(w);
    // The mask is skipped when the field fills the unit. p is clobbered by the masking and the
    // shift.
    if (w < 8 * size)
        append_item(opc_and, size, make_immediate(static_cast<int32_t>(m)), p);
    shift_by(opc_asl, o, size, p);
    restore_operand(unit);
    // Example: w=3, o=4 clears the unit with ~0x70 and then ors in p<<4. The immediate is 32 bits
    // wide; only its low size bytes act.
    append_item(opc_and, size, make_immediate(static_cast<int32_t>(~(m << o))), unit);
    restore_operand(p);
    append_item(opc_or, size, p, unit);
}

operand *g_fetch_field(expr_node *node, int flags)
{
    type_desc *ut = unit_type(node);
    // legal_noside keeps a stepping mode such as (a2)+ out of the unit's address, so the unit is
    // read from the right place.
    operand *unit = address_operand(node->left, legal_noside);
    // The unit is copied into a data temporary of the unit type, and the field is extracted from
    // that copy.
    operand *d = mk_legal(unit, legal_dreg | legal_temp, ut);
    extract_field(d, node);
    return mk_legal(d, flags, node->type);
}

// Stores right into the bit field; the result is the value the field now holds.
operand *g_store_field(expr_node *field, expr_node *right, int flags)
{
    int32_t size = value_size(field->type);
    int w = field->bits.bit_width, o = field->bits.bit_offset;
    uint32_t m = field_mask(w);
    bool want = !(flags & legal_novalue);
    if (is_int_const(right)) {
        // A constant is stored with one and (plus an or when the masked value is nonzero), with no
        // register needed.
        uint32_t v = static_cast<uint32_t>(right->ival) & m;
        operand *unit = address_operand(field->left, legal_noside);
        append_item(opc_and, size, make_immediate(static_cast<int32_t>(~(m << o))), unit);
        if (v)
            append_item(opc_or, size, make_immediate(static_cast<int32_t>(v << o)), unit);
        freeop(unit);
        if (!want)
            return nullptr;
        int32_t value = static_cast<int32_t>(v);
        // A signed field hands back its stored value sign-extended. Example: w=3 and constant 6
        // give v=6; bit 2 is set, so the value is 6 | ~7 = -2.
        if (!is_unsigned_kind(field->type->kind) && w < 32 && (v & (1u << (w - 1))))
            value = static_cast<int32_t>(v | ~m);
        return mk_legal(make_immediate(value), flags, field->type);
    }
    // The right side is compiled before the unit's address.
    operand *val = g_expr(right, legal_dreg | legal_temp);
    operand *unit = address_operand(field->left, legal_noside);
    // When no value is wanted, val itself is merged and may be clobbered.
    if (!want) {
        restore_operand(val);
        merge_field(val, unit, field);
        freeop(unit);
        freeop(val);
        return nullptr;
    }
    // When the value is wanted, a copy is merged so val survives. val is then truncated the way
    // the field holds it and becomes the result.
    operand *p = alloc_temp_dreg();
    restore_operand(val);
    append_item(opc_move, len_long, val, p);
    merge_field(p, unit, field);
    freeop(p);
    freeop(unit);
    restore_operand(val);
    truncate_to_field(val, field);
    return mk_legal(val, flags, field->type);
}

// An operator assignment or a postfix step on a bit field. The result
// register is taken first, so that it can outlive the unit's operands; the
// unit is read into u, the field's value worked on in p and merged back.
// res is not touched while p is live, so two data temporaries suffice.
operand *g_update_field(expr_node *field, expr_node *right, opcode op, bool post, int flags)
{
    int32_t size = value_size(field->type);
    bool want = !(flags & legal_novalue);
    operand *res = alloc_temp_dreg();
    operand *addr = address_operand(field->left, legal_noside);
    operand *u = alloc_temp_dreg();
    restore_operand(addr);
    // The unit is read once into u. Every change is made in registers, and the address is written
    // once at the end.
    append_item(opc_move, size, addr, u);
    // For a postfix step the old field value is extracted into res before the operation.
    if (post && want) {
        restore_operand(res);
        append_item(opc_move, len_long, u, res);
        extract_field(res, field);
    }
    operand *p = alloc_temp_dreg();
    restore_operand(u);
    append_item(opc_move, len_long, u, p);
    extract_field(p, field);
    // A multiply here uses the word form, so asmul sends only fields up to 16 bits wide this way.
    bool word_op = op == opc_muls || op == opc_mulu;
    // Shift operators take their count through shift_count, which keeps the immediate within 1..8.
    // Other operators take a data register or an immediate.
    operand *r = (op == opc_asl || op == opc_asr || op == opc_lsr) ? shift_count(right)
                                                                  : g_expr(right, legal_dreg | legal_immed);
    restore_operand(p);
    append_item(op, word_op ? len_none : len_long, r, p);
    freeop(r);
    merge_field(p, u, field);
    restore_operand(addr);
    append_item(opc_move, size, u, addr);
    freeop(p);
    // For an operator assignment the result is the field's new value, extracted from the merged
    // unit.
    if (!post && want) {
        restore_operand(res);
        restore_operand(u);
        append_item(opc_move, len_long, u, res);
        extract_field(res, field);
    }
    freeop(u);
    freeop(addr);
    return mk_legal(res, flags, field->type);
}

// --- Assignment operators ----------------------------------------------------------

// The destination of an assignment operator, read and written. A mode with
// a side effect ((a2)+) is taken only when the value is not wanted and the
// caller does not ask for legal_noside: a caller that reads the destination
// and writes it back by two instructions asks, as the step would be made
// twice.
operand *assign_destination(expr_node *left, int flags)
{
    // Example: the statement *p++ += x, whose value is unused, may compile to a single add.l
    // d0,(a2)+.
    return g_expr(left, (flags & legal_novalue) && !(flags & legal_noside) ? legal_all : legal_all | legal_noside);
}

// Runs op src,dest through a data temporary: load, operate, store back.
void through_data_temp(opcode op, int32_t op_size, operand *src, operand *dest, int32_t size)
{
    operand *t = alloc_temp_dreg();
    restore_operand(dest);
    // An address register destination is always loaded as a long, whatever the size. Any other
    // destination is loaded at its own size unless the size is 4.
    append_item(opc_move, size == 4 || dest->mode == mode_areg ? len_long : size, dest, t);
    restore_operand(src);
    append_item(op, op_size, src, t);
    restore_operand(dest);
    // An address register is written back with movea.l. Any other destination gets a move of its
    // own size.
    append_item(dest->mode == mode_areg ? opc_movea : opc_move, dest->mode == mode_areg ? len_long : size, t, dest);
    freeop(t);
}

// Whether a value of type from, held in a floating register (extended
// precision), can be more precise than a value of type to: a cast to a
// narrower floating type, or to float from a 32-bit integer.
bool narrowing_float_cast(type_desc *from, type_desc *to)
{
    // Examples: double to float and a 4-byte integer to float both return true, while short to
    // float and long to double return false.
    if (is_float_kind(from->kind))
        return value_size(to) < value_size(from);
    return value_size(to) == 4 && value_size(from) == 4;
}

// Rounds the value in the floating temporary f to the type to, as a cast
// must: stored in that format and loaded back.
void round_in_freg(operand *f, type_desc *to)
{
    int32_t size = value_size(to);
    // The value is stored in the target format in a stack temporary and read back, which rounds
    // it.
    operand *m = stack_temporary(size);
    append_float_item(opc_fmove, size, f, m);
    append_float_item(opc_fmove, size, m, f);
}

// After a store into a floating register variable: its value rounded to
// the variable's type, as in memory (the register itself is extended).
void round_register_variable(operand *dest, type_desc *t)
{
    // Only floating register destinations of a type narrower than 12 bytes are rounded. Example: a
    // float register variable is rounded after each store.
    if (dest->mode == mode_freg && value_size(t) < 12)
        round_in_freg(dest, t);
}

operand *asadd(expr_node *node, int flags, opcode op)
{
    expr_node *left = node->left;
    // A bit field destination goes to g_update_field, which reads and writes the unit itself.
    if (left->kind == nd_field)
        return g_update_field(left, node->right, op, false, flags);
    type_desc *t = value_type(left);
    int32_t size = value_size(t);
    if (is_float_kind(t->kind)) {
        if (!opt_fpu)
            fatal_error("gen68k", "asadd", "illegal type %d", t->kind);
        // legal_noside is forced because a destination in memory is read and written by separate
        // instructions here.
        operand *dest = assign_destination(left, flags | legal_noside);
        operand *src = g_expr(node->right, legal_freg);
        opcode fop = op == opc_add ? opc_fadd : opc_fsub;
        if (dest->mode == mode_freg) {
            restore_operand(dest);
            append_float_item(fop, size, src, dest);
            round_register_variable(dest, t);
        } else {
            operand *f = alloc_temp_freg();
            restore_operand(dest);
            append_float_item(opc_fmove, size, dest, f);
            restore_operand(src);
            append_float_item(fop, size, src, f);
            append_float_item(opc_fmove, size, f, dest);
            freeop(f);
        }
        freeop(src);
        return mk_legal(dest, flags, t);
    }
    // On ColdFire a byte or word destination outside a data register is handled with a long add or
    // sub in a data temporary. The source must then be a data register.
    bool through_temp = opt_target == target_coldfire && size < 4;
    // Only the ColdFire narrow case forces legal_noside. Otherwise a stepping destination may be
    // used when the value is unwanted.
    operand *dest = assign_destination(left, through_temp ? flags | legal_noside : flags);
    operand *src = g_expr(node->right, opt_target == target_coldfire ? legal_dreg : legal_dreg | legal_immed);
    src = legal_immediate_operand(src, size, true);
    restore_operand(dest);
    if (through_temp && dest->mode != mode_dreg)
        through_data_temp(op, len_long, src, dest, size);
    else
        append_item(op, size, src, dest);
    freeop(src);
    return mk_legal(dest, flags, t);
}

operand *assign_logic_op(expr_node *node, int flags, opcode op)
{
    expr_node *left = node->left;
    if (left->kind == nd_field)
        return g_update_field(left, node->right, op, false, flags);
    type_desc *t = value_type(left);
    int32_t size = value_size(t);
    // One instruction: or.l d0,(a2)+ (only an address register destination
    // goes through a data register, and it has no side effect).
    operand *dest = assign_destination(left, flags);
    operand *src = g_expr(node->right, legal_dreg | legal_immed);
    src = legal_immediate_operand(src, size, false);
    restore_operand(dest);
    // through_data_temp's last argument is len_long here, so the address register is read and
    // written as a whole long.
    if (dest->mode == mode_areg)
        through_data_temp(op, len_long, src, dest, len_long);
    else
        append_item(op, size, src, dest);
    freeop(src);
    return mk_legal(dest, flags, t);
}

operand *g_asshift(expr_node *node, int flags, opcode op)
{
    expr_node *left = node->left;
    if (left->kind == nd_field)
        return g_update_field(left, node->right, op, false, flags);
    type_desc *t = value_type(left);
    if (!is_integral(t))
        fatal_error("gen68k", "g_asshift", "illegal type %d", t->kind);
    int32_t size = value_size(t);
    operand *dest = assign_destination(left, flags | legal_noside);
    operand *src = shift_count(node->right);
    restore_operand(dest);
    // A shift in memory on the 68000 moves a word by one bit only, so any destination other than a
    // data register is shifted in a data temporary.
    if (dest->mode == mode_dreg)
        append_item(op, size, src, dest);
    else
        through_data_temp(op, size, src, dest, size);
    freeop(src);
    return mk_legal(dest, flags, t);
}

// Multiply or divide assignments on float destinations (floating unit only).
operand *float_assign_op(expr_node *node, int flags, opcode fop)
{
    if (!opt_fpu)
        fatal_error("gen68k", "asmul", "illegal type %d", node->left->type->kind);
    type_desc *t = value_type(node->left);
    int32_t size = value_size(t);
    // The destination is moved at its own size, while fmul or fdiv uses the format of the source's
    // type.
    operand *dest = assign_destination(node->left, flags | legal_noside);
    operand *src = g_expr(node->right, legal_freg | legal_mem);
    restore_operand(dest);
    if (dest->mode == mode_freg) {
        append_float_item(fop, value_size(node->right->type), src, dest);
        round_register_variable(dest, t);
    } else {
        operand *f = alloc_temp_freg();
        restore_operand(dest);
        append_float_item(opc_fmove, size, dest, f);
        restore_operand(src);
        append_float_item(fop, value_size(node->right->type), src, f);
        append_float_item(opc_fmove, size, f, dest);
        freeop(f);
    }
    freeop(src);
    return mk_legal(dest, flags, t);
}

// x *= y, x /= y, x %= y for char and 16-bit destinations: the destination
// is copied into a data temporary, widened, multiplied or divided by a word
// operation and stored back.
operand *word_assign_op(expr_node *node, int flags, bool divide, bool remainder)
{
    type_desc *t = value_type(node->left);
    int32_t size = value_size(t);
    bool uns = is_unsigned_kind(t->kind);
    // A divisor converted from a narrow value to the division's type is
    // read at its own width (word_division_fits has checked it fits).
    expr_node *right = node->right;
    // A divisor cast from a char or 16-bit value is read at its own width. A long source would be
    // read only by its low word.
    if (divide && right->kind == nd_cast && right->left && right->left->type &&
        (is_char_kind(right->left->type->kind) || is_word_kind(right->left->type->kind)))
        right = right->left;
    type_desc *rt = right->type;
    operand *dest = assign_destination(node->left, flags | legal_noside);
    // A char source is widened in place; a long one is read as its low
    // word, so it must be in a register.
    int src_flags = is_char_kind(rt->kind)   ? legal_dreg | legal_temp | legal_immed
                    : value_size(rt) == 2 ? legal_dreg | legal_mem | legal_immed
                                          : legal_dreg | legal_immed;
    operand *src = g_expr(right, src_flags);
    // A char source in a register is widened to a word, since the word division and multiply read
    // 16-bit sources.
    restore_operand(src);
    if (src->mode == mode_dreg && is_char_kind(rt->kind))
        extend_value(src, rt, is_unsigned_kind(rt->kind) ? type_ushort : type_short);
    operand *d = alloc_temp_dreg();
    restore_operand(dest);
    append_item(opc_move, size, dest, d);
    // Example: a signed char dest of -1 divided by an unsigned 16-bit 3 is sign-extended to
    // 0xFFFF, zero-extended to 0x0000FFFF, and divided by divu to 21845.
    if (divide && !uns && word_division_unsigned(node)) {
        // A signed destination divided by a 16-bit unsigned int: C divides
        // its value converted to unsigned int, zero-extended for divu.
        extend_value(d, t, type_short);
        extend_value(d, type_ushort, type_ulong);
    } else {
        // A division widens the destination copy to long, because it is a 32-bit dividend. A
        // multiply widens it only to a word.
        extend_value(d, t, divide ? (uns ? type_ulong : type_long) : (uns ? type_ushort : type_short));
    }
    restore_operand(src);
    if (divide) {
        append_item(word_division_unsigned(node) ? opc_divu : opc_divs, len_none, src, d);
        if (remainder)
            append_item(opc_swap, len_none, d, nullptr);
    } else {
        append_item(uns ? opc_mulu : opc_muls, len_none, src, d);
    }
    restore_operand(dest);
    // An address register receives byte results as a long.
    append_item(dest->mode == mode_areg ? opc_movea : opc_move, dest->mode == mode_areg && size == 1 ? len_long : size, d, dest);
    freeop(d);
    freeop(src);
    return mk_legal(dest, flags, t);
}

operand *long_assign_op(expr_node *node, int flags, opcode op)
{
    type_desc *t = value_type(node->left);
    operand *dest = assign_destination(node->left, flags | legal_noside);
    operand *src = g_expr(node->right, legal_dreg | legal_mem | legal_immed);
    restore_operand(dest);
    // A data register destination is worked on in place. Any other destination goes through a data
    // temporary with long moves.
    if (dest->mode == mode_dreg) {
        append_item(op, len_long, src, dest);
    } else {
        operand *d = alloc_temp_dreg();
        restore_operand(dest);
        append_item(opc_move, len_long, dest, d);
        restore_operand(src);
        append_item(op, len_long, src, d);
        restore_operand(dest);
        append_item(dest->mode == mode_areg ? opc_movea : opc_move, len_long, d, dest);
        freeop(d);
    }
    freeop(src);
    return mk_legal(dest, flags, t);
}

operand *asmul(expr_node *node, int flags)
{
    expr_node *left = node->left;
    type_desc *t = value_type(left);
    bool uns = is_unsigned_kind(t->kind);
    // Fields up to 16 bits wide use the word multiply inside g_update_field. Wider fields call the
    // runtime, with .Ybfasop for the field access.
    if (left->kind == nd_field) {
        if (left->bits.bit_width <= 16)
            return g_update_field(left, node->right, uns ? opc_mulu : opc_muls, false, flags);
        return runtime_assign_call(node, uns ? ".Xulmul" : ".Xlmul", ".Ybfasop", flags);
    }
    if (is_float_kind(t->kind))
        return float_assign_op(node, flags, opc_fmul);
    if (is_char_kind(t->kind) || is_word_kind(t->kind))
        return word_assign_op(node, flags, false, false);
    if (!is_long_kind(t->kind) && !is_pointer_kind(t->kind))
        fatal_error("gen68k", "asmul", "illegal type %d", t->kind);
    if (is_68000_class())
        return runtime_assign_call(node, uns ? ".Xasulmul" : ".Xaslmul", ".Ybfasop", flags);
    return long_assign_op(node, flags, uns ? opc_mulu : opc_muls);
}

operand *asdiv(expr_node *node, int flags, bool remainder)
{
    expr_node *left = node->left;
    type_desc *t = value_type(left);
    // Signed or unsigned as the division's type, the divisor's.
    bool uns = is_integral(node->right->type) ? is_unsigned(node->right->type) : is_unsigned_kind(t->kind);
    // Every bit field division or remainder goes to the runtime.
    if (left->kind == nd_field)
        return runtime_assign_call(node, remainder ? (uns ? ".Xulrem" : ".Xlrem") : (uns ? ".Xuldiv" : ".Xldiv"),
                                   ".Ybfasop", flags);
    if (is_float_kind(t->kind) && !remainder)
        return float_assign_op(node, flags, opc_fdiv);
    if (is_char_kind(t->kind) || is_word_kind(t->kind))
        return word_assign_op(node, flags, true, remainder);
    if (!is_long_kind(t->kind) && !is_pointer_kind(t->kind))
        fatal_error("gen68k", "asdiv", "%d: illegal type %d", remainder ? 1 : 0, t->kind);
    // Long remainders always go to the runtime. Long quotients go there only on the 68000 class;
    // other targets use long_assign_op.
    if (remainder || is_68000_class())
        return runtime_assign_call(node,
                                   remainder ? (uns ? ".Xasulrem" : ".Xaslrem") : (uns ? ".Xasuldiv" : ".Xasldiv"),
                                   ".Ybfasop", flags);
    return long_assign_op(node, flags, uns ? opc_divu : opc_divs);
}

// Postfix increment and decrement; the step is the right operand.
operand *g_aincdec(expr_node *node, int flags, opcode op)
{
    expr_node *left = node->left;
    if (left->kind == nd_field)
        return g_update_field(left, node->right, op, true, flags);
    type_desc *t = value_type(left);
    if (is_float_kind(t->kind) || !is_scalar_type(t))
        fatal_error("gen68k", "g_aincdec", "illegal type %d or float", t->kind);
    int32_t size = value_size(t);
    bool coldfire_narrow = opt_target == target_coldfire && size < 4;
    // Without a wanted value the step is a single add or sub on the destination, and stepping
    // modes are allowed.
    if (flags & legal_novalue) {
        operand *dest = g_expr(left, legal_all);
        operand *step = g_expr(node->right, opt_target == target_coldfire ? legal_dreg : legal_immed);
        restore_operand(dest);
        if (coldfire_narrow && dest->mode != mode_dreg)
            through_data_temp(op, len_long, step, dest, size);
        else
            append_item(op, size, step, dest);
        freeop(step);
        freeop(dest);
        return nullptr;
    }
    int rf = register_flags(flags, size);
    // The old value's register is taken before the destination is compiled, so the destination's
    // operands cannot crowd it out.
    operand *old = alloc_temp_any(rf);
    // legal_noside is set because the destination is read into old and then stepped by a second
    // instruction.
    operand *dest = g_expr(left, legal_all | legal_noside);
    restore_operand(old);
    append_item(old->mode == mode_areg ? opc_movea : opc_move, size, dest, old);
    operand *step = g_expr(node->right, opt_target == target_coldfire ? legal_dreg : legal_immed);
    restore_operand(dest);
    if (coldfire_narrow && dest->mode != mode_dreg)
        through_data_temp(op, len_long, step, dest, size);
    else
        append_item(op, size, step, dest);
    freeop(step);
    freeop(dest);
    return mk_legal(old, flags, t);
}

} // namespace gen68k

using namespace gen68k;

// --- Assignment and block moves ---------------------------------------------------------

void block_move(operand *src, operand *dst, int32_t bytes, type_desc *type)
{
    // Both addresses become (an)+ on the given registers, so each move advances both registers by
    // the unit size.
    operand *s = copy_operand(src, mode_postinc);
    operand *d = copy_operand(dst, mode_postinc);
    // Example: an aligned 14-byte copy uses units of 4, so k=3 long moves and rest=2 becomes one
    // word move. A 23-byte copy, or an odd alignment, moves single bytes.
    int32_t unit = ((bytes & 1) || (type_align(type) & 1)) ? 1 : 4;
    int32_t k = bytes / unit, rest = bytes % unit;
    int32_t unrolled = opt_target == target_68000 ? 10 : 2;
    // Up to 10 moves are unrolled on the 68000 and up to 2 on the other targets; longer copies use
    // a dbra loop.
    if (k <= unrolled) {
        for (int32_t i = 0; i < k; ++i)
            append_item(opc_move, unit, s, d);
    } else {
        operand *c = alloc_temp_dreg();
        freeop(c);
        int32_t l = static_cast<int32_t>(next_label());
        bool word_count = k - 1 <= 65535;
        // The counter starts at k-1, and dbra falls through once its low word has passed below 0,
        // so the body runs k times.
        append_item(opc_move, word_count ? len_word : len_long, make_immediate(k - 1), c);
        append_label(l);
        append_item(opc_move, unit, s, d);
        append_item(opc_dbra, len_none, c, make_label_operand(l));
        // When k-1 exceeds 65535, dbra counts only the low word. Each time it falls through, 65536
        // is subtracted from the long counter, and bcc loops again until that borrows. The total
        // stays k.
        if (!word_count) {
            append_item(opc_sub, len_long, make_immediate(65536), c);
            append_branch(opc_bcc, l);
        }
    }
    // A remainder of 2 or 3 bytes moves a word first; a final odd byte moves a byte.
    if (rest >= 2) {
        append_item(opc_move, len_word, s, d);
        rest -= 2;
    }
    if (rest == 1)
        append_item(opc_move, len_byte, s, d);
}

operand *g_assign(expr_node *node, int flags)
{
    expr_node *left = node->left, *right = node->right;
    type_desc *t = left->type;
    if (is_struct_kind(t->kind) || is_array(t)) {
        int32_t size = t->size;
        // The move advances both address temporaries by the size; when the
        // value is wanted the source address is stepped back afterwards
        // rather than kept in a third temporary, which could push the
        // source register while it is still in use.
        operand *src = g_expr(right, legal_areg | legal_temp);
        operand *dst = g_expr(left, legal_areg | legal_temp);
        restore_operand(dst);
        restore_operand(src);
        // After block_move both src and dst point just past their objects.
        block_move(src, dst, size, t);
        freeop(dst);
        if (!(flags & legal_novalue)) {
            // lea takes a 16-bit signed displacement, so larger sizes step the source back with
            // suba.l.
            if (size <= 32767)
                append_item(opc_lea, len_none, make_disp(src->reg, make_int_node(-size)), src);
            else
                append_item(opc_suba, len_long, make_immediate(size), src);
        }
        // The result of a structure assignment is the source's address.
        return mk_legal(src, flags, type_void_ptr);
    }
    if (left->kind == nd_field)
        return g_store_field(left, right, flags);
    int32_t size = value_size(t);
    // Any size other than 1, 2, 4, 8 or 12 is fatal.
    if (size != 1 && size != 2 && size != 4 && size != 8 && size != 12)
        fatal_error("gen68k", "g_assign", "size = %ld", static_cast<long>(size));
    bool want = !(flags & legal_novalue);
    if (left->kind == nd_register) {
        // On ColdFire a register destination is asked for as a data or address register. Elsewhere
        // legal_noside is added only when the value is wanted.
        operand *dst = g_expr(left, opt_target == target_coldfire ? legal_dreg | legal_areg
                                                                  : (want ? legal_all | legal_noside : legal_all));
        operand *src = g_expr(right, legal_all);
        restore_operand(dst);
        if (dst->mode == mode_freg || src->mode == mode_freg) {
            append_float_item(opc_fmove, size, src, dst);
            // A value of the variable's own type loaded from memory is
            // already exact; anything else is rounded to it.
            type_desc *from = value_type(right);
            // Rounding is skipped only for a memory source of the variable's own floating size.
            if (src->mode == mode_freg || !is_float_kind(from->kind) || value_size(from) != size)
                round_register_variable(dst, t);
        } else
            append_item(dst->mode == mode_areg ? opc_movea : opc_move, size, src, dst);
        freeop(src);
        return mk_legal(dst, flags, t);
    }
    // The source is compiled before the destination, and it is the source operand that is returned
    // as the value.
    operand *src = g_expr(right, opt_target == target_coldfire ? legal_dreg | legal_areg
                                                               : (want ? legal_all | legal_noside : legal_all));
    operand *dst = g_expr(left, legal_all);
    restore_operand(src);
    // 8-byte and 12-byte values use move_double and move_triple; floating registers use fmove.
    if (size == 8)
        move_double(src, dst);
    else if (size == 12)
        move_triple(src, dst);
    else if (src->mode == mode_freg || dst->mode == mode_freg)
        append_float_item(opc_fmove, size, src, dst);
    else
        append_item(dst->mode == mode_areg ? opc_movea : opc_move, size, src, dst);
    freeop(dst);
    return mk_legal(src, flags, t);
}

// --- Conditions -------------------------------------------------------------------------
namespace gen68k {

// Calls a floating compare routine with the addresses of both operands.
void float_compare(expr_node *node)
{
    // The routine is chosen by the kind's distance from ty_float.
    static const char *const routines[3] = {".Xsfcmp", ".Xdfcmp", ".Xlfcmp"};
    int k = node->left->type->kind;
    // Live temporaries are pushed before the call. argument_nesting is raised while the two
    // addresses are pushed, so labels inside the operands do not flush the stack adjustment.
    push_all_temps();
    ++argument_nesting;
    operand *l = g_expr(node->left, legal_mem | legal_noside);
    // The addresses of both operands are pushed with pea, left first. This is why the operands
    // must be in memory without stepping modes.
    append_item(opc_pea, len_none, l, nullptr);
    freeop(l);
    operand *r = g_expr(node->right, legal_mem | legal_noside);
    append_item(opc_pea, len_none, r, nullptr);
    freeop(r);
    --argument_nesting;
    expr_node *name = make_node(nd_name_addr, nullptr, nullptr, type_void_ptr);
    name->name = routines[k - ty_float];
    append_item(opc_jsr, len_none, call_operand(name), nullptr);
}

} // namespace gen68k

using namespace gen68k;

bool g_compare(expr_node *node)
{
    type_desc *t = node->left->type;
    // Arrays and functions are compared as pointers.
    int k = is_array(t) || t->kind == ty_func ? ty_pointer : t->kind;
    if (is_float_kind(k)) {
        float_compare(node);
        return false;
    }
    if (!is_integral(t) && !is_pointer_kind(k) && !is_bitfield(t))
        fatal_error("gen68k", "g_compare", "illegal type %d", t->kind);
    int32_t size = value_size(t);
    bool uns = is_unsigned_kind(k);
    // ColdFire compares bytes and words as longs: register operands are extended to long, and an
    // immediate left operand is truncated to the type first.
    if (opt_target == target_coldfire && size < 4) {
        operand *l = g_expr(node->left, legal_dreg | legal_areg | legal_immed | legal_temp);
        operand *r = g_expr(node->right, legal_dreg | legal_areg | legal_temp);
        type_desc *wide = uns ? type_ulong : type_long;
        restore_operand(l);
        if (l->mode == mode_dreg)
            extend_value(l, t, wide);
        else if (l->mode == mode_immed && is_int_const(l->offset))
            l = make_immediate(truncate_value(l->offset->ival, t));
        restore_operand(r);
        if (r->mode == mode_dreg)
            extend_value(r, t, wide);
        restore_operand(l);
        // cmp l,r sets the codes from r - l; compare_branches and compare_set are written for that
        // order.
        append_item(opc_cmp, len_long, l, r);
        freeop(r);
        freeop(l);
        return uns;
    }
    operand *l = g_expr(node->left, legal_all);
    // A word compare with an address register would compare all 32 bits
    // (cmpa.w extends its source), so words are compared in data registers.
    int address = size == 4 ? legal_areg : 0;
    operand *r = g_expr(node->right, l->mode == mode_immed ? legal_dreg | address | legal_freg | legal_mem
                                                           : legal_dreg | address);
    // Comparing 0 with an address register is done by moving it to a free data register, which
    // sets the condition codes, since movea sets none.
    if (r->mode == mode_areg && is_int_const(node->left) && node->left->ival == 0 && next_dreg_free()) {
        operand *d = alloc_temp_dreg();
        freeop(d);
        restore_operand(r);
        append_item(opc_move, len_long, r, d);
    } else {
        restore_operand(l);
        append_item(opc_cmp, size, l, r);
    }
    freeop(r);
    freeop(l);
    return uns;
}

void test_value(expr_node *node)
{
    type_desc *t = value_type(node);
    operand *ap = g_expr(node, legal_dreg | legal_mem);
    if (is_float_kind(t->kind)) {
        // Zero whatever the sign: the first word is doubled so that the sign
        // bit drops out, then the other words are or-ed in.
        // With no data temporary left (-regtemp=d0,d1) a value in
        // temporaries is worked on in place: only the test is wanted.
        int words = value_size(t) / 4;
        // Example: a double in a pair gives words=2. The first word is doubled, then the second
        // word is or-ed in.
        bool in_place = (ap->mode == mode_dreg_pair || ap->mode == mode_dreg_triple) &&
                        (reg_attr[ap->reg] & ra_temp) && !next_dreg_free();
        operand *d = in_place ? word_part(ap, 0) : alloc_temp_dreg();
        restore_operand(ap);
        if (!in_place)
            append_item(opc_move, len_long, word_part(ap, 0), d);
        append_item(opc_add, len_long, d, d);
        for (int w = 1; w < words; ++w)
            append_item(opc_or, len_long, word_part(ap, w), d);
        if (!in_place)
            freeop(d);
    } else {
        // Non-floating values are tested with tst at the value's size.
        append_item(opc_tst, value_size(t), ap, nullptr);
    }
    freeop(ap);
}

namespace gen68k {

struct branch_pair {
    opcode when_true, when_false;
};

// Branches after a compare of left with right (codes from right - left).
branch_pair compare_branches(int kind, bool uns)
{
    // Example: a<b compiles cmp a,b, which computes b-a, so the true branch is bgt signed or bhi
    // unsigned.
    switch (kind) {
    case nd_eq:
        return {opc_beq, opc_bne};
    case nd_ne:
        return {opc_bne, opc_beq};
    case nd_lt:
        return uns ? branch_pair{opc_bhi, opc_bls} : branch_pair{opc_bgt, opc_ble};
    case nd_le:
        return uns ? branch_pair{opc_bcc, opc_bcs} : branch_pair{opc_bge, opc_blt};
    case nd_gt:
        return uns ? branch_pair{opc_bcs, opc_bcc} : branch_pair{opc_blt, opc_bge};
    case nd_ge:
        return uns ? branch_pair{opc_bls, opc_bhi} : branch_pair{opc_ble, opc_bgt};
    default:
        fatal_error("gen68k", "compare_branches", "node %d", kind);
    }
}

// Set-on-condition opcodes for the same relations.
opcode compare_set(int kind, bool uns)
{
    // nd_test counts as a not-equal test and nd_not as an equal test, both against zero after
    // test_value.
    switch (kind) {
    case nd_test:
    case nd_ne:
        return opc_sne;
    case nd_not:
    case nd_eq:
        return opc_seq;
    case nd_lt:
        return uns ? opc_shi : opc_sgt;
    case nd_le:
        return uns ? opc_scc : opc_sge;
    case nd_gt:
        return uns ? opc_scs : opc_slt;
    case nd_ge:
        return uns ? opc_sls : opc_sle;
    default:
        fatal_error("gen68k", "compare_set", "node %d", kind);
    }
}

bool is_call_node(const expr_node *n) { return n && (n->kind == nd_call || n->kind == nd_support_call); }

// Keeps the register stack equal on both paths of && and ||: a compare
// against a call would push live temporaries on one path only.
void prepare_right(const expr_node *right)
{
    // Only relation nodes (nd_eq..nd_ge) whose right operand is a call push all temporaries first.
    if (right && right->kind >= nd_eq && right->kind <= nd_ge && is_call_node(right->right))
        push_all_temps();
}

void g_jump(expr_node *cond, int32_t label, bool on_true, const char *routine)
{
    // routine names the caller only in error messages.
    if (!cond)
        fatal_error("gen68k", routine, "ep == 0");
    switch (cond->kind) {
    // A constant condition either branches always or emits nothing.
    case nd_int_const:
        if ((cond->ival != 0) == on_true)
            append_branch(opc_bra, label);
        return;
    case nd_support_call:
    case nd_test:
        // A support call used as a condition is tested for nonzero, like nd_test.
        test_value(cond->kind == nd_test ? cond->left : cond);
        append_branch(on_true ? opc_bne : opc_beq, label);
        return;
    case nd_not:
        test_value(cond->left);
        append_branch(on_true ? opc_beq : opc_bne, label);
        return;
    case nd_eq:
    case nd_ne:
    case nd_lt:
    case nd_le:
    case nd_gt:
    case nd_ge: {
        bool uns = g_compare(cond);
        branch_pair b = compare_branches(cond->kind, uns);
        append_branch(on_true ? b.when_true : b.when_false, label);
        return;
    }
    case nd_land:
        // For a&&b jumping on true: a false left side skips past to m, and only b decides the jump
        // to label.
        if (on_true) {
            int32_t m = static_cast<int32_t>(next_label());
            g_jump(cond->left, m, false, "g_falsejp");
            prepare_right(cond->right);
            g_jump(cond->right, label, true, "g_truejp");
            append_label(m);
        } else {
            g_jump(cond->left, label, false, "g_falsejp");
            prepare_right(cond->right);
            g_jump(cond->right, label, false, "g_falsejp");
        }
        return;
    case nd_lor:
        if (on_true) {
            g_jump(cond->left, label, true, "g_truejp");
            prepare_right(cond->right);
            g_jump(cond->right, label, true, "g_truejp");
        } else {
            // For a||b jumping on false: a true left side skips to m, and a false right side jumps
            // to label.
            int32_t m = static_cast<int32_t>(next_label());
            g_jump(cond->left, m, true, "g_truejp");
            prepare_right(cond->right);
            g_jump(cond->right, label, false, "g_falsejp");
            append_label(m);
        }
        return;
    default:
        fatal_error("gen68k", routine, "condition node %d", cond->kind);
    }
}

// A relation or test as the value 0 or 1.
operand *g_set_value(expr_node *node, int flags)
{
    bool uns = false;
    // When a value is wanted, a data register is freed before the compare; alloc_temp_dreg after
    // the compare then takes one.
    if (!(flags & legal_novalue))
        free_next_dreg();
    if (node->kind == nd_test || node->kind == nd_not)
        test_value(node->left);
    else
        uns = g_compare(node);
    if (flags & legal_novalue)
        return nullptr;
    operand *d = alloc_temp_dreg();
    // Scc sets only the low byte, to all ones or zero. The and with 1 at the result's size leaves
    // exactly 0 or 1 and clears the bytes above.
    append_item(compare_set(node->kind, uns), len_none, d, nullptr);
    int32_t size = value_size(node->type);
    operand *one = legal_immediate_operand(make_immediate(1), size, false);
    restore_operand(d);
    append_item(opc_and, size, one, d);
    freeop(one);
    return mk_legal(d, flags, node->type);
}

// && and || as the value 0 or 1, through jumps.
operand *g_logical_value(expr_node *node, int flags)
{
    int32_t l1 = static_cast<int32_t>(next_label());
    if (flags & legal_novalue) {
        // With no value wanted, the jumps alone run the side effects of the operands.
        push_all_temps();
        g_jump(node, l1, false, "g_falsejp");
        append_label(l1);
        return nullptr;
    }
    int32_t l2 = static_cast<int32_t>(next_label());
    // Temporaries are pushed so the register stack is the same on the false path and the
    // fall-through path.
    push_all_temps();
    g_jump(node, l1, false, "g_falsejp");
    operand *d = alloc_temp_dreg();
    // The fall-through path loads 1 and skips over the false path, which loads 0.
    append_item(opc_moveq, len_none, make_immediate(1), d);
    append_branch(opc_bra, l2);
    append_label(l1);
    append_item(opc_moveq, len_none, make_immediate(0), d);
    append_label(l2);
    return mk_legal(d, flags, node->type);
}

// One arm of ?: in the register (or memory) both arms share.
operand *hook_arm(expr_node *arm, int arm_flags, bool floating)
{
    operand *ap = g_expr(arm, arm_flags);
    // A floating arm is compiled in memory, and its address goes into an address temporary. Both
    // arms then end as (a) on the same register.
    if (floating && ap) {
        freeop(ap);
        operand *a = alloc_temp_areg();
        append_item(opc_lea, len_none, ap, a);
        return copy_operand(a, mode_ind);
    }
    return ap;
}

operand *g_hook(expr_node *node, int flags)
{
    type_desc *t = node->type;
    int32_t l1 = static_cast<int32_t>(next_label()), l2 = static_cast<int32_t>(next_label());
    bool is_void = t->kind == ty_void || (flags & legal_novalue);
    bool floating = !is_void && is_float_kind(t->kind);
    int arm_flags;
    // A void use compiles the arms with no value. An integer result goes to an address register
    // only when the caller asks for address registers alone and the value is wider than a byte.
    if (is_void)
        arm_flags = legal_all | legal_novalue;
    else if (floating)
        arm_flags = legal_mem | legal_noside;
    else if ((flags & (legal_dreg | legal_areg)) == legal_areg && value_size(value_type(node)) > 1)
        arm_flags = legal_areg | legal_temp;
    else
        arm_flags = legal_dreg | legal_temp;
    expr_node *arms = node->right;
    // Temporaries are pushed before the branch so both arms start from the same register stack.
    push_all_temps();
    // The pending stack adjustment is set aside and each arm starts from zero. Stack effects
    // inside the arms are flushed at the labels, and the outer value is restored at the end.
    int32_t saved = pending_adjustment;
    pending_adjustment = 0;
    g_falsejp(node->left, l1);
    operand *a1 = hook_arm(arms->left, arm_flags, floating);
    // The first arm's register is freed before the second arm, so the second arm is given the same
    // register. The check below enforces that.
    freeop(a1);
    append_branch(opc_bra, l2);
    append_label(l1);
    operand *a2 = hook_arm(arms->right, arm_flags, floating);
    if (!is_void && !same_operand(a1, a2))
        fatal_error("gen68k", "g_hook", "INCONSISTENCY");
    append_label(l2);
    flush_stack_adjustment();
    pending_adjustment = saved;
    if (is_void) {
        freeop(a2);
        return nullptr;
    }
    return mk_legal(a2, flags, value_type(node));
}

} // namespace gen68k

void g_truejp(expr_node *cond, int32_t label) { g_jump(cond, label, true, "g_truejp"); }
void g_falsejp(expr_node *cond, int32_t label) { g_jump(cond, label, false, "g_falsejp"); }

// --- Casts -------------------------------------------------------------------------------

namespace gen68k {

// Moves a value through a floating register into a data temporary of the
// integer type to (floating unit only).
operand *float_to_integer(operand *ap, type_desc *from, type_desc *to)
{
    // The floating register is released before the data temporary is taken; fmove then converts
    // into d at the integer's size.
    operand *f = mk_legal(ap, legal_freg, from);
    freeop(f);
    operand *d = alloc_temp_dreg();
    append_item(opc_fmove, value_size(to), f, d);
    return d;
}

// The low-order part of a value in a wider operand: the operand displaced
// by k bytes, a register as it stands (its low bytes are the value), or the
// value loaded into a data register.
operand *low_part(operand *ap, int32_t k, type_desc *from, bool byte)
{
    (void)byte;
    // A data register already holds the low-order bytes in its low part.
    if (ap->mode == mode_dreg)
        return ap;
    // On the big-endian 68000 the low byte of a word is at offset 1, and of a long at offset 3;
    // the low word of a long is at offset 2.
    operand *d = displaced_operand(ap, k);
    // Stepping modes cannot be displaced, and displaced_operand may decline others. Either case
    // loads the value into a data register.
    if (d && ap->mode != mode_postinc && ap->mode != mode_predec)
        return d;
    return mk_legal(ap, legal_dreg, from);
}

} // namespace gen68k

operand *g_cast(operand *ap, type_desc *from, type_desc *to, int flags)
{
    // With no value wanted the operand is released and nothing is converted.
    if (flags & legal_novalue) {
        freeop(ap);
        return nullptr;
    }
    int fk = is_array(from) || from->kind == ty_func ? ty_pointer : from->kind;
    int tk = to->kind;
    // Integer constants are folded through both types. Example: 300 cast from long to char gives
    // 44.
    if (ap->mode == mode_immed && is_int_const(ap->offset) && !is_float_kind(fk) && !is_float_kind(tk))
        return mk_legal(make_immediate(truncate_value(truncate_value(ap->offset->ival, from), to)), flags, to);
    // Identical kinds, or two long-sized kinds, need no code.
    if (fk == tk || (is_long_value_kind(fk) && is_long_value_kind(tk)))
        return mk_legal(ap, flags, to);
    if (is_char_kind(tk)) {
        if (is_char_kind(fk))
            return mk_legal(ap, flags, to);
        if (is_word_kind(fk))
            return mk_legal(low_part(ap, 1, from, true), flags, to);
        if (is_long_value_kind(fk))
            return mk_legal(low_part(ap, 3, from, true), flags, to);
        if (is_float_kind(fk) && opt_fpu)
            return mk_legal(float_to_integer(ap, from, to), flags, to);
    } else if (is_word_kind(tk)) {
        if (is_char_kind(fk)) {
            operand *d = mk_legal(ap, legal_dreg | legal_temp, from);
            extend_value(d, from, to);
            return mk_legal(d, flags, to);
        }
        if (is_word_kind(fk))
            return mk_legal(ap, flags, to);
        if (is_long_value_kind(fk))
            return mk_legal(low_part(ap, 2, from, false), flags, to);
        if (is_float_kind(fk) && opt_fpu)
            return mk_legal(float_to_integer(ap, from, to), flags, to);
    } else if (is_long_value_kind(tk)) {
        if (is_char_kind(fk) || (is_word_kind(fk) && is_unsigned_kind(fk))) {
            operand *d = mk_legal(ap, legal_dreg | legal_temp, from);
            extend_value(d, from, to);
            return mk_legal(d, flags, to);
        }
        // A word already in a register is forced into a data register and extended. A word in
        // memory may be loaded into an address register, which movea.w sign-extends, so no extend
        // follows there.
        if (is_word_kind(fk)) {
            // A word already in a register has an unknown upper half: only a
            // word loaded into an address register here is sign-extended.
            int rf = flags & (legal_dreg | legal_areg);
            if (!rf)
                rf = legal_dreg | legal_areg;
            if (ap->mode == mode_dreg || ap->mode == mode_areg)
                rf = legal_dreg;
            operand *r = mk_legal(ap, rf | legal_temp, from);
            if (r->mode == mode_dreg)
                extend_value(r, from, to);
            return mk_legal(r, flags, to);
        }
        if (is_float_kind(fk) && opt_fpu)
            return mk_legal(float_to_integer(ap, from, to), flags, to);
    } else if (is_float_kind(tk)) {
        if (is_char_kind(fk) || is_word_kind(fk)) {
            // Unsigned chars and words are zero-extended to long first, so the conversion to
            // floating treats them as signed longs.
            if (is_unsigned_kind(fk)) {
                operand *d = mk_legal(ap, legal_dreg | legal_temp, from);
                extend_value(d, from, type_long);
                ap = d;
                from = type_long;
            }
        }
        if (is_float_kind(fk) || is_integral(from) || is_long_kind(from->kind)) {
            operand *f = mk_legal(ap, legal_freg | legal_temp, from);
            // The value is rounded when the target type can hold less than the floating register.
            if (opt_fpu && f->mode == mode_freg && narrowing_float_cast(from, to))
                round_in_freg(f, to);
            return mk_legal(f, flags, to);
        }
    } else if (is_struct_kind(tk) && is_struct_kind(fk)) {
        // A structure cast keeps the address.
        return mk_legal(ap, flags, type_void_ptr);
    }
    fatal_error("gen68k", "g_cast", "illegal combination type1=%d, type2=%d", fk, tk);
}

// --- The dispatcher -------------------------------------------------------------------

// Whether a dereference reads or writes a volatile object: by its own type,
// or (an assignment's target loses its qualifiers) by the type its address
// points to. The peephole pass keeps every such access.
static bool volatile_deref(const expr_node *node)
{
    // The access is volatile when its own type is volatile-qualified, or when the pointer it goes
    // through points to a volatile type.
    if (node->type && (node->type->qual & q_volatile))
        return true;
    const type_desc *a = node->left ? node->left->type : nullptr;
    return a && is_pointer(a) && a->ref && (a->ref->qual & q_volatile);
}

operand *g_expr(expr_node *node, int flags)
{
    if (!node)
        fatal_error("gen68k", "g_expr", "ep == 0");
    // Address constants become immediates of a copied node, whatever their kind.
    if (is_address_constant(node))
        return mk_legal(make_operand(mode_immed, copy_node(node)), flags, value_type(node));
    switch (node->kind) {
    case nd_comma:
        // The left side of a comma is compiled for its effects only, and its operand is released.
        freeop(g_expr(node->left, legal_all | legal_novalue));
        return g_expr(node->right, flags);
    case nd_frame_addr:
    case nd_data_addr:
        return mk_legal(address_value(node), flags, value_type(node));
    case nd_call:
    case nd_support_call: {
        operand *ap = call_function(node, flags);
        // A call with no result, or with none wanted, releases its operand and returns null.
        if (!ap || (flags & legal_novalue)) {
            freeop(ap);
            return nullptr;
        }
        return mk_legal(ap, flags, value_type(node));
    }
    case nd_register:
        return mk_legal(make_register_operand(node->regno), flags, value_type(node));
    case nd_add:
        return g_addsub(node, flags, opc_add);
    case nd_sub:
        return g_addsub(node, flags, opc_sub);
    case nd_mul:
        return g_mul(node, flags);
    case nd_div:
        return g_div(node, flags, false);
    case nd_mod:
        return g_div(node, flags, true);
    case nd_shl:
        return shift_op(node, flags, opc_asl);
    case nd_shr:
        return shift_op(node, flags, is_unsigned_kind(node->type->kind) ? opc_lsr : opc_asr);
    case nd_cond:
        return g_hook(node, flags);
    case nd_assign:
        return g_assign(node, flags);
    case nd_add_assign:
        return asadd(node, flags, opc_add);
    case nd_sub_assign:
        return asadd(node, flags, opc_sub);
    case nd_mul_assign:
        return asmul(node, flags);
    case nd_div_assign:
        return asdiv(node, flags, false);
    case nd_mod_assign:
        return asdiv(node, flags, true);
    case nd_shl_assign:
        return g_asshift(node, flags, opc_asl);
    case nd_shr_assign:
        return g_asshift(node, flags, is_unsigned_kind(node->left->type->kind) ? opc_lsr : opc_asr);
    case nd_and_assign:
        return assign_logic_op(node, flags, opc_and);
    case nd_or_assign:
        return assign_logic_op(node, flags, opc_or);
    case nd_xor_assign:
        return assign_logic_op(node, flags, opc_eor);
    case nd_neg:
        return g_unary(node, flags, opc_neg);
    case nd_compl:
        return g_unary(node, flags, opc_not);
    case nd_and:
        return logic_op(node, flags, opc_and);
    case nd_or:
        return logic_op(node, flags, opc_or);
    case nd_xor:
        return logic_op(node, flags, opc_eor);
    case nd_test:
    case nd_not:
    case nd_eq:
    case nd_ne:
    case nd_lt:
    case nd_le:
    case nd_gt:
    case nd_ge:
        return g_set_value(node, flags);
    case nd_land:
    case nd_lor:
        return g_logical_value(node, flags);
    case nd_post_inc:
        return g_aincdec(node, flags, opc_add);
    case nd_post_dec:
        return g_aincdec(node, flags, opc_sub);
    case nd_deref: {
        // An unwanted dereference also gets legal_noside.
        int f = flags;
        if (f & legal_novalue)
            f |= legal_noside;
        operand *ap = deref_operand(node->left, node->type, f);
        // The operand is copied before it is marked volatile, so shared operands are not marked;
        // the push and pop records are skipped.
        if (volatile_deref(node) && ap && ap != push_operand && ap != pop_operand) {
            ap = copy_operand(ap, ap->mode);
            ap->volatile_object = true;
        }
        return mk_legal(ap, flags, value_type(node));
    }
    case nd_cast: {
        type_desc *from = node->left->type;
        type_desc *to = node->type;
        if (to->kind == ty_void) {
            freeop(g_expr(node->left, legal_all | legal_novalue));
            return nullptr;
        }
        if (is_array(to) && !is_array(from))
            fatal_error("gen68k", "g_cast", "illegal combination type1=%d, type2=%d", from->kind, to->kind);
        // A cast between long-sized types, or from an array, compiles the operand with the
        // caller's flags and only retypes it.
        bool from_long = is_long_value_kind(from->kind) || is_array(from);
        if (from_long && is_long_value_kind(to->kind))
            return mk_legal(g_expr(node->left, flags), flags, value_type(node));
        // Other casts compile the operand first without stepping modes, so g_cast may read it more
        // than once.
        operand *ap = g_expr(node->left, legal_all | legal_noside);
        return g_cast(ap, from, to, flags);
    }
    case nd_value_addr:
        return mk_legal(g_expr(node->left, flags), flags, type_void_ptr);
    case nd_field:
        return g_fetch_field(node, flags);
    case nd_float_const: {
        // Floating constants are read from a pool label as direct memory operands.
        int32_t label = pooled_float_constant(node->fval, node->type);
        operand *m = make_operand(mode_direct, make_label_addr(label));
        return mk_legal(m, flags, node->type);
    }
    case nd_text:
        return mk_legal(make_operand(mode_immed, node), flags, type_long);
    default:
        fatal_error("gen68k", "g_expr", "uncoded node %d", node->kind);
    }
}

void gen_expr_statement(expr_node *node)
{
    // Each expression statement starts from a fresh register state, is compiled with no value
    // wanted, and ends with a stack check.
    reset_registers();
    freeop(g_expr(node, legal_all | legal_novalue));
    checkstack();
}

} // namespace vonk
