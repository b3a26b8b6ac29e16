// The 68000 core: a table of 65,536 handlers built once from the encodings
// below, each handler reading its operands from the opcode's fields.
//
// Condition codes follow the 68000 manual. Where it calls a flag undefined
// (N and Z after a division overflow), the core leaves it as it was.
#include "core68k.h"

#include <array>
#include <utility>

namespace core68k {

namespace {

// A fault inside an instruction: thrown to step, which reports it.
struct fault {
    int vector;
    uint32_t address;
};

using handler = void (*)(core &, uint16_t);

// ------------------------------------------------------------ memory

constexpr uint32_t address_mask = 0x00FFFFFF;   // the 68000's 24 address lines

uint8_t *at(core &c, uint32_t addr, uint32_t size) {
    addr &= address_mask;
    if (size > 1 && (addr & 1)) throw fault{vec_address_error, addr};
    uint32_t off = addr - c.mem.base;
    if (addr < c.mem.base || uint64_t(off) + size > c.mem.bytes.size()) throw fault{vec_bus_error, addr};
    return c.mem.bytes.data() + off;
}

uint32_t read(core &c, uint32_t addr, uint32_t size) {
    const uint8_t *p = at(c, addr, size);
    switch (size) {
    case 1: return p[0];
    case 2: return uint32_t(p[0] << 8 | p[1]);
    default: return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
}

void write(core &c, uint32_t addr, uint32_t size, uint32_t v) {
    uint8_t *p = at(c, addr, size);
    for (uint32_t i = 0; i < size; ++i) p[i] = uint8_t(v >> (8 * (size - 1 - i)));
}

uint32_t fetch16(core &c) {
    uint32_t v = read(c, c.r.pc, 2);
    c.r.pc += 2;
    return v;
}

uint32_t fetch32(core &c) {
    uint32_t hi = fetch16(c);
    return hi << 16 | fetch16(c);
}

// ------------------------------------------------------------ sizes and flags

constexpr uint32_t mask_of(uint32_t size) { return size == 1 ? 0xFF : size == 2 ? 0xFFFF : 0xFFFFFFFF; }
constexpr uint32_t msb_of(uint32_t size) { return size == 1 ? 0x80 : size == 2 ? 0x8000 : 0x80000000; }

int32_t sign_extend(uint32_t v, uint32_t size) {
    return size == 1 ? int8_t(v) : size == 2 ? int16_t(v) : int32_t(v);
}

// N and Z from the result, V and C cleared (moves, logic, tests).
void flags_logic(core &c, uint32_t v, uint32_t size) {
    c.r.sr &= ~(flag_n | flag_z | flag_v | flag_c);
    if (v & msb_of(size)) c.r.sr |= flag_n;
    if ((v & mask_of(size)) == 0) c.r.sr |= flag_z;
}

// d + s; X too unless it is a comparison-like operation.
uint32_t add_flags(core &c, uint32_t d, uint32_t s, uint32_t size) {
    uint32_t m = mask_of(size), msb = msb_of(size);
    uint32_t res = (d + s) & m;
    bool carry = ((s & d) | (~res & d) | (s & ~res)) & msb;
    bool over = ((s ^ res) & (d ^ res)) & msb;
    c.r.sr &= ~(flag_n | flag_z | flag_v | flag_c | flag_x);
    if (res & msb) c.r.sr |= flag_n;
    if (res == 0) c.r.sr |= flag_z;
    if (over) c.r.sr |= flag_v;
    if (carry) c.r.sr |= flag_c | flag_x;
    return res;
}

// d - s; with_x false for comparisons, which leave X alone.
uint32_t sub_flags(core &c, uint32_t d, uint32_t s, uint32_t size, bool with_x) {
    uint32_t m = mask_of(size), msb = msb_of(size);
    d &= m;
    s &= m;
    uint32_t res = (d - s) & m;
    bool borrow = ((s & ~d) | (res & ~d) | (s & res)) & msb;
    bool over = ((s ^ d) & (res ^ d)) & msb;
    c.r.sr &= ~(flag_n | flag_z | flag_v | flag_c | (with_x ? flag_x : 0));
    if (res & msb) c.r.sr |= flag_n;
    if (res == 0) c.r.sr |= flag_z;
    if (over) c.r.sr |= flag_v;
    if (borrow) c.r.sr |= flag_c | (with_x ? flag_x : 0);
    return res;
}

bool condition(const core &c, unsigned cc) {
    uint16_t sr = c.r.sr;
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

// ------------------------------------------------------------ effective addresses

// Addressing modes numbered 0..11: Dn, An, (An), (An)+, -(An), d16(An),
// d8(An,Xn), abs.w, abs.l, d16(PC), d8(PC,Xn), #imm.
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
operand decode_ea(core &c, unsigned mode, unsigned reg, uint32_t size) {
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
            uint32_t base = c.r.pc;
            return {operand::mem, 0, base + uint32_t(int16_t(fetch16(c)))};
        }
        case 3: {
            uint32_t base = c.r.pc;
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

uint32_t get(core &c, const operand &o, uint32_t size) {
    switch (o.kind) {
    case operand::dreg: return c.r.d[o.reg] & mask_of(size);
    case operand::areg: return c.r.a[o.reg] & mask_of(size);
    case operand::mem: return read(c, o.addr, size);
    default: return o.addr;
    }
}

void put(core &c, const operand &o, uint32_t size, uint32_t v) {
    uint32_t m = mask_of(size);
    switch (o.kind) {
    case operand::dreg: c.r.d[o.reg] = (c.r.d[o.reg] & ~m) | (v & m); break;
    case operand::areg: c.r.a[o.reg] = v; break;
    case operand::mem: write(c, o.addr, size, v); break;
    default: break;
    }
}

operand ea_of(core &c, uint16_t op, uint32_t size) { return decode_ea(c, (op >> 3) & 7, op & 7, size); }

// Size field 00/01/10 of most instructions.
uint32_t size_field(uint16_t op) { return 1u << ((op >> 6) & 3); }

// ------------------------------------------------------------ instructions

void op_move(core &c, uint16_t op) {
    static constexpr uint32_t sizes[4] = {0, 1, 4, 2};
    uint32_t size = sizes[op >> 12];
    operand src = ea_of(c, op, size);
    uint32_t v = get(c, src, size);
    operand dst = decode_ea(c, (op >> 6) & 7, (op >> 9) & 7, size);
    put(c, dst, size, v);
    flags_logic(c, v, size);
}

void op_movea(core &c, uint16_t op) {
    uint32_t size = (op >> 12) == 3 ? 2 : 4;
    uint32_t v = get(c, ea_of(c, op, size), size);
    c.r.a[(op >> 9) & 7] = uint32_t(sign_extend(v, size));
}

void op_moveq(core &c, uint16_t op) {
    uint32_t v = uint32_t(int32_t(int8_t(op)));
    c.r.d[(op >> 9) & 7] = v;
    flags_logic(c, v, 4);
}

// ADD, SUB, AND, OR, EOR and CMP between a data register and an operand.
enum class alu { add, sub, and_, or_, eor, cmp };

uint32_t alu_apply(core &c, alu kind, uint32_t d, uint32_t s, uint32_t size) {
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

template <alu kind> void op_alu_to_reg(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    uint32_t s = get(c, ea_of(c, op, size), size);
    unsigned r = (op >> 9) & 7;
    uint32_t res = alu_apply(c, kind, c.r.d[r] & mask_of(size), s, size);
    if (kind != alu::cmp) put(c, {operand::dreg, r, 0}, size, res);
}

template <alu kind> void op_alu_to_ea(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    operand o = ea_of(c, op, size);
    uint32_t d = get(c, o, size);
    put(c, o, size, alu_apply(c, kind, d, c.r.d[(op >> 9) & 7] & mask_of(size), size));
}

// ADDA, SUBA, CMPA: the source sign-extended to 32 bits.
template <alu kind> void op_alu_address(core &c, uint16_t op) {
    uint32_t size = (op & 0x0100) ? 4 : 2;
    uint32_t s = uint32_t(sign_extend(get(c, ea_of(c, op, size), size), size));
    uint32_t &a = c.r.a[(op >> 9) & 7];
    if (kind == alu::add) a += s;
    else if (kind == alu::sub) a -= s;
    else sub_flags(c, a, s, 4, false);
}

template <alu kind> void op_alu_immediate(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    uint32_t s = size == 4 ? fetch32(c) : fetch16(c) & mask_of(size);
    operand o = ea_of(c, op, size);
    uint32_t d = get(c, o, size);
    uint32_t res = alu_apply(c, kind, d, s, size);
    if (kind != alu::cmp) put(c, o, size, res);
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

void op_scc(core &c, uint16_t op) {
    operand o = ea_of(c, op, 1);
    if (o.kind == operand::mem) read(c, o.addr, 1);   // the 68000 reads before it writes
    put(c, o, 1, condition(c, (op >> 8) & 15) ? 0xFF : 0);
}

void op_dbcc(core &c, uint16_t op) {
    uint32_t base = c.r.pc;
    int32_t disp = int16_t(fetch16(c));
    if (condition(c, (op >> 8) & 15)) return;
    uint32_t &d = c.r.d[op & 7];
    uint16_t count = uint16_t(d - 1);
    d = (d & 0xFFFF0000) | count;
    if (count != 0xFFFF) {
        uint32_t target = base + uint32_t(disp);
        if (target & 1) throw fault{vec_address_error, target};
        c.r.pc = target;
    }
}

void op_bcc(core &c, uint16_t op) {
    uint32_t base = c.r.pc;
    int32_t disp = int8_t(op);
    if (disp == 0) disp = int16_t(fetch16(c));
    unsigned cc = (op >> 8) & 15;
    bool bsr = cc == 1;
    if (!bsr && !condition(c, cc)) return;
    uint32_t target = base + uint32_t(disp);
    if (target & 1) throw fault{vec_address_error, target};
    if (bsr) {
        c.r.a[7] -= 4;
        write(c, c.r.a[7], 4, c.r.pc);
    }
    c.r.pc = target;
}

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

void op_lea(core &c, uint16_t op) { c.r.a[(op >> 9) & 7] = ea_of(c, op, 4).addr; }

void op_pea(core &c, uint16_t op) {
    uint32_t a = ea_of(c, op, 4).addr;
    c.r.a[7] -= 4;
    write(c, c.r.a[7], 4, a);
}

void jump_to(core &c, uint32_t target) {
    if (target & 1) throw fault{vec_address_error, target};
    c.r.pc = target;
}

void op_jmp(core &c, uint16_t op) { jump_to(c, ea_of(c, op, 4).addr); }

void op_jsr(core &c, uint16_t op) {
    uint32_t target = ea_of(c, op, 4).addr;
    if (target & 1) throw fault{vec_address_error, target};
    c.r.a[7] -= 4;
    write(c, c.r.a[7], 4, c.r.pc);
    c.r.pc = target;
}

void op_rts(core &c, uint16_t) {
    uint32_t target = read(c, c.r.a[7], 4);
    c.r.a[7] += 4;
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
    uint32_t v = read(c, c.r.a[r], 4);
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

void op_mul(core &c, uint16_t op) {
    uint32_t s = get(c, ea_of(c, op, 2), 2);
    uint32_t &d = c.r.d[(op >> 9) & 7];
    uint32_t res = (op & 0x0100) ? uint32_t(int32_t(int16_t(d)) * int32_t(int16_t(s))) : (d & 0xFFFF) * s;
    d = res;
    flags_logic(c, res, 4);
}

void op_div(core &c, uint16_t op) {
    uint32_t s = get(c, ea_of(c, op, 2), 2);
    uint32_t &d = c.r.d[(op >> 9) & 7];
    if (s == 0) throw fault{vec_zero_divide, 0};
    c.r.sr &= ~flag_c;
    if (op & 0x0100) {
        int64_t q = int64_t(int32_t(d)) / int16_t(s), r = int64_t(int32_t(d)) % int16_t(s);
        if (q < -32768 || q > 32767) {
            c.r.sr |= flag_v;
            return;
        }
        d = uint32_t(r & 0xFFFF) << 16 | uint32_t(q & 0xFFFF);
        flags_logic(c, uint32_t(q), 2);
    } else {
        uint32_t q = d / s, r = d % s;
        if (q > 0xFFFF) {
            c.r.sr |= flag_v;
            return;
        }
        d = r << 16 | q;
        flags_logic(c, q, 2);
    }
}

void op_trap(core &, uint16_t op) { throw fault{vec_trap0 + (op & 15), 0}; }
void op_illegal(core &, uint16_t) { throw fault{vec_illegal, 0}; }
void op_line_a(core &, uint16_t) { throw fault{vec_line_a, 0}; }
void op_line_f(core &, uint16_t) { throw fault{vec_line_f, 0}; }
void op_unimplemented(core &, uint16_t) { throw fault{vec_unimplemented, 0}; }

// Shifts and rotates of a value of size bytes by count (0 to 63): the
// result, with the flags as the 68000 sets them. kind: 0 AS, 1 LS, 2 ROX,
// 3 RO; left or right.
uint32_t shift(core &c, uint32_t v, uint32_t size, unsigned kind, bool left, unsigned count) {
    uint32_t m = mask_of(size), msb = msb_of(size);
    v &= m;
    bool x = c.r.sr & flag_x, carry = false, over = false;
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
    c.r.sr &= ~(flag_n | flag_z | flag_v | flag_c);
    if (kind == 2) {
        c.r.sr = (c.r.sr & ~flag_x) | (x ? flag_x : 0);
        if (x) c.r.sr |= flag_c;   // ROX: C is X afterwards, also for a count of 0
    } else if (count != 0) {
        if (carry) c.r.sr |= flag_c;
        if (kind != 3) c.r.sr = (c.r.sr & ~flag_x) | (x ? flag_x : 0);
    }
    if (over) c.r.sr |= flag_v;
    if (v & msb) c.r.sr |= flag_n;
    if (v == 0) c.r.sr |= flag_z;
    return v;
}

void op_shift_register(core &c, uint16_t op) {
    uint32_t size = size_field(op);
    unsigned count = (op >> 9) & 7;
    if (op & 0x0020) count = c.r.d[count] & 63;
    else if (count == 0) count = 8;
    unsigned r = op & 7;
    uint32_t v = shift(c, c.r.d[r], size, (op >> 3) & 3, op & 0x0100, count);
    put(c, {operand::dreg, r, 0}, size, v);
}

void op_shift_memory(core &c, uint16_t op) {
    operand o = ea_of(c, op, 2);
    put(c, o, 2, shift(c, get(c, o, 2), 2, (op >> 9) & 3, op & 0x0100, 1));
}

// ------------------------------------------------------------ the table

struct encoding {
    uint16_t mask, value;
    handler run;
    bool (*valid)(uint16_t);   // nullptr: every opcode matching mask/value
};

bool any_source(uint16_t op, uint32_t size) {
    // An as a source only for word and long operations.
    return ea_allowed(op, size == 1 ? m_data : m_all);
}

bool v_move(uint16_t op) {
    static constexpr uint32_t sizes[4] = {0, 1, 4, 2};
    uint32_t size = sizes[op >> 12];
    unsigned dmode = (op >> 6) & 7, dreg = (op >> 9) & 7;
    int di = mode_index(dmode, dreg);
    return dmode != 1 && di >= 0 && (m_data_alt >> di & 1) && any_source(op, size);
}
bool v_movea(uint16_t op) { return ((op >> 12) == 2 || (op >> 12) == 3) && ea_allowed(op, m_all); }
bool v_to_reg(uint16_t op) { return any_source(op, size_field(op)); }
bool v_to_reg_data(uint16_t op) { return ea_allowed(op, m_data); }
bool v_mem_alt(uint16_t op) { return ea_allowed(op, m_mem_alt); }
bool v_data_alt(uint16_t op) { return ea_allowed(op, m_data_alt); }
bool v_all(uint16_t op) { return ea_allowed(op, m_all); }
bool v_data(uint16_t op) { return ea_allowed(op, m_data); }
bool v_control(uint16_t op) { return ea_allowed(op, m_control); }
bool v_addq(uint16_t op) {
    return ea_allowed(op, m_alterable) && !(((op >> 3) & 7) == 1 && size_field(op) == 1);
}
bool v_scc(uint16_t op) { return ((op >> 3) & 7) != 1 && ea_allowed(op, m_data_alt); }

constexpr encoding encodings[] = {
    {0xFFFF, 0x4AFC, op_illegal, nullptr},
    {0xF000, 0xA000, op_line_a, nullptr},
    {0xF000, 0xF000, op_line_f, nullptr},
    {0xC1C0, 0x0040, op_movea, v_movea},   // MOVEA.W/.L (size 11 or 10, destination mode 1)
    {0xC000, 0x0000, op_move, v_move},     // size 00 is no move: v_move refuses it
    {0xF100, 0x7000, op_moveq, nullptr},
    // ADD, SUB, CMP, AND, OR (to a register), ADDA, SUBA, CMPA
    {0xF1C0, 0xD000, op_alu_to_reg<alu::add>, v_to_reg}, {0xF1C0, 0xD040, op_alu_to_reg<alu::add>, v_to_reg},
    {0xF1C0, 0xD080, op_alu_to_reg<alu::add>, v_to_reg},
    {0xF1C0, 0x9000, op_alu_to_reg<alu::sub>, v_to_reg}, {0xF1C0, 0x9040, op_alu_to_reg<alu::sub>, v_to_reg},
    {0xF1C0, 0x9080, op_alu_to_reg<alu::sub>, v_to_reg},
    {0xF1C0, 0xB000, op_alu_to_reg<alu::cmp>, v_to_reg}, {0xF1C0, 0xB040, op_alu_to_reg<alu::cmp>, v_to_reg},
    {0xF1C0, 0xB080, op_alu_to_reg<alu::cmp>, v_to_reg},
    {0xF1C0, 0xC000, op_alu_to_reg<alu::and_>, v_to_reg_data}, {0xF1C0, 0xC040, op_alu_to_reg<alu::and_>, v_to_reg_data},
    {0xF1C0, 0xC080, op_alu_to_reg<alu::and_>, v_to_reg_data},
    {0xF1C0, 0x8000, op_alu_to_reg<alu::or_>, v_to_reg_data}, {0xF1C0, 0x8040, op_alu_to_reg<alu::or_>, v_to_reg_data},
    {0xF1C0, 0x8080, op_alu_to_reg<alu::or_>, v_to_reg_data},
    {0xF0C0, 0xD0C0, op_alu_address<alu::add>, v_all},
    {0xF0C0, 0x90C0, op_alu_address<alu::sub>, v_all},
    {0xF0C0, 0xB0C0, op_alu_address<alu::cmp>, v_all},
    // ADD, SUB, AND, OR, EOR from a register to memory (EOR also to Dn)
    {0xF1C0, 0xD100, op_alu_to_ea<alu::add>, v_mem_alt}, {0xF1C0, 0xD140, op_alu_to_ea<alu::add>, v_mem_alt},
    {0xF1C0, 0xD180, op_alu_to_ea<alu::add>, v_mem_alt},
    {0xF1C0, 0x9100, op_alu_to_ea<alu::sub>, v_mem_alt}, {0xF1C0, 0x9140, op_alu_to_ea<alu::sub>, v_mem_alt},
    {0xF1C0, 0x9180, op_alu_to_ea<alu::sub>, v_mem_alt},
    {0xF1C0, 0xC100, op_alu_to_ea<alu::and_>, v_mem_alt}, {0xF1C0, 0xC140, op_alu_to_ea<alu::and_>, v_mem_alt},
    {0xF1C0, 0xC180, op_alu_to_ea<alu::and_>, v_mem_alt},
    {0xF1C0, 0x8100, op_alu_to_ea<alu::or_>, v_mem_alt}, {0xF1C0, 0x8140, op_alu_to_ea<alu::or_>, v_mem_alt},
    {0xF1C0, 0x8180, op_alu_to_ea<alu::or_>, v_mem_alt},
    {0xF1C0, 0xB100, op_alu_to_ea<alu::eor>, v_data_alt}, {0xF1C0, 0xB140, op_alu_to_ea<alu::eor>, v_data_alt},
    {0xF1C0, 0xB180, op_alu_to_ea<alu::eor>, v_data_alt},
    // immediate forms (not to CCR or SR)
    {0xFF00, 0x0000, op_alu_immediate<alu::or_>, v_data_alt},
    {0xFF00, 0x0200, op_alu_immediate<alu::and_>, v_data_alt},
    {0xFF00, 0x0400, op_alu_immediate<alu::sub>, v_data_alt},
    {0xFF00, 0x0600, op_alu_immediate<alu::add>, v_data_alt},
    {0xFF00, 0x0A00, op_alu_immediate<alu::eor>, v_data_alt},
    {0xFF00, 0x0C00, op_alu_immediate<alu::cmp>, v_data_alt},
    {0xF0F8, 0x50C8, op_dbcc, nullptr},
    {0xF0C0, 0x50C0, op_scc, v_scc},
    {0xF000, 0x5000, op_addq_subq, v_addq},   // size 11 is Scc/DBcc, matched above
    {0xF000, 0x6000, op_bcc, nullptr},
    {0xFF00, 0x4200, op_clr, v_data_alt}, {0xFF00, 0x4400, op_neg, v_data_alt},
    {0xFF00, 0x4600, op_not, v_data_alt}, {0xFF00, 0x4A00, op_tst, v_data_alt},
    {0xFFB8, 0x4880, op_ext, nullptr},
    {0xFFF8, 0x4840, op_swap, nullptr},
    {0xFFC0, 0x4840, op_pea, v_control},
    {0xF1C0, 0x41C0, op_lea, v_control},
    {0xFFC0, 0x4EC0, op_jmp, v_control},
    {0xFFC0, 0x4E80, op_jsr, v_control},
    {0xFFFF, 0x4E75, op_rts, nullptr},
    {0xFFFF, 0x4E71, op_nop, nullptr},
    {0xFFF8, 0x4E50, op_link, nullptr},
    {0xFFF8, 0x4E58, op_unlk, nullptr},
    {0xFFF0, 0x4E40, op_trap, nullptr},
    {0xF1F8, 0xC140, op_exg, nullptr}, {0xF1F8, 0xC148, op_exg, nullptr}, {0xF1F8, 0xC188, op_exg, nullptr},
    {0xF0C0, 0xC0C0, op_mul, v_data},
    {0xF0C0, 0x80C0, op_div, v_data},
    {0xF8C0, 0xE0C0, op_shift_memory, v_mem_alt},
    {0xF000, 0xE000, op_shift_register, nullptr},   // size 11 is a memory shift, matched above
};

bool matches(const encoding &e, uint16_t op) {
    if ((op & e.mask) != e.value) return false;
    // Size field 11 belongs to other instructions for these families.
    if ((e.run == op_addq_subq || e.run == op_shift_register || e.run == op_clr || e.run == op_neg ||
         e.run == op_not || e.run == op_tst) && ((op >> 6) & 3) == 3)
        return false;
    if ((e.mask == 0xFF00) && (e.value & 0xF000) == 0 && ((op >> 6) & 3) == 3) return false;
    if (e.run == op_move && (op >> 12) == 0) return false;
    return !e.valid || e.valid(op);
}

struct table {
    std::array<handler, 65536> run;
    table() {
        for (uint32_t op = 0; op < 65536; ++op) {
            run[op] = op_unimplemented;
            for (const auto &e : encodings) {
                // The first pattern that matches with valid operands wins;
                // one whose operands are not valid leaves the opcode to the
                // later ones (ABCD, SUBX, CMPM ... share their patterns).
                if (matches(e, uint16_t(op))) {
                    run[op] = e.run;
                    break;
                }
            }
        }
    }
};

const table &handlers() {
    static const table t;
    return t;
}

} // namespace

bool implemented(uint16_t opcode) { return handlers().run[opcode] != op_unimplemented; }

int step(core &c) {
    registers saved = c.r;
    uint32_t pc = c.r.pc;
    try {
        uint16_t op = uint16_t(fetch16(c));
        handlers().run[op](c, op);
        ++c.insn_count;
        return vec_none;
    } catch (const fault &f) {
        if (f.vector >= vec_trap0 && f.vector < vec_trap0 + 16) {
            ++c.insn_count;   // a trap has run; the caller serves it and goes on after it
            return f.vector;
        }
        if (f.vector == vec_unimplemented) c.r = saved;
        c.r.pc = pc;
        c.fault_pc = pc;
        c.fault_address = f.address;
        return f.vector;
    }
}

} // namespace core68k
