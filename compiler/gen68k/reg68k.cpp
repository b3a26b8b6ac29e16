// The register stack: temporaries are handed out in a fixed rotation per
// register class; when the rotation comes back to a register that still holds
// a live value, that value is pushed onto the machine stack and popped back
// just before it is used again.
#include "gen68k.h"

namespace vonk {

uint8_t reg_attr[register_count];

namespace reg68k {

constexpr int stack_limit = 30;

struct alloc_entry {
    uint8_t reg;
    bool pushed;
};
struct push_entry {
    uint8_t reg;
    uint8_t slot;
    bool taken;   // already loaded back from inside the stack; its bytes are still there
};

int32_t push_bytes(int reg) { return is_freg(reg) ? 12 : 4; }

int next_temp[3];      // data, address, floating
int initial_temp[3];
uint8_t reg_slot[register_count];
alloc_entry alloc_stack[stack_limit];
int alloc_depth;
push_entry push_stack[stack_limit];
int push_depth;

const uint8_t class_bit[3] = {ra_data, ra_addr, ra_float};

int class_of(int reg) { return is_dreg(reg) ? 0 : is_areg(reg) ? 1 : 2; }

// The next temporary of class c after register r, stepping forward (or
// backward) round the 24 registers; 255 when there is none.
int find_temp(int r, int c, int step)
{
    for (int i = 0; i < 64; ++i) {
        r = (r + step + register_count) % register_count;
        if ((reg_attr[r] & ra_temp) && (reg_attr[r] & class_bit[c]))
            return r;
    }
    return reg_none;
}

// Marks register r allocated at the top of the allocation stack (pushing its
// live value first) and advances the class's rotation.
int allocate_register(int r, int c)
{
    if (r == reg_none)
        fatal_error("reg68k", "allocate_register", "no temporary register of class %d", c);
    if (reg_slot[r] != 255)
        g_push(r, reg_slot[r]);
    if (alloc_depth >= stack_limit)
        fatal_error("reg68k", "allocate_register", "register stack overflow");
    int slot = alloc_depth++;
    reg_slot[r] = static_cast<uint8_t>(slot);
    alloc_stack[slot] = {static_cast<uint8_t>(r), false};
    next_temp[c] = find_temp(r, c, 1);
    return slot;
}

// Releases temporary r: registers go back in the reverse order of allocation.
int deallocate_register(int r)
{
    if (r < 0 || r >= register_count || !(reg_attr[r] & ra_temp))
        return -1;
    int c = class_of(r);
    next_temp[c] = find_temp(next_temp[c] == reg_none ? r : next_temp[c], c, -1);
    int slot = reg_slot[r];
    if (alloc_depth == 0)
        fatal_error("reg68k", "deallocate_register", "register stack empty");
    reg_slot[r] = 255;
    --alloc_depth;
    if (slot != alloc_depth)
        fatal_error("reg68k", "deallocate_register", "register stack order");
    if (alloc_stack[slot].pushed)
        fatal_error("reg68k", "deallocate_register", "register pushed");
    return slot;
}

operand *temp_operand(int c)
{
    int r = next_temp[c];
    int slot = allocate_register(r, c);
    operand *ap = make_register_operand(r);
    ap->alloc_slot = static_cast<uint8_t>(slot);
    return ap;
}

void free_checked(int r, int slot)
{
    int s = deallocate_register(r);
    if (s >= 0 && s != slot)
        fatal_error("reg68k", "freeop", "register %d freed from slot %d, allocated in slot %d", r, s, slot);
}

// Pops register r back when its allocation entry at slot was pushed.
void restore_register(int r, int slot, int c)
{
    if (r >= register_count || !(reg_attr[r] & ra_temp) || !(reg_attr[r] & class_bit[c]))
        return;
    if (slot < alloc_depth && alloc_stack[slot].pushed && alloc_stack[slot].reg == r)
        g_pop(r, slot);
}

} // namespace reg68k

using namespace reg68k;

int frame_register() { return opt_regframe; }
int data_register() { return opt_regdata; }

void check_temporaries();

void init_register_attributes()
{
    for (int r = 0; r < register_count; ++r) {
        reg_attr[r] = is_dreg(r) ? ra_data : is_areg(r) ? ra_addr : ra_float;
        if (opt_regtemp & (1 << r))
            reg_attr[r] |= ra_temp;
    }
    // The stack, frame and data-area registers are never temporaries.
    reg_attr[reg_a7] &= static_cast<uint8_t>(~ra_temp);
    reg_attr[frame_register()] &= static_cast<uint8_t>(~ra_temp);
    if (opt_datamodel != model_absolute)
        reg_attr[data_register()] &= static_cast<uint8_t>(~ra_temp);
    check_temporaries();
}

int data_temporaries()
{
    int n = 0;
    for (int r = 0; r < 8; ++r)
        if (reg_attr[r] & ra_temp)
            ++n;
    return n;
}

// The expression code keeps both operands of a binary operation in
// registers of one class at once (a data value and its count or index, an
// address base and another address), so each class needs two temporaries:
// with fewer the register stack would have to pop a value into a register
// still in use. Results come back in D0 (D0 and D1 for a double), which
// the register stack must save around the next call like any temporary.
// A -regtemp= set short of that ends the run with a message, before any
// code is generated.
void check_temporaries()
{
    int count[3] = {0, 0, 0};
    for (int r = 0; r < register_count; ++r)
        if (reg_attr[r] & ra_temp)
            ++count[class_of(r)];
    bool results = (reg_attr[reg_d0] & ra_temp) && (reg_attr[reg_d1] & ra_temp);
    if (results && count[1] >= 2 && (count[2] >= 2 || !opt_fpu))
        return;
    print_msg("option '-regtemp=' leaves %d data, %d address and %d floating temporaries: code generation needs "
              "D0, D1 and two address temporaries besides the stack, frame and data-area registers%s\n",
              count[0], count[1], count[2], opt_fpu ? ", and two floating ones with -fpu=yes" : "");
    end_run(1);
}

void reset_registers()
{
    for (int c = 0; c < 3; ++c)
        next_temp[c] = initial_temp[c] = find_temp(register_count - 1, c, 1);
    for (auto &s : reg_slot)
        s = 255;
    alloc_depth = 0;
    push_depth = 0;
    stack_temps_in_use = 0;
}

void checkstack()
{
    static const char *const names[3] = {"D%d not next temporary", "A%d not next temporary", "FP%d not next temporary"};
    for (int c = 0; c < 3; ++c)
        if (next_temp[c] != initial_temp[c])
            fatal_error("reg68k", "checkstack", names[c], next_temp[c] - 8 * c);
    for (int r = 0; r < register_count; ++r)
        if (reg_slot[r] != 255)
            fatal_error("reg68k", "checkstack", "register %d still in use", r);
    if (push_depth != 0)
        fatal_error("reg68k", "checkstack", "register stack not empty");
    if (alloc_depth != 0)
        fatal_error("reg68k", "checkstack", "allocated register stack not empty");
}

operand *alloc_temp_dreg() { return temp_operand(0); }
operand *alloc_temp_areg() { return temp_operand(1); }
operand *alloc_temp_freg() { return temp_operand(2); }

operand *alloc_temp_pair()
{
    operand *a = alloc_temp_dreg();
    operand *b = alloc_temp_dreg();
    operand *p = make_pair(a->reg, b->reg);
    p->alloc_slot = a->alloc_slot;
    return p;
}

operand *alloc_temp_triple()
{
    operand *a = alloc_temp_dreg();
    operand *b = alloc_temp_dreg();
    operand *c = alloc_temp_dreg();
    operand *t = make_triple(a->reg, b->reg, c->reg);
    t->alloc_slot = a->alloc_slot;
    return t;
}

bool next_dreg_free() { return next_temp[0] != reg_none && reg_slot[next_temp[0]] == 255; }
bool next_areg_free() { return next_temp[1] != reg_none && reg_slot[next_temp[1]] == 255; }

operand *alloc_temp_any(int flags)
{
    if ((flags & legal_dreg) && next_dreg_free())
        return alloc_temp_dreg();
    if ((flags & legal_areg) && next_areg_free())
        return alloc_temp_areg();
    if (flags & legal_dreg)
        return alloc_temp_dreg();
    if (flags & legal_areg)
        return alloc_temp_areg();
    if (flags & legal_freg)
        return alloc_temp_freg();
    return nullptr;
}

void freeop(operand *ap)
{
    if (!ap)
        return;
    // A value still on the machine stack is popped first, so that the stack
    // stays balanced even when the value itself is no longer wanted.
    restore_operand(ap);
    switch (ap->mode) {
    case mode_dreg_triple:
        free_checked(ap->number, ap->alloc_slot + 2);
        free_checked(ap->index_reg, ap->alloc_slot + 1);
        free_checked(ap->reg, ap->alloc_slot);
        break;
    case mode_dreg_pair:
        free_checked(ap->index_reg, ap->alloc_slot + 1);
        free_checked(ap->reg, ap->alloc_slot);
        break;
    case mode_index_dl:
    case mode_index_al:
    case mode_index_dw: {
        // Base and index each carry their own slot: the index's is kept in
        // the high half of number when both are temporaries.
        bool base_temp = reg_attr[ap->reg] & ra_temp;
        bool index_temp = reg_attr[ap->index_reg] & ra_temp;
        if (base_temp && index_temp) {
            int index_slot = ap->number;
            if (index_slot > ap->alloc_slot) {
                free_checked(ap->index_reg, index_slot);
                free_checked(ap->reg, ap->alloc_slot);
            } else {
                free_checked(ap->reg, ap->alloc_slot);
                free_checked(ap->index_reg, index_slot);
            }
        } else if (index_temp) {
            free_checked(ap->index_reg, ap->alloc_slot);
        } else if (base_temp) {
            free_checked(ap->reg, ap->alloc_slot);
        }
        break;
    }
    case mode_dreg:
    case mode_areg:
    case mode_ind:
    case mode_postinc:
    case mode_predec:
    case mode_disp:
    case mode_freg:
        free_checked(ap->reg, ap->alloc_slot);
        break;
    default:
        break;
    }
}

void restore_operand(operand *ap)
{
    if (!ap)
        return;
    switch (ap->mode) {
    case mode_dreg_triple:
        restore_register(ap->reg, ap->alloc_slot, 0);
        restore_register(ap->index_reg, ap->alloc_slot + 1, 0);
        restore_register(ap->number, ap->alloc_slot + 2, 0);
        break;
    case mode_dreg_pair:
        restore_register(ap->reg, ap->alloc_slot, 0);
        restore_register(ap->index_reg, ap->alloc_slot + 1, 0);
        break;
    case mode_index_dl:
    case mode_index_dw:
    case mode_index_al: {
        bool base_temp = reg_attr[ap->reg] & ra_temp;
        bool index_temp = reg_attr[ap->index_reg] & ra_temp;
        int c = ap->mode == mode_index_al ? 1 : 0;
        if (base_temp && index_temp) {
            // The later allocation was pushed later: pop it first.
            int index_slot = ap->number;
            if (index_slot > ap->alloc_slot) {
                restore_register(ap->index_reg, index_slot, c);
                restore_register(ap->reg, ap->alloc_slot, 1);
            } else {
                restore_register(ap->reg, ap->alloc_slot, 1);
                restore_register(ap->index_reg, index_slot, c);
            }
        } else if (index_temp) {
            restore_register(ap->index_reg, ap->alloc_slot, c);
        } else if (base_temp) {
            restore_register(ap->reg, ap->alloc_slot, 1);
        }
        break;
    }
    case mode_dreg:
    case mode_areg:
    case mode_ind:
    case mode_postinc:
    case mode_predec:
    case mode_disp:
    case mode_freg:
        restore_register(ap->reg, ap->alloc_slot, class_of(ap->reg));
        break;
    default:
        break;
    }
}

void push_all_temps()
{
    for (int s = 0; s < alloc_depth; ++s) {
        if (alloc_stack[s].pushed)
            continue;
        int r = alloc_stack[s].reg;
        if (reg_slot[r] != s)
            continue;   // already pushed for a later allocation of the same register
        g_push(r, s);
        reg_slot[r] = 255;
    }
}

void free_next_dreg()
{
    int r = next_temp[0];
    if (r == reg_none || reg_slot[r] == 255)
        return;
    g_push(r, reg_slot[r]);
    reg_slot[r] = 255;
}

void g_push(int reg, int slot)
{
    if (argument_nesting == 0)
        flush_stack_adjustment();
    if (reg < 0 || reg >= register_count)
        fatal_error("reg68k", "g_push", "register %d", reg);
    if (is_freg(reg))
        append_item(opc_fmove, len_extended, make_register_operand(reg), push_operand);
    else
        append_item(opc_move, len_long, make_register_operand(reg), push_operand);
    if (alloc_stack[slot].pushed)
        fatal_error("reg68k", "g_push", "reg %d already pushed", reg);
    if (push_depth >= stack_limit)
        fatal_error("reg68k", "g_push", "register stack overflow");
    push_stack[push_depth++] = {static_cast<uint8_t>(reg), static_cast<uint8_t>(slot), false};
    alloc_stack[slot].pushed = true;
}

// Pops register reg back from the machine stack. Values of different
// register classes are pushed by separate rotations, so the value wanted may
// lie below others: it is then loaded from its place in the stack and its
// bytes are dropped once everything above them has been popped.
void g_pop(int reg, int slot)
{
    if (push_depth == 0)
        fatal_error("reg68k", "g_pop", "register stack empty");
    int i = push_depth - 1;
    int32_t offset = 0;
    while (i >= 0 && (push_stack[i].slot != slot || push_stack[i].taken)) {
        offset += push_bytes(push_stack[i].reg);
        --i;
    }
    if (i < 0)
        fatal_error("reg68k", "g_pop", "register order (%d,%d)", slot, push_stack[push_depth - 1].slot);
    if (reg_slot[reg] != 255)
        fatal_error("reg68k", "g_pop", "register %d in use", reg);
    reg_slot[reg] = static_cast<uint8_t>(slot);
    if (argument_nesting == 0)
        flush_stack_adjustment();
    alloc_stack[slot].pushed = false;
    if (i != push_depth - 1) {
        operand *place = make_disp(reg_a7, make_int_node(offset));
        if (is_freg(reg))
            append_item(opc_fmove, len_extended, place, make_register_operand(reg));
        else
            append_item(opc_move, len_long, place, make_register_operand(reg));
        push_stack[i].taken = true;
        return;
    }
    --push_depth;
    if (is_freg(reg))
        append_item(opc_fmove, len_extended, pop_operand, make_register_operand(reg));
    else
        append_item(opc_move, len_long, pop_operand, make_register_operand(reg));
    int32_t dropped = 0;
    while (push_depth > 0 && push_stack[push_depth - 1].taken)
        dropped += push_bytes(push_stack[--push_depth].reg);
    if (dropped)
        append_item(opc_add, len_long, make_immediate(dropped), make_register_operand(reg_a7));
}

} // namespace vonk
