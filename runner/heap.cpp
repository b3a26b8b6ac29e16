// The common heap: one area of the job's memory, mapped once when the job
// starts, from which MT.ALCHP takes areas and to which MT.RECHP returns them.
// Free space is kept twice, by address (to merge a returned area with its
// free neighbours) and by size (best fit), so that both calls take
// logarithmic time however many areas are in use.
#include "qlrun.h"

#include <algorithm>
#include <iterator>
#include <unicorn/unicorn.h>

namespace qlrun {

namespace {

constexpr uint32_t grain = 16;   // areas are multiples of 16 bytes at 16-byte boundaries

void add_free(heap_state &h, uint32_t base, uint32_t size) {
    h.free_by_base[base] = size;
    h.free_by_size.insert({size, base});
}

void remove_free(heap_state &h, std::map<uint32_t, uint32_t>::iterator it) {
    h.free_by_size.erase({it->second, it->first});
    h.free_by_base.erase(it);
}

// Clears an area of job memory, a piece at a time.
void clear_area(uint32_t base, uint32_t size) {
    static const uint8_t zeros[4096] = {};
    for (uint32_t done = 0; done < size;) {
        uint32_t n = std::min<uint32_t>(size - done, sizeof zeros);
        guest_write(base + done, zeros, n);
        done += n;
    }
}

} // namespace

void heap_init(uint32_t base, uint32_t size) {
    heap_state &h = the_machine.heap;
    h = heap_state{};
    h.base = base;
    h.size = size;
    if (size >= grain) add_free(h, base, size / grain * grain);
}

// MT.ALCHP: the smallest free piece that holds the request, split, its front
// given out cleared.
int32_t heap_alloc(uint32_t size, uint32_t &base) {
    heap_state &h = the_machine.heap;
    if (size == 0) size = grain;
    if (size > h.size) return err_om;
    uint32_t need = (size + grain - 1) / grain * grain;
    auto fit = h.free_by_size.lower_bound({need, 0});
    if (fit == h.free_by_size.end()) return err_om;
    uint32_t piece_base = fit->second, piece_size = fit->first;
    remove_free(h, h.free_by_base.find(piece_base));
    if (piece_size > need) add_free(h, piece_base + need, piece_size - need);
    h.used[piece_base] = need;
    clear_area(piece_base, need);
    base = piece_base;
    return 0;
}

// MT.RECHP: the area becomes free again and merges with free neighbours.
int32_t heap_free(uint32_t base) {
    heap_state &h = the_machine.heap;
    auto it = h.used.find(base);
    if (it == h.used.end()) return err_bp;
    uint32_t size = it->second;
    h.used.erase(it);
    auto next = h.free_by_base.lower_bound(base);
    if (next != h.free_by_base.end() && next->first == base + size) {
        size += next->second;
        next = std::next(next);
        remove_free(h, std::prev(next));
    }
    if (next != h.free_by_base.begin()) {
        auto prev = std::prev(next);
        if (prev->first + prev->second == base) {
            base = prev->first;
            size += prev->second;
            remove_free(h, prev);
        }
    }
    add_free(h, base, size);
    return 0;
}

} // namespace qlrun
