// The lists of local variables that may later be kept in registers: filled
// as the declarations of a function are parsed, and thinned when the
// address of a variable is taken.
#include "expr.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

namespace {

constexpr int max_declared_registers = 20;
constexpr int max_local_scalars = 100;

symbol_rec *declared_register_list[max_declared_registers];
int declared_register_count;
symbol_rec *local_scalar_list[max_local_scalars];
int local_scalar_count;

// Removes every entry for the symbol; returns whether there was one.
bool remove_from(symbol_rec **list, int &count, const symbol_rec *sym)
{
    int kept = 0;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        if (list[i] == sym)
            found = true;
        else
            list[kept++] = list[i];
    }
    count = kept;
    return found;
}

} // namespace

// Offers a local variable or parameter: scalar, non-volatile objects are
// kept in the declared-register list or the local-scalar list.
void offer_candidate(symbol_rec *sym, bool parameter)
{
    type_desc *t = sym->type;
    if (!t || (t->qual & q_volatile))
        return;
    bool scalar = is_integral(t) || t->kind == ty_float || t->kind == ty_double ||
                  (is_pointer(t) && (!is_array(t) || parameter));
    if (!scalar)
        return;
    if (sym->storage == st_register) {
        if (declared_register_count < max_declared_registers)
            declared_register_list[declared_register_count++] = sym;
    } else if (sym->storage == st_auto || sym->storage == st_param) {
        if (local_scalar_count < max_local_scalars)
            local_scalar_list[local_scalar_count++] = sym;
    }
}

// The address of the variable is taken: it must stay in memory.
void withdraw_candidate(symbol_rec *sym)
{
    remove_from(local_scalar_list, local_scalar_count, sym);
    if (remove_from(declared_register_list, declared_register_count, sym))
        report_message(0, sym->name);
}

int declared_register_position(const symbol_rec *sym)
{
    for (int i = 0; i < declared_register_count; ++i)
        if (declared_register_list[i] == sym)
            return i;
    return -1;
}

bool is_local_scalar(const symbol_rec *sym)
{
    for (int i = 0; i < local_scalar_count; ++i)
        if (local_scalar_list[i] == sym)
            return true;
    return false;
}

void clear_candidates()
{
    declared_register_count = 0;
    local_scalar_count = 0;
}

} // namespace vonk
