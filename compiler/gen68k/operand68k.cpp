// Operands and address modes of the 68000 generator: making any operand
// acceptable to an instruction (mk_legal), the parts of multi-word values,
// stack temporaries, memory operands of frame slots and globals under the
// three data models, indexing, and call targets under the three code models.
#include "gen68k.h"
#include "kinds68k.h"

#include <utility>

namespace vonk {

int32_t stack_temps_in_use;
int32_t stack_temps_max;
int32_t locals_size;

namespace operand68k {

bool is_memory_mode(address_mode m)
{
    return m == mode_ind || m == mode_postinc || m == mode_disp || m == mode_index_dl || m == mode_index_al ||
           m == mode_index_dw || m == mode_direct;
}

bool is_temp(int reg) { return reg < register_count && (reg_attr[reg] & ra_temp); }

// Whether ap satisfies the flags as it stands.
bool operand_fits(const operand *ap, int flags)
{
    bool temp = flags & legal_temp;
    switch (ap->mode) {
    case mode_dreg:
        return (flags & legal_dreg) && (!temp || is_temp(ap->reg));
    case mode_areg:
        return (flags & legal_areg) && (!temp || is_temp(ap->reg));
    case mode_freg:
        return (flags & legal_freg) && (!temp || is_temp(ap->reg));
    case mode_dreg_pair:
        return (flags & legal_dreg) && (!temp || (is_temp(ap->reg) && is_temp(ap->index_reg)));
    case mode_dreg_triple:
        return (flags & legal_dreg) &&
               (!temp || (is_temp(ap->reg) && is_temp(ap->index_reg) && is_temp(ap->number)));
    case mode_immed:
        return flags & legal_immed;
    default:
        if (!is_memory_mode(ap->mode))
            return false;
        if (!(flags & legal_mem))
            return false;
        return !(flags & legal_noside) || ap->mode != mode_postinc;
    }
}

bool is_signed_int_kind(int k) { return k == ty_char || k == ty_schar || k == ty_short || k == ty_int16 || k == ty_int32 || k == ty_long; }

// Copies a value of the given size from src to dst (src already restored).
void copy_value(operand *src, operand *dst, int32_t size)
{
    // A floating register moves with one fmove whatever the size; the
    // word-by-word moves are for memory and data registers.
    if (src->mode == mode_freg || dst->mode == mode_freg)
        append_float_item(opc_fmove, size, src, dst);
    else if (size == 8)
        move_double(src, dst);
    else if (size == 12)
        move_triple(src, dst);
    else
        append_item(dst->mode == mode_areg ? opc_movea : opc_move, size, src, dst);
}

// Loads ap (already released) into a new data temporary, pair or triple.
operand *load_data(operand *ap, type_desc *type)
{
    int32_t size = value_size(type);
    operand *d;
    if (size == 8)
        d = alloc_temp_pair();
    else if (size == 12)
        d = alloc_temp_triple();
    else
        d = alloc_temp_dreg();
    if (ap->mode == mode_freg && size > 4) {
        // No fmove reaches a register pair: the value goes through memory.
        operand *m = stack_temporary(size);
        append_float_item(opc_fmove, size, ap, m);
        copy_value(m, d, size);
    } else if (ap->mode == mode_freg) {
        append_float_item(opc_fmove, size, ap, d);
    } else {
        copy_value(ap, d, size);
    }
    return d;
}

bool is_mul_area(const expr_node *n) { return n && n->kind == nd_int_const; }

} // namespace operand68k

using namespace operand68k;

// --- Constant tests ------------------------------------------------------------
bool is_short_const(const expr_node *n) { return is_mul_area(n) && n->ival >= -32768 && n->ival <= 32767; }
bool is_ushort_const(const expr_node *n) { return is_mul_area(n) && n->ival >= 0 && n->ival <= 65535; }
bool is_quick_const(const expr_node *n) { return is_mul_area(n) && n->ival >= -128 && n->ival <= 127; }

// A cast from an unsigned char or unsigned 16-bit value, or a constant in
// 0..65535: the value fits an unsigned word. (A signed char does not: its
// negative values would be taken as large unsigned words.)
bool fits_unsigned16(const expr_node *n)
{
    if (is_ushort_const(n))
        return true;
    if (!n || n->kind != nd_cast || !n->left || !n->left->type)
        return false;
    int k = n->left->type->kind;
    return k == ty_char_u || k == ty_uchar || k == ty_ushort || k == ty_uint16;
}

bool fits_signed16(const expr_node *n)
{
    if (is_short_const(n))
        return true;
    if (!n || n->kind != nd_cast || !n->left || !n->left->type)
        return false;
    int k = n->left->type->kind;
    return is_char_kind(k) || k == ty_short || k == ty_int16;
}

// --- mk_legal ---------------------------------------------------------------------
operand *mk_legal(operand *ap, int flags, type_desc *type)
{
    if (flags & legal_novalue) {
        freeop(ap);
        return nullptr;
    }
    if (!ap)
        fatal_error("gen68k", "mk_legal", "ap = 0");
    restore_operand(ap);
    if (operand_fits(ap, flags))
        return ap;
    int32_t size = value_size(type);
    if ((flags & legal_dreg) && (flags & legal_areg) && size <= 4) {
        if (ap->mode == mode_immed && is_quick_const(ap->offset))
            flags &= ~legal_areg;
        else if (ap->mode == mode_immed && size == 4 && is_short_const(ap->offset))
            flags &= ~legal_dreg;
        if ((flags & legal_dreg) && next_dreg_free() && !is_pointer_kind(type->kind)) {
            freeop(ap);
            return load_data(ap, type);
        }
        if ((flags & legal_areg) && next_areg_free() && size >= 2) {
            freeop(ap);
            operand *a = alloc_temp_areg();
            append_item(opc_movea, size, ap, a);
            return a;
        }
    }
    if (flags & legal_dreg) {
        freeop(ap);
        return load_data(ap, type);
    }
    if (flags & legal_areg) {
        if (size < 2)
            fatal_error("gen68k", "mk_legal", "illegal size %d --> An, mode=%d, flags=0x%x", size, ap->mode, flags);
        freeop(ap);
        operand *a = alloc_temp_areg();
        append_item(opc_movea, size, ap, a);
        return a;
    }
    if (flags & legal_freg) {
        if (is_signed_int_kind(type->kind) || is_float_kind(type->kind)) {
            freeop(ap);
            operand *f = alloc_temp_freg();
            if (is_float_kind(type->kind))
                append_float_item(opc_fmove, size, ap, f);
            else
                append_item(opc_fmove, size, ap, f);
            return f;
        }
    }
    if (!(flags & legal_mem))
        fatal_error("gen68k", "mk_legal", " ");
    freeop(ap);
    operand *m = stack_temporary(size);
    if (size != 1 && size != 2 && size != 4 && size != 8 && size != 12)
        fatal_error("gen68k", "mk_legal", "size %d to memory", size);
    copy_value(ap, m, size);
    return m;
}

operand *legal_immediate_operand(operand *ap, int32_t size, bool add_form)
{
    if (ap && ap->mode == mode_immed && size == 4 && is_quick_const(ap->offset) && next_dreg_free()) {
        int32_t v = ap->offset->ival;
        if (!add_form || v < 0 || v > 8)
            return mk_legal(ap, legal_dreg, type_long);
    }
    return ap;
}

// --- Parts of multi-word values --------------------------------------------------
operand *displaced_operand(operand *ap, int32_t k)
{
    switch (ap->mode) {
    case mode_ind: {
        operand *d = copy_operand(ap, mode_disp);
        d->offset = make_int_node(k);
        return d;
    }
    case mode_disp:
        if (ap->offset && ap->offset->kind == nd_int_const &&
            static_cast<int64_t>(ap->offset->ival) + k <= 32767) {
            operand *d = copy_operand(ap, mode_disp);
            d->offset = make_int_node(ap->offset->ival + k);
            return d;
        }
        if (ap->offset && ap->offset->kind != nd_int_const) {
            // A symbolic displacement (an object of the small data model):
            // the assembler adds k.
            if (k == 0)
                return ap;
            operand *d = copy_operand(ap, mode_disp);
            d->offset = make_node(nd_add, ap->offset, make_int_node(k), type_long);
            return d;
        }
        return nullptr;
    case mode_index_dl:
    case mode_index_al:
    case mode_index_dw:
        if (ap->offset && ap->offset->kind == nd_int_const && static_cast<int64_t>(ap->offset->ival) + k <= 127) {
            operand *d = copy_operand(ap, ap->mode);
            d->offset = make_int_node(ap->offset->ival + k);
            return d;
        }
        return nullptr;
    case mode_direct: {
        if (k == 0)
            return ap;
        operand *d = copy_operand(ap, mode_direct);
        d->offset = make_node(nd_add, ap->offset, make_int_node(k), type_long);
        return d;
    }
    default:
        return nullptr;
    }
}

operand *word_part(operand *ap, int word)
{
    switch (ap->mode) {
    case mode_dreg_pair:
    case mode_dreg_triple: {
        int r = word == 0 ? ap->reg : word == 1 ? ap->index_reg : ap->number;
        if (word > 2 || (word == 2 && ap->mode == mode_dreg_pair))
            break;
        return make_register_operand(r);
    }
    case mode_postinc:
    case mode_predec:
        return ap;
    case mode_ind:
    case mode_disp:
    case mode_index_dl:
    case mode_index_al:
    case mode_index_dw:
    case mode_direct: {
        operand *d = displaced_operand(ap, 4 * word);
        if (d)
            return d;
        break;
    }
    case mode_dreg:
    case mode_areg:
    case mode_freg:
        if (word == 0)
            return ap;
        break;
    default:
        break;
    }
    fatal_error("gen68k", "word_part", "no word %d of mode %d", word, ap->mode);
}

void extend_value(operand *ap, type_desc *from, type_desc *to)
{
    if (!ap || ap->mode == mode_immed)
        return;
    int f = from->kind;
    int tsize = value_size(to);
    if (tsize == 2) {
        if (!is_char_kind(f))
            return;
        if (is_unsigned_kind(f))
            append_item(opc_and, len_word, make_immediate(255), ap);
        else
            append_item(opc_ext, len_word, ap, nullptr);
        return;
    }
    if (tsize != 4)
        return;
    if (is_char_kind(f)) {
        if (is_unsigned_kind(f)) {
            append_item(opc_and, len_long, make_immediate(255), ap);
        } else if (opt_target == target_68000 || opt_target == target_68010) {
            append_item(opc_ext, len_word, ap, nullptr);
            append_item(opc_ext, len_long, ap, nullptr);
        } else {
            append_item(opc_extb, len_long, ap, nullptr);
        }
    } else if (is_word_kind(f)) {
        if (is_unsigned_kind(f))
            append_item(opc_and, len_long, make_immediate(65535), ap);
        else
            append_item(opc_ext, len_long, ap, nullptr);
    }
}

// --- Stack temporaries -------------------------------------------------------------
operand *stack_temporary(int32_t size)
{
    int32_t align = type_align(type_long);
    size = (size + align - 1) / align * align;
    operand *ap = make_disp(frame_register(), make_int_node(-(size + stack_temps_in_use + locals_size)));
    stack_temps_in_use += size;
    if (stack_temps_in_use > stack_temps_max)
        stack_temps_max = stack_temps_in_use;
    return ap;
}

// --- Multi-word moves ----------------------------------------------------------------
void append_movem(opcode op, int32_t length, operand *src, operand *dst)
{
    if (opt_target != target_coldfire) {
        append_item(op, length, src, dst);
        return;
    }
    operand *list = src->mode == mode_mask_src ? src : dst;
    int count = 0;
    for (int r = 0; r < register_count; ++r)
        if (list->number & (1 << r))
            ++count;
    int32_t step = count * (op == opc_fmovem ? 12 : 4);
    if (dst->mode == mode_predec) {
        operand *a = make_register_operand(dst->reg);
        append_item(opc_sub, len_long, make_immediate(step), a);
        append_item(op, length, src, copy_operand(dst, mode_ind));
    } else if (src->mode == mode_postinc) {
        operand *a = make_register_operand(src->reg);
        append_item(op, length, copy_operand(src, mode_ind), dst);
        append_item(opc_add, len_long, make_immediate(step), a);
    } else {
        append_item(op, length, src, dst);
    }
}

namespace operand68k {

// Moves an 8- or 12-byte value word by word (n words).
void move_words(operand *src, operand *dst, int n)
{
    if (src->mode == mode_freg || dst->mode == mode_freg) {
        append_float_item(opc_fmove, 4 * n, src, dst);
        return;
    }
    bool src_regs = src->mode == mode_dreg_pair || src->mode == mode_dreg_triple;
    bool dst_regs = dst->mode == mode_dreg_pair || dst->mode == mode_dreg_triple;
    if (src_regs && dst_regs && src->reg == dst->reg && src->index_reg == dst->index_reg &&
        (n == 2 || src->number == dst->number))
        return;
    auto ascending = [n](const operand *a) {
        return a->reg < a->index_reg && (n == 2 || a->index_reg < a->number);
    };
    auto mask_of = [n](const operand *a) {
        uint32_t m = (1u << a->reg) | (1u << a->index_reg);
        if (n == 3)
            m |= 1u << a->number;
        return m;
    };
    // movem stores only through control modes and -(An), and loads only
    // from control modes and (An)+.
    auto movem_store = [](const operand *a) {
        return a->mode == mode_ind || a->mode == mode_disp || a->mode == mode_index_dl || a->mode == mode_index_al ||
               a->mode == mode_index_dw || a->mode == mode_direct || a->mode == mode_predec;
    };
    auto movem_load = [](const operand *a) {
        return a->mode == mode_ind || a->mode == mode_disp || a->mode == mode_index_dl || a->mode == mode_index_al ||
               a->mode == mode_index_dw || a->mode == mode_direct || a->mode == mode_postinc ||
               a->mode == mode_pcrel;
    };
    if (src_regs && !dst_regs && ascending(src) && movem_store(dst)) {
        append_movem(opc_movem, len_long, make_mask(mask_of(src), false), dst);
        return;
    }
    if (dst_regs && !src_regs && ascending(dst) && movem_load(src)) {
        append_movem(opc_movem, len_long, src, make_mask(mask_of(dst), true));
        return;
    }
    if (dst->mode == mode_predec) {
        for (int w = n - 1; w >= 0; --w)
            append_item(opc_move, len_long, word_part(src, w), word_part(dst, w));
        return;
    }
    // Register to register: when a destination register is a later source
    // register, copy last word first so nothing is overwritten before read.
    bool reverse = false;
    if (src_regs && dst_regs) {
        int s[3] = {src->reg, src->index_reg, n == 3 ? src->number : -1};
        int d[3] = {dst->reg, dst->index_reg, n == 3 ? dst->number : -1};
        for (int i = 0; i < n && !reverse; ++i)
            for (int j = i + 1; j < n; ++j)
                if (d[i] == s[j])
                    reverse = true;
    }
    for (int i = 0; i < n; ++i) {
        int w = reverse ? n - 1 - i : i;
        append_item(opc_move, len_long, word_part(src, w), word_part(dst, w));
    }
}

} // namespace operand68k

void move_double(operand *src, operand *dst) { move_words(src, dst, 2); }
void move_triple(operand *src, operand *dst) { move_words(src, dst, 3); }

// --- Addresses -------------------------------------------------------------------------
namespace operand68k {

expr_node *data_offset(expr_node *address)
{
    expr_node *name = make_node(nd_name_addr, nullptr, nullptr, type_void_ptr);
    name->name = address->name;
    expr_node *base = make_node(nd_name_addr, nullptr, nullptr, type_void_ptr);
    base->name = ".Xdata";
    return make_node(nd_sub, name, base, type_long);
}

// A new address temporary holding the frame pointer plus k.
operand *frame_plus(int32_t k)
{
    operand *a = alloc_temp_areg();
    append_item(opc_movea, len_long, make_immediate(k), a);
    append_item(opc_add, len_long, make_register_operand(frame_register()), a);
    return a;
}

operand *indirect_of(operand *a)
{
    operand *m = copy_operand(a, mode_ind);
    return m;
}

} // namespace operand68k

operand *address_value(expr_node *address)
{
    if (address->kind == nd_frame_addr) {
        int32_t k = address->ival;
        if (k >= -32768 && k <= 32767) {
            operand *a = alloc_temp_areg();
            append_item(opc_lea, len_none, make_disp(frame_register(), make_int_node(k)), a);
            return a;
        }
        return frame_plus(k);
    }
    if (opt_datamodel == model_small) {
        operand *a = alloc_temp_areg();
        append_item(opc_lea, len_none, make_disp(data_register(), data_offset(address)), a);
        return a;
    }
    if (opt_datamodel == model_large) {
        operand *a = alloc_temp_areg();
        append_item(opc_movea, len_long, make_operand(mode_immed, data_offset(address)), a);
        append_item(opc_add, len_long, make_register_operand(data_register()), a);
        return a;
    }
    fatal_error("gen68k", "address_value", "data model %d", opt_datamodel);
}

namespace operand68k {

operand *frame_or_data_memory(expr_node *address)
{
    if (address->kind == nd_frame_addr) {
        int32_t k = address->ival;
        if (k >= -32768 && k <= 32767)
            return make_disp(frame_register(), make_int_node(k));
        return indirect_of(frame_plus(k));
    }
    if (opt_datamodel == model_small)
        return make_disp(data_register(), data_offset(address));
    if (opt_datamodel == model_large) {
        operand *a = alloc_temp_areg();
        append_item(opc_movea, len_long, make_operand(mode_immed, data_offset(address)), a);
        operand *m = copy_operand(a, mode_index_al);
        m->index_reg = static_cast<uint8_t>(data_register());
        m->offset = make_int_node(0);
        return m;
    }
    fatal_error("gen68k", "address_operand", "data model %d", opt_datamodel);
}

bool is_register_node(const expr_node *n) { return n && n->kind == nd_register; }

// An index operand on base register a with index register x.
operand *indexed(operand *base, operand *x)
{
    operand *m = copy_operand(base, x->mode == mode_areg ? mode_index_al : mode_index_dl);
    m->index_reg = x->reg;
    m->offset = make_int_node(0);
    bool base_temp = is_temp(base->reg);
    bool index_temp = is_temp(x->reg);
    if (base_temp && index_temp)
        m->number = x->alloc_slot;
    else if (index_temp)
        m->alloc_slot = x->alloc_slot;
    return m;
}

// The memory operand of left + right (an address sum).
operand *index_operand(expr_node *left, expr_node *right)
{
    if (is_register_node(right) && is_areg(right->regno))
        std::swap(left, right);
    if (is_register_node(left) && is_register_node(right) && is_areg(left->regno))
        return indexed(make_register_operand(left->regno), make_register_operand(right->regno));
    operand *base = g_expr(left, legal_areg | legal_immed);
    operand *index;
    if (base->mode == mode_areg) {
        // When every data temporary holds a live value (a double or long
        // double result being stored), an index left in a data register
        // would displace part of that value for as long as the operand is
        // used, which the store needs together with it: the index goes to
        // an address register then. So it does with only two data
        // temporaries, which an operator assignment needs for the value
        // and its right operand.
        bool data_index = next_dreg_free() && data_temporaries() > 2;
        index = g_expr(right, data_index ? legal_all : legal_all & ~legal_dreg);
    } else if (base->mode == mode_immed) {
        index = g_expr(right, legal_areg | legal_immed);
        std::swap(base, index);
        if (base->mode != mode_areg) {
            // Both immediate: one address constant.
            operand *d = make_operand(mode_direct, make_node(nd_add, index->offset, base->offset, type_long));
            return d;
        }
    } else {
        fatal_error("gen68k", "index_operand", "base mode %d", base->mode);
    }
    // base is an address register here; index any operand.
    if (!is_temp(base->reg)) {
        if (index->mode == mode_dreg || index->mode == mode_areg) {
            restore_operand(index);
            if (!is_temp(index->reg) || index->mode == mode_dreg || index->mode == mode_areg)
                return indexed(base, index);
        }
        if (index->mode == mode_immed && is_short_const(index->offset)) {
            operand *m = make_disp(base->reg, index->offset);
            return m;
        }
        if (index->mode == mode_immed || index->mode == mode_freg || is_memory_mode(index->mode)) {
            // A register variable or the frame pointer as base: copy it into a
            // temporary and add the index there.
            if (index->mode == mode_freg)
                index = mk_legal(index, legal_dreg, type_long);
            if (index->mode == mode_immed) {
                operand *a = alloc_temp_areg();
                append_item(opc_movea, len_long, base, a);
                append_item(opc_add, len_long, index, a);
                return indirect_of(a);
            }
            // memory index: load the index into an address temporary and add the base
            index = mk_legal(index, legal_areg | legal_temp, type_long);
            append_item(opc_add, len_long, base, index);
            return indirect_of(index);
        }
    }
    if ((index->mode == mode_dreg || index->mode == mode_areg) && !is_temp(index->reg)) {
        restore_operand(base);
        return indexed(base, index);
    }
    if (index->mode == mode_immed && is_short_const(index->offset)) {
        restore_operand(base);
        operand *m = copy_operand(base, mode_disp);
        m->offset = index->offset;
        return m;
    }
    if (index->mode == mode_freg)
        index = mk_legal(index, legal_dreg, type_long);
    // Base is an address temporary allocated before the index.
    restore_operand(index);
    freeop(index);
    restore_operand(base);
    append_item(opc_add, len_long, index, base);
    return indirect_of(base);
}

} // namespace operand68k

operand *address_operand(expr_node *address, int flags)
{
    (void)flags;
    switch (address->kind) {
    case nd_frame_addr:
    case nd_data_addr:
        return frame_or_data_memory(address);
    case nd_add:
        return index_operand(address->left, address->right);
    default:
        break;
    }
    operand *a = g_expr(address, legal_areg | legal_immed);
    if (a->mode == mode_immed)
        return make_operand(mode_direct, a->offset);
    return indirect_of(a);
}

operand *deref_operand(expr_node *address, type_desc *type, int flags)
{
    if (is_struct_kind(type->kind) || is_array(type))
        return g_expr(address, legal_all);
    if (address->kind == nd_post_inc && !(flags & legal_noside) && is_register_node(address->left) &&
        is_areg(address->left->regno) && is_int_const(address->right) &&
        address->right->ival == value_size(type) && (value_size(type) == 1 || value_size(type) == 2 ||
                                                      value_size(type) == 4)) {
        operand *m = make_operand(mode_postinc);
        m->reg = address->left->regno;
        return m;
    }
    return address_operand(address, flags);
}

// --- Calls through the code model ---------------------------------------------------
// The label a pc-relative call measures its displacement from. No branch
// goes to it, and the call's arguments are already on the stack above the
// pending bytes of earlier calls, so unlike a statement label it leaves
// those bytes where they are.
static void append_call_label(int32_t label)
{
    append_item(opc_label, len_none, make_label_operand(label), nullptr);
}

operand *call_operand(expr_node *callee)
{
    switch (opt_codemodel) {
    case model_absolute:
        return make_operand(mode_direct, callee);
    case model_small: {
        // jsr d16(pc): the displacement is taken from the extension word,
        // two bytes after the label placed on the jsr itself.
        int32_t l = static_cast<int32_t>(next_label());
        append_call_label(l);
        expr_node *d = make_node(nd_sub, make_node(nd_sub, callee, make_label_addr(l), type_long), make_int_node(2),
                                 type_long);
        return make_operand(mode_pcrel, d);
    }
    case model_large: {
        int32_t l = static_cast<int32_t>(next_label());
        expr_node *d = make_node(nd_sub, make_node(nd_sub, callee, make_label_addr(l), type_long), make_int_node(2),
                                 type_long);
        operand *a = alloc_temp_areg();
        append_item(opc_movea, len_long, make_operand(mode_immed, d), a);
        freeop(a);
        append_call_label(l);
        operand *m = copy_operand(a, mode_pcrel_areg);
        m->offset = make_int_node(0);
        return m;
    }
    default:
        fatal_error("gen68k", "call_operand", "code model %d", opt_codemodel);
    }
}

} // namespace vonk
