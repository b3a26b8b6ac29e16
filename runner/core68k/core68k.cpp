// The 68000 core: a table of 65,536 entries built once, each with the
// handler of its opcode and the opcode's time from the 68000 cycle tables;
// handlers read their operands from the opcode's fields and add the
// data-dependent part of the time (taken branches, shift counts, multiply
// and divide, MOVEM's register count).
//
// Condition codes follow the 68000 manual. Where it calls a flag undefined
// the rule is: N and Z after a division overflow stay as they were; after
// ABCD, SBCD and NBCD, N is bit 7 of the result and V is set when the
// decimal correction turned bit 7 from 0 to 1; CHK sets Z from the register,
// clears V and C, and sets N only when it traps (1 below zero, 0 above the
// bound).
#include "core68k.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace core68k {

namespace {

// A fault inside an instruction: thrown to run, which reports it.
struct fault {
    int vector;
    uint32_t address = 0;
    uint8_t size = 0;
    access kind = access::read;
};

using handler = void (*)(core &, uint16_t);

} // namespace

// ------------------------------------------------------------ decoded instructions

// One decoded instruction in the slot of its address: its handler (through
// exec, which gives it the extension words kept here), its time from the
// table, and the count and time of the straight run of instructions from
// here to the next that may jump (or to the page's end). A run is counted
// and charged as a whole when it starts, and what it did not reach is given
// back where it stops early.
struct slot;
using exec_fn = const slot *(*)(core &, const slot *);
struct slot {
    exec_fn run;
    uint64_t cost;        // cycles | bus accesses << 32
    uint64_t rest_cost;   // the same for the straight run from here
    uint32_t pc;
    uint32_t rest_n;      // instructions from here to the run's end
    uint16_t op;
    uint16_t ext[4];      // the extension words
    uint8_t words;        // length in words
    uint8_t step;         // the same in bytes of slots: where the next slot is
    uint32_t enter_n;     // rest_n where a jump may enter, else above any count
};
static_assert(5 * sizeof(slot) <= 255, "an instruction's step fits its byte");

constexpr uint32_t page_slots = 1u << (page_shift - 1);   // one per word
constexpr uint32_t no_entry = ~0u;   // enter_n of a slot without an instruction

// The decoded instructions of one page: a slot per word and one for the
// page's end; bits for the slots that hold an instruction and for the words
// that lie in one.
struct code_page {
    slot s[page_slots + 1];
    uint64_t starts[page_slots / 64];
    uint64_t covered[page_slots / 64];
};

// Blocks of 256 bytes are marked where an instruction ran or was decoded,
// and where the words after one lie: a store into a page with code but
// outside these blocks needs no look at the decoded code (data after the
// program's code shares its last page).
constexpr uint32_t block_shift = 8;

struct decoded_code {
    std::array<code_page *, (address_mask >> page_shift) + 1> page{};
    std::array<uint64_t, ((address_mask >> block_shift) + 1) / 64> blocks{};
    bool near_code(uint32_t addr) const {
        uint32_t b = (addr & address_mask) >> block_shift;
        return blocks[b / 64] >> (b % 64) & 1;
    }
    ~decoded_code() {
        for (code_page *p : page) delete p;
    }
};

void code_cache::clear() {
    delete d;
    d = nullptr;
}

namespace {

// How a straight run goes on after an instruction: on to the next, after
// a jump (or branch) where it leads, or not (a trap or an exception).
enum class flow { next, jump, stop };

// After a jump: the straight run at the new program counter when it is
// decoded and the count left holds it (it is counted here), else null for
// the run loop to go on.
const slot *exec_stale(core &c, const slot *s);
const slot *exec_outside(core &c, const slot *s);
[[gnu::always_inline]] inline const slot *follow(core &c, const slot *s) {
    uint32_t pc = c.r.pc;
    const slot *t;
    if (((pc ^ s->pc) & ~0xFFEu) == 0) {   // the same page
        t = s + (int32_t(pc - s->pc) >> 1);
    } else {
        if ((pc & ~(address_mask & ~1u)) || !(c.mem.page[pc >> page_shift] & page_read)) return nullptr;
        const code_page *p = c.code.d->page[pc >> page_shift];
        if (!p) return nullptr;
        t = &p->s[(pc & 0xFFF) >> 1];
    }
    if (c.prefetch_stale || t->enter_n > c.left) return nullptr;
    c.left -= t->enter_n;
    c.cost += t->rest_cost;
    return t;
}

// Whether the compiler turns the handlers' calls of the next handler into
// jumps (g++ does when optimising, with -foptimize-sibling-calls, which the
// build gives at every level); if not, the chain bounds their nesting.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool tail_calls = true;
#else
constexpr bool tail_calls = false;
#endif

// Runs the decoded instruction of slot s, with the extension words from the
// slot (the handler is compiled into each of these whole, so they are read
// from the slot directly). The program counter is set for the instructions
// that may jump or stop (past the instruction); the others leave it as it
// was, and what they need of it they work out with pc_now. Then it
// starts the next instruction of the straight run itself (a jump at its
// end, so that each handler has its own indirect jump to predict); where
// the compiler makes no tail call of it, only while the chain has length
// left, so that calls nest at most that deep. Returns where the run loop
// goes on: the next slot, or null where the run ends. A plain handler
// works on registers alone (no extension words, no memory, no fault): the
// core need not know which instruction runs.
template <handler H, flow F, bool plain = false> [[gnu::flatten]] const slot *exec(core &c, const slot *s) {
    if constexpr (!plain) {
        c.cur = s;
        c.ext = s->ext;
    }
    if constexpr (F != flow::next) c.r.pc = s->pc + 2 * s->words;
    H(c, s->op);
    const slot *next;
    if constexpr (F == flow::jump) next = follow(c, s);
    else if constexpr (F == flow::stop) return nullptr;
    else next = reinterpret_cast<const slot *>(reinterpret_cast<const char *>(s) + s->step);
    if constexpr (tail_calls) {
        if (next) return next->run(c, next);
    } else {
        if (next && --c.chain != 0) return next->run(c, next);
    }
    return next;
}

// An instruction's handler, run from memory and from its slot, with how a
// straight run goes on after it (jumps, traps and exceptions name theirs).
struct handlers {
    handler raw;
    exec_fn cached;
    bool ends;
};
template <handler H, flow F = flow::next, bool plain = false>
constexpr handlers hx = {H, exec<H, F, plain>, F != flow::next};
template <handler H> constexpr handlers hx_plain = hx<H, flow::next, true>;

// A slot without an instruction (never decoded, or its bytes changed): a
// straight run that reaches it stops, and gives back what it had counted
// from here on.
const slot *exec_stale(core &c, const slot *s) {
    c.r.pc = s->pc;
    c.left += s->rest_n;
    c.cost -= s->rest_cost;
    return nullptr;
}

// The page's end, or an instruction that crosses into the next page (it
// runs from memory): a straight run stops here.
const slot *exec_outside(core &c, const slot *s) {
    c.r.pc = s->pc;
    return nullptr;
}

// Drops the decoded instructions of page p that start at word `last` or
// before it: the straight runs through a changed word all start there.
void drop_upto(code_page &p, uint32_t last) {
    for (uint32_t w = 0; w <= last / 64; ++w) {
        uint64_t m = w < last / 64 ? ~uint64_t(0) : ~uint64_t(0) >> (63 - last % 64);
        for (uint64_t bits = p.starts[w] & m; bits; bits &= bits - 1) {
            slot &s = p.s[w * 64 + unsigned(__builtin_ctzll(bits))];
            s.run = exec_stale;
            s.enter_n = no_entry;
        }
        p.starts[w] &= ~m;
        p.covered[w] &= ~m;
    }
}

// The last word in [from, to] of page p that lies in a decoded
// instruction, or -1.
int last_covered(const code_page &p, uint32_t from, uint32_t to) {
    for (uint32_t w = to / 64 + 1; w-- > from / 64;) {
        uint64_t m = p.covered[w];
        if (w == to / 64) m &= ~uint64_t(0) >> (63 - to % 64);
        if (w == from / 64) m &= ~uint64_t(0) << (from % 64);
        if (m) return int(w * 64 + 63 - unsigned(__builtin_clzll(m)));
    }
    return -1;
}

// Bytes [addr, addr + len) change: the decoded instructions on them go,
// with those before them in their page.
void forget_code(core &c, uint32_t addr, uint32_t len) {
    if (!c.code.d || len == 0) return;
    uint64_t end = uint64_t(addr) + len;
    for (uint64_t a = addr; a < end;) {
        uint64_t stop = std::min(end, (a | 0xFFF) + 1);
        if (code_page *p = c.code.d->page[(a >> page_shift) & (address_mask >> page_shift)]) {
            int last = last_covered(*p, uint32_t(a & 0xFFF) >> 1, uint32_t((stop - 1) & 0xFFF) >> 1);
            if (last >= 0) drop_upto(*p, uint32_t(last));
        }
        a = stop;
    }
}

// Pages whose stores must look at decoded code: those holding it and
// those with the two words after an instruction.
inline void mark_code(core &c, uint32_t addr) {
    uint8_t &f = c.mem.page[(addr & address_mask) >> page_shift];
    f = uint8_t((f & ~page_store) | page_code);
    if (!c.code.d) c.code.d = new decoded_code;
    uint32_t b = (addr & address_mask) >> block_shift;
    c.code.d->blocks[b / 64] |= uint64_t(1) << (b % 64);
}

// ------------------------------------------------------------ memory

[[noreturn, gnu::noinline]] void bus_fault(int vector, uint32_t addr, uint32_t size, access kind) {
    throw fault{vector, addr, uint8_t(size), kind};
}

// The host address of an access of size bytes at addr, or a fault: odd word
// and long accesses are address errors, pages without the flag bus errors.
[[gnu::always_inline]] inline uint8_t *at(core &c, uint32_t addr, uint32_t size, uint8_t need, access kind) {
    addr &= address_mask;
    if (size > 1 && (addr & 1)) bus_fault(vec_address_error, addr, size, kind);
    uint8_t flags = c.mem.page[addr >> page_shift];
    if (size == 4 && (addr & 0xFFF) > 0xFFC) flags &= c.mem.page[((addr + 3) & address_mask) >> page_shift];
    if (!(flags & need)) bus_fault(vec_bus_error, addr, size, kind);
    return reinterpret_cast<uint8_t *>(c.host + addr);
}

constexpr uint64_t one_word = uint64_t(1) << 32;   // in core::cost

// The 68000's byte order in host memory.
inline uint32_t be16(const uint8_t *p) { return uint32_t(p[0] << 8 | p[1]); }
inline uint32_t be32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void put_be(uint8_t *p, uint32_t size, uint32_t v) {
    switch (size) {
    case 1: p[0] = uint8_t(v); break;
    case 2: p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); break;
    default:
        p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
        break;
    }
}

inline uint32_t read8(core &c, uint32_t addr) {
    c.cost -= one_word;   // a byte access: the table counted a word
    return *at(c, addr, 1, page_read, access::read);
}
inline uint32_t read16(core &c, uint32_t addr) { return be16(at(c, addr, 2, page_read, access::read)); }
inline uint32_t read32(core &c, uint32_t addr) { return be32(at(c, addr, 4, page_read, access::read)); }

[[gnu::always_inline]] inline uint32_t read(core &c, uint32_t addr, uint32_t size) {
    return size == 1 ? read8(c, addr) : size == 2 ? read16(c, addr) : read32(c, addr);
}

// The program counter past the words of the running instruction read so far:
// for a decoded instruction from its slot and how many of its extension
// words were taken.
[[gnu::always_inline]] inline uint32_t pc_now(const core &c) {
    if (c.ext) return c.cur->pc + 2 + 2 * uint32_t(c.ext - c.cur->ext);
    return c.r.pc;
}

// A store into the words the 68000 has already fetched after the running
// instruction (the program counter is past its extension words): their old
// contents are kept for the next instruction, which the run loop starts
// itself (the straight run through it stops).
void store_ahead(core &c) {
    if (c.prefetch_stale) return;
    uint32_t pc = pc_now(c);
    uint32_t at_pc = pc & address_mask;
    uint32_t off = at_pc - c.mem.base;
    if (at_pc < c.mem.base || uint64_t(off) + 4 > c.mem.bytes.size()) return;
    c.prefetch_stale = true;
    c.prefetch_at = pc;
    std::memcpy(c.prefetch_old, c.mem.bytes.data() + off, 4);
    if (c.code.d)
        if (code_page *p = c.code.d->page[at_pc >> page_shift])
            drop_upto(*p, std::min(((at_pc & 0xFFF) >> 1) + 4, page_slots - 1));
}

// A store to a page without page_store: read-only or unmapped (a fault),
// or holding decoded instructions or the words after one.
[[gnu::noinline]] void store_checks(core &c, uint32_t addr, uint32_t size, uint8_t flags) {
    if (!(flags & page_write)) bus_fault(vec_bus_error, addr, size, access::write);
    if (c.code.d && !c.code.d->near_code(addr) && !c.code.d->near_code(addr + size - 1)) return;
    if (uint32_t(addr + size - 1 - (pc_now(c) & address_mask)) < 3 + size) store_ahead(c);
    if (!c.code.d) return;
    for (uint32_t a = addr & ~1u; a < addr + size; a += 2) {   // the words stored, on one page or two
        const code_page *p = c.code.d->page[(a & address_mask) >> page_shift];
        if (p && (p->covered[(a & 0xFFF) >> 7] >> ((a >> 1) & 63) & 1)) {
            forget_code(c, addr, size);
            return;
        }
    }
}

[[gnu::always_inline]] inline void write(core &c, uint32_t addr, uint32_t size, uint32_t v) {
    if (size == 1) c.cost -= one_word;
    addr &= address_mask;
    if (size > 1 && (addr & 1)) bus_fault(vec_address_error, addr, size, access::write);
    uint8_t flags = c.mem.page[addr >> page_shift];
    if (size == 4 && (addr & 0xFFF) > 0xFFC) flags &= c.mem.page[((addr + 3) & address_mask) >> page_shift];
    if (!(flags & page_store)) [[unlikely]] {
        const decoded_code *d = c.code.d;
        if (!(flags & page_write) || !d || d->near_code(addr) || d->near_code(addr + size - 1))
            store_checks(c, addr, size, flags);
    }
    put_be(reinterpret_cast<uint8_t *>(c.host + addr), size, v);
}

// The next word of the instruction: from its slot when it runs decoded
// (the program counter stays: see exec), else from memory.
[[gnu::always_inline]] inline uint32_t fetch16(core &c) {
    if (c.ext) [[likely]] return *c.ext++;
    uint32_t pc = c.r.pc;
    const uint8_t *p = at(c, pc, 2, page_read, access::fetch);
    c.r.pc = pc + 2;
    return uint32_t(p[0] << 8 | p[1]);
}

[[gnu::always_inline]] inline uint32_t fetch32(core &c) {
    uint32_t hi = fetch16(c);
    return hi << 16 | fetch16(c);
}

// Adds time beyond the table's: cycles and bus accesses (both may be
// negative, e.g. for an untaken word branch).
inline void add_time(core &c, int cycles, int bus) {
    c.cost += uint64_t(int64_t(cycles)) + (uint64_t(int64_t(bus)) << 32);
}

// An opcode's handlers, time and length, and whether a straight run ends
// after it.
struct entry {
    handler run;
    exec_fn cached;
    uint64_t cost;   // cycles | bus accesses << 32
    uint8_t words;
    bool ends;
};
const entry *entries = nullptr;   // the table's, once built

// Runs the instruction at the program counter from memory, as fetched now
// (it is not decoded, or runs from words fetched before a store).
void run_from_memory(core &c) {
    uint32_t pc = c.r.pc;
    c.insn_pc = pc;
    c.ext = nullptr;
    mark_code(c, pc);          // a store into the words after it looks
    mark_code(c, pc + 13);     // at the program counter
    uint32_t op = fetch16(c);
    const entry &e = entries[op];
    c.cost += e.cost;
    e.run(c, uint16_t(op));
}

// Moves the run's cost into the totals.
inline void settle_cost(core &c) {
    c.cycles += c.cost & 0xFFFFFFFF;
    c.words += c.cost >> 32;
    c.cost = 0;
}

// ------------------------------------------------------------ sizes and flags

constexpr uint32_t mask_of(uint32_t size) { return size == 1 ? 0xFF : size == 2 ? 0xFFFF : 0xFFFFFFFF; }
constexpr uint32_t msb_of(uint32_t size) { return size == 1 ? 0x80 : size == 2 ? 0x8000 : 0x80000000; }

int32_t sign_extend(uint32_t v, uint32_t size) {
    return size == 1 ? int8_t(v) : size == 2 ? int16_t(v) : int32_t(v);
}

// The condition codes as the status register holds them, from the run's
// form of them (see core::nz), and back.
inline uint16_t get_sr(const core &c) {
    uint32_t n = uint32_t(uint64_t(c.nz) >> 63) << 3, z = uint32_t(uint32_t(c.nz) == 0) << 2;
    return uint16_t((c.r.sr & 0xFFE0) | uint32_t(c.x) << 4 | n | z | c.vc);
}
inline void set_sr(core &c, uint32_t sr) {
    c.r.sr = uint16_t(sr & 0xFFE0);
    c.x = (sr & flag_x) ? 1 : 0;
    c.vc = uint8_t(sr & (flag_v | flag_c));
    // Z: the low half zero; N: the sign; N and Z together as the 68000 allows.
    c.nz = int64_t((sr & flag_n) ? 0xFFFFFFFF00000000u : 0) | ((sr & flag_z) ? 0 : 1);
}

// N and Z from the result, V and C cleared (moves, logic, tests).
[[gnu::always_inline]] inline void flags_logic(core &c, uint32_t v, uint32_t size) {
    c.nz = sign_extend(v, size);
    c.vc = 0;
}

// d + s; X too unless it is a comparison-like operation. The operands are
// moved to the top of 32 bits, where the host's carry and overflow are
// the 68000's for any size.
[[gnu::always_inline]] inline uint32_t add_flags(core &c, uint32_t d, uint32_t s, uint32_t size) {
    uint32_t shift = 32 - 8 * size;
    uint32_t a = d << shift, b = s << shift, res;
    int32_t ires;
    bool carry = __builtin_add_overflow(a, b, &res);
    bool over = __builtin_add_overflow(int32_t(a), int32_t(b), &ires);
    c.nz = int32_t(res);
    c.vc = uint8_t(carry | over << 1);
    c.x = carry;
    return res >> shift;
}

// d - s; with_x false for comparisons, which leave X alone.
[[gnu::always_inline]] inline uint32_t sub_flags(core &c, uint32_t d, uint32_t s, uint32_t size, bool with_x) {
    uint32_t shift = 32 - 8 * size;
    uint32_t a = d << shift, b = s << shift, res;
    int32_t ires;
    bool borrow = __builtin_sub_overflow(a, b, &res);
    bool over = __builtin_sub_overflow(int32_t(a), int32_t(b), &ires);
    c.nz = int32_t(res);
    c.vc = uint8_t(borrow | over << 1);
    if (with_x) c.x = borrow;
    return res >> shift;
}

constexpr bool condition_of(unsigned cc, uint16_t sr) {
    bool C = sr & flag_c, V = sr & flag_v, Z = sr & flag_z, N = sr & flag_n;
    switch (cc & 15) {
    case 0: return true;
    case 1: return false;
    case 2: return !C && !Z;
    case 3: return C || Z;
    case 4: return !C;
    case 5: return C;
    case 6: return !Z;
    case 7: return Z;
    case 8: return !V;
    case 9: return V;
    case 10: return !N;
    case 11: return N;
    case 12: return N == V;
    case 13: return N != V;
    case 14: return !Z && N == V;
    default: return Z || N != V;
    }
}

// Every condition for every value of the flags, as bits: condition cc
// holds for flags f when bit f of conditions[cc] is set.
struct condition_table {
    uint32_t bits[16] = {};
    constexpr condition_table() {
        for (unsigned cc = 0; cc < 16; ++cc)
            for (unsigned f = 0; f < 32; ++f)
                if (condition_of(cc, uint16_t(f))) bits[cc] |= 1u << f;
    }
};
constexpr condition_table conditions;

// Whether condition cc holds, straight from the flags' run form (see
// core::nz); for a condition known at compile time.
template <unsigned CC> [[gnu::always_inline]] inline bool condition_t(const core &c) {
    if constexpr (CC == 0) return true;
    else if constexpr (CC == 1) return false;
    bool C = c.vc & flag_c, V = c.vc & flag_v, Z = uint32_t(c.nz) == 0, N = c.nz < 0;
    if constexpr (CC == 2) return !C && !Z;
    else if constexpr (CC == 3) return C || Z;
    else if constexpr (CC == 4) return !C;
    else if constexpr (CC == 5) return C;
    else if constexpr (CC == 6) return !Z;
    else if constexpr (CC == 7) return Z;
    else if constexpr (CC == 8) return !V;
    else if constexpr (CC == 9) return V;
    else if constexpr (CC == 10) return !N;
    else if constexpr (CC == 11) return N;
    else if constexpr (CC == 12) return N == V;
    else if constexpr (CC == 13) return N != V;
    else if constexpr (CC == 14) return !Z && N == V;
    else return Z || N != V;
}
inline bool condition(const core &c, unsigned cc) {
    uint32_t f = uint32_t(uint64_t(c.nz) >> 63) << 3 | uint32_t(uint32_t(c.nz) == 0) << 2 | c.vc;
    return conditions.bits[cc & 15] >> f & 1;
}

// ------------------------------------------------------------ effective addresses

// Addressing modes numbered 0..11: Dn, An, (An), (An)+, -(An), d16(An),
// d8(An,Xn), abs.w, abs.l, d16(PC), d8(PC,Xn), #imm; -1 for none.
int mode_index(unsigned mode, unsigned reg) {
    if (mode < 7) return int(mode);
    return reg <= 4 ? int(7 + reg) : -1;
}

constexpr uint16_t m_all = 0xFFF;
constexpr uint16_t m_data = m_all & ~2;
constexpr uint16_t m_alterable = 0x1FF;
constexpr uint16_t m_data_alt = m_data & m_alterable;
constexpr uint16_t m_mem_alt = 0x1FC;
constexpr uint16_t m_control = 1 << 2 | 1 << 5 | 1 << 6 | 1 << 7 | 1 << 8 | 1 << 9 | 1 << 10;
constexpr uint16_t m_control_alt = m_control & m_alterable;

bool ea_allowed(uint16_t op, uint16_t modes) {
    int i = mode_index((op >> 3) & 7, op & 7);
    return i >= 0 && (modes >> i & 1);
}

struct operand {
    enum kind_t { dreg, areg, mem, imm } kind;
    unsigned reg = 0;
    uint32_t addr = 0;   // mem: the address; imm: the value
};

uint32_t index_value(core &c, uint32_t ext) {
    unsigned r = (ext >> 12) & 7;
    uint32_t v = (ext & 0x8000) ? c.r.a[r] : c.r.d[r];
    return (ext & 0x0800) ? v : uint32_t(int32_t(int16_t(v)));
}

// Works out the operand of mode and reg for an access of size bytes,
// fetching extension words and updating (An)+ and -(An).
inline operand decode_ea(core &c, unsigned mode, unsigned reg, uint32_t size) {
    switch (mode) {
    case 0: return {operand::dreg, reg, 0};
    case 1: return {operand::areg, reg, 0};
    case 2: return {operand::mem, 0, c.r.a[reg]};
    case 3: {
        uint32_t a = c.r.a[reg];
        c.r.a[reg] += (reg == 7 && size == 1) ? 2 : size;
        return {operand::mem, 0, a};
    }
    case 4:
        c.r.a[reg] -= (reg == 7 && size == 1) ? 2 : size;
        return {operand::mem, 0, c.r.a[reg]};
    case 5: return {operand::mem, 0, c.r.a[reg] + uint32_t(int16_t(fetch16(c)))};
    case 6: {
        uint32_t ext = fetch16(c);
        return {operand::mem, 0, c.r.a[reg] + uint32_t(int8_t(ext)) + index_value(c, ext)};
    }
    default:
        switch (reg) {
        case 0: return {operand::mem, 0, uint32_t(int16_t(fetch16(c)))};
        case 1: return {operand::mem, 0, fetch32(c)};
        case 2: {
            uint32_t base = pc_now(c);
            return {operand::mem, 0, base + uint32_t(int16_t(fetch16(c)))};
        }
        case 3: {
            uint32_t base = pc_now(c);
            uint32_t ext = fetch16(c);
            return {operand::mem, 0, base + uint32_t(int8_t(ext)) + index_value(c, ext)};
        }
        default: {
            uint32_t v = size == 4 ? fetch32(c) : fetch16(c) & mask_of(size);
            return {operand::imm, 0, v};
        }
        }
    }
}

[[gnu::always_inline]] inline uint32_t get(core &c, const operand &o, uint32_t size) {
    switch (o.kind) {
    case operand::dreg: return c.r.d[o.reg] & mask_of(size);
    case operand::areg: return c.r.a[o.reg] & mask_of(size);
    case operand::mem: return read(c, o.addr, size);
    default: return o.addr;
    }
}

[[gnu::always_inline]] inline void put(core &c, const operand &o, uint32_t size, uint32_t v) {
    uint32_t m = mask_of(size);
    switch (o.kind) {
    case operand::dreg: c.r.d[o.reg] = (c.r.d[o.reg] & ~m) | (v & m); break;
    case operand::areg: c.r.a[o.reg] = v; break;
    case operand::mem: write(c, o.addr, size, v); break;
    default: break;
    }
}

inline operand ea_of(core &c, uint16_t op, uint32_t size) { return decode_ea(c, (op >> 3) & 7, op & 7, size); }

// The same for an addressing mode fixed at compile time (mode index M, see
// mode_index): the handlers of the most frequent instructions are made per
// mode, so that no switch remains in them.
template <int M, uint32_t S> [[gnu::always_inline]] inline operand decode_ea_t(core &c, unsigned reg) {
    if constexpr (M == 0) {
        return {operand::dreg, reg, 0};
    } else if constexpr (M == 1) {
        return {operand::areg, reg, 0};
    } else if constexpr (M == 2) {
        return {operand::mem, 0, c.r.a[reg]};
    } else if constexpr (M == 3) {
        uint32_t a = c.r.a[reg];
        c.r.a[reg] += (reg == 7 && S == 1) ? 2 : S;
        return {operand::mem, 0, a};
    } else if constexpr (M == 4) {
        c.r.a[reg] -= (reg == 7 && S == 1) ? 2 : S;
        return {operand::mem, 0, c.r.a[reg]};
    } else if constexpr (M == 5) {
        return {operand::mem, 0, c.r.a[reg] + uint32_t(int16_t(fetch16(c)))};
    } else if constexpr (M == 6) {
        uint32_t ext = fetch16(c);
        return {operand::mem, 0, c.r.a[reg] + uint32_t(int8_t(ext)) + index_value(c, ext)};
    } else if constexpr (M == 7) {
        return {operand::mem, 0, uint32_t(int16_t(fetch16(c)))};
    } else if constexpr (M == 8) {
        return {operand::mem, 0, fetch32(c)};
    } else if constexpr (M == 9) {
        uint32_t base = pc_now(c);
        return {operand::mem, 0, base + uint32_t(int16_t(fetch16(c)))};
    } else if constexpr (M == 10) {
        uint32_t base = pc_now(c);
        uint32_t ext = fetch16(c);
        return {operand::mem, 0, base + uint32_t(int8_t(ext)) + index_value(c, ext)};
    } else {
        uint32_t v = S == 4 ? fetch32(c) : fetch16(c) & mask_of(S);
        return {operand::imm, 0, v};
    }
}

// Size field 00/01/10 of most instructions.
inline uint32_t size_field(uint16_t op) { return 1u << ((op >> 6) & 3); }

// ------------------------------------------------------------ instructions

// An exception the instruction raises, with the time of its processing
// beyond what the table gave the instruction.
[[noreturn]] void raise(core &c, int vector, int cycles, int bus) {
    add_time(c, cycles, bus);
    throw fault{vector};
}

template <uint32_t S, int SM, int DM> void op_move_t(core &c, uint16_t op) {
    uint32_t v = get(c, decode_ea_t<SM, S>(c, op & 7), S);
    put(c, decode_ea_t<DM, S>(c, (op >> 9) & 7), S, v);
    flags_logic(c, v, S);
}

template <uint32_t S, int SM, size_t... D> constexpr std::array<handlers, 9> move_row(std::index_sequence<D...>) {
    return {hx<op_move_t<S, SM, int(D)>, flow::next, (SM < 2 && D == 0)>...};
}
template <uint32_t S, size_t... M> constexpr std::array<std::array<handlers, 9>, 12> move_grid(std::index_sequence<M...>) {
    return {move_row<S, int(M)>(std::make_index_sequence<9>{})...};
}
// MOVE's handlers by size (byte, word, long), source and destination mode.
const std::array<std::array<handlers, 9>, 12> move_handlers[3] = {
    move_grid<1>(std::make_index_sequence<12>{}), move_grid<2>(std::make_index_sequence<12>{}),
    move_grid<4>(std::make_index_sequence<12>{})};

template <uint32_t S, int M> struct movea_h {
    static void run(core &c, uint16_t op) {
        uint32_t v = get(c, decode_ea_t<M, S>(c, op & 7), S);
        c.r.a[(op >> 9) & 7] = uint32_t(sign_extend(v, S));
    }
};


void op_moveq(core &c, uint16_t op) {
    uint32_t v = uint32_t(int32_t(int8_t(op)));
    c.r.d[(op >> 9) & 7] = v;
    flags_logic(c, v, 4);
}

// ADD, SUB, AND, OR, EOR and CMP between a data register and an operand.
enum class alu { add, sub, and_, or_, eor, cmp };

inline uint32_t alu_apply(core &c, alu kind, uint32_t d, uint32_t s, uint32_t size) {
    switch (kind) {
    case alu::add: return add_flags(c, d, s, size);
    case alu::sub: return sub_flags(c, d, s, size, true);
    case alu::cmp: return sub_flags(c, d, s, size, false);
    case alu::and_: d &= s; break;
    case alu::or_: d |= s; break;
    case alu::eor: d ^= s; break;
    }
    flags_logic(c, d, size);
    return d & mask_of(size);
}

template <alu kind, uint32_t S, int M> void op_alu_to_reg_t(core &c, uint16_t op) {
    uint32_t s = get(c, decode_ea_t<M, S>(c, op & 7), S);
    unsigned r = (op >> 9) & 7;
    uint32_t res = alu_apply(c, kind, c.r.d[r] & mask_of(S), s, S);
    if (kind != alu::cmp) put(c, {operand::dreg, r, 0}, S, res);
}

template <alu kind, uint32_t S, size_t... M> constexpr std::array<handlers, 12> alu_row(std::index_sequence<M...>) {
    return {hx<op_alu_to_reg_t<kind, S, int(M)>, flow::next, (M < 2)>...};
}
template <alu kind> constexpr std::array<std::array<handlers, 12>, 3> alu_grid() {
    return {alu_row<kind, 1>(std::make_index_sequence<12>{}), alu_row<kind, 2>(std::make_index_sequence<12>{}),
            alu_row<kind, 4>(std::make_index_sequence<12>{})};
}
// ADD, SUB, CMP, AND, OR to a data register, by size and source mode.
const std::array<std::array<handlers, 12>, 3> alu_handlers[5] = {alu_grid<alu::add>(), alu_grid<alu::sub>(),
                                                                 alu_grid<alu::and_>(), alu_grid<alu::or_>(),
                                                                 alu_grid<alu::cmp>()};

int size_slot(uint32_t size) { return size == 1 ? 0 : size == 2 ? 1 : 2; }
int ea_index(uint16_t op) { return mode_index((op >> 3) & 7, op & 7); }

// Handlers made per size and addressing mode: H<S, M>::run for each of the
// three sizes and twelve modes; plain (see exec) on Dn and An unless the
// instruction has an operand of its own (plain_registers false).
using handler_grid = std::array<std::array<handlers, 12>, 3>;
template <template <uint32_t, int> class H, bool plain_registers, uint32_t S, size_t... M>
constexpr std::array<handlers, 12> grid_row(std::index_sequence<M...>) {
    return {hx<H<S, int(M)>::run, flow::next, (plain_registers && M < 2)>...};
}
template <template <uint32_t, int> class H, bool plain_registers = true> constexpr handler_grid make_grid() {
    return {grid_row<H, plain_registers, 1>(std::make_index_sequence<12>{}),
            grid_row<H, plain_registers, 2>(std::make_index_sequence<12>{}),
            grid_row<H, plain_registers, 4>(std::make_index_sequence<12>{})};
}

template <bool sub> struct addq_subq_of {
template <uint32_t S, int M> struct h {
    static void run(core &c, uint16_t op) {
        uint32_t n = (op >> 9) & 7;
        if (n == 0) n = 8;
        if constexpr (M == 1) {   // to an address register: 32 bits, no flags
            uint32_t &a = c.r.a[op & 7];
            a = sub ? a - n : a + n;
        } else {
            operand o = decode_ea_t<M, S>(c, op & 7);
            uint32_t d = get(c, o, S);
            put(c, o, S, sub ? sub_flags(c, d, n, S, true) : add_flags(c, d, n, S));
        }
    }
};
};

template <uint32_t S, int M> struct tst_h {
    static void run(core &c, uint16_t op) { flags_logic(c, get(c, decode_ea_t<M, S>(c, op & 7), S), S); }
};

template <uint32_t S, int M> struct clr_h {
    static void run(core &c, uint16_t op) {
        operand o = decode_ea_t<M, S>(c, op & 7);
        if (o.kind == operand::mem) read(c, o.addr, S);   // the 68000 reads before it writes
        put(c, o, S, 0);
        flags_logic(c, 0, S);
    }
};

template <alu K> struct alu_immediate_of {
    template <uint32_t S, int M> struct h {
        static void run(core &c, uint16_t op) {
            uint32_t s = S == 4 ? fetch32(c) : fetch16(c) & mask_of(S);
            operand o = decode_ea_t<M, S>(c, op & 7);
            uint32_t d = get(c, o, S);
            uint32_t res = alu_apply(c, K, d, s, S);
            if (K != alu::cmp) put(c, o, S, res);
        }
    };
};

template <alu K> struct alu_to_ea_of {
    template <uint32_t S, int M> struct h {
        static void run(core &c, uint16_t op) {
            operand o = decode_ea_t<M, S>(c, op & 7);
            uint32_t d = get(c, o, S);
            put(c, o, S, alu_apply(c, K, d, c.r.d[(op >> 9) & 7] & mask_of(S), S));
        }
    };
};

// ADDA, SUBA, CMPA: the source sign-extended to 32 bits.
template <alu K> struct alu_address_of {
    template <uint32_t S, int M> struct h {
        static void run(core &c, uint16_t op) {
            uint32_t s = uint32_t(sign_extend(get(c, decode_ea_t<M, S>(c, op & 7), S), S));
            uint32_t &a = c.r.a[(op >> 9) & 7];
            if constexpr (K == alu::add) a += s;
            else if constexpr (K == alu::sub) a -= s;
            else sub_flags(c, a, s, 4, false);
        }
    };
};

const handler_grid addq_subq_grids[2] = {make_grid<addq_subq_of<false>::h>(), make_grid<addq_subq_of<true>::h>()};
const handler_grid movea_grid = make_grid<movea_h>();
const handler_grid address_grids[3] = {make_grid<alu_address_of<alu::add>::h>(), make_grid<alu_address_of<alu::sub>::h>(),
                                       make_grid<alu_address_of<alu::cmp>::h>()};

// The handler of ADDA, SUBA or CMPA (grid 0, 1, 2) for op's size and mode.
handlers address_handler(int grid, uint16_t op) {
    return address_grids[grid][size_slot((op & 0x0100) ? 4 : 2)][ea_index(op)];
}
const handler_grid tst_grid = make_grid<tst_h>();
const handler_grid clr_grid = make_grid<clr_h>();
const handler_grid immediate_grids[6] = {
    make_grid<alu_immediate_of<alu::add>::h, false>(), make_grid<alu_immediate_of<alu::sub>::h, false>(),
    make_grid<alu_immediate_of<alu::and_>::h, false>(), make_grid<alu_immediate_of<alu::or_>::h, false>(),
    make_grid<alu_immediate_of<alu::eor>::h, false>(), make_grid<alu_immediate_of<alu::cmp>::h, false>()};
const handler_grid to_ea_grids[5] = {make_grid<alu_to_ea_of<alu::add>::h>(), make_grid<alu_to_ea_of<alu::sub>::h>(),
                                     make_grid<alu_to_ea_of<alu::and_>::h>(), make_grid<alu_to_ea_of<alu::or_>::h>(),
                                     make_grid<alu_to_ea_of<alu::eor>::h>()};

// The grid's handler for op's size field and addressing mode; fallback
// when the mode is none.
handlers from_grid(const handler_grid &g, uint16_t op, handlers fallback) {
    int m = ea_index(op);
    return m < 0 ? fallback : g[size_slot(size_field(op))][m];
}

template <alu kind> void op_alu_to_ea(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    operand o = ea_of(c, op, size);
    uint32_t d = get(c, o, size);
    put(c, o, size, alu_apply(c, kind, d, c.r.d[(op >> 9) & 7] & mask_of(size), size));
}


template <alu kind> void op_alu_immediate(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    uint32_t s = size == 4 ? fetch32(c) : fetch16(c) & mask_of(size);
    operand o = ea_of(c, op, size);
    uint32_t d = get(c, o, size);
    uint32_t res = alu_apply(c, kind, d, s, size);
    if (kind != alu::cmp) put(c, o, size, res);
}

// ORI, ANDI, EORI to the condition codes.
template <alu kind> void op_alu_ccr(core &c, uint16_t) {
    uint16_t s = uint16_t(fetch16(c) & 0x1F);
    uint16_t sr = get_sr(c);
    uint16_t ccr = sr & 0x1F;
    ccr = kind == alu::or_ ? ccr | s : kind == alu::and_ ? ccr & s : ccr ^ s;
    set_sr(c, (sr & 0xFF00) | ccr);
}

void op_addq_subq(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    uint32_t n = (op >> 9) & 7;
    if (n == 0) n = 8;
    bool sub = op & 0x0100;
    if (((op >> 3) & 7) == 1) {   // to an address register: 32 bits, no flags
        uint32_t &a = c.r.a[op & 7];
        a = sub ? a - n : a + n;
        return;
    }
    operand o = ea_of(c, op, size);
    uint32_t d = get(c, o, size);
    put(c, o, size, sub ? sub_flags(c, d, n, size, true) : add_flags(c, d, n, size));
}

// ADDX, SUBX, NEGX: the X flag comes in; Z is only ever cleared.
uint32_t addx_flags(core &c, uint32_t d, uint32_t s, uint32_t size, bool sub) {
    uint32_t m = mask_of(size), msb = msb_of(size);
    uint32_t x = c.x;
    d &= m;
    s &= m;
    uint32_t res = (sub ? d - s - x : d + s + x) & m;
    bool carry, over;
    if (sub) {
        carry = ((s & ~d) | (res & ~d) | (s & res)) & msb;
        over = ((s ^ d) & (res ^ d)) & msb;
    } else {
        carry = ((s & d) | (~res & d) | (s & ~res)) & msb;
        over = ((s ^ res) & (d ^ res)) & msb;
    }
    uint16_t sr = get_sr(c);
    uint16_t z = sr & flag_z;
    sr &= ~(flag_n | flag_z | flag_v | flag_c | flag_x);
    if (res & msb) sr |= flag_n;
    if (res == 0) sr |= z;
    if (over) sr |= flag_v;
    if (carry) sr |= flag_c | flag_x;
    set_sr(c, sr);
    return res;
}

// ADDX and SUBX, register or -(Ay),-(Ax) form.
template <bool sub> void op_addx(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    unsigned rx = (op >> 9) & 7, ry = op & 7;
    if (op & 0x0008) {
        operand s = decode_ea(c, 4, ry, size);
        uint32_t sv = read(c, s.addr, size);
        operand d = decode_ea(c, 4, rx, size);
        uint32_t dv = read(c, d.addr, size);
        write(c, d.addr, size, addx_flags(c, dv, sv, size, sub));
    } else {
        put(c, {operand::dreg, rx, 0}, size, addx_flags(c, c.r.d[rx], c.r.d[ry], size, sub));
    }
}

void op_negx(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    operand o = ea_of(c, op, size);
    put(c, o, size, addx_flags(c, 0, get(c, o, size), size, true));
}

void op_cmpm(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    uint32_t s = read(c, decode_ea(c, 3, op & 7, size).addr, size);
    uint32_t d = read(c, decode_ea(c, 3, (op >> 9) & 7, size).addr, size);
    sub_flags(c, d, s, size, false);
}

// Binary-coded decimal. N and V are undefined in the manual: see the top.
uint32_t bcd_flags(core &c, uint32_t res, uint32_t before, bool carry) {
    uint16_t sr = get_sr(c);
    uint16_t z = sr & flag_z;
    sr &= ~(flag_n | flag_z | flag_v | flag_c | flag_x);
    if (carry) sr |= flag_c | flag_x;
    if (~before & res & 0x80) sr |= flag_v;
    if (res & 0x80) sr |= flag_n;
    if ((res & 0xFF) == 0) sr |= z;
    set_sr(c, sr);
    return res & 0xFF;
}

uint32_t abcd(core &c, uint32_t d, uint32_t s) {
    uint32_t x = c.x;
    uint32_t res = (s & 15) + (d & 15) + x;
    uint32_t before = res;
    if (res > 9) res += 6;
    res += (s & 0xF0) + (d & 0xF0);
    bool carry = res > 0x99;
    if (carry) res -= 0xA0;
    return bcd_flags(c, res, before, carry);
}

uint32_t sbcd(core &c, uint32_t d, uint32_t s) {
    uint32_t x = c.x;
    uint32_t res = (d & 15) - (s & 15) - x;
    uint32_t before = res;
    if (res > 9) res -= 6;
    res += (d & 0xF0) - (s & 0xF0);
    bool carry = res > 0x99;
    if (carry) res += 0xA0;
    return bcd_flags(c, res & 0xFF, before, carry);
}

template <bool sub> void op_bcd(core &c, uint16_t op) {
    unsigned rx = (op >> 9) & 7, ry = op & 7;
    if (op & 0x0008) {
        operand s = decode_ea(c, 4, ry, 1);
        uint32_t sv = read8(c, s.addr);
        operand d = decode_ea(c, 4, rx, 1);
        uint32_t dv = read8(c, d.addr);
        write(c, d.addr, 1, sub ? sbcd(c, dv, sv) : abcd(c, dv, sv));
    } else {
        uint32_t v = sub ? sbcd(c, c.r.d[rx] & 0xFF, c.r.d[ry] & 0xFF) : abcd(c, c.r.d[rx] & 0xFF, c.r.d[ry] & 0xFF);
        put(c, {operand::dreg, rx, 0}, 1, v);
    }
}

void op_nbcd(core &c, uint16_t op) {
    operand o = ea_of(c, op, 1);
    put(c, o, 1, sbcd(c, 0, get(c, o, 1)));
}

void op_scc(core &c, uint16_t op) {
    operand o = ea_of(c, op, 1);
    if (o.kind == operand::mem) read8(c, o.addr);   // the 68000 reads before it writes
    bool t = condition(c, (op >> 8) & 15);
    if (t && o.kind == operand::dreg) add_time(c, 2, 0);
    put(c, o, 1, t ? 0xFF : 0);
}

// DBcc, per condition.
template <unsigned CC> void op_dbcc_t(core &c, uint16_t op) {
    uint32_t base = pc_now(c);
    int32_t disp = int16_t(fetch16(c));
    if (condition_t<CC>(c)) return;   // 12(2/0), the table's time
    uint32_t &d = c.r.d[op & 7];
    uint16_t count = uint16_t(d - 1);
    d = (d & 0xFFFF0000) | count;
    if (count != 0xFFFF) {
        uint32_t target = base + uint32_t(disp);
        if (target & 1) bus_fault(vec_address_error, target, 2, access::branch);
        c.r.pc = target;
        add_time(c, -2, 0);   // 10(2/0)
    } else {
        add_time(c, 2, 1);    // 14(3/0)
    }
}

// Bcc, BRA and BSR, per condition and displacement size.
template <unsigned CC, bool word> void op_bcc_t(core &c, uint16_t op) {
    uint32_t base = pc_now(c);
    int32_t disp = word ? int16_t(fetch16(c)) : int8_t(op);
    constexpr bool bsr = CC == 1;
    if constexpr (CC > 1)
        if (!condition_t<CC>(c)) return;   // the table has the untaken time
    uint32_t target = base + uint32_t(disp);
    if (target & 1) bus_fault(vec_address_error, target, 2, access::branch);
    if constexpr (bsr) {
        c.r.a[7] -= 4;
        write(c, c.r.a[7], 4, c.r.pc);
    } else if constexpr (CC != 0) {
        if (word) add_time(c, -2, 0);   // taken 10(2/0), untaken 12(2/0)
        else add_time(c, 2, 1);         // taken 10(2/0), untaken 8(1/0)
    }
    c.r.pc = target;
}

// Bcc, BRA and DBcc decoded (not BSR, which stores): the slot keeps where
// the branch leads as the distance to its target's slot in the page (see
// branch_target), so that the straight run there starts without working
// out the program counter; a target outside the page, or odd, takes the
// general way.
constexpr int32_t no_target = INT32_MIN;

// Goes on at slot t after a branch: as follow.
[[gnu::always_inline]] inline const slot *enter(core &c, const slot *t) {
    if (c.prefetch_stale || t->enter_n > c.left) {
        c.r.pc = t->pc;
        return nullptr;
    }
    c.left -= t->enter_n;
    c.cost += t->rest_cost;
    if constexpr (tail_calls) return t->run(c, t);
    else return --c.chain != 0 ? t->run(c, t) : t;
}

// Goes on at slot next (null: the run loop goes on), as exec does.
[[gnu::always_inline]] inline const slot *go_on(core &c, const slot *next) {
    if constexpr (tail_calls) {
        if (next) return next->run(c, next);
    } else {
        if (next && --c.chain != 0) return next->run(c, next);
    }
    return next;
}

// BSR decoded with its target in the page (see branch_target): it pushes the
// return address as op_bcc_t does and goes on at the target's slot.
template <bool word> [[gnu::flatten]] const slot *exec_bsr(core &c, const slot *s) {
    int32_t to;
    std::memcpy(&to, &s->ext[2], sizeof to);
    if (to == no_target) return exec<op_bcc_t<1, word>, flow::jump>(c, s);
    c.cur = s;
    c.ext = s->ext + (word ? 1 : 0);   // past the displacement, as a store sees it
    uint32_t ret = s->pc + 2 * s->words;
    c.r.pc = ret;
    uint32_t sp = c.r.a[7] - 4;
    c.r.a[7] = sp;
    write(c, sp, 4, ret);
    return enter(c, reinterpret_cast<const slot *>(reinterpret_cast<const char *>(s) + to));
}

template <unsigned CC> const slot *exec_dbcc(core &c, const slot *s) {
    int32_t to;
    std::memcpy(&to, &s->ext[2], sizeof to);
    if (to == no_target) return exec<op_dbcc_t<CC>, flow::jump>(c, s);
    const slot *t = reinterpret_cast<const slot *>(reinterpret_cast<const char *>(s) + s->step);
    if (!condition_t<CC>(c)) {   // else 12(2/0), the table's time
        uint32_t &d = c.r.d[s->op & 7];
        uint16_t count = uint16_t(d - 1);
        d = (d & 0xFFFF0000) | count;
        if (count != 0xFFFF) {
            t = reinterpret_cast<const slot *>(reinterpret_cast<const char *>(s) + to);
            add_time(c, -2, 0);   // 10(2/0)
        } else {
            add_time(c, 2, 1);    // 14(3/0)
        }
    }
    return enter(c, t);
}

template <unsigned CC, bool word> const slot *exec_bcc(core &c, const slot *s) {
    int32_t to;
    std::memcpy(&to, &s->ext[2], sizeof to);
    if (to == no_target) return exec<op_bcc_t<CC, word>, flow::jump>(c, s);
    const slot *t;
    if (condition_t<CC>(c)) {
        t = reinterpret_cast<const slot *>(reinterpret_cast<const char *>(s) + to);
        if constexpr (CC != 0) {
            if (word) add_time(c, -2, 0);   // taken 10(2/0), untaken 12(2/0)
            else add_time(c, 2, 1);         // taken 10(2/0), untaken 8(1/0)
        }
    } else {
        t = reinterpret_cast<const slot *>(reinterpret_cast<const char *>(s) + s->step);
    }
    return enter(c, t);
}

template <bool word, size_t... CC> constexpr std::array<handlers, 16> bcc_row(std::index_sequence<CC...>) {
    return {handlers{op_bcc_t<unsigned(CC), word>,
                     CC == 1 ? exec_bsr<word> : exec_bcc<unsigned(CC), word>, true}...};
}

template <size_t... CC> constexpr std::array<handlers, 16> dbcc_cached_row(std::index_sequence<CC...>) {
    return {handlers{op_dbcc_t<unsigned(CC)>, exec_dbcc<unsigned(CC)>, true}...};
}
const std::array<handlers, 16> dbcc_handlers = dbcc_cached_row(std::make_index_sequence<16>{});

// Where the decoded Bcc, BRA or DBcc in slot s leads, for exec_bcc and
// exec_dbcc: the distance in bytes from its slot to its target's, or
// no_target.
void branch_target(slot &s) {
    bool dbcc = (s.op & 0xF0F8) == 0x50C8;
    if ((s.op & 0xF000) != 0x6000 && !dbcc) return;
    int32_t to = no_target;
    int32_t disp = (s.op & 0xFF) && !dbcc ? int8_t(s.op) : int16_t(s.ext[0]);
    uint32_t target = s.pc + 2 + uint32_t(disp);
    if (!(target & 1) && ((target ^ s.pc) & ~0xFFFu) == 0) to = (int32_t(target - s.pc) >> 1) * int32_t(sizeof(slot));
    std::memcpy(&s.ext[2], &to, sizeof to);
}
const std::array<handlers, 16> bcc_handlers[2] = {bcc_row<false>(std::make_index_sequence<16>{}),
                                                  bcc_row<true>(std::make_index_sequence<16>{})};

void op_clr(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    operand o = ea_of(c, op, size);
    if (o.kind == operand::mem) read(c, o.addr, size);   // the 68000 reads before it writes
    put(c, o, size, 0);
    flags_logic(c, 0, size);
}

void op_neg(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    operand o = ea_of(c, op, size);
    put(c, o, size, sub_flags(c, 0, get(c, o, size), size, true));
}

void op_not(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    operand o = ea_of(c, op, size);
    uint32_t v = ~get(c, o, size) & mask_of(size);
    put(c, o, size, v);
    flags_logic(c, v, size);
}

void op_tst(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    flags_logic(c, get(c, ea_of(c, op, size), size), size);
}

void op_tas(core &c, uint16_t op) {
    operand o = ea_of(c, op, 1);
    uint32_t v = get(c, o, 1);
    flags_logic(c, v, 1);
    put(c, o, 1, v | 0x80);
}

void op_ext(core &c, uint16_t op) {
    uint32_t &d = c.r.d[op & 7];
    if (op & 0x0040) {
        d = uint32_t(int32_t(int16_t(d)));
        flags_logic(c, d, 4);
    } else {
        d = (d & 0xFFFF0000) | (uint32_t(int16_t(int8_t(d))) & 0xFFFF);
        flags_logic(c, d, 2);
    }
}

void op_swap(core &c, uint16_t op) {
    uint32_t &d = c.r.d[op & 7];
    d = d << 16 | d >> 16;
    flags_logic(c, d, 4);
}

// A jump to an odd address faults on the fetch there, before anything
// runs at the target: the fault is the jump's.
inline void jump_to(core &c, uint32_t target) {
    if (target & 1) bus_fault(vec_address_error, target & address_mask, 2, access::fetch);
    c.r.pc = target;
}

// LEA, PEA, JMP and JSR (kinds 0 to 3) per addressing mode.
template <int K, int M> void op_control_t(core &c, uint16_t op) {
    uint32_t a = decode_ea_t<M, 4>(c, op & 7).addr;
    if constexpr (K == 0) {
        c.r.a[(op >> 9) & 7] = a;
    } else if constexpr (K == 1) {
        c.r.a[7] -= 4;
        write(c, c.r.a[7], 4, a);
    } else if constexpr (K == 2) {
        jump_to(c, a);
    } else {
        if (a & 1) bus_fault(vec_address_error, a & address_mask, 2, access::fetch);
        c.r.a[7] -= 4;
        write(c, c.r.a[7], 4, c.r.pc);
        c.r.pc = a;
    }
}

template <int K, size_t... M> constexpr std::array<handlers, 12> control_row(std::index_sequence<M...>) {
    return {hx<op_control_t<K, int(M)>, K >= 2 ? flow::jump : flow::next>...};
}
// LEA, PEA, JMP, JSR by addressing mode.
const std::array<handlers, 12> control_handlers[4] = {
    control_row<0>(std::make_index_sequence<12>{}), control_row<1>(std::make_index_sequence<12>{}),
    control_row<2>(std::make_index_sequence<12>{}), control_row<3>(std::make_index_sequence<12>{})};

void op_rts(core &c, uint16_t) {
    uint32_t target = read32(c, c.r.a[7]);
    c.r.a[7] += 4;
    jump_to(c, target);
}

// RTS decoded: it reads no extension words and stores nothing, so only
// the running slot is noted (for a fault).
[[gnu::flatten]] const slot *exec_rts(core &c, const slot *s) {
    c.cur = s;
    uint32_t sp = c.r.a[7];
    uint32_t target = read32(c, sp);
    c.r.a[7] = sp + 4;
    jump_to(c, target);
    return go_on(c, follow(c, s));
}

void op_rtr(core &c, uint16_t) {
    uint32_t ccr = read16(c, c.r.a[7]);
    uint32_t target = read32(c, c.r.a[7] + 2);
    c.r.a[7] += 6;
    set_sr(c, (c.r.sr & 0xFF00) | (ccr & 0x1F));
    jump_to(c, target);
}

void op_nop(core &, uint16_t) {}

void op_link(core &c, uint16_t op) {
    unsigned r = op & 7;
    int32_t disp = int16_t(fetch16(c));
    c.r.a[7] -= 4;
    write(c, c.r.a[7], 4, c.r.a[r]);
    c.r.a[r] = c.r.a[7];
    c.r.a[7] += uint32_t(disp);
}

void op_unlk(core &c, uint16_t op) {
    unsigned r = op & 7;
    uint32_t v = read32(c, c.r.a[r]);
    c.r.a[7] = c.r.a[r] + 4;
    c.r.a[r] = v;
}

void op_exg(core &c, uint16_t op) {
    unsigned x = (op >> 9) & 7, y = op & 7;
    switch ((op >> 3) & 0x1F) {
    case 0x08: std::swap(c.r.d[x], c.r.d[y]); break;
    case 0x09: std::swap(c.r.a[x], c.r.a[y]); break;
    default: std::swap(c.r.d[x], c.r.a[y]); break;
    }
}

// The one bits of a 16-bit value (the host may lack an instruction for it).
inline int ones16(uint32_t v) {
    v = v - ((v >> 1) & 0x5555);
    v = (v & 0x3333) + ((v >> 2) & 0x3333);
    v = (v + (v >> 4)) & 0x0F0F;
    return int((v + (v >> 8)) & 0x1F);
}

// MULU: 38 + 2 per one bit of the source; MULS: 38 + 2 per change between
// neighbouring bits of the source with a 0 appended below it.
void op_mul(core &c, uint16_t op) {
    uint32_t s = get(c, ea_of(c, op, 2), 2);
    uint32_t &d = c.r.d[(op >> 9) & 7];
    bool is_signed = op & 0x0100;
    uint32_t res = is_signed ? uint32_t(int32_t(int16_t(d)) * int32_t(int16_t(s))) : (d & 0xFFFF) * s;
    int ones = is_signed ? ones16((s ^ (s << 1)) & 0xFFFF) : ones16(s);
    add_time(c, 2 * ones, 0);
    d = res;
    flags_logic(c, res, 4);
}

// DIVU's time: the 68000 divides bit by bit, and each quotient bit costs
// according to the partial remainder (overflow found early: 10 cycles).
int divu_cycles(uint32_t dividend, uint16_t divisor) {
    if ((dividend >> 16) >= divisor) return 10;
    // The partial remainders are below the divisor: with a divisor up to
    // $8000 none has its top bit set, and each quotient bit from 15 to 1
    // costs 1 when set, 2 when clear.
    if (divisor <= 0x8000) return 2 * (38 + 30 - ones16((dividend / divisor) & 0xFFFE));
    int mcycles = 38;
    uint32_t hdivisor = uint32_t(divisor) << 16;
    for (int i = 0; i < 15; ++i) {
        uint32_t before = dividend;
        dividend <<= 1;
        if (int32_t(before) < 0) {
            dividend -= hdivisor;
        } else {
            mcycles += 2;
            if (dividend >= hdivisor) {
                dividend -= hdivisor;
                mcycles--;
            }
        }
    }
    return mcycles * 2;
}

// DIVS's time: from the signs and the bits of the absolute quotient.
int divs_cycles(int32_t dividend, int16_t divisor) {
    int mcycles = 6;
    if (dividend < 0) mcycles++;
    uint32_t adividend = dividend < 0 ? 0u - uint32_t(dividend) : uint32_t(dividend);
    uint32_t adivisor = divisor < 0 ? uint32_t(-int32_t(divisor)) : uint32_t(divisor);
    if ((adividend >> 16) >= adivisor) return (mcycles + 2) * 2;
    uint32_t aquot = adividend / adivisor;
    mcycles += 55;
    if (divisor >= 0) {
        if (dividend >= 0) mcycles--;
        else mcycles++;
    }
    mcycles += 15 - ones16(aquot & 0xFFFE);   // one for each 0 in bits 15 to 1
    return mcycles * 2;
}

void op_div(core &c, uint16_t op) {
    uint32_t s = get(c, ea_of(c, op, 2), 2);
    uint32_t &d = c.r.d[(op >> 9) & 7];
    if (s == 0) raise(c, vec_zero_divide, 38, 7);   // 38(4/3) after the operand
    add_time(c, (op & 0x0100) ? divs_cycles(int32_t(d), int16_t(s)) : divu_cycles(d, uint16_t(s)), 1);
    if (op & 0x0100) {
        int64_t q = int64_t(int32_t(d)) / int16_t(s), r = int64_t(int32_t(d)) % int16_t(s);
        if (q < -32768 || q > 32767) {
            c.vc = flag_v;   // N and Z stay
            return;
        }
        d = uint32_t(r & 0xFFFF) << 16 | uint32_t(q & 0xFFFF);
        flags_logic(c, uint32_t(q), 2);
    } else {
        uint32_t q = d / s, r = d % s;
        if (q > 0xFFFF) {
            c.vc = flag_v;
            return;
        }
        d = r << 16 | q;
        flags_logic(c, q, 2);
    }
}

void op_chk(core &c, uint16_t op) {
    int16_t bound = int16_t(get(c, ea_of(c, op, 2), 2));
    int16_t v = int16_t(c.r.d[(op >> 9) & 7]);
    uint16_t sr = get_sr(c) & ~(flag_z | flag_v | flag_c);
    if (v == 0) sr |= flag_z;
    if (v < 0) sr |= flag_n;
    else if (v > bound) sr &= ~flag_n;
    set_sr(c, sr);
    if (v < 0 || v > bound) raise(c, vec_chk, 30, 6);   // 40(4/3) with the trap, 10(1/0) without
}

void op_trapv(core &c, uint16_t) {
    if (c.vc & flag_v) raise(c, vec_trapv, 30, 6);   // 34(4/3) with the trap, 4(1/0) without
}

void op_move_from_sr(core &c, uint16_t op) {
    operand o = ea_of(c, op, 2);
    if (o.kind == operand::mem) read16(c, o.addr);   // the 68000 reads before it writes
    put(c, o, 2, get_sr(c));
}

void op_move_to_ccr(core &c, uint16_t op) {
    uint32_t v = get(c, ea_of(c, op, 2), 2);
    set_sr(c, (c.r.sr & 0xFF00) | (v & 0x1F));
}

// Bit operations: on a data register the bit number counts modulo 32, on
// memory (a byte) modulo 8. kind: 0 BTST, 1 BCHG, 2 BCLR, 3 BSET.
template <bool immediate> void op_bit(core &c, uint16_t op) {
    unsigned kind = (op >> 6) & 3;
    uint32_t number = immediate ? fetch16(c) & 0xFF : c.r.d[(op >> 9) & 7];
    bool reg = ((op >> 3) & 7) == 0;
    uint32_t size = reg ? 4 : 1;
    number &= reg ? 31 : 7;
    operand o = ea_of(c, op, size);
    uint32_t v = get(c, o, size);
    uint32_t bit = 1u << number;
    set_sr(c, (get_sr(c) & ~flag_z) | ((v & bit) ? 0 : flag_z));
    if (kind == 0) return;
    if (reg && number < 16) add_time(c, -2, 0);   // the table has the time for bits 16 to 31
    v = kind == 1 ? v ^ bit : kind == 2 ? v & ~bit : v | bit;
    put(c, o, size, v);
}

// MOVEP: a word or long to or from every other byte.
void op_movep(core &c, uint16_t op) {
    uint32_t addr = c.r.a[op & 7] + uint32_t(int16_t(fetch16(c)));
    uint32_t &d = c.r.d[(op >> 9) & 7];
    unsigned n = (op & 0x0040) ? 4 : 2;
    if (op & 0x0080) {
        for (unsigned i = 0; i < n; ++i) write(c, addr + 2 * i, 1, d >> (8 * (n - 1 - i)));
    } else {
        uint32_t v = 0;
        for (unsigned i = 0; i < n; ++i) v = v << 8 | read8(c, addr + 2 * i);
        d = n == 4 ? v : (d & 0xFFFF0000) | v;
    }
}

// MOVEM. Registers to memory with -(An) go from A7 down to D0 (the mask
// reversed) and store An's value from before the instruction; memory to
// registers sign-extends words, and with (An)+ leaves An at the end.
// The host address of the bytes [addr, addr + len) when they lie on one
// page with the flag need and addr is even, so that MOVEM's accesses there
// need no checks one by one (stores: a page without decoded code); else
// null, and they are made one by one.
inline uint8_t *block_at(core &c, uint32_t addr, uint32_t len, uint8_t need) {
    addr &= address_mask;
    if ((addr & 1) || (addr & 0xFFF) + len > 0x1000 || !(c.mem.page[addr >> page_shift] & need)) return nullptr;
    return reinterpret_cast<uint8_t *>(c.host + addr);
}

void movem_with(core &c, uint16_t op, uint32_t mask) {
    uint32_t size = (op & 0x0040) ? 4 : 2;
    unsigned mode = (op >> 3) & 7, reg = op & 7;
    int n = ones16(mask);
    uint32_t len = uint32_t(n) * size;
    add_time(c, n * int(size == 4 ? 8 : 4), n * int(size / 2));
    if (op & 0x0400) {   // memory to registers
        uint32_t addr = mode == 3 ? c.r.a[reg] : decode_ea(c, mode, reg, size).addr;
        if (const uint8_t *p = block_at(c, addr, len, page_read)) {
            for (uint32_t m = mask; m; m &= m - 1, p += size) {
                unsigned i = unsigned(__builtin_ctz(m));
                (i < 8 ? c.r.d[i] : c.r.a[i - 8]) = size == 4 ? be32(p) : uint32_t(sign_extend(be16(p), 2));
            }
            addr += len;
        } else {
            for (uint32_t m = mask; m; m &= m - 1) {
                unsigned i = unsigned(__builtin_ctz(m));
                uint32_t v = uint32_t(sign_extend(read(c, addr, size), size));
                if (i < 8) c.r.d[i] = v;
                else c.r.a[i - 8] = v;
                addr += size;
            }
        }
        if (mode == 3) c.r.a[reg] = addr;
    } else if (mode == 4) {
        uint32_t addr = c.r.a[reg];
        uint32_t start = addr;
        if (uint8_t *p = block_at(c, addr - len, len, page_store)) {
            p += len;
            for (uint32_t m = mask; m; m &= m - 1) {
                unsigned r = 15 - unsigned(__builtin_ctz(m));
                p -= size;
                put_be(p, size, r < 8 ? c.r.d[r] : r - 8 == reg ? start : c.r.a[r - 8]);
            }
            addr -= len;
        } else {
            for (uint32_t m = mask; m; m &= m - 1) {
                unsigned r = 15 - unsigned(__builtin_ctz(m));
                uint32_t v = r < 8 ? c.r.d[r] : r - 8 == reg ? start : c.r.a[r - 8];
                addr -= size;
                write(c, addr, size, v);
            }
        }
        c.r.a[reg] = addr;
    } else {
        uint32_t addr = decode_ea(c, mode, reg, size).addr;
        if (uint8_t *p = block_at(c, addr, len, page_store)) {
            for (uint32_t m = mask; m; m &= m - 1, p += size) {
                unsigned i = unsigned(__builtin_ctz(m));
                put_be(p, size, i < 8 ? c.r.d[i] : c.r.a[i - 8]);
            }
            return;
        }
        for (uint32_t m = mask; m; m &= m - 1) {
            unsigned i = unsigned(__builtin_ctz(m));
            write(c, addr, size, i < 8 ? c.r.d[i] : c.r.a[i - 8]);
            addr += size;
        }
    }
}

void op_movem(core &c, uint16_t op) { movem_with(c, op, fetch16(c)); }

// The usual MOVEMs, registers to -(An) and (An)+ to registers, of size S,
// where the block lies on one page: the same without the general decoding.
template <uint32_t S> void op_movem_push(core &c, uint16_t op) {
    uint32_t mask = fetch16(c);
    unsigned reg = op & 7;
    int n = ones16(mask);
    uint32_t len = uint32_t(n) * S, start = c.r.a[reg];
    uint8_t *p = block_at(c, start - len, len, page_store);
    if (!p) return movem_with(c, op, mask);
    add_time(c, n * int(S == 4 ? 8 : 4), n * int(S / 2));
    p += len;
    for (uint32_t m = mask; m; m &= m - 1) {
        unsigned r = 15 - unsigned(__builtin_ctz(m));
        p -= S;
        put_be(p, S, r < 8 ? c.r.d[r] : r - 8 == reg ? start : c.r.a[r - 8]);
    }
    c.r.a[reg] = start - len;
}

template <uint32_t S> void op_movem_pop(core &c, uint16_t op) {
    uint32_t mask = fetch16(c);
    unsigned reg = op & 7;
    int n = ones16(mask);
    uint32_t len = uint32_t(n) * S, addr = c.r.a[reg];
    const uint8_t *p = block_at(c, addr, len, page_read);
    if (!p) return movem_with(c, op, mask);
    add_time(c, n * int(S == 4 ? 8 : 4), n * int(S / 2));
    for (uint32_t m = mask; m; m &= m - 1, p += S) {
        unsigned i = unsigned(__builtin_ctz(m));
        uint32_t v = S == 4 ? be32(p) : uint32_t(sign_extend(be16(p), 2));
        if (i < 8) c.r.d[i] = v;
        else c.r.a[i - 8] = v;
    }
    c.r.a[reg] = addr + len;
}

void op_trap(core &c, uint16_t op) { c.event = vec_trap0 + (op & 15); }
void op_illegal(core &c, uint16_t) { raise(c, vec_illegal, 0, 7); }
void op_privileged(core &c, uint16_t) { raise(c, vec_privilege, 0, 7); }
void op_line_a(core &c, uint16_t) { raise(c, vec_line_a, 0, 7); }
void op_line_f(core &c, uint16_t) { raise(c, vec_line_f, 0, 7); }

// ASL, ASR, LSL, LSR by 1 to 63 without a loop: the last bit out is C and
// X; ASL sets V when the bits shifted through the sign were not all equal.
uint32_t shift_arith(core &c, uint32_t v, uint32_t size, bool arith, bool left, unsigned count) {
    uint32_t m = mask_of(size);
    unsigned bits = 8 * size;
    uint64_t wide = v;
    uint32_t res;
    bool carry, over = false;
    if (left) {
        carry = count <= bits && ((wide >> (bits - count)) & 1);
        res = count < bits ? uint32_t(wide << count) & m : 0;
        if (arith) {
            if (count >= bits) {
                over = v != 0;
            } else {
                uint64_t top = wide >> (bits - count - 1);   // the count + 1 bits that pass the sign
                over = top != 0 && top != (uint64_t(1) << (count + 1)) - 1;
            }
        }
    } else if (arith) {
        int64_t s = sign_extend(v, size);
        carry = ((s >> std::min(count - 1, 63u)) & 1) != 0;
        res = uint32_t(s >> std::min(count, 63u)) & m;
    } else {
        carry = count <= bits && ((wide >> (count - 1)) & 1);
        res = count < bits ? uint32_t(wide >> count) : 0;
    }
    c.nz = sign_extend(res, size);
    c.vc = uint8_t(carry | over << 1);
    c.x = carry;
    return res;
}

// Shifts and rotates of a value of size bytes by count (0 to 63): the
// result, with the flags as the 68000 sets them. kind: 0 AS, 1 LS, 2 ROX,
// 3 RO; left or right.
uint32_t shift(core &c, uint32_t v, uint32_t size, unsigned kind, bool left, unsigned count) {
    uint32_t m = mask_of(size), msb = msb_of(size);
    v &= m;
    if (kind < 2 && count != 0) return shift_arith(c, v, size, kind == 0, left, count);
    bool x = c.x, carry = false, over = false;
    for (unsigned i = 0; i < count; ++i) {
        bool out = left ? (v & msb) : (v & 1);
        uint32_t in = 0;
        switch (kind) {
        case 0: in = left ? 0 : (v & msb); break;
        case 1: in = 0; break;
        case 2: in = x ? (left ? 1 : msb) : 0; break;
        default: in = out ? (left ? 1 : msb) : 0; break;
        }
        uint32_t before = v;
        v = left ? ((v << 1) & m) | in : (v >> 1) | in;
        if (kind == 0 && left && ((before ^ v) & msb)) over = true;
        carry = out;
        if (kind != 3) x = out;
    }
    uint8_t cv = 0;
    if (kind == 2) {
        c.x = x;
        cv = x;   // ROX: C is X afterwards, also for a count of 0
    } else if (count != 0) {
        cv = carry;
        if (kind != 3) c.x = x;
    }
    c.vc = uint8_t(cv | over << 1);
    c.nz = sign_extend(v, size);
    return v;
}


// AS or LS (kind K 0 or 1, left or not) of data register r by 1 to
// 8 * S - 1, the usual case, without the general shift.
template <uint32_t S, unsigned K, bool L> [[gnu::always_inline]] inline void shift_short(core &c, unsigned r, unsigned count) {
    constexpr unsigned bits = 8 * S;
    uint32_t v = c.r.d[r] & mask_of(S);
    int32_t sv = sign_extend(v, S);
    uint32_t res, carry, over = 0;
    if constexpr (L) {
        res = v << count;
        carry = (v >> (bits - count)) & 1;
        if constexpr (K == 0) {   // V: the count + 1 bits that pass the sign not all equal
            int32_t top = sv >> (bits - 1 - count);
            over = uint32_t(top + 1) > 1;
        }
    } else if constexpr (K == 0) {
        res = uint32_t(sv >> count);
        carry = uint32_t(sv >> (count - 1)) & 1;
    } else {
        res = v >> count;
        carry = (v >> (count - 1)) & 1;
    }
    res &= mask_of(S);
    c.nz = sign_extend(res, S);
    c.vc = uint8_t(carry | over << 1);
    c.x = uint8_t(carry);
    put(c, {operand::dreg, r, 0}, S, res);
}

// The same per size, kind and direction.
template <uint32_t S, unsigned K, bool L> [[gnu::flatten]] void op_shift_t(core &c, uint16_t op) {
    unsigned count = (op >> 9) & 7;
    if (op & 0x0020) count = c.r.d[count] & 63;
    else if (count == 0) count = 8;
    add_time(c, 2 * int(count), 0);
    unsigned r = op & 7;
    if (K < 2 && count - 1 < 8 * S - 1) return shift_short<S, K, L>(c, r, count);
    uint32_t v = shift(c, c.r.d[r], S, K, L, count);
    put(c, {operand::dreg, r, 0}, S, v);
}

// AS and LS by an immediate count N, whose time (2 per bit) the table has.
template <uint32_t S, unsigned K, bool L, unsigned N> [[gnu::flatten]] void op_shift_imm(core &c, uint16_t op) {
    if constexpr (N < 8 * S) shift_short<S, K, L>(c, op & 7, N);
    else put(c, {operand::dreg, op & 7u, 0}, S, shift(c, c.r.d[op & 7], S, K, L, N));
}

// Indexed by size slot * 8 + kind * 2 + left.
template <size_t... I> constexpr std::array<handlers, 24> shift_row(std::index_sequence<I...>) {
    return {hx_plain<op_shift_t<(1u << (I / 8)), unsigned(I / 2 % 4), bool(I % 2)>>...};
}
const std::array<handlers, 24> shift_handlers = shift_row(std::make_index_sequence<24>{});
// Indexed by size slot * 32 + kind * 16 + left * 8 + count - 1 (AS and LS).
template <size_t... I> constexpr std::array<handlers, 96> shift_imm_row(std::index_sequence<I...>) {
    return {hx_plain<op_shift_imm<(1u << (I / 32)), unsigned(I / 16 % 2), bool(I / 8 % 2), unsigned(I % 8 + 1)>>...};
}
const std::array<handlers, 96> shift_imm_handlers = shift_imm_row(std::make_index_sequence<96>{});

void op_shift_memory(core &c, uint16_t op) {
    operand o = ea_of(c, op, 2);
    put(c, o, 2, shift(c, get(c, o, 2), 2, (op >> 9) & 3, op & 0x0100, 1));
}

// ------------------------------------------------------------ the table

// Time of an instruction from the 68000 tables: clock cycles, and bus
// accesses (reads and writes) of which the byte-wide ones are counted as
// they happen.
struct timing {
    int cycles = 0, bus = 0;
};

timing operator+(timing a, timing b) { return {a.cycles + b.cycles, a.bus + b.bus}; }

// Effective address calculation time, by mode index, for byte or word and
// for long operands.
constexpr timing ea_word[12] = {{0, 0}, {0, 0}, {4, 1}, {4, 1}, {6, 1}, {8, 2},
                                {10, 2}, {8, 2}, {12, 3}, {8, 2}, {10, 2}, {4, 1}};
constexpr timing ea_long[12] = {{0, 0}, {0, 0}, {8, 2}, {8, 2}, {10, 2}, {12, 3},
                                {14, 3}, {12, 3}, {16, 4}, {12, 3}, {14, 3}, {8, 2}};
// MOVE's destination part, by mode index.
constexpr timing move_dest_word[9] = {{0, 0}, {0, 0}, {4, 1}, {4, 1}, {4, 1}, {8, 2}, {10, 2}, {8, 2}, {12, 3}};
constexpr timing move_dest_long[9] = {{0, 0}, {0, 0}, {8, 2}, {8, 2}, {8, 2}, {12, 3}, {14, 3}, {12, 3}, {16, 4}};
// JMP, JSR, LEA, PEA and the fixed part of MOVEM, by control mode index
// ((An), d16(An), d8(An,Xn), abs.w, abs.l, d16(PC), d8(PC,Xn)); MOVEM's
// (An)+ and -(An) take the (An) time.
constexpr int control_slot[12] = {-1, -1, 0, 0, 0, 1, 2, 3, 4, 5, 6, -1};
constexpr timing jmp_time[7] = {{8, 2}, {10, 2}, {14, 3}, {10, 2}, {12, 3}, {10, 2}, {14, 3}};
constexpr timing jsr_time[7] = {{16, 4}, {18, 4}, {22, 4}, {18, 4}, {20, 5}, {18, 4}, {22, 4}};
constexpr timing lea_time[7] = {{4, 1}, {8, 2}, {12, 2}, {8, 2}, {12, 3}, {8, 2}, {12, 2}};
constexpr timing pea_time[7] = {{12, 3}, {16, 4}, {20, 4}, {16, 4}, {20, 5}, {16, 4}, {20, 4}};
constexpr timing movem_in_time[7] = {{12, 3}, {16, 4}, {18, 4}, {16, 4}, {20, 5}, {16, 4}, {18, 4}};
constexpr timing movem_out_time[7] = {{8, 2}, {12, 3}, {14, 3}, {12, 3}, {16, 4}, {0, 0}, {0, 0}};

timing ea_time(uint16_t op, uint32_t size) {
    int i = ea_index(op);
    return i < 0 ? timing{} : size == 4 ? ea_long[i] : ea_word[i];
}

// Dn, An or #imm as the operand.
bool register_or_immediate(uint16_t op) {
    int i = ea_index(op);
    return i == 0 || i == 1 || i == 11;
}

struct decoded {
    handlers run = hx<op_illegal, flow::stop>;
    timing time{34, 0};   // illegal: 34(4/3), the accesses added when it raises
    bool legal = false;
};

decoded legal(handlers run, timing time) { return {run, time, true}; }

decoded privileged() { return {hx<op_privileged, flow::stop>, {34, 0}, true}; }

// The standard operations between an operand and a data register.
decoded decode_alu_to_reg(uint16_t op, int kind, bool cmp) {
    uint32_t size = size_field(op);
    int si = ea_index(op);
    if (si < 0) return {};
    handlers run = alu_handlers[kind][size_slot(size)][si];
    timing t = size == 4 ? timing{6, 1} : timing{4, 1};
    if (size == 4 && !cmp && register_or_immediate(op)) t = {8, 1};
    return legal(run, t + ea_time(op, size));
}

decoded decode_alu_to_ea(uint16_t op, handlers run, int kind) {
    uint32_t size = size_field(op);
    run = from_grid(to_ea_grids[kind], op, run);
    if (((op >> 3) & 7) == 0) return legal(run, size == 4 ? timing{8, 1} : timing{4, 1});   // EOR Dn,Dn
    return legal(run, (size == 4 ? timing{12, 3} : timing{8, 2}) + ea_time(op, size));
}

decoded decode_address(uint16_t op, handlers run, bool cmp) {
    uint32_t size = (op & 0x0100) ? 4 : 2;
    timing t = cmp ? timing{6, 1} : size == 2 ? timing{8, 1} : register_or_immediate(op) ? timing{8, 1} : timing{6, 1};
    return legal(run, t + ea_time(op, size));
}

decoded decode_immediate(uint16_t op, handlers run, unsigned which) {
    // which: 0 ORI, 1 ANDI, 2 SUBI, 3 ADDI, 5 EORI, 6 CMPI
    static constexpr int grid_of[7] = {3, 2, 1, 0, -1, 4, 5};
    run = from_grid(immediate_grids[grid_of[which]], op, run);
    uint32_t size = size_field(op);
    bool to_reg = ((op >> 3) & 7) == 0;
    timing t;
    if (which == 6) t = size == 4 ? (to_reg ? timing{14, 3} : timing{12, 3}) : timing{8, 2};
    else if (size == 4) t = to_reg ? timing{which == 1 ? 14 : 16, 3} : timing{20, 5};
    else t = to_reg ? timing{8, 2} : timing{12, 3};
    return legal(run, t + (to_reg ? timing{} : ea_time(op, size)));
}

// Read-modify-write operations on one operand (CLR, NEG, NEGX, NOT).
decoded decode_single(uint16_t op, handlers run) {
    uint32_t size = size_field(op);
    if (((op >> 3) & 7) == 0) return legal(run, size == 4 ? timing{6, 1} : timing{4, 1});
    return legal(run, (size == 4 ? timing{12, 3} : timing{8, 2}) + ea_time(op, size));
}

decoded decode_group0(uint16_t op) {
    unsigned mode = (op >> 3) & 7;
    if (op & 0x0100) {
        if (mode == 1) return legal(hx<op_movep>, (op & 0x0040) ? timing{24, 6} : timing{16, 4});
        unsigned kind = (op >> 6) & 3;
        if (!ea_allowed(op, kind == 0 ? m_data : m_data_alt)) return {};
        static constexpr timing on_reg[4] = {{6, 1}, {8, 1}, {10, 1}, {8, 1}};
        if (mode == 0) return legal(hx<op_bit<false>>, on_reg[kind]);
        return legal(hx<op_bit<false>>, (kind == 0 ? timing{4, 1} : timing{8, 2}) + ea_time(op, 1));
    }
    unsigned which = (op >> 9) & 7, size = (op >> 6) & 3;
    if (which == 4) {   // bit operations with an immediate bit number
        unsigned kind = size;
        if (!ea_allowed(op, kind == 0 ? m_data & ~(1u << 11) : m_data_alt)) return {};
        static constexpr timing on_reg[4] = {{10, 2}, {12, 2}, {14, 2}, {12, 2}};
        if (mode == 0) return legal(hx<op_bit<true>>, on_reg[kind]);
        return legal(hx<op_bit<true>>, (kind == 0 ? timing{8, 2} : timing{12, 3}) + ea_time(op, 1));
    }
    if ((op & 0x00FF) == 0x003C && (which == 0 || which == 1 || which == 5)) {   // to CCR
        handlers h = which == 0   ? hx<op_alu_ccr<alu::or_>>
                    : which == 1 ? hx<op_alu_ccr<alu::and_>>
                                 : hx<op_alu_ccr<alu::eor>>;
        return legal(h, {20, 3});
    }
    if ((op & 0x00FF) == 0x007C && (which == 0 || which == 1 || which == 5)) return privileged();   // to SR
    if (size == 3 || !ea_allowed(op, m_data_alt)) return {};
    switch (which) {
    case 0: return decode_immediate(op, hx<op_alu_immediate<alu::or_>>, which);
    case 1: return decode_immediate(op, hx<op_alu_immediate<alu::and_>>, which);
    case 2: return decode_immediate(op, hx<op_alu_immediate<alu::sub>>, which);
    case 3: return decode_immediate(op, hx<op_alu_immediate<alu::add>>, which);
    case 5: return decode_immediate(op, hx<op_alu_immediate<alu::eor>>, which);
    case 6: return decode_immediate(op, hx<op_alu_immediate<alu::cmp>>, which);
    default: return {};
    }
}

decoded decode_move(uint16_t op) {
    static constexpr uint32_t sizes[4] = {0, 1, 4, 2};
    uint32_t size = sizes[op >> 12];
    unsigned dmode = (op >> 6) & 7, dreg = (op >> 9) & 7;
    int di = mode_index(dmode, dreg);
    if (!ea_allowed(op, size == 1 ? m_data : m_all)) return {};
    timing src = timing{4, 1} + ea_time(op, size);
    if (dmode == 1) return size == 1 ? decoded{} : legal(movea_grid[size_slot(size)][ea_index(op)], src);
    if (di < 0 || !(m_data_alt >> di & 1)) return {};
    int si = ea_index(op);
    if (si < 0) return {};
    handlers h = move_handlers[size_slot(size)][si][di];
    return legal(h, src + (size == 4 ? move_dest_long[di] : move_dest_word[di]));
}

decoded decode_group4(uint16_t op) {
    unsigned mode = (op >> 3) & 7, size = (op >> 6) & 3;
    int ci = control_slot[ea_index(op) < 0 ? 11 : ea_index(op)];
    if (op & 0x0100) {
        if (size == 2 && ea_allowed(op, m_data)) return legal(hx<op_chk>, timing{10, 1} + ea_time(op, 2));
        if (size == 3 && ea_allowed(op, m_control)) return legal(control_handlers[0][ea_index(op)], lea_time[ci]);
        return {};
    }
    switch ((op >> 8) & 15) {
    case 0x0:
        if (size == 3) {
            if (!ea_allowed(op, m_data_alt)) return {};
            return legal(hx<op_move_from_sr>, mode == 0 ? timing{6, 1} : timing{8, 2} + ea_time(op, 2));
        }
        return ea_allowed(op, m_data_alt) ? decode_single(op, hx<op_negx>) : decoded{};
    case 0x2:
        return size != 3 && ea_allowed(op, m_data_alt) ? decode_single(op, from_grid(clr_grid, op, hx<op_clr>)) : decoded{};
    case 0x4:
        if (size == 3) return ea_allowed(op, m_data) ? legal(hx<op_move_to_ccr>, timing{12, 2} + ea_time(op, 2)) : decoded{};
        return ea_allowed(op, m_data_alt) ? decode_single(op, hx<op_neg>) : decoded{};
    case 0x6:
        if (size == 3) return ea_allowed(op, m_data) ? privileged() : decoded{};
        return ea_allowed(op, m_data_alt) ? decode_single(op, hx<op_not>) : decoded{};
    case 0x8:
        if (size == 0) {
            if (!ea_allowed(op, m_data_alt)) return {};
            return legal(hx<op_nbcd>, mode == 0 ? timing{6, 1} : timing{8, 2} + ea_time(op, 1));
        }
        if (mode == 0) return legal(size == 1 ? hx_plain<op_swap> : hx_plain<op_ext>, {4, 1});
        if (size == 1) return ea_allowed(op, m_control) ? legal(control_handlers[1][ea_index(op)], pea_time[ci]) : decoded{};
        if (!ea_allowed(op, m_control_alt | 1u << 4)) return {};
        if (mode == 4) return legal(size == 3 ? hx<op_movem_push<4>> : hx<op_movem_push<2>>, movem_out_time[ci]);
        return legal(hx<op_movem>, movem_out_time[ci]);
    case 0xA:
        if (op == 0x4AFC) return {hx<op_illegal, flow::stop>, {34, 0}, true};
        if (!ea_allowed(op, m_data_alt)) return {};
        if (size == 3) return legal(hx<op_tas>, mode == 0 ? timing{4, 1} : timing{10, 2} + ea_time(op, 1));
        return legal(from_grid(tst_grid, op, hx<op_tst>), timing{4, 1} + ea_time(op, size_field(op)));
    case 0xC:
        if (size < 2 || !ea_allowed(op, m_control | 1u << 3)) return {};
        if (mode == 3) return legal(size == 3 ? hx<op_movem_pop<4>> : hx<op_movem_pop<2>>, movem_in_time[ci]);
        return legal(hx<op_movem>, movem_in_time[ci]);
    case 0xE:
        if (size == 3) return ea_allowed(op, m_control) ? legal(control_handlers[2][ea_index(op)], jmp_time[ci]) : decoded{};
        if (size == 2) return ea_allowed(op, m_control) ? legal(control_handlers[3][ea_index(op)], jsr_time[ci]) : decoded{};
        if (size == 0) return {};
        if ((op & 0xFFF0) == 0x4E40) return legal(hx<op_trap, flow::stop>, {34, 7});
        if ((op & 0xFFF8) == 0x4E50) return legal(hx<op_link>, {16, 4});
        if ((op & 0xFFF8) == 0x4E58) return legal(hx<op_unlk>, {12, 3});
        if ((op & 0xFFF0) == 0x4E60) return privileged();   // MOVE USP
        switch (op) {
        case 0x4E70: case 0x4E72: case 0x4E73: return privileged();   // RESET, STOP, RTE
        case 0x4E71: return legal(hx_plain<op_nop>, {4, 1});
        case 0x4E75: return legal(handlers{op_rts, exec_rts, true}, {16, 4});
        case 0x4E76: return legal(hx<op_trapv>, {4, 1});
        case 0x4E77: return legal(hx<op_rtr, flow::jump>, {20, 5});
        default: return {};
        }
    default:
        return {};
    }
}

decoded decode_group5(uint16_t op) {
    unsigned mode = (op >> 3) & 7;
    uint32_t size = size_field(op);
    if (((op >> 6) & 3) == 3) {
        if (mode == 1) return legal(dbcc_handlers[(op >> 8) & 15], {12, 2});
        if (!ea_allowed(op, m_data_alt)) return {};
        return legal(hx<op_scc>, mode == 0 ? timing{4, 1} : timing{8, 2} + ea_time(op, 1));
    }
    if (!ea_allowed(op, m_alterable) || (mode == 1 && size == 1)) return {};
    handlers addq = from_grid(addq_subq_grids[(op >> 8) & 1], op, hx<op_addq_subq>);
    if (mode == 0) return legal(addq, size == 4 ? timing{8, 1} : timing{4, 1});
    if (mode == 1) return legal(addq, {8, 1});
    return legal(addq, (size == 4 ? timing{12, 3} : timing{8, 2}) + ea_time(op, size));
}

decoded decode_branch(uint16_t op) {
    unsigned cc = (op >> 8) & 15;
    bool word = (op & 0xFF) == 0;
    handlers h = bcc_handlers[word][cc];
    if (cc == 0) return legal(h, {10, 2});
    if (cc == 1) return legal(h, {18, 4});
    return legal(h, word ? timing{12, 2} : timing{8, 1});
}

// Groups 8, 9, B, C and D: OR/DIV/SBCD, SUB, CMP/EOR, AND/MUL/ABCD/EXG, ADD.
decoded decode_arith(uint16_t op) {
    unsigned group = op >> 12, opmode = (op >> 6) & 7, mode = (op >> 3) & 7;
    if (opmode == 3 || opmode == 7) {
        switch (group) {
        case 0x8: case 0xC:
            if (!ea_allowed(op, m_data)) return {};
            if (group == 0x8) return legal(hx<op_div>, ea_time(op, 2));
            return legal(hx<op_mul>, timing{38, 1} + ea_time(op, 2));
        case 0x9: return ea_allowed(op, m_all) ? decode_address(op, address_handler(1, op), false) : decoded{};
        case 0xB: return ea_allowed(op, m_all) ? decode_address(op, address_handler(2, op), true) : decoded{};
        default: return ea_allowed(op, m_all) ? decode_address(op, address_handler(0, op), false) : decoded{};
        }
    }
    uint32_t size = size_field(op);
    if (opmode < 3) {
        bool logic = group == 0x8 || group == 0xC;
        if (!ea_allowed(op, logic || size == 1 ? m_data : m_all)) return {};
        switch (group) {
        case 0x8: return decode_alu_to_reg(op, 3, false);
        case 0x9: return decode_alu_to_reg(op, 1, false);
        case 0xB: return decode_alu_to_reg(op, 4, true);
        case 0xC: return decode_alu_to_reg(op, 2, false);
        default: return decode_alu_to_reg(op, 0, false);
        }
    }
    // opmode 4..6: register to memory, or the two-register forms.
    if (group == 0xB) {
        if (mode == 1) return legal(hx<op_cmpm>, size == 4 ? timing{20, 5} : timing{12, 3});
        if (!ea_allowed(op, m_data_alt)) return {};
        return decode_alu_to_ea(op, hx<op_alu_to_ea<alu::eor>>, 4);
    }
    if (mode < 2) {
        bool memory = mode == 1;
        switch (group) {
        case 0x8: case 0xC:
            if (opmode == 4) {
                handlers h = group == 0x8 ? hx<op_bcd<true>> : hx<op_bcd<false>>;
                return legal(h, memory ? timing{18, 4} : timing{6, 1});
            }
            if (group == 0xC) {
                if ((op & 0x01F8) == 0x0140 || (op & 0x01F8) == 0x0148 || (op & 0x01F8) == 0x0188)
                    return legal(hx_plain<op_exg>, {6, 1});
            }
            return {};
        default: {
            handlers h = group == 0x9 ? hx<op_addx<true>> : hx<op_addx<false>>;
            if (size == 4) return legal(h, memory ? timing{30, 7} : timing{8, 1});
            return legal(h, memory ? timing{18, 4} : timing{4, 1});
        }
        }
    }
    if (!ea_allowed(op, m_mem_alt)) return {};
    switch (group) {
    case 0x8: return decode_alu_to_ea(op, hx<op_alu_to_ea<alu::or_>>, 3);
    case 0x9: return decode_alu_to_ea(op, hx<op_alu_to_ea<alu::sub>>, 1);
    case 0xC: return decode_alu_to_ea(op, hx<op_alu_to_ea<alu::and_>>, 2);
    default: return decode_alu_to_ea(op, hx<op_alu_to_ea<alu::add>>, 0);
    }
}

decoded decode_shift(uint16_t op) {
    if (((op >> 6) & 3) == 3) {
        if ((op & 0x0800) || !ea_allowed(op, m_mem_alt)) return {};
        return legal(hx<op_shift_memory>, timing{8, 2} + ea_time(op, 2));
    }
    timing t = size_field(op) == 4 ? timing{8, 1} : timing{6, 1};
    unsigned kind = (op >> 3) & 3, left = (op >> 8) & 1;
    if (!(op & 0x0020) && kind < 2) {   // AS, LS by 1 to 8: 2 cycles per bit
        unsigned count = ((op >> 9) & 7) ? (op >> 9) & 7 : 8;
        handlers h = shift_imm_handlers[size_slot(size_field(op)) * 32 + kind * 16 + left * 8 + count - 1];
        return legal(h, t + timing{2 * int(count), 0});
    }
    return legal(shift_handlers[size_slot(size_field(op)) * 8 + kind * 2 + left], t);
}

decoded decode(uint16_t op) {
    switch (op >> 12) {
    case 0x0: return decode_group0(op);
    case 0x1: case 0x2: case 0x3: return decode_move(op);
    case 0x4: return decode_group4(op);
    case 0x5: return decode_group5(op);
    case 0x6: return decode_branch(op);
    case 0x7: return (op & 0x0100) ? decoded{} : legal(hx_plain<op_moveq>, {4, 1});
    case 0xA: return {hx<op_line_a, flow::stop>, {34, 0}, false};
    case 0xE: return decode_shift(op);
    case 0xF: return {hx<op_line_f, flow::stop>, {34, 0}, false};
    default: return decode_arith(op);
    }
}

// Extension words of an effective address for an operand of size bytes.
uint32_t ea_words(unsigned mode, unsigned reg, uint32_t size) {
    if (mode == 5 || mode == 6) return 1;
    if (mode != 7) return 0;
    switch (reg) {
    case 0: case 2: case 3: return 1;
    case 1: return 2;
    case 4: return size == 4 ? 2 : 1;
    default: return 0;
    }
}

// The length in words of a 68000 instruction, from its first word (1 for
// those that raise an exception before reading more).
uint32_t insn_words(uint16_t op) {
    unsigned mode = (op >> 3) & 7, reg = op & 7, opmode = (op >> 6) & 7, size_bits = (op >> 6) & 3;
    uint32_t size = size_field(op);
    auto ea = [&](uint32_t s) { return ea_words(mode, reg, s); };
    switch (op >> 12) {
    case 0x0:
        if (op & 0x0100) return mode == 1 ? 2 : 1 + ea(mode == 0 ? 4 : 1);   // MOVEP, bit operations
        if (((op >> 9) & 7) == 4) return 2 + ea(1);                            // bit number, then the operand
        if ((op & 0x00BF) == 0x003C) return 2;                                 // to CCR, to SR
        return 1 + (size == 4 ? 2 : 1) + ea(size);
    case 0x1: case 0x2: case 0x3: {
        static constexpr uint32_t sizes[4] = {0, 1, 4, 2};
        uint32_t s = sizes[op >> 12];
        return 1 + ea(s) + ea_words((op >> 6) & 7, (op >> 9) & 7, s);
    }
    case 0x4:
        if (op & 0x0100) return 1 + ea(opmode == 6 ? 2 : 4);   // CHK, LEA
        switch ((op >> 8) & 15) {
        case 0x0: case 0x4: case 0x6: return 1 + ea(size_bits == 3 ? 2 : size);
        case 0x2: return 1 + ea(size);
        case 0x8:
            if (size_bits == 0) return 1 + ea(1);   // NBCD
            if (mode == 0) return 1;                // SWAP, EXT
            if (size_bits == 1) return 1 + ea(4);   // PEA
            return 2 + ea(size_bits == 3 ? 4 : 2);  // MOVEM
        case 0xA:
            if (op == 0x4AFC) return 1;
            return 1 + ea(size_bits == 3 ? 1 : size);
        case 0xC: return 2 + ea(size_bits == 3 ? 4 : 2);
        case 0xE:
            if (size_bits >= 2) return 1 + ea(4);   // JSR, JMP
            if ((op & 0xFFF8) == 0x4E50 || op == 0x4E72) return 2;   // LINK, STOP
            return 1;
        default: return 1;
        }
    case 0x5:
        if (size_bits == 3) return mode == 1 ? 2 : 1 + ea(1);   // DBcc, Scc
        return 1 + ea(size);
    case 0x6: return (op & 0xFF) == 0 ? 2 : 1;
    case 0x7: case 0xA: case 0xF: return 1;
    case 0xE: return size_bits == 3 ? 1 + ea(2) : 1;
    default:
        if (opmode == 3 || opmode == 7) {
            if ((op >> 12) == 0x8 || (op >> 12) == 0xC) return 1 + ea(2);   // DIV, MUL
            return 1 + ea(opmode == 7 ? 4 : 2);                             // SUBA, CMPA, ADDA
        }
        if (opmode < 3) return 1 + ea(size);
        if ((op >> 12) == 0xB) return mode == 1 ? 1 : 1 + ea(size);   // CMPM, EOR
        return mode < 2 ? 1 : 1 + ea(size);
    }
}

struct table {
    entry e[65536];
    bool legal[65536];
    table() {
        for (uint32_t op = 0; op < 65536; ++op) {
            decoded d = decode(uint16_t(op));
            e[op] = {d.run.raw, d.run.cached, uint64_t(d.time.cycles) | uint64_t(d.time.bus) << 32,
                     uint8_t(d.run.raw == op_illegal || d.run.raw == op_privileged ? 1 : insn_words(uint16_t(op))),
                     d.run.ends};
            legal[op] = d.legal;
        }
    }
};

const table &the_table() {
    static const table *t = [] {
        const table *made = new table;
        entries = made->e;
        return made;
    }();
    return *t;
}

// The window's whole pages, for a core whose pages were never mapped.
void map_window(memory &m) {
    uint32_t from = (m.base + 0xFFF) & ~0xFFFu;
    uint64_t end = (uint64_t(m.base) + m.bytes.size()) & ~uint64_t(0xFFF);
    if (end > from) map(m, from, uint32_t(end - from), true);
    m.mapped = true;
}

// Decodes the straight run of instructions from pc (whose page is readable)
// into the page's slots, up to an instruction that may jump, the page's
// end, or a slot decoded before; an instruction that crosses into the next
// page gets a slot that sends it to memory. Counts and times of the runs
// are summed from the end back. Returns pc's slot.
slot *decode_run(core &c, uint32_t pc) {
    if (!c.code.d) c.code.d = new decoded_code;
    code_page *&pp = c.code.d->page[pc >> page_shift];
    if (!pp) {
        pp = new code_page;
        uint32_t page_pc = pc & ~0xFFFu;
        for (uint32_t i = 0; i <= page_slots; ++i) pp->s[i] = {exec_stale, 0, 0, page_pc + 2 * i, 0, 0, {}, 1, sizeof(slot), no_entry};
        pp->s[page_slots].run = exec_outside;
        std::memset(pp->starts, 0, sizeof pp->starts);
        std::memset(pp->covered, 0, sizeof pp->covered);
    }
    code_page &p = *pp;
    mark_code(c, pc);
    const uint8_t *bytes = c.mem.bytes.data() + ((pc & ~0xFFFu) - c.mem.base);
    auto word_at = [&](uint32_t i) { return uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]); };
    uint16_t run[page_slots];
    uint32_t n = 0;
    for (uint32_t i = (pc & 0xFFF) >> 1; i < page_slots && p.s[i].run == exec_stale;) {
        slot &s = p.s[i];
        uint16_t op = word_at(i);
        const entry &e = entries[op];
        p.starts[i / 64] |= uint64_t(1) << (i % 64);
        if (i + e.words > page_slots) {   // crosses into the next page
            s.run = exec_outside;
            s.rest_n = 0;
            s.rest_cost = 0;
            break;
        }
        s.run = e.cached;
        s.cost = e.cost;
        s.op = op;
        s.words = e.words;
        s.step = uint8_t(e.words * sizeof(slot));
        for (uint32_t k = 1; k < e.words; ++k) s.ext[k - 1] = word_at(i + k);
        branch_target(s);
        for (uint32_t k = 0; k < e.words; ++k) p.covered[(i + k) / 64] |= uint64_t(1) << ((i + k) % 64);
        mark_code(c, s.pc);
        mark_code(c, s.pc + 0x10);   // the words after it
        run[n++] = uint16_t(i);
        if (e.ends) break;
        i += e.words;
    }
    for (uint32_t k = n; k-- > 0;) {
        slot &s = p.s[run[k]];
        const slot *next = entries[s.op].ends ? nullptr : &p.s[run[k] + s.words];
        s.rest_n = 1 + (next ? next->rest_n : 0);
        s.rest_cost = s.cost + (next ? next->rest_cost : 0);
        s.enter_n = s.rest_n;
    }
    return &p.s[(pc & 0xFFF) >> 1];
}

// The words after a store ahead of the running instruction were fetched
// before the store: the instruction at prefetch_at runs from the old ones,
// and memory keeps what was stored (unless that instruction stores there
// again).
void run_prefetched(core &c) {
    c.prefetch_stale = false;
    if (c.r.pc != c.prefetch_at) {   // the store was followed by a jump
        run_from_memory(c);
        return;
    }
    uint8_t *p = c.mem.bytes.data() + ((c.prefetch_at & address_mask) - c.mem.base);
    uint8_t stored[4], old[4];
    std::memcpy(stored, p, 4);
    std::memcpy(old, c.prefetch_old, 4);
    std::memcpy(p, old, 4);
    auto restore = [&] {
        for (int i = 0; i < 4; ++i)
            if (p[i] == old[i]) p[i] = stored[i];
    };
    try {
        run_from_memory(c);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace

void map(memory &m, uint32_t from, uint32_t len, bool writable) {
    uint64_t end = uint64_t(from) + len;
    for (uint64_t a = from & ~0xFFFu; a < end && a <= address_mask; a += 0x1000) {
        uint8_t &f = m.page[a >> page_shift];
        f = uint8_t(page_read | (f & page_code));
        if (writable) f |= (f & page_code) ? page_write : page_write | page_store;
    }
    m.mapped = true;
}

bool implemented(uint16_t opcode) { return the_table().legal[opcode]; }

void wrote(core &c, uint32_t addr, uint32_t len) { forget_code(c, addr & address_mask, len); }

namespace {

constexpr uint64_t max_chunk = uint64_t(1) << 20;
constexpr uint32_t chain_length = 64;

// Adds the instruction that ran from pc, taking spent, to the profile.
inline void profile_one(core &c, uint32_t pc, uint64_t spent) {
    uint32_t slot_no = (pc - c.profile_base) >> 1;
    if (slot_no < c.profile_insns.size()) {
        ++c.profile_insns[slot_no];
        c.profile_cycles[slot_no] += (spent & 0xFFFFFFFF) + 4 * (spent >> 32);
    }
}

// Runs up to count instructions, at most max_chunk (so that the run's cost
// fits its sum): straight runs of decoded instructions where the count
// left holds them all, else one instruction at a time.
int run_chunk(core &c, uint64_t count) {
    the_table();
    // Instructions are counted as the count left goes down: what was
    // counted and not run is given back to it.
    const uint64_t counted = c.insn_count;
    c.left = count;
    c.event = vec_none;
    c.insn_pc = c.r.pc;
    c.host = reinterpret_cast<uintptr_t>(c.mem.bytes.data()) - c.mem.base;
    set_sr(c, c.r.sr);
    const bool profiling = !c.profile_insns.empty();
    bool whole = false;   // in a straight run counted as a whole
    uint64_t held = 0;    // the count left, while a jump runs on its own
    slot one[6];          // an instruction that runs on its own, and the end after it
    c.cur = nullptr;
    try {
        while (c.left != 0 && c.event == vec_none) {
            uint32_t pc = c.r.pc;
            uint64_t before = c.cost;
            const slot *s = nullptr;
            if (!c.prefetch_stale && !(pc & 1) && pc <= address_mask && (c.mem.page[pc >> page_shift] & page_read)) {
                code_page *p = c.code.d ? c.code.d->page[pc >> page_shift] : nullptr;
                s = p ? &p->s[(pc & 0xFFF) >> 1] : nullptr;
                if (!s || s->run == exec_stale) s = decode_run(c, pc);
                if (s->run == exec_outside) s = nullptr;
            }
            if (!s) {   // from memory
                --c.left;
                if (c.prefetch_stale) run_prefetched(c);
                else run_from_memory(c);
                if (profiling) profile_one(c, pc, c.cost - before);
                continue;
            }
            if (s->rest_n > c.left || profiling) {   // one instruction, from its slot
                --c.left;
                c.cost += s->cost;
                if (entries[s->op].ends) {   // with no count left a jump goes no further
                    held = c.left;
                    c.left = 0;
                    c.chain = 1;
                    s->run(c, s);
                    c.left = held;
                    held = 0;
                } else {   // a copy of the slot, the end of a straight run after it
                    one[0] = *s;
                    for (uint32_t k = 1; k <= s->words; ++k)
                        one[k] = {exec_outside, 0, 0, s->pc + 2 * k, 0, 0, {}, 1, sizeof(slot), no_entry};
                    c.chain = 2;
                    one[0].run(c, one);
                }
                c.cur = nullptr;
                if (profiling) profile_one(c, pc, c.cost - before);
                continue;
            }
            c.left -= s->rest_n;
            c.cost += s->rest_cost;
            whole = true;
            do {
                c.chain = chain_length;
                s = s->run(c, s);
            } while (s);
            whole = false;
            c.cur = nullptr;
        }
    } catch (const fault &f) {
        if (f.vector == vec_bus_error || f.vector == vec_address_error) add_time(c, 50, 7);   // 50(4/7)
        uint32_t pc = c.insn_pc;
        c.insn_count = counted + (count - c.left - held);
        if (const slot *cur = c.cur) {
            pc = cur->pc;
            if (whole) {   // the rest of the straight run did not run
                c.insn_count -= cur->rest_n - 1;
                c.cost -= cur->rest_cost - cur->cost;
            }
        }
        c.r.pc = pc;
        c.fault_pc = pc;
        c.fault_address = f.address;
        c.fault_size = f.size;
        c.fault_access = f.kind;
        uint32_t a = pc & address_mask;
        c.fault_opcode = 0;
        if (!(a & 1) && (c.mem.page[a >> page_shift] & page_read))
            c.fault_opcode = uint16_t(c.mem.bytes[a - c.mem.base] << 8 | c.mem.bytes[a - c.mem.base + 1]);
        c.left = 0;
        settle_cost(c);
        c.r.sr = get_sr(c);
        return f.vector;
    }
    c.insn_count = counted + (count - c.left);
    settle_cost(c);
    c.r.sr = get_sr(c);
    return c.event;
}

} // namespace

int run(core &c, uint64_t count) {
    if (!c.mem.mapped) map_window(c.mem);
    for (;;) {
        uint64_t n = std::min(count, max_chunk);
        int v = run_chunk(c, n);
        count -= n;
        if (v != vec_none || count == 0) return v;
    }
}

int step(core &c) { return run(c, 1); }

} // namespace core68k
