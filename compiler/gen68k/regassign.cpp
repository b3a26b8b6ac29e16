// The choice of registers for the register candidates of a function, and
// the registers its entry code must save.
#include "gen68k.h"

namespace vonk {

namespace {

// Registers a called function may change: D0-D2, A0-A1, FP0-FP1.
constexpr uint32_t scratch_registers = 0x7u | (0x3u << 8) | (0x3u << 16);

bool is_signed16_kind(int k) { return k == ty_short || k == ty_int16; }
bool is_32bit_integer_kind(int k) { return k >= ty_int32 && k <= ty_ulong; }
bool is_pointer_or_function(int k) { return k == ty_pointer || k == ty_pointer16 || k == ty_func; }

// The lowest register of first..last not in the busy mask, or reg_none.
uint8_t lowest_free(uint32_t busy, int first, int last)
{
    for (int r = first; r <= last; ++r)
        if (!(busy & (1u << r)))
            return static_cast<uint8_t>(r);
    return reg_none;
}

} // namespace

// Gives registers to candidates in weight order: address registers to
// values used mostly as addresses (in every pass, with a share that grows
// per pass), data registers only in the last pass, floating registers
// with the FPU. Every register that ends up holding a candidate is saved
// at entry and restored at exit: none of them is a temporary, and those of
// the calling convention's scratch list are only used in functions that
// call nothing (a callee may change them).
void assign_registers(reg_candidate *list)
{
    uint32_t busy = static_cast<uint32_t>(opt_regtemp) | static_cast<uint32_t>(opt_regunused) |
                    (1u << frame_register()) | (1u << reg_a7);
    if (opt_datamodel != model_absolute)
        busy |= 1u << data_register();
    if (function_has_calls)
        busy |= scratch_registers;
    uint32_t chosen = 0;
    for (int divisor = 3; divisor <= 5; ++divisor) {
        for (reg_candidate *c = list; c; c = c->next) {
            if (c->assigned_register != reg_none)
                continue;
            int weight = candidate_weight(c);
            if (weight < 3 || (!opt_reg && weight < 5000))
                continue;
            const type_desc *t = c->expr->type;
            int kind = t ? t->kind : ty_long;
            bool floating = t && is_floating(t);
            uint8_t r = reg_none;
            if (c->expr->kind != nd_int_const) {
                int usage = c->usage_count, ind = c->indirection_count;
                bool as_address = (ind > usage / divisor && is_pointer_or_function(kind)) ||
                                  (ind > usage / 3 && (is_signed16_kind(kind) || is_32bit_integer_kind(kind) ||
                                                      is_pointer_or_function(kind)));
                if (as_address)
                    r = lowest_free(busy, reg_a0, reg_a7);
            }
            if (r == reg_none && divisor == 5 && !floating)
                r = lowest_free(busy, reg_d0, reg_d7);
            if (r == reg_none && opt_fpu && floating)
                r = lowest_free(busy, reg_fp0, reg_fp7);
            if (r == reg_none)
                continue;
            c->assigned_register = r;
            busy |= 1u << r;
            chosen |= 1u << r;
        }
    }
    save_mask = chosen & 0xFFFFu;
    float_save_mask = chosen & 0xFF0000u;
}

} // namespace vonk
