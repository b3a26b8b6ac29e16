// Calls and frames of the 68000 code: function entry and exit, returned
// values, argument pushing and the deferred removal of arguments, the
// switch dispatch code, the rewrite of operations the processor lacks into
// runtime routine calls, the operand order wanted by the expression code,
// and the one table of runtime routine names.
#include <cstring>

#include "gen68k.h"

namespace vonk {

int32_t pending_adjustment;
int32_t largest_adjustment;
int32_t argument_nesting;
uint32_t save_mask;
uint32_t float_save_mask;

// Every runtime routine the generated code can call. The C library
// implements each; the routines remove their own arguments and return
// their result in D0 (D0/D1, D0/D1/D2 for 8- and 12-byte values).
const runtime_routine runtime_routines[] = {
    {".Xlmul", "32-bit signed multiply"},
    {".Xulmul", "32-bit unsigned multiply"},
    {".Xldiv", "32-bit signed divide"},
    {".Xuldiv", "32-bit unsigned divide"},
    {".Xlrem", "32-bit signed remainder"},
    {".Xulrem", "32-bit unsigned remainder"},
    {".Xaslmul", "signed *= on a 32-bit variable"},
    {".Xasulmul", "unsigned *= on a 32-bit variable"},
    {".Xasldiv", "signed /= on a 32-bit variable"},
    {".Xasuldiv", "unsigned /= on a 32-bit variable"},
    {".Xaslrem", "signed %= on a 32-bit variable"},
    {".Xasulrem", "unsigned %= on a 32-bit variable"},
    {".Ybfasop", "an operator assignment on a bit field through a plain routine"},
    {".Xsfcmp", "float compare (condition codes of a signed compare)"},
    {".Xdfcmp", "double compare"},
    {".Xlfcmp", "long double compare"},
    {".Ysfadd", "float add"},
    {".Ydfadd", "double add"},
    {".Ylfadd", "long double add"},
    {".Ysfsub", "float subtract"},
    {".Ydfsub", "double subtract"},
    {".Ylfsub", "long double subtract"},
    {".Ysfmul", "float multiply"},
    {".Ydfmul", "double multiply"},
    {".Ylfmul", "long double multiply"},
    {".Ysfdiv", "float divide"},
    {".Ydfdiv", "double divide"},
    {".Ylfdiv", "long double divide"},
    {".Yassfadd", "float +="},
    {".Yasdfadd", "double +="},
    {".Yaslfadd", "long double +="},
    {".Yassfsub", "float -="},
    {".Yasdfsub", "double -="},
    {".Yaslfsub", "long double -="},
    {".Yassfmul", "float *="},
    {".Yasdfmul", "double *="},
    {".Yaslfmul", "long double *="},
    {".Yassfdiv", "float /="},
    {".Yasdfdiv", "double /="},
    {".Yaslfdiv", "long double /="},
    {".Yasmulsf", "integer *= float"},
    {".Yasmuldf", "integer *= double"},
    {".Yaslfmullf", "integer *= long double"},
    {".Yasdivsf", "integer /= float"},
    {".Yasdivdf", "integer /= double"},
    {".Yasdivlf", "integer /= long double"},
    {".Yasaddsf", "integer += float"},
    {".Yasadddf", "integer += double"},
    {".Yasaddlf", "integer += long double"},
    {".Yassubsf", "integer -= float"},
    {".Yassubdf", "integer -= double"},
    {".Yassublf", "integer -= long double"},
    {".Ysfneg", "float negate"},
    {".Ydfneg", "double negate"},
    {".Ylfneg", "long double negate"},
    {".Ysfinc", "float postfix increment"},
    {".Ydfinc", "double postfix increment"},
    {".Ylfinc", "long double postfix increment"},
    {".Ysfdec", "float postfix decrement"},
    {".Ydfdec", "double postfix decrement"},
    {".Ylfdec", "long double postfix decrement"},
    {".Ysftol", "float to signed long"},
    {".Ydftol", "double to signed long"},
    {".Ylftol", "long double to signed long"},
    {".Ysftoul", "float to unsigned long"},
    {".Ydftoul", "double to unsigned long"},
    {".Ylftoul", "long double to unsigned long"},
    {".Ysfltosf", "signed long to float"},
    {".Ysfutosf", "unsigned long to float"},
    {".Ydftosf", "double to float"},
    {".Ylftosf", "long double to float"},
    {".Ydfltodf", "signed long to double"},
    {".Ydfutodf", "unsigned long to double"},
    {".Ysftodf", "float to double"},
    {".Ylftodf", "long double to double"},
    {".Ylfltodf", "signed long to long double"},
    {".Ylfutolf", "unsigned long to long double"},
    {".Ysftolf", "float to long double"},
    {".Ydftolf", "double to long double"},
    {".stackcheck", "stack check on function entry (argument: the bytes needed)"},
};
const int runtime_routine_count = sizeof runtime_routines / sizeof runtime_routines[0];

namespace {

operand *reg_op(int r) { return make_register_operand(r); }
operand *stack_pointer() { return make_register_operand(reg_a7); }
operand *frame_pointer() { return make_register_operand(frame_register()); }

bool is_char_kind(int k) { return k >= ty_char && k <= ty_schar; }
bool is_16bit_kind(int k) { return k == ty_short || k == ty_ushort || k == ty_int16 || k == ty_uint16; }
bool is_32bit_kind(int k) { return k >= ty_int32 && k <= ty_ulong; }
bool is_32bit_signed(int k) { return k == ty_int32 || k == ty_long; }
bool is_pointer_kind(int k) { return k == ty_pointer || k == ty_pointer16; }
// Long multiply and divide are runtime routines on these targets.
bool target_lacks_long_muldiv() { return opt_target < target_68020; }

// The effective "stackopt=" level: it works only together with "O".
int stackopt_level() { return opt_O ? opt_stackopt : stackopt_safest; }

// Number of registers in a mask.
int register_count_in(uint32_t mask)
{
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// Adds a signed constant to A7 with a long add.
void adjust_stack(int32_t bytes)
{
    append_item(opc_adda, len_long, make_immediate(bytes), stack_pointer());
}

// The name under an nd_name_addr or nd_sym callee, or null.
const char *callee_name(const expr_node *callee)
{
    if (!callee)
        return nullptr;
    if (callee->kind == nd_name_addr)
        return callee->name;
    if (callee->kind == nd_sym && callee->sym)
        return callee->sym->name;
    return nullptr;
}

// Whether the pending adjustment is removed before this call.
bool flush_before_call(const expr_node *node)
{
    if (argument_nesting > 0 || node->kind == nd_support_call)
        return false;
    const char *name = callee_name(node->left);
    bool is_alloca = name && std::strcmp(name, "alloca") == 0;
    switch (stackopt_level()) {
    case stackopt_safest: return true;
    case stackopt_minimum: return !name || name[0] == '_' || is_alloca;
    case stackopt_average: return !name || is_alloca;
    case stackopt_maximum: return is_alloca;
    default: fatal_error("gen68k", "call_function", "stackopt %d", opt_stackopt);
    }
}

// Pushes the block of size bytes (even) at the address in the temporary
// src, last unit first, when no second address temporary is free to copy
// it into space made below the stack pointer.
void push_block_backwards(operand *src, int32_t size)
{
    append_item(opc_adda, len_long, make_immediate(size), src);
    int32_t unit = size % 4 == 0 ? 4 : 2;
    int32_t units = size / unit;
    operand *from = copy_operand(src, mode_predec);
    if (units <= 10) {
        for (int32_t i = 0; i < units; ++i)
            append_item(opc_move, unit, from, push_operand);
        return;
    }
    operand *d = alloc_temp_dreg();
    int32_t loop = static_cast<int32_t>(next_label());
    bool word_count = units - 1 <= 65535;
    append_item(opc_move, word_count ? len_word : len_long, make_immediate(units - 1), d);
    append_label(loop);
    append_item(opc_move, unit, from, push_operand);
    append_item(opc_dbra, len_none, d, make_label_operand(loop));
    if (!word_count) {
        append_item(opc_sub, len_long, make_immediate(65536), d);
        append_branch(opc_bcc, loop);
    }
    freeop(d);
}

// Pushes one argument; returns the bytes it takes on the stack.
int32_t push_argument(expr_node *arg)
{
    type_desc *t = arg->type;
    if (is_structure(t)) {
        int32_t size = (t->size + 1) & ~1;
        operand *src = g_expr(arg, legal_areg | legal_temp);
        if (next_areg_free()) {
            adjust_stack(-size);
            operand *dst = alloc_temp_areg();
            append_item(opc_movea, len_long, stack_pointer(), dst);
            restore_operand(src);
            block_move(src, dst, t->size, t);
            freeop(dst);
        } else {
            push_block_backwards(src, size);
        }
        freeop(src);
        return size;
    }
    int32_t size = t->size;
    operand *ap = g_expr(arg, legal_all);
    if (size == 1) {
        ap = mk_legal(ap, legal_dreg, t);
        append_item(opc_move, len_word, ap, push_operand);
        freeop(ap);
        return 2;
    }
    if (ap->mode == mode_areg && size == 4 && (reg_attr[ap->reg] & ra_temp)) {
        append_item(opc_pea, len_none, copy_operand(ap, mode_ind), nullptr);
    } else if (ap->mode == mode_freg) {
        append_float_item(opc_fmove, size, ap, push_operand);
    } else if (size == 2 || size == 4) {
        append_item(opc_move, size, ap, push_operand);
    } else if (size == 8) {
        move_double(ap, push_operand);
    } else if (size == 12) {
        move_triple(ap, push_operand);
    } else {
        fatal_error("gen68k", "push_argument", "argument size %d", size);
    }
    freeop(ap);
    return size;
}

// Moves data registers src[i] to dst[i] all at once (the sets may overlap):
// a move goes as soon as no other pending move still reads its destination;
// when only blocked moves remain (a cycle) one source is parked on the stack
// and popped into its destination at the end.
void parallel_move(int count, const int *src, const int *dst)
{
    bool done[3] = {false, false, false};
    int parked[3];
    int parked_count = 0;
    for (int i = 0; i < count; ++i)
        done[i] = src[i] == dst[i];
    for (;;) {
        bool progress = false, pending = false;
        for (int i = 0; i < count; ++i) {
            if (done[i])
                continue;
            pending = true;
            bool blocked = false;
            for (int j = 0; j < count; ++j)
                if (j != i && !done[j] && src[j] == dst[i])
                    blocked = true;
            if (blocked)
                continue;
            append_item(opc_move, len_long, reg_op(src[i]), reg_op(dst[i]));
            done[i] = true;
            progress = true;
        }
        if (!pending)
            break;
        if (progress)
            continue;
        for (int i = 0; i < count; ++i) {
            if (!done[i]) {
                append_item(opc_move, len_long, reg_op(src[i]), push_operand);
                done[i] = true;
                parked[parked_count++] = i;
                break;
            }
        }
    }
    while (parked_count > 0)
        append_item(opc_move, len_long, pop_operand, reg_op(dst[parked[--parked_count]]));
}

// Loads the 8- or 12-byte result from D0/D1(/D2) into a new pair or triple.
operand *result_in_registers(int words)
{
    operand *ap = words == 2 ? alloc_temp_pair() : alloc_temp_triple();
    int src[3] = {reg_d0, reg_d1, reg_d2};
    int dst[3] = {ap->reg, ap->index_reg, words == 3 ? static_cast<int>(ap->number) : 0};
    parallel_move(words, src, dst);
    return ap;
}

uint32_t result_mask(int words) { return words == 2 ? 0x3u : 0x7u; }

// A floating result into a new floating temporary: from FP0 with
// "fpureturn=", else through the stack from D0 (D0/D1, D0/D1/D2).
operand *float_result_in_freg(type_desc *t)
{
    operand *f = alloc_temp_freg();
    if (opt_fpureturn) {
        if (f->reg != reg_fp0)
            append_float_item(opc_fmove, t->size, reg_op(reg_fp0), f);
        return f;
    }
    if (t->size == 4)
        append_item(opc_move, len_long, reg_op(reg_d0), push_operand);
    else
        append_movem(opc_movem, len_long, make_mask(result_mask(t->size / 4), false), push_operand);
    append_float_item(opc_fmove, t->size, pop_operand, f);
    return f;
}

} // namespace

// Removes the pending argument bytes from the stack. Never while the
// arguments of a call are being pushed: they lie above the pending bytes.
void flush_stack_adjustment()
{
    if (argument_nesting > 0 || pending_adjustment == 0)
        return;
    adjust_stack(pending_adjustment);
    if (pending_adjustment > largest_adjustment)
        largest_adjustment = pending_adjustment;
    pending_adjustment = 0;
}

// A call or runtime routine call: arguments pushed last first, the hidden
// result address for structure results, the call through the code model,
// then the result placed as the flags ask.
operand *call_function(expr_node *node, int flags)
{
    if (flush_before_call(node))
        flush_stack_adjustment();
    push_all_temps();
    int32_t bytes = 0;
    ++argument_nesting;
    for (expr_node *cell = node->right; cell; cell = cell->right)
        bytes += push_argument(cell->left);
    type_desc *result = node->type;
    if (result && is_structure(result)) {
        operand *buffer = stack_temporary(result->size);
        append_item(opc_pea, len_none, buffer, nullptr);
        bytes += type_void_ptr->size;
    }
    --argument_nesting;
    expr_node *callee = node->left;
    // A dereferenced function pointer designates the function itself: its
    // address is the pointer's value.
    while (callee && callee->kind == nd_deref && callee->type && callee->type->kind == ty_func)
        callee = callee->left;
    if (node->kind == nd_support_call && callee && callee->kind == nd_sym) {
        expr_node *named = copy_node(callee);
        named->kind = nd_name_addr;
        named->name = callee->sym->name;
        callee = named;
    }
    if (callee && (callee->kind == nd_label_addr || callee->kind == nd_name_addr)) {
        append_item(opc_jsr, len_none, call_operand(callee), nullptr);
    } else {
        // The arguments are on the stack already: a call made to compute the
        // callee removes its own arguments at once, not after this call.
        ++argument_nesting;
        operand *target = g_expr(callee, legal_areg);
        --argument_nesting;
        append_item(opc_jsr, len_none, copy_operand(target, mode_ind), nullptr);
        freeop(target);
    }
    return func_result(flags, node->kind == nd_support_call ? 0 : bytes, result);
}

// Accounts for the pushed bytes and moves the result from D0 (D0/D1,
// D0/D1/D2, FP0) to where the flags want it.
operand *func_result(int flags, int32_t bytes, type_desc *result)
{
    if (bytes) {
        if (argument_nesting > 0) {
            adjust_stack(bytes);   // this call is itself an argument
        } else {
            pending_adjustment += bytes;
            if (stackopt_level() == stackopt_safest)
                flush_stack_adjustment();
        }
    }
    if (flags & legal_novalue)
        return nullptr;
    int kind = result ? result->kind : -1;
    if (kind < 1 || kind > 20)
        fatal_error("gen68k", "func_result", "illegal mode (%d, %d)", kind, flags);
    if (kind == ty_float || kind == ty_double || kind == ty_ldouble) {
        int words = result->size / 4;
        if ((flags & legal_freg) && opt_fpu)
            return mk_legal(float_result_in_freg(result), flags, result);
        if (opt_fpu && opt_fpureturn) {
            // The value is in FP0 only: store it where the flags allow.
            operand *f = float_result_in_freg(result);
            return mk_legal(f, flags, result);
        }
        if (flags & legal_dreg) {
            if (words == 1) {
                operand *d = alloc_temp_dreg();
                if (d->reg != reg_d0)
                    append_item(opc_move, len_long, reg_op(reg_d0), d);
                return d;
            }
            return result_in_registers(words);
        }
        operand *mem = stack_temporary(result->size);
        if (words == 1)
            append_item(opc_move, len_long, reg_op(reg_d0), mem);
        else
            append_item(opc_movem, len_long, make_mask(result_mask(words), false), mem);
        return mk_legal(mem, flags, result);
    }
    int classes = flags & (legal_dreg | legal_areg);
    operand *ap = classes ? alloc_temp_any(classes) : alloc_temp_dreg();
    if (!(ap->mode == mode_dreg && ap->reg == reg_d0))
        append_item(ap->mode == mode_areg ? opc_movea : opc_move, len_long, reg_op(reg_d0), ap);
    return mk_legal(ap, flags, is_structure(result) ? type_void_ptr : result);
}

// Places a returned value where the caller finds it.
void g_return(expr_node *value, type_desc *type)
{
    reset_registers();
    int kind = type->kind;
    bool fpu_return = opt_fpu && opt_fpureturn;
    operand *d0 = reg_op(reg_d0);
    if (is_structure(type)) {
        type_desc *ptr = pointer_to(type);
        expr_node *slot = make_deref(make_frame_addr(2 * type_void_ptr->size), ptr);
        expr_node *target = make_deref(slot, type);
        g_assign(make_node(nd_assign, target, value, type), legal_all | legal_novalue);
        append_item(opc_move, len_long, make_disp(frame_register(), make_int_node(2 * type_void_ptr->size)), d0);
    } else if ((kind == ty_float || kind == ty_double || kind == ty_ldouble) && fpu_return) {
        operand *ap = g_expr(value, legal_all);
        append_float_item(opc_fmove, type->size, ap, reg_op(reg_fp0));
        freeop(ap);
    } else if (kind == ty_double || kind == ty_ldouble) {
        int words = type->size / 4;
        operand *ap = g_expr(value, legal_mem);
        append_item(opc_movem, len_long, ap, make_mask(result_mask(words), true));
        freeop(ap);
    } else if ((kind >= ty_char && kind <= ty_float) || is_pointer_kind(kind)) {
        operand *ap = g_expr(value, legal_all);
        if (ap->mode == mode_freg)
            append_float_item(opc_fmove, type->size, ap, d0);
        else if (!(ap->mode == mode_dreg && ap->reg == reg_d0))
            append_item(opc_move, type->size, ap, d0);
        freeop(ap);
    } else {
        fatal_error("gen68k", "g_return", "illegal type %d", kind);
    }
    checkstack();
}

// Entry code, placed after the body: the stack check, the frame, and the
// registers that hold register variables.
void gen_entry_code(int32_t frame)
{
    if (opt_stackcheck) {
        reset_registers();
        append_item(opc_move, len_long, make_immediate(frame + largest_adjustment), push_operand);
        expr_node *name = make_int_node(0);
        name->kind = nd_name_addr;
        name->name = ".stackcheck";
        name->type = type_void_ptr;
        append_item(opc_jsr, len_none, call_operand(name), nullptr);
        checkstack();
    }
    if (frame < 32768 || opt_target >= target_68020) {
        append_item(opc_link, len_none, frame_pointer(), make_immediate(-frame));
    } else {
        append_item(opc_link, len_none, frame_pointer(), make_immediate(-32768));
        append_item(opc_suba, len_long, make_immediate(frame - 32768), stack_pointer());
    }
    if (save_mask)
        append_movem(opc_movem, len_long, make_mask(save_mask, false), push_operand);
    if (float_save_mask)
        append_movem(opc_fmovem, len_extended, make_mask(float_save_mask, false), push_operand);
    largest_adjustment = 0;
}

// Exit code: the saved registers come back, then the frame goes. A
// function that called others may have argument bytes still on the stack,
// so it reloads the registers relative to the frame pointer.
void gen_exit_code(int32_t frame)
{
    pending_adjustment = 0;   // unlk restores the stack pointer
    int a = register_count_in(save_mask);
    int f = register_count_in(float_save_mask);
    if (a || f) {
        if (leaf_function) {
            if (f)
                append_movem(opc_fmovem, len_extended, pop_operand, make_mask(float_save_mask, true));
            if (a)
                append_movem(opc_movem, len_long, pop_operand, make_mask(save_mask, true));
        } else {
            int32_t t = frame + 4 * a + 12 * f;
            if (t <= 32768) {
                if (f)
                    append_movem(opc_fmovem, len_extended, make_disp(frame_register(), make_int_node(-t)),
                                 make_mask(float_save_mask, true));
                if (a)
                    append_movem(opc_movem, len_long, make_disp(frame_register(), make_int_node(-(frame + 4 * a))),
                                 make_mask(save_mask, true));
            } else {
                operand *a1 = reg_op(reg_a1);
                append_item(opc_movea, len_long, frame_pointer(), a1);
                append_item(opc_suba, len_long, make_immediate(t), a1);
                if (f)
                    append_movem(opc_fmovem, len_extended, copy_operand(a1, mode_postinc),
                                 make_mask(float_save_mask, true));
                if (a)
                    append_movem(opc_movem, len_long, copy_operand(a1, mode_postinc), make_mask(save_mask, true));
            }
        }
    }
    append_item(opc_unlk, len_none, frame_pointer(), nullptr);
    append_item(opc_rts, len_none, nullptr, nullptr);
}

namespace {

// The selector of a switch in a data temporary, widened to 32 bits.
operand *switch_selector(expr_node *selector)
{
    operand *d = g_expr(selector, legal_dreg | legal_temp);
    type_desc *t = selector->type;
    if (t->size < 4)
        extend_value(d, t, is_unsigned(t) ? type_ulong : type_long);
    return d;
}

// Subtracts a constant from a data register (an add of the negated value
// when negative); constants outside 0..8 that fit the quick load go
// through a data temporary when one is free.
void subtract_constant(operand *d, int32_t k)
{
    opcode op = opc_sub;
    if (k < 0 && k != INT32_MIN) {
        op = opc_add;
        k = -k;
    }
    operand *value = legal_immediate_operand(make_immediate(k), 4, true);
    append_item(op, len_long, value, d);
    freeop(value);
}

} // namespace

// Jump-table dispatch: range check against the default target, then a
// jump through the word entry of the table.
void gen_switch_table(expr_node *selector, switch_table *table, int32_t lo, int32_t hi)
{
    reset_registers();
    operand *d = switch_selector(selector);
    operand *t = alloc_temp_areg();
    append_item(opc_lea, len_none, make_label_operand(table->label), t);
    if (lo != 0)
        subtract_constant(d, lo);
    uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
    append_item(opc_cmp, len_long, make_immediate(static_cast<int32_t>(span)), d);
    append_branch(opc_bhi, table->default_label);
    // A doubled 16-bit index reaches 16,384 entries; bigger tables index long.
    bool word_index = span < 16384;
    int32_t len = word_index ? len_word : len_long;
    append_item(opc_add, len, d, d);
    if (!opt_separate) {
        operand *entry = copy_operand(t, word_index ? mode_index_dw : mode_index_dl);
        entry->index_reg = d->reg;
        entry->offset = make_int_node(0);
        append_item(opc_add, len_word, entry, t);
        append_item(opc_jmp, len_none, copy_operand(t, mode_ind), nullptr);
        freeop(t);
        freeop(d);
    } else {
        append_item(opc_adda, len_long, d, t);
        freeop(t);
        freeop(d);
        operand *e = alloc_temp_dreg();
        append_item(opc_move, len_word, copy_operand(t, mode_ind), e);
        operand *u = alloc_temp_areg();
        append_item(opc_lea, len_none, make_label_operand(table->base_label), u);
        append_item(opc_adda, len_word, e, u);
        append_item(opc_jmp, len_none, copy_operand(u, mode_ind), nullptr);
        freeop(u);
        freeop(e);
        append_label(table->base_label);
    }
    checkstack();
}

// Compare-chain dispatch over the label chain (defaults skipped): runs of
// back-to-back labels with consecutive values are tested at once against
// the running difference in one data register. Every case gets a label.
void gen_switch_compare(expr_node *selector, stmt_node *chain, int32_t default_label)
{
    (void)default_label;
    reset_registers();
    operand *d = switch_selector(selector);
    int32_t s = 0;
    stmt_node *c = chain;
    while (c) {
        if (c->kind != stmt_case) {
            c = c->body;
            continue;
        }
        stmt_node *first = c;
        stmt_node *last = c;
        while (last->body && last->body->kind == stmt_case && last->other == last->body &&
               static_cast<uint32_t>(last->body->aux) == static_cast<uint32_t>(last->aux) + 1)
            last = last->body;
        int32_t i = first->aux, j = last->aux;
        stmt_node *after = last->body;
        // The cases of a run label one statement: they share the label of
        // the last one, and the others define none (label 0).
        for (stmt_node *m = first; m != last; m = m->body) {
            m->kind = stmt_label;
            m->aux = 0;
        }
        last->aux = static_cast<int32_t>(next_label());
        int32_t delta = static_cast<int32_t>(static_cast<uint32_t>(i) - static_cast<uint32_t>(s));
        if (delta != 0)
            subtract_constant(d, delta);
        else
            append_item(opc_tst, len_long, d, nullptr);
        uint32_t width = static_cast<uint32_t>(j) - static_cast<uint32_t>(i);
        if (width >= 2) {
            append_item(opc_cmp, len_long, make_immediate(static_cast<int32_t>(width)), d);
            append_branch(opc_bls, last->aux);
            s = i;
        } else if (width == 1) {
            append_branch(opc_beq, last->aux);
            subtract_constant(d, 1);
            append_branch(opc_beq, last->aux);
            s = j;
        } else {
            append_branch(opc_beq, last->aux);
            s = i;
        }
        c = after;
    }
    freeop(d);
    checkstack();
}

// Loads parameters and the candidates that are not plain local variables
// (constants, addresses) into the registers chosen for them.
void load_register_variables(reg_candidate *list)
{
    for (reg_candidate *c = list; c; c = c->next) {
        if (c->assigned_register == reg_none)
            continue;
        expr_node *e = c->expr;
        bool plain_local = (e->kind == nd_deref || e->kind == nd_field) && e->left &&
                           e->left->kind == nd_frame_addr && e->left->ival < 0;
        if (plain_local)
            continue;
        reset_registers();
        type_desc *t = e->type;
        int size = t && t->size > 0 ? t->size : 4;
        operand *dst = make_register_operand(c->assigned_register);
        operand *ap = g_expr(e, legal_all);
        if (dst->mode == mode_freg || ap->mode == mode_freg)
            append_float_item(opc_fmove, size, ap, dst);
        else
            append_item(dst->mode == mode_areg ? opc_movea : opc_move, size, ap, dst);
        freeop(ap);
        checkstack();
    }
}

// ---------------------------------------------------------------------------
// Runtime rewrite and operand order.
// ---------------------------------------------------------------------------

namespace {

// The routine of a floating operation by the operand's floating kind.
const char *by_float_kind(const type_desc *t, const char *sf, const char *df, const char *lf)
{
    switch (t->kind) {
    case ty_float: return sf;
    case ty_double: return df;
    case ty_ldouble: return lf;
    default: return nullptr;
    }
}

bool floating(const expr_node *n) { return n && n->type && is_floating(n->type); }

// Whether a 32-bit multiplication needs no runtime routine: both operands
// fit 16 bits, or one is a constant that shift-and-add can handle.
bool multiply_inline(expr_node *n)
{
    if ((fits_unsigned16(n->left) && fits_unsigned16(n->right)) ||
        (fits_signed16(n->left) && fits_signed16(n->right)))
        return true;
    int k, i;
    bool subtract;
    return n->right->kind == nd_int_const && shift_add_form(n->right->ival, &k, &i, &subtract);
}

// Puts a cast to long under a conversion from a small integer kind.
void widen_operand_to_long(expr_node *n)
{
    type_desc *from = n->left->type;
    if (is_char_kind(from->kind) || is_16bit_kind(from->kind))
        n->left = make_node(nd_cast, n->left, nullptr, type_long);
}

// A cast node: conversions that involve a floating type.
void rewrite_cast(expr_node *n)
{
    type_desc *to = n->type;
    type_desc *from = n->left->type;
    if (!to || !from)
        return;
    if (is_floating(from) && (is_integral(to) || is_pointer(to))) {
        if (is_signed(to))
            make_support_call_unary(n, by_float_kind(from, ".Ysftol", ".Ydftol", ".Ylftol"));
        else
            make_support_call_unary(n, by_float_kind(from, ".Ysftoul", ".Ydftoul", ".Ylftoul"));
        return;
    }
    if (!is_floating(to))
        return;
    int fk = from->kind;
    bool small = is_char_kind(fk) || is_16bit_kind(fk);
    bool unsigned32 = fk == ty_uint32 || fk == ty_ulong || is_pointer_kind(fk);
    bool signed32 = is_32bit_signed(fk);
    if (small) {
        // Small kinds are converted as long, also when the FPU converts.
        widen_operand_to_long(n);
        fk = ty_long;
        signed32 = true;
    }
    if (unsigned32) {
        make_support_call_unary(n, by_float_kind(to, ".Ysfutosf", ".Ydfutodf", ".Ylfutolf"));
        return;
    }
    if (opt_fpu)
        return;
    if (signed32) {
        make_support_call_unary(n, by_float_kind(to, ".Ysfltosf", ".Ydfltodf", ".Ylfltodf"));
        return;
    }
    if (!is_floating(from) || from->kind == to->kind)
        return;
    const char *routine = nullptr;
    switch (to->kind) {
    case ty_float: routine = by_float_kind(from, nullptr, ".Ydftosf", ".Ylftosf"); break;
    case ty_double: routine = by_float_kind(from, ".Ysftodf", nullptr, ".Ylftodf"); break;
    case ty_ldouble: routine = by_float_kind(from, ".Ysftolf", ".Ydftolf", nullptr); break;
    default: break;
    }
    if (routine)
        make_support_call_unary(n, routine);
}

// The 32-bit integer kinds that need a runtime routine for * and /.
bool long_integer(const type_desc *t) { return t && (is_32bit_kind(t->kind) || is_pointer_kind(t->kind)); }

// Whether an operator assignment works on a 32-bit destination: a bit field
// by its declared type, anything else (also a bit field the optimiser has
// narrowed to a plain byte or word access) by the width it is stored in.
bool long_destination(const expr_node *n)
{
    if (n->left->kind == nd_field)
        return long_integer(n->type);
    return long_integer(n->type) && long_integer(n->left->type);
}

// Whether n is an lvalue that can be read a second time with the same
// result and no side effect: variables, and dereferences, casts and sums of
// such, a few levels deep.
bool repeatable_lvalue(const expr_node *n, int depth)
{
    if (!n || depth > 8)
        return false;
    switch (n->kind) {
    case nd_sym:
    case nd_register:
    case nd_int_const:
    case nd_label_addr:
    case nd_name_addr:
    case nd_frame_addr:
    case nd_data_addr:
        return true;
    case nd_deref:
    case nd_cast:
    case nd_field:
        return repeatable_lvalue(n->left, depth + 1);
    case nd_add:
    case nd_sub:
        return repeatable_lvalue(n->left, depth + 1) && repeatable_lvalue(n->right, depth + 1);
    default:
        return false;
    }
}

// A copy of a tree that repeatable_lvalue accepted, node by node, so later
// rewrites of one copy never reach the other.
expr_node *copy_lvalue(const expr_node *n)
{
    if (!n)
        return nullptr;
    expr_node *c = copy_node(n);
    switch (n->kind) {
    case nd_deref:
    case nd_cast:
    case nd_field:
        c->left = copy_lvalue(n->left);
        break;
    case nd_add:
    case nd_sub:
        c->left = copy_lvalue(n->left);
        c->right = copy_lvalue(n->right);
        break;
    default:
        break;
    }
    return c;
}

// A bit field that the optimiser narrowed to its byte, as a field of its
// whole storage unit again (of type t): the runtime routines read and
// write the 32-bit unit at the field's address.
void widen_narrowed_field(expr_node *field, type_desc *t)
{
    if (field->kind != nd_field || !field->type || field->type->size != 1)
        return;
    int byte = field->bits.narrowed_by;
    int u = type_int->size - 1 - byte;
    if (byte > 0)
        field->left = make_node(nd_add, field->left, make_int_const(-byte, type_long), field->left->type);
    field->bits.bit_offset = static_cast<uint8_t>(field->bits.bit_offset + 8 * u);
    field->bits.narrowed_by = 0;
    field->type = t;
}

// x /= y or x %= y on a char or 16-bit x that no word divide can do
// (short /= 70000, unsigned short /= a negative short, char /= 3u), or on
// a bit field the optimiser has moved into one byte (the field routines need
// the whole 32-bit unit): x = (T)(x op y) in the division's type, the type
// of y. A destination with side effects in its address (a[i++] /= y,
// *p++ %= y) goes through the bit-field routine as a field of 8 or 16 bits
// at the top of a unit at its address, so the address is computed once.
bool widen_narrow_division(expr_node *n)
{
    type_desc *t = n->left->type;
    if (!t || !is_integral(t) || !is_integral(n->right->type))
        return false;
    if (n->left->kind == nd_field ? t->size >= 4
                                  : !(is_char_kind(t->kind) || is_16bit_kind(t->kind)) || word_division_fits(n))
        return false;
    type_desc *o = n->right->type;
    if (!repeatable_lvalue(n->left, 0)) {
        if (n->left->kind != nd_deref || o->size != 4)
            return false;
        bool u = is_unsigned(o);
        make_support_call_word_assign(
            n, n->kind == nd_div_assign ? (u ? ".Xuldiv" : ".Xldiv") : (u ? ".Xulrem" : ".Xlrem"), ".Ybfasop");
        return true;
    }
    expr_node *value = make_node(nd_cast, copy_lvalue(n->left), nullptr, o);
    expr_node *q = make_node(n->kind == nd_div_assign ? nd_div : nd_mod, value, n->right, o);
    n->kind = nd_assign;
    n->right = make_node(nd_cast, support_rewrite(q), nullptr, t);
    return true;
}

} // namespace

// A divisor that fits a signed word (a cast from a char or signed 16-bit
// value, such a value itself, or a constant), or an unsigned one.
static bool signed_word_divisor(const expr_node *r)
{
    // An unsigned divisor as wide as int makes the division unsigned: a
    // negative dividend is then a large number, which divs cannot take.
    if (r->type && is_unsigned(r->type) && r->type->size >= type_int->size)
        return false;
    int k = r->type ? r->type->kind : -1;
    return fits_signed16(r) || is_char_kind(k) || k == ty_short || k == ty_int16;
}

static bool unsigned_word_divisor(const expr_node *r)
{
    int k = r->type ? r->type->kind : -1;
    return fits_unsigned16(r) || k == ty_char_u || k == ty_uchar || k == ty_ushort || k == ty_uint16;
}

bool word_division_unsigned(const expr_node *n)
{
    // With a 16-bit int an unsigned int divisor (the right operand has the
    // division's type) makes C divide unsigned whatever the destination.
    const type_desc *rt = n->right->type;
    if (type_int->size == 2 && rt && is_integral(rt) && is_unsigned(rt) && rt->size == 2)
        return true;
    return is_unsigned(n->left->type) && unsigned_word_divisor(n->right);
}

bool word_division_fits(const expr_node *n)
{
    const type_desc *t = n->left->type;
    // divu: a zero-extended dividend by an unsigned word; both are the
    // values C divides, and the quotient is at most 65535.
    if (word_division_unsigned(n))
        return true;
    if (!signed_word_divisor(n->right))
        return false;
    // An unsigned division of a signed destination divides its value
    // converted to unsigned, which no word divide of the sign-extended
    // value gives (char /= 3u with a negative char).
    if (is_unsigned(n->right->type) && !is_unsigned(t))
        return false;
    // divs: a char dividend gives a quotient within -255..255; a signed
    // 16-bit one overflows only for -32768 / -1, whose quotient's low word
    // is still right but whose remainder would not be.
    if (is_char_kind(t->kind))
        return true;
    return !is_unsigned(t) && n->kind == nd_div_assign;
}

// Shift-and-add form of a multiplication by c: the smallest power of two
// b = 2^i below |c| such that |c| - b (add) or |c| + b (subtract) is a
// power of two 2^k with k >= 1.
bool shift_add_form(int32_t c, int *k, int *i, bool *subtract)
{
    uint32_t m = c < 0 ? 0u - static_cast<uint32_t>(c) : static_cast<uint32_t>(c);
    int exp = 0;
    for (uint64_t b = 1; b < m; b <<= 1, ++exp) {
        uint64_t sum[2] = {m - b, m + b};
        for (int form = 0; form < 2; ++form) {
            uint64_t v = sum[form];
            if (v >= 2 && (v & (v - 1)) == 0) {
                int e = 0;
                while ((uint64_t{1} << e) != v)
                    ++e;
                *k = e;
                *i = exp;
                *subtract = form == 1;
                return true;
            }
        }
    }
    return false;
}

// x op= y for a floating x and a wider floating y (f += d): a routine that
// works in y's type and rounds once to x's. Returns false for other
// assignments.
static bool narrowing_float_assign(expr_node *n)
{
    const type_desc *rt = n->right->type;
    if (!rt || !is_floating(rt) || rt->kind <= n->type->kind)
        return false;
    int op = n->kind == nd_add_assign ? 0 : n->kind == nd_sub_assign ? 1 : n->kind == nd_mul_assign ? 2 : 3;
    static const char *const sf_df[] = {".Yassfadddf", ".Yassfsubdf", ".Yassfmuldf", ".Yassfdivdf"};
    static const char *const sf_lf[] = {".Yassfaddlf", ".Yassfsublf", ".Yassfmullf", ".Yassfdivlf"};
    static const char *const df_lf[] = {".Yasdfaddlf", ".Yasdfsublf", ".Yasdfmullf", ".Yasdfdivlf"};
    const char *const *names = n->type->kind == ty_double ? df_lf : rt->kind == ty_double ? sf_df : sf_lf;
    make_support_call_binary_addr(n, names[op]);
    return true;
}

// Turns operations that the target lacks into runtime routine calls, and
// floating constants into references to their pooled labels.
expr_node *support_rewrite(expr_node *n)
{
    if (!n)
        return n;
    type_desc *t = n->type;
    bool fpu = opt_fpu != 0;
    switch (n->kind) {
    case nd_float_const: {
        int32_t label = pooled_float_constant(n->fval, t);
        expr_node *address = make_label_addr(label);
        address->type = pointer_to(t);
        return make_deref(address, t);
    }
    case nd_add:
    case nd_sub:
    case nd_div:
        if (floating(n) && !fpu) {
            const char *routine = n->kind == nd_add ? by_float_kind(t, ".Ysfadd", ".Ydfadd", ".Ylfadd")
                                  : n->kind == nd_sub ? by_float_kind(t, ".Ysfsub", ".Ydfsub", ".Ylfsub")
                                                      : by_float_kind(t, ".Ysfdiv", ".Ydfdiv", ".Ylfdiv");
            make_support_call_binary(n, routine);
        } else if (n->kind == nd_div && long_integer(t) && target_lacks_long_muldiv() && !divide_inline(n)) {
            make_support_call_binary(n, is_unsigned(t) ? ".Xuldiv" : ".Xldiv");
        }
        return n;
    case nd_mul:
        if (n->left->kind == nd_int_const && n->right->kind != nd_int_const) {
            expr_node *l = n->left;
            n->left = n->right;
            n->right = l;
        }
        if (floating(n)) {
            if (!fpu)
                make_support_call_binary(n, by_float_kind(t, ".Ysfmul", ".Ydfmul", ".Ylfmul"));
        } else if (long_integer(t) && target_lacks_long_muldiv() && !multiply_inline(n)) {
            make_support_call_binary(n, is_unsigned(t) ? ".Xulmul" : ".Xlmul");
        }
        return n;
    case nd_mod:
        if (long_integer(t) && !divide_inline(n))
            make_support_call_binary(n, is_unsigned(t) ? ".Xulrem" : ".Xlrem");
        return n;
    case nd_add_assign:
    case nd_sub_assign:
        if (is_integral(t) && n->right->type && is_floating(n->right->type)) {
            bool add = n->kind == nd_add_assign;
            make_support_call_mixed_assign(n, add ? by_float_kind(n->right->type, ".Yasaddsf", ".Yasadddf", ".Yasaddlf")
                                                  : by_float_kind(n->right->type, ".Yassubsf", ".Yassubdf", ".Yassublf"));
            return n;
        }
        if (floating(n) && !fpu && !narrowing_float_assign(n))
            make_support_call_binary_addr(n, n->kind == nd_add_assign
                                                 ? by_float_kind(t, ".Yassfadd", ".Yasdfadd", ".Yaslfadd")
                                                 : by_float_kind(t, ".Yassfsub", ".Yasdfsub", ".Yaslfsub"));
        return n;
    case nd_mul_assign:
        if (floating(n)) {
            if (!fpu && !narrowing_float_assign(n))
                make_support_call_binary_addr(n, by_float_kind(t, ".Yassfmul", ".Yasdfmul", ".Yaslfmul"));
        } else if (long_destination(n) && target_lacks_long_muldiv()) {
            bool u = is_unsigned(t);
            // Fields of up to 16 bits are multiplied in place by a word
            // multiply (asmul); one narrowed to its byte has no 32-bit unit
            // at its address for the routine.
            if (n->left->kind == nd_field) {
                if (n->left->bits.bit_width > 16)
                    make_support_call_int_assign(n, u ? ".Xulmul" : ".Xlmul", ".Ybfasop");
            } else
                make_support_call_int_assign(n, u ? ".Xasulmul" : ".Xaslmul", ".Ybfasop");
        }
        return n;
    case nd_div_assign:
        if (!floating(n) && widen_narrow_division(n))
            return n;
        if (floating(n)) {
            if (!fpu && !narrowing_float_assign(n))
                make_support_call_binary_addr(n, by_float_kind(t, ".Yassfdiv", ".Yasdfdiv", ".Yaslfdiv"));
        } else if (long_destination(n) && target_lacks_long_muldiv()) {
            bool u = is_unsigned(n->right->type);
            if (n->left->kind == nd_field) {
                widen_narrowed_field(n->left, n->type);
                make_support_call_int_assign(n, u ? ".Xuldiv" : ".Xldiv", ".Ybfasop");
            } else {
                make_support_call_int_assign(n, u ? ".Xasuldiv" : ".Xasldiv", ".Ybfasop");
            }
        } else if (n->left->kind == nd_field) {
            widen_narrowed_field(n->left, n->type);   // asdiv calls the field routine on every target
        }
        return n;
    case nd_mod_assign:
        if (widen_narrow_division(n))
            return n;
        if (long_destination(n)) {
            bool u = is_unsigned(n->right->type);
            if (n->left->kind == nd_field) {
                widen_narrowed_field(n->left, n->type);
                make_support_call_int_assign(n, u ? ".Xulrem" : ".Xlrem", ".Ybfasop");
            } else {
                make_support_call_int_assign(n, u ? ".Xasulrem" : ".Xaslrem", ".Ybfasop");
            }
        }
        return n;
    case nd_mul_assign_float:
        make_support_call_mixed_assign(n, by_float_kind(n->right->type, ".Yasmulsf", ".Yasmuldf", ".Yaslfmullf"));
        return n;
    case nd_div_assign_float:
        make_support_call_mixed_assign(n, by_float_kind(n->right->type, ".Yasdivsf", ".Yasdivdf", ".Yasdivlf"));
        return n;
    case nd_neg:
        // With the FPU a floating negation is one fneg; without it a
        // runtime routine.
        if (floating(n) && !fpu)
            make_support_call_unary(n, by_float_kind(t, ".Ysfneg", ".Ydfneg", ".Ylfneg"));
        return n;
    case nd_post_inc:
    case nd_post_dec:
        if (floating(n))
            make_support_call_unary_addr(n, n->kind == nd_post_inc
                                                ? by_float_kind(t, ".Ysfinc", ".Ydfinc", ".Ylfinc")
                                                : by_float_kind(t, ".Ysfdec", ".Ydfdec", ".Ylfdec"));
        return n;
    case nd_cast:
        rewrite_cast(n);
        return n;
    case nd_deref:
        // A function designator reached through a pointer (*fp) has the
        // flagged pointer type of a function name, yet its value is the
        // pointer read from memory: it is a plain pointer load.
        if (t && is_array(t) && t->ref && t->ref->kind == ty_func)
            n->type = pointer_to(t->ref);
        return n;
    default:
        return n;
    }
}

// Operand order for the expression code: constants of a multiplication to
// the right; registers and quick constants of long comparisons to the
// right, other constants to the left (the immediate source of cmp).
expr_node *order_operands(expr_node *n)
{
    if (!n)
        return n;
    auto swap_mirror = [](expr_node *m) {
        expr_node *l = m->left;
        m->left = m->right;
        m->right = l;
        switch (m->kind) {
        case nd_lt: m->kind = nd_gt; break;
        case nd_gt: m->kind = nd_lt; break;
        case nd_le: m->kind = nd_ge; break;
        case nd_ge: m->kind = nd_le; break;
        default: break;
        }
    };
    if (n->kind == nd_mul && n->left && n->left->kind == nd_int_const) {
        expr_node *l = n->left;
        n->left = n->right;
        n->right = l;
        return n;
    }
    if (n->kind < nd_eq || n->kind > nd_ge || !n->left || !n->right)
        return n;
    if (n->left->kind == nd_int_const || n->left->kind == nd_register)
        swap_mirror(n);
    expr_node *r = n->right;
    bool quick_long = r->kind == nd_int_const && r->ival != 0 && r->ival >= -128 && r->ival <= 127 &&
                      n->left->type && n->left->type->size == 4;
    if (!quick_long && r->kind != nd_register)
        swap_mirror(n);
    return n;
}

} // namespace vonk
