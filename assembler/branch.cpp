// Branch optimisation: every branch starts short and grows only as far as its
// final displacement needs. Growth is kept in a Fenwick tree indexed by the
// branches in source order, so the location of a branch and the value of a
// text symbol are each a prefix sum away and one walk costs O(n log n).
#include "tesk.h"

#include <algorithm>

namespace tesk {

std::vector<branch_rec> branches;

void add_brnch(uint32_t opcode_item, uint32_t loc) {
    if (opcode_item >= sections[sec_text].items.size()) {
        fputs("TESK: OPT/add_brnch:  cptr == NULL\n", stderr);
        return;
    }
    branches.push_back({loc, opcode_item});
}

namespace {

struct growth_tree {
    std::vector<int64_t> t;
    explicit growth_tree(size_t n) : t(n + 1, 0) {}
    void add(size_t i, int64_t v) {
        for (++i; i < t.size(); i += i & (~i + 1)) t[i] += v;
    }
    // Sum of the growth of branches 0 .. k-1.
    int64_t prefix(size_t k) const {
        int64_t s = 0;
        for (; k > 0; k -= k & (~k + 1)) s += t[k];
        return s;
    }
};

enum branch_form : uint8_t { bf_short, bf_word, bf_absolute };

} // namespace

// Lengthens branches until every displacement fits its form.
void optimise_branches() {
    const size_t n = branches.size();
    if (n == 0) return;
    item_store &items = sections[sec_text].items;
    std::vector<uint32_t> loc0(n);
    for (size_t i = 0; i < n; ++i) loc0[i] = branches[i].location;

    // Text symbols move with the growth of every branch at or below them.
    for_each_symbol([&](asm_symbol &s) {
        if (s.flags & sf_text)
            s.branches_before = uint32_t(std::upper_bound(loc0.begin(), loc0.end(), uint32_t(s.value)) - loc0.begin());
    });

    growth_tree growth(n);
    int64_t total = 0;
    std::vector<uint8_t> form(n, bf_short);
    std::vector<uint8_t> opcode(n);
    for (size_t i = 0; i < n; ++i) opcode[i] = uint8_t(items[branches[i].item].value);

    auto grow = [&](size_t i, int64_t by) {
        growth.add(i, by);
        total += by;
    };
    auto make_absolute = [&](size_t i, uint16_t op) {
        emit_item &o = items[branches[i].item];
        emit_item &d = items[branches[i].item + 1];
        o.set_bits(16);
        o.value = op;
        d.set_bits(32);
        d.set_kind(ik_data);
        grow(i, form[i] == bf_short ? 4 : 2);
        form[i] = bf_absolute;
    };

    // Calls to symbols outside every section become JSR to an absolute address.
    for (size_t i = n; i-- > 0;) {
        const emit_item &d = items[branches[i].item + 1];
        const asm_symbol *target = d.sym();
        if (opcode[i] == 0x61 && !(target && (target->flags & sf_section_bits))) make_absolute(i, 0x4EB9);
    }

    bool changed = true;
    while (changed) {
        changed = false;
        for (size_t i = n; i-- > 0;) {
            if (form[i] == bf_absolute) continue;
            emit_item &o = items[branches[i].item];
            emit_item &d = items[branches[i].item + 1];
            int64_t target = int64_t(d.value);
            if (const asm_symbol *sym = d.sym()) {
                target += sym->value;
                if (sym->flags & sf_text) target += growth.prefix(sym->branches_before);
            }
            int64_t disp = target - (int64_t(loc0[i]) + growth.prefix(i));
            if (disp >= -128 && disp <= 127 && disp != 0) continue;
            if (disp >= -32768 && disp <= 32767) {
                if (form[i] == bf_word) continue;
                o.set_bits(16);
                o.value = int32_t(opcode[i]) << 8;
                d.set_bits(16);
                form[i] = bf_word;
                grow(i, 2);
                changed = true;
                continue;
            }
            if (opcode[i] == 0x60) make_absolute(i, 0x4EF9);
            else if (opcode[i] == 0x61) make_absolute(i, 0x4EB9);
            else asm_fatal(0, "conditional branch out of range");
            changed = true;
        }
    }

    for_each_symbol([&](asm_symbol &s) {
        if (s.flags & sf_text) s.value = int32_t(int64_t(s.value) + growth.prefix(s.branches_before));
    });
    sections[sec_text].location = uint32_t(int64_t(sections[sec_text].location) + total);
    if (current_section == sec_text) location = sections[sec_text].location;
}

} // namespace tesk
