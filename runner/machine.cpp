// The emulated 68000: Unicorn engine set-up, the job's memory, the hooks that
// turn what a 68000 would refuse into reported faults, and the run loop.
#include "qlrun.h"

#include <algorithm>
#include <bigendian.h>
#include <cinttypes>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <ctime>
#include <unicorn/unicorn.h>

namespace qlrun {

machine the_machine;

namespace {

constexpr size_t checked_slots = 1u << 16;
constexpr uint32_t not_checked = 1;   // odd: never an instruction address
constexpr uint32_t scratch_page = 0x1000;
constexpr uint64_t check_interval = 1u << 20;   // instructions between looks at the clock
constexpr uint64_t insns_per_frame = 10000;     // a wait of 1/50 s counts as this many
constexpr uint64_t frame_ns = 20000000;

// What the runner needs to know of each processor: the engine's model number
// (this Unicorn's numbers are one below its header's names: 0 is the 68000),
// whether it has a floating-point unit, whether word and long accesses must be
// even (only the 68000; later processors allow misaligned data), and whether
// TRAPV and RTR exist (not on ColdFire) and must be finished by the runner,
// whose engine refuses both.
struct cpu_facts {
    cpu_model cpu;
    const char *name;
    int engine_model;
    bool fpu;
    bool even_data;
    bool trapv_and_rtr;
};

constexpr cpu_facts cpu_table[] = {
    {cpu_model::m68000, "68000", 0, false, true, true},
    {cpu_model::m68020, "68020", 1, false, false, true},
    {cpu_model::m68030, "68030", 2, false, false, true},
    {cpu_model::m68040, "68040", 3, true, false, true},
    {cpu_model::coldfire, "coldfire", 6, false, false, false},
};

const cpu_facts &facts(cpu_model cpu) {
    for (const auto &f : cpu_table)
        if (f.cpu == cpu) return f;
    return cpu_table[0];
}

bool is_68000() { return the_machine.settings.cpu == cpu_model::m68000; }

// The check for processors after the 68000, whose engine models decide
// legality themselves: the engine gives the 68020 and 68030 a floating-point
// unit they do not have (coprocessor 1 instructions are line F there), and
// lets user mode read the status register, which is privileged from the
// 68010 on.
int check_later_instruction(uint16_t op) {
    const cpu_facts &f = facts(the_machine.settings.cpu);
    if (f.cpu == cpu_model::coldfire) return 0;
    if (!f.fpu && (op & 0xFE00) == 0xF200) return vec_line_f;
    if ((op & 0xFFC0) == 0x40C0) return vec_privilege;
    return 0;
}

const char *vector_name(int v) {
    switch (v) {
    case vec_bus_error: return "bus error";
    case vec_address_error: return "address error";
    case vec_illegal: return "illegal instruction";
    case vec_zero_divide: return "division by zero";
    case vec_chk: return "CHK exception";
    case vec_trapv: return "TRAPV exception";
    case vec_privilege: return "privilege violation";
    case vec_line_a: return "line 1010 emulator (unimplemented instruction)";
    case vec_line_f: return "line 1111 emulator (unimplemented instruction)";
    default: return "exception";
    }
}

int vector_status(int v) {
    switch (v) {
    case vec_bus_error: return status_bus_error;
    case vec_address_error: return status_address_error;
    case vec_illegal: return status_illegal;
    case vec_zero_divide: return status_zero_divide;
    case vec_chk: return status_chk;
    case vec_trapv: return status_trapv;
    case vec_privilege: return status_privilege;
    case vec_line_a: return status_line_a;
    case vec_line_f: return status_line_f;
    default: return status_illegal;
    }
}

std::string hex32(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "$%08" PRIX32, v);
    return b;
}

uint32_t round_up(uint32_t v, uint32_t to) { return (v + to - 1) / to * to; }

region *find_region(uint32_t addr) {
    for (auto &r : the_machine.regions)
        if (addr >= r.map_base && addr - r.map_base < r.map_size) return &r;
    return nullptr;
}

void add_region(const region &r) {
    auto &v = the_machine.regions;
    v.insert(std::upper_bound(v.begin(), v.end(), r,
                              [](const region &a, const region &b) { return a.map_base < b.map_base; }),
             r);
}

uint16_t opcode_at(uint32_t pc) {
    uint8_t b[2] = {0, 0};
    uc_mem_read(the_machine.uc, pc, b, 2);
    return uint16_t((b[0] << 8) | b[1]);
}

// An instruction at an address not yet known to be legal: a fetch from an odd
// address, or (once per address) the 68000 instruction check.
[[gnu::noinline]] void check_new_instruction(uint32_t a, uint32_t size) {
    machine &m = the_machine;
    if (a & 1) {
        raise_fault(vec_address_error, a, "instruction fetch at odd address");
        return;
    }
    uint8_t bytes[10];
    unsigned n = std::min<uint32_t>(size, sizeof bytes) / 2;
    if (uc_mem_read(m.uc, a, bytes, n * 2) != UC_ERR_OK) return;
    uint16_t words[5];
    for (unsigned i = 0; i < n; ++i) words[i] = uint16_t((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    int v = 0;
    if (is_68000()) {
        v = check_68000_instruction(words, n);
        if (v == 0 && size > 10) v = vec_illegal;   // longer than any 68000 instruction
    } else {
        v = check_later_instruction(words[0]);
    }
    // A short branch to an odd address faults only when taken; the engine
    // raises an illegal instruction for it, and that path decides.
    if (v != 0 && v != vec_address_error) {
        char d[32];
        std::snprintf(d, sizeof d, "opcode $%04X", words[0]);
        raise_fault(v, a, d);
        return;
    }
    m.checked[(a >> 1) & (checked_slots - 1)] = a;
}

void stop_with(stop_kind kind, uint32_t pc) {
    machine &m = the_machine;
    if (m.stop.kind == stop_kind::none) {
        m.stop.kind = kind;
        m.stop.pc = pc;
    }
    stop_engine();
}

uint64_t running_ns() {
    machine &m = the_machine;
    return now_ns() - m.start_ns - m.waited_ns;
}

bool time_is_up() {
    uint32_t limit = the_machine.settings.time_limit;
    return limit != 0 && running_ns() >= uint64_t(limit) * 1000000000u;
}

void plan_next_check() {
    machine &m = the_machine;
    uint64_t next = m.insn_count + check_interval;
    m.check_at.store(std::min(next, m.settings.insn_limit), std::memory_order_relaxed);
}

// Stops the engine before the instruction at a; the run loop starts it
// again there, with a fresh translation.
bool restart_at(uint32_t a) {
    machine &m = the_machine;
    m.changed_code.restart = true;
    m.changed_code.restart_pc = a;
    uc_emu_stop(m.uc);
    return true;
}

// The instruction at a comes after a store into the running block. Returns
// whether the engine stops before it.
bool after_changed_code(uint32_t a) {
    machine &m = the_machine;
    auto &cc = m.changed_code;
    using phase = machine::code_phase;
    uint32_t after = a - cc.saved_from;
    if (cc.phase == phase::stored && after >= 2 && after + 4 <= sizeof cc.saved) {
        cc.window = a;
        std::memcpy(cc.old_words, cc.saved + after, 4);
        uc_mem_read(m.uc, a, cc.new_words, 4);
        if (std::memcmp(cc.new_words, cc.old_words, 4) != 0) {
            // The prefetched words changed: run them once as they were.
            cc.phase = phase::old_ready;
            cc.swap_in_old = true;
            return restart_at(a);
        }
        cc.phase = phase::restart_next;
        return false;
    }
    if (cc.phase == phase::old_ready && a == cc.window) {
        cc.phase = phase::old_running;   // the old words run now
        return false;
    }
    if (cc.phase == phase::old_running || cc.phase == phase::old_ready) cc.swap_in_new = true;
    cc.phase = phase::none;
    return restart_at(a);
}

// The run loop's part of a restart: the old or new prefetched words go into
// memory, the engine forgets its translations of them, and they are checked
// again before they run.
void restart_changed_code() {
    machine &m = the_machine;
    auto &cc = m.changed_code;
    if (cc.swap_in_old || cc.swap_in_new) {
        uc_mem_write(m.uc, cc.window, cc.swap_in_old ? cc.old_words : cc.new_words, 4);
        forget_checked(cc.window, 4);
    }
    uc_ctl_remove_cache(m.uc, uint64_t(cc.window & ~1u) - std::min<uint32_t>(cc.window & ~1u, 64),
                        uint64_t(cc.window) + 64);
    cc.swap_in_old = cc.swap_in_new = false;
    cc.restart = false;
    set_reg(UC_M68K_REG_PC, cc.restart_pc);
}

// The slow path of the instruction hook: the instruction limit, a signal,
// the time limit, output waiting to be written, and code the job changed.
// Returns whether the job stops before the instruction at a. With code
// changed, every instruction comes here until the job has been restarted.
[[gnu::noinline]] bool checkpoint(uint32_t a) {
    machine &m = the_machine;
    if (m.signal_seen) {
        stop_with(stop_kind::signal, a);
        return true;
    }
    if (m.insn_count >= m.settings.insn_limit) {
        stop_with(stop_kind::limit, a);
        return true;
    }
    if (m.changed_code.phase != machine::code_phase::none) {
        if (after_changed_code(a)) return true;
        m.check_at.store(0, std::memory_order_relaxed);
        return false;
    }
    if (time_is_up()) {
        stop_with(stop_kind::time_limit, a);
        return true;
    }
    if (!m.out_buffer.empty() && !flush_output()) {
        uc_emu_stop(m.uc);
        return true;
    }
    plan_next_check();
    return false;
}

// Every instruction passes here before it runs: the instruction limit and
// the address of the instruction for fault messages. The cache of checked
// addresses holds only even addresses, so an odd one always takes the slow
// path. The engine's own program counter is not kept up to date within a
// translated block, so this per-instruction hook is what names the faulting
// instruction and makes the limit exact.
void on_code(uc_engine *, uint64_t address, uint32_t size, void *) {
    machine &m = the_machine;
    uint32_t a = uint32_t(address);
    if (m.insn_count >= m.check_at.load(std::memory_order_relaxed) && checkpoint(a)) return;
    ++m.insn_count;
    m.last_pc = a;
    if (m.checked[(a >> 1) & (checked_slots - 1)] != a) check_new_instruction(a, size);
}

[[gnu::noinline]] void odd_access(uc_mem_type type, uint32_t address, int size) {
    char d[80];
    std::snprintf(d, sizeof d, "%s %s at odd address $%08" PRIX32, size == 2 ? "word" : "long",
                  type == UC_MEM_WRITE ? "write" : "read", address);
    raise_fault(vec_address_error, the_machine.last_pc, d);
}

// A store into the running block after the running instruction (this hook
// runs before the store): the words a 68000 would already have fetched after
// the storing instruction are kept as they are, and the instruction hook
// takes its slow path from the next instruction on.
[[gnu::noinline]] void code_changed() {
    machine &m = the_machine;
    auto &cc = m.changed_code;
    if (cc.phase != machine::code_phase::stored) {
        // The engine does not give the instruction's length: keep the bytes
        // that can follow it, and find the words when the next one starts.
        cc.phase = machine::code_phase::stored;
        cc.saved_from = m.last_pc;
        uc_mem_read(m.uc, cc.saved_from, cc.saved, sizeof cc.saved);
    }
    m.check_at.store(0, std::memory_order_relaxed);
}

// The translated block about to run: where it ends.
void on_block(uc_engine *, uint64_t address, uint32_t size, void *) {
    the_machine.block_end = uint32_t(address) + size;
}

// Word and long accesses at odd addresses are address errors on the 68000. A
// write over an instruction already found legal (or over its extension
// words, up to 8 bytes after its start) has it checked again when it next
// runs, and the code after the store is translated afresh.
bool on_memory(uc_engine *, uc_mem_type type, uint64_t address, int size, int64_t, void *) {
    uint32_t a = uint32_t(address);
    if (size > 1 && (a & 1) && the_machine.even_data) {
        odd_access(type, a, size);
        return true;
    }
    if (type == UC_MEM_WRITE) {
        machine &m = the_machine;
        auto &c = m.checked;
        for (uint32_t w = (a >= 8 ? a - 8 : 0) & ~1u; w < a + uint32_t(size); w += 2) {
            uint32_t &slot = c[(w >> 1) & (checked_slots - 1)];
            if (slot == w) slot = not_checked;
        }
        if (a + uint32_t(size) > m.last_pc && a < m.block_end) code_changed();
    }
    return true;
}

// Accesses outside the job's memory, and writes to read-only memory.
bool on_bad_memory(uc_engine *, uc_mem_type type, uint64_t address, int, int64_t, void *) {
    const char *what = "access to";
    switch (type) {
    case UC_MEM_READ_UNMAPPED: what = "read of unmapped address"; break;
    case UC_MEM_WRITE_UNMAPPED: what = "write to unmapped address"; break;
    case UC_MEM_FETCH_UNMAPPED: what = "instruction fetch from unmapped address"; break;
    case UC_MEM_WRITE_PROT: what = "write to read-only address"; break;
    default: what = "access to protected address"; break;
    }
    uint32_t pc = type == UC_MEM_FETCH_UNMAPPED ? uint32_t(address) : the_machine.last_pc;
    raise_fault(vec_bus_error, pc, std::string(what) + " " + hex32(uint32_t(address)));
    return false;
}

// Exceptions and traps. TRAP #n is served and resumed after the instruction;
// TRAPV arrives as an illegal instruction whatever the V flag, so it is
// decided from the opcode and the flag. The engine's program counter here is
// not always the instruction's own (CHK gives the address of its second
// word), so the address recorded by the instruction hook is used.
void on_interrupt(uc_engine *, uint32_t intno, void *) {
    uint32_t pc = the_machine.last_pc;
    if (intno >= vec_trap0 && intno < vec_trap0 + 16) {
        serve_trap(int(intno) - vec_trap0, pc);
        return;
    }
    uint16_t op = opcode_at(pc);
    bool finish = facts(the_machine.settings.cpu).trapv_and_rtr && (op == 0x4E76 || op == 0x4E77);
    if (is_68000() && (op & 0xF0FF) == 0x60FF) finish = true;
    if (intno == vec_illegal && finish) {
        // The flags cannot be read or set from inside the hook; the run loop
        // finishes the instruction.
        the_machine.waiting = op == 0x4E76   ? machine::pending::trapv
                              : op == 0x4E77 ? machine::pending::rtr
                                             : machine::pending::odd_branch;
        the_machine.waiting_pc = pc;
        the_machine.waiting_opcode = op;
        uc_emu_stop(the_machine.uc);
        return;
    }
    char d[48];
    std::snprintf(d, sizeof d, "opcode $%04X", op);
    if (intno == vec_address_error && is_68000())
        raise_fault(vec_address_error, pc, std::string(d) + " (68020 extension word format)");
    else
        raise_fault(int(intno), pc, d);
}

// The status register with its condition codes. The engine keeps the flags
// apart and does not give them out with the register, so a MOVE from SR is run
// on a scratch page; registers and the instruction count stay as they were.
uint16_t status_register() {
    machine &m = the_machine;
    if (m.core) return m.core->r.sr;
    // The 68000 reads the whole register in user mode; later processors only
    // the condition codes (move.w ccr,d0), the rest comes from the engine.
    static const uint8_t move_from_sr[] = {0x40, 0xF9, 0x00, 0x00, 0x11, 0x00};   // move.w sr,$1100
    static const uint8_t move_from_ccr[] = {0x42, 0xC0};                           // move.w ccr,d0
    if (!is_68000()) {
        uint32_t pc = reg(UC_M68K_REG_PC), d0 = reg(UC_M68K_REG_D0);
        uint16_t upper = uint16_t(reg(UC_M68K_REG_SR) & 0xFF00);
        uint64_t count = m.insn_count, limit = m.settings.insn_limit;
        stop_state stop = m.stop;
        auto changed = m.changed_code;
        m.changed_code = {};
        m.stop = stop_state{};
        m.settings.insn_limit = UINT64_MAX;
        uint16_t ccr = 0;
        if (uc_mem_map(m.uc, scratch_page, page_size, UC_PROT_ALL) == UC_ERR_OK) {
            uc_mem_write(m.uc, scratch_page, move_from_ccr, sizeof move_from_ccr);
            uc_emu_start(m.uc, scratch_page, scratch_page + sizeof move_from_ccr, 0, 0);
            ccr = uint16_t(reg(UC_M68K_REG_D0) & 0xFF);
            uc_mem_unmap(m.uc, scratch_page, page_size);
            forget_checked(scratch_page, page_size);
        }
        m.stop = stop;
        m.changed_code = changed;
        m.insn_count = count;
        m.settings.insn_limit = limit;
        m.check_at.store(0, std::memory_order_relaxed);
        set_reg(UC_M68K_REG_D0, d0);
        set_reg(UC_M68K_REG_PC, pc);
        return uint16_t(upper | ccr);
    }
    uint32_t pc = reg(UC_M68K_REG_PC);
    uint64_t count = m.insn_count, limit = m.settings.insn_limit;
    stop_state stop = m.stop;
    auto changed = m.changed_code;
    m.changed_code = {};
    m.stop = stop_state{};
    m.settings.insn_limit = UINT64_MAX;
    uint8_t sr[2] = {0, 0};
    if (uc_mem_map(m.uc, scratch_page, page_size, UC_PROT_ALL) == UC_ERR_OK) {
        uc_mem_write(m.uc, scratch_page, move_from_sr, sizeof move_from_sr);
        uc_emu_start(m.uc, scratch_page, scratch_page + sizeof move_from_sr, 0, 0);
        uc_mem_read(m.uc, scratch_page + 0x100, sr, 2);
        uc_mem_unmap(m.uc, scratch_page, page_size);
        forget_checked(scratch_page, page_size);
    }
    m.stop = stop;
    m.changed_code = changed;
    m.insn_count = count;
    m.settings.insn_limit = limit;
    m.check_at.store(0, std::memory_order_relaxed);
    set_reg(UC_M68K_REG_PC, pc);
    return uint16_t((sr[0] << 8) | sr[1]);
}

// Whether condition cc (Bcc numbering) holds for the status register sr.
bool condition_holds(unsigned cc, uint16_t sr) {
    bool c = sr & 1, v = sr & 2, z = sr & 4, n = sr & 8;
    switch (cc) {
    case 0: return true;
    case 1: return false;
    case 2: return !c && !z;
    case 3: return c || z;
    case 4: return !c;
    case 5: return c;
    case 6: return !z;
    case 7: return z;
    case 8: return !v;
    case 9: return v;
    case 10: return !n;
    case 11: return n;
    case 12: return n == v;
    case 13: return n != v;
    case 14: return !z && n == v;
    default: return z || n != v;
    }
}

// RTR, which the engine's 68000 model refuses although it is a user-mode
// instruction of the 68000: the condition codes, then the return address, come
// off the stack.
void return_and_restore_ccr(uint16_t sr) {
    machine &m = the_machine;
    uint32_t sp = reg(UC_M68K_REG_A7);
    uint8_t frame[6];
    if (sp & 1) {
        raise_fault(vec_address_error, m.waiting_pc, "word read at odd address " + hex32(sp));
    } else if (!guest_read(sp, frame, sizeof frame)) {
        raise_fault(vec_bus_error, m.waiting_pc, "read of unmapped address " + hex32(sp));
    } else {
        set_reg(UC_M68K_REG_SR, (sr & 0xFF00u) | (frame[1] & 0x1Fu));
        set_reg(UC_M68K_REG_A7, sp + 6);
        set_reg(UC_M68K_REG_PC, be::get32(frame + 2));
    }
}

// Finishes a TRAPV, an RTR or a short branch with displacement -1 (the engine
// takes it for a 68020 long branch): fault, or go on with the next
// instruction. They arrive as exceptions, after which the engine's flags are
// up to date; after a stop inside a hook they may not be.
void decide_waiting() {
    machine &m = the_machine;
    uint32_t pc = m.waiting_pc;
    uint16_t sr = status_register();
    if (m.waiting == machine::pending::rtr) {
        m.waiting = machine::pending::none;
        return_and_restore_ccr(sr);
        return;
    }
    bool fault = false;
    int vector = vec_trapv;
    const char *detail = "overflow flag set";
    if (m.waiting == machine::pending::trapv) {
        fault = sr & 2;
    } else {
        unsigned cc = (m.waiting_opcode >> 8) & 15;
        fault = cc == 1 || condition_holds(cc, sr);   // BSR is condition 1
        vector = vec_address_error;
        detail = "branch to an odd address";
    }
    m.waiting = machine::pending::none;
    if (fault) {
        m.stop.kind = stop_kind::fault;
        m.stop.vector = vector;
        m.stop.pc = pc;
        m.stop.detail = detail;
    } else {
        set_reg(UC_M68K_REG_PC, pc + 2);
    }
}

// The engine's 68000 model must refuse a 68020 instruction (MULS.L) and the
// later models run it; checked once on a scratch page before the job is
// loaded.
bool model_is_right() {
    uc_engine *uc = the_machine.uc;
    static const uint8_t muls_l[] = {0x4C, 0x00, 0x08, 0x00, 0x4E, 0x71};
    int seen = -1;
    uc_hook h;
    if (uc_mem_map(uc, scratch_page, page_size, UC_PROT_ALL) != UC_ERR_OK) return false;
    uc_mem_write(uc, scratch_page, muls_l, sizeof muls_l);
    uc_hook_add(uc, &h, UC_HOOK_INTR,
                reinterpret_cast<void *>(+[](uc_engine *e, uint32_t intno, void *user) {
                    *static_cast<int *>(user) = int(intno);
                    uc_emu_stop(e);
                }),
                &seen, 1, 0);
    uint32_t sr = 0x2700;
    uc_reg_write(uc, UC_M68K_REG_SR, &sr);
    uc_emu_start(uc, scratch_page, scratch_page + sizeof muls_l, 0, 0);
    uc_hook_del(uc, h);
    uc_mem_unmap(uc, scratch_page, page_size);
    return is_68000() ? seen == vec_illegal : seen == -1;
}

// One argument as the start-up module's parser reads it back byte for byte:
// blanks separate words, and a double or single quote opens a quoted part
// that the same quote closes; the parts of a word join. A word with no blank
// and no quote stands as it is; otherwise it is quoted with double quotes
// (single ones when it holds a double quote), and a word holding both is cut
// into parts at its double quotes, which are quoted with single quotes.
std::string quoted_argument(const std::string &a) {
    bool plain = !a.empty() && a.find_first_of(" \t\"'") == std::string::npos;
    if (plain) return a;
    if (a.find('"') == std::string::npos) return '"' + a + '"';
    if (a.find('\'') == std::string::npos) return '\'' + a + '\'';
    std::string s;
    size_t i = 0;
    while (i < a.size()) {
        size_t j = a.find('"', i);
        if (j == i) {
            j = a.find_first_not_of('"', i);
            if (j == std::string::npos) j = a.size();
            s += '\'' + a.substr(i, j - i) + '\'';
        } else {
            if (j == std::string::npos) j = a.size();
            s += '"' + a.substr(i, j - i) + '"';
        }
        i = j;
    }
    return s;
}

// The command string: the arguments separated by spaces, each quoted as the
// start-up module needs to split it again.
std::string command_string(const std::vector<std::string> &args) {
    std::string s;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) s += ' ';
        s += quoted_argument(args[i]);
    }
    return s;
}

// Puts bytes into mapped memory, read-only pages too (loading the job).
void load_memory(uint32_t addr, const void *src, uint32_t len) {
    machine &m = the_machine;
    if (m.core) {
        std::memcpy(m.core->mem.bytes.data() + addr, src, len);
        core68k::wrote(*m.core, addr, len);
    } else {
        uc_mem_write(m.uc, addr, src, len);
    }
}

bool map_region(region r) {
    if (the_machine.core) {
        core68k::map(the_machine.core->mem, r.map_base, r.map_size, r.writable);
        add_region(r);
        return true;
    }
    uint32_t prot = UC_PROT_READ | UC_PROT_EXEC | (r.writable ? UC_PROT_WRITE : 0);
    if (uc_mem_map(the_machine.uc, r.map_base, r.map_size, prot) != UC_ERR_OK) return false;
    add_region(r);
    return true;
}

// Loads the job as QDOS does: program, data space, and on top of it the
// channel IDs and the command string, pointed to by A7.
bool set_up_job(const exec_image &image, std::string &error) {
    machine &m = the_machine;
    std::string cmd = command_string(m.settings.arguments);
    if (cmd.size() > 0x7FFF) {
        error = "the arguments are too long for a command string";
        return false;
    }
    const uint32_t nchan = 3;
    std::vector<uint8_t> params;
    auto put16 = [&](uint32_t v) { params.push_back(uint8_t(v >> 8)); params.push_back(uint8_t(v)); };
    put16(nchan);
    for (uint32_t i = 0; i < nchan; ++i) {
        uint32_t id = (uint32_t(m.channels[i].tag) << 16) | i;
        put16(id >> 16);
        put16(id & 0xFFFF);
    }
    put16(uint32_t(cmd.size()));
    params.insert(params.end(), cmd.begin(), cmd.end());
    if (params.size() & 1) params.push_back(0);

    uint32_t program = uint32_t(image.bytes.size());
    uint32_t total = program + image.dataspace + uint32_t(params.size());
    region r;
    r.map_base = job_floor;
    r.map_size = round_up(total, page_size);
    r.base = r.map_base + r.map_size - total;
    r.size = total;
    if (uint64_t(r.map_base) + r.map_size > memory_top || !map_region(r)) {
        error = "the program does not fit in memory";
        return false;
    }
    m.job_base = r.base;
    m.job_size = total;
    // The common heap, above the job area with an unmapped page between.
    uint32_t heap_size = round_up(m.settings.heap_limit, page_size);
    if (heap_size > 0) {
        region h;
        h.map_base = h.base = r.map_base + r.map_size + page_size;
        h.map_size = h.size = heap_size;
        h.heap = true;
        if (uint64_t(h.map_base) + heap_size > memory_top || !map_region(h)) {
            error = "the program and a heap of " + std::to_string(heap_size) +
                    " bytes do not fit in memory (-m sets the heap's size)";
            return false;
        }
        heap_init(h.base, h.size);
    } else {
        heap_init(0, 0);
    }
    load_memory(r.base, image.bytes.data(), uint32_t(image.bytes.size()));
    uint32_t a7 = r.base + total - uint32_t(params.size());
    load_memory(a7, params.data(), uint32_t(params.size()));

    uint32_t zero = 0;
    uint32_t sr = 0;   // user mode; the SR goes first, it selects the stack pointer
    set_reg(UC_M68K_REG_SR, sr);
    for (int rr = UC_M68K_REG_D0; rr <= UC_M68K_REG_D7; ++rr) set_reg(rr, zero);
    for (int rr = UC_M68K_REG_A0; rr <= UC_M68K_REG_A3; ++rr) set_reg(rr, zero);
    set_reg(UC_M68K_REG_A4, program);
    set_reg(UC_M68K_REG_A5, total);
    set_reg(UC_M68K_REG_A6, r.base);
    set_reg(UC_M68K_REG_A7, a7);
    set_reg(UC_M68K_REG_PC, r.base);
    return true;
}

bool set_up_sysvars() {
    region r;
    r.map_base = r.base = sysvar_base;
    r.map_size = r.size = page_size;
    r.writable = false;
    if (!map_region(r)) return false;
    static const uint8_t ident[] = {0xD2, 0x54};
    load_memory(sysvar_base, ident, sizeof ident);
    return true;
}

void print_registers() {
    machine &m = the_machine;
    std::fprintf(stderr, "D0-D7:");
    for (int r = UC_M68K_REG_D0; r <= UC_M68K_REG_D7; ++r) std::fprintf(stderr, " %08" PRIX32, reg(r));
    std::fprintf(stderr, "\nA0-A7:");
    for (int r = UC_M68K_REG_A0; r <= UC_M68K_REG_A7; ++r) std::fprintf(stderr, " %08" PRIX32, reg(r));
    uint32_t pc = reg(UC_M68K_REG_PC);
    std::fprintf(stderr, "\nPC: %08" PRIX32 " (offset %08" PRIX32 ")  SR: %04X  instructions: %" PRIu64 "\n",
                 pc, pc - m.job_base, unsigned(status_register()), m.insn_count);
}

std::string where(uint32_t pc) {
    machine &m = the_machine;
    std::string s = "pc " + hex32(pc);
    if (pc - m.job_base < m.job_size) s += " (offset " + hex32(pc - m.job_base) + ")";
    return s;
}

// The fault the own core stopped with, as the job's stop.
void core_fault(int vector) {
    machine &m = the_machine;
    const core68k::core &c = *m.core;
    char d[96];
    const char *size = c.fault_size == 4 ? "long" : "word";
    switch (vector) {
    case vec_address_error:
        if (c.fault_access == core68k::access::branch)
            std::snprintf(d, sizeof d, "branch to an odd address");
        else if (c.fault_access == core68k::access::fetch)
            std::snprintf(d, sizeof d, "instruction fetch at odd address $%08" PRIX32, c.fault_address);
        else
            std::snprintf(d, sizeof d, "%s %s at odd address $%08" PRIX32, size,
                          c.fault_access == core68k::access::write ? "write" : "read", c.fault_address);
        break;
    case vec_bus_error: {
        bool mapped = c.mem.page[c.fault_address >> core68k::page_shift] & core68k::page_read;
        const char *what = c.fault_access == core68k::access::fetch ? "instruction fetch from unmapped address"
                           : c.fault_access != core68k::access::write ? "read of unmapped address"
                           : mapped ? "write to read-only address" : "write to unmapped address";
        std::snprintf(d, sizeof d, "%s $%08" PRIX32, what, c.fault_address);
        break;
    }
    case vec_trapv: std::snprintf(d, sizeof d, "overflow flag set"); break;
    default: std::snprintf(d, sizeof d, "opcode $%04X", unsigned(c.fault_opcode)); break;
    }
    raise_fault(vector, c.fault_pc, d);
}

// Runs the job on the own core: a run of instructions up to the next look
// at the limits and the clock, or to a system call or a fault.
void run_on_core() {
    machine &m = the_machine;
    core68k::core &c = *m.core;
    while (m.stop.kind == stop_kind::none) {
        if (m.signal_seen) {
            stop_with(stop_kind::signal, c.r.pc);
            break;
        }
        if (m.insn_count >= m.settings.insn_limit) {
            stop_with(stop_kind::limit, c.r.pc);
            break;
        }
        if (time_is_up()) {
            stop_with(stop_kind::time_limit, c.r.pc);
            break;
        }
        if (!m.out_buffer.empty() && !flush_output()) break;
        uint64_t budget = std::min(check_interval, m.settings.insn_limit - m.insn_count);
        c.insn_count = m.insn_count;
        int v = core68k::run(c, budget);
        m.insn_count = c.insn_count;
        if (v >= vec_trap0 && v < vec_trap0 + 16) {
            m.last_pc = c.r.pc - 2;
            serve_trap(v - vec_trap0, m.last_pc);
        } else if (v != 0) {
            core_fault(v);
        }
    }
}

// The time the instructions run would take: cycles on the 68000, and
// cycles and seconds on the QL's 68008 at 7.5 MHz. Waits in system calls
// are not in it.
void print_time(const core68k::core &c) {
    uint64_t ql = core68k::cycles_68008(c);
    std::fprintf(stderr, "qlrun: %" PRIu64 " cycles on a 68008 at 7.5 MHz, %.6f seconds (%" PRIu64 " cycles on a 68000)\n",
                 ql, double(ql) / 7.5e6, c.cycles);
}

// The job's end: output flushed, the stop reported; qlrun's exit status.
int finish_job(uc_err err);

// Runs the job until it ends or stops; returns qlrun's exit status.
int execute() {
    machine &m = the_machine;
    if (m.core) {
        if (!m.settings.profile_map.empty()) start_profile();
        m.start_ns = now_ns();
        run_on_core();
        return finish_job(UC_ERR_OK);
    }
    uc_hook h;
    uc_hook_add(m.uc, &h, UC_HOOK_CODE, reinterpret_cast<void *>(on_code), nullptr, 1, 0);
    uc_hook_add(m.uc, &h, UC_HOOK_BLOCK, reinterpret_cast<void *>(on_block), nullptr, 1, 0);
    uc_hook_add(m.uc, &h, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE, reinterpret_cast<void *>(on_memory), nullptr, 1, 0);
    uc_hook_add(m.uc, &h, UC_HOOK_MEM_UNMAPPED | UC_HOOK_MEM_PROT, reinterpret_cast<void *>(on_bad_memory),
                nullptr, 1, 0);
    uc_hook_add(m.uc, &h, UC_HOOK_INTR, reinterpret_cast<void *>(on_interrupt), nullptr, 1, 0);

    uc_err err = UC_ERR_OK;
    m.start_ns = now_ns();
    m.check_at.store(0, std::memory_order_relaxed);
    while (m.stop.kind == stop_kind::none) {
        err = uc_emu_start(m.uc, reg(UC_M68K_REG_PC), 0xFFFFFFFF, 0, 0);
        if (err != UC_ERR_OK) break;
        if (m.changed_code.restart) restart_changed_code();
        if (m.waiting != machine::pending::none) decide_waiting();
    }
    if (m.changed_code.phase == machine::code_phase::old_running ||
        m.changed_code.phase == machine::code_phase::old_ready) {
        // Stopped while running the old words: memory gets what was stored.
        uc_mem_write(m.uc, m.changed_code.window, m.changed_code.new_words, 4);
    }
    return finish_job(err);
}

int finish_job(uc_err err) {
    machine &m = the_machine;
    bool output_lost = m.stop.kind == stop_kind::output_failed;
    if (!flush_output()) output_lost = true;
    int status = 0;
    switch (m.stop.kind) {
    case stop_kind::job_end:
        status = m.stop.exit_code & 0xFF;
        break;
    case stop_kind::fault:
        std::fprintf(stderr, "qlrun: %s at %s: %s\n", vector_name(m.stop.vector), where(m.stop.pc).c_str(),
                     m.stop.detail.c_str());
        status = vector_status(m.stop.vector);
        break;
    case stop_kind::limit:
        std::fprintf(stderr, "qlrun: instruction limit of %" PRIu64 " reached at %s\n", m.settings.insn_limit,
                     where(m.stop.pc).c_str());
        status = status_limit;
        break;
    case stop_kind::time_limit:
        std::fprintf(stderr, "qlrun: time limit of %" PRIu32 " seconds reached at %s (-t 0 runs without one)\n",
                     m.settings.time_limit, where(m.stop.pc).c_str());
        status = status_time_limit;
        break;
    case stop_kind::signal:
        std::fprintf(stderr, "qlrun: stopped by signal %d (%s) at %s\n", int(m.signal_seen),
                     strsignal(int(m.signal_seen)), where(m.stop.pc).c_str());
        status = 128 + int(m.signal_seen);
        break;
    case stop_kind::output_failed:
        status = status_output_failed;
        break;
    case stop_kind::bad_trap:
        std::fprintf(stderr, "qlrun: %s at %s\n", m.stop.detail.c_str(), where(m.stop.pc).c_str());
        status = status_bad_trap;
        break;
    case stop_kind::host_error:
        std::fprintf(stderr, "qlrun: %s\n", m.stop.detail.c_str());
        status = status_cannot_run;
        break;
    case stop_kind::none:
        std::fprintf(stderr, "qlrun: emulation stopped at %s: %s\n", where(reg(UC_M68K_REG_PC)).c_str(),
                     uc_strerror(err));
        status = status_bus_error;
        break;
    }
    if (output_lost) {
        std::fprintf(stderr, "qlrun: %s\n", m.output_error.c_str());
        if (status == 0 || m.stop.kind == stop_kind::job_end) status = status_output_failed;
    }
    if (m.settings.print_registers) print_registers();
    if (m.settings.print_count) {
        std::fprintf(stderr, "qlrun: %" PRIu64 " instructions\n", m.insn_count);
        if (m.core) print_time(*m.core);
    }
    if (!m.settings.profile_map.empty()) {
        if (m.core) write_profile();
        else std::fprintf(stderr, "qlrun: no profile: -p needs the own 68000 core (no -u, -c 68000)\n");
    }
    return status;
}

} // namespace

uint32_t reg(int r) {
    if (core68k::core *c = the_machine.core) {
        if (r >= UC_M68K_REG_A0 && r <= UC_M68K_REG_A7) return c->r.a[r - UC_M68K_REG_A0];
        if (r >= UC_M68K_REG_D0 && r <= UC_M68K_REG_D7) return c->r.d[r - UC_M68K_REG_D0];
        return r == UC_M68K_REG_PC ? c->r.pc : r == UC_M68K_REG_SR ? c->r.sr : 0;
    }
    uint32_t v = 0;
    uc_reg_read(the_machine.uc, r, &v);
    return v;
}

void set_reg(int r, uint32_t value) {
    if (core68k::core *c = the_machine.core) {
        if (r >= UC_M68K_REG_A0 && r <= UC_M68K_REG_A7) c->r.a[r - UC_M68K_REG_A0] = value;
        else if (r >= UC_M68K_REG_D0 && r <= UC_M68K_REG_D7) c->r.d[r - UC_M68K_REG_D0] = value;
        else if (r == UC_M68K_REG_PC) c->r.pc = value;
        else if (r == UC_M68K_REG_SR) c->r.sr = uint16_t(value & 0x001F);   // user mode, condition codes
        return;
    }
    uc_reg_write(the_machine.uc, r, &value);
}

// Stops the engine at the end of the running instruction (the own core
// stops after every system call anyway).
void stop_engine() {
    if (the_machine.uc) uc_emu_stop(the_machine.uc);
}

void raise_fault(int vector, uint32_t pc, const std::string &detail) {
    machine &m = the_machine;
    if (m.stop.kind == stop_kind::none) {
        m.stop.kind = stop_kind::fault;
        m.stop.vector = vector;
        m.stop.pc = pc;
        m.stop.detail = detail;
    }
    stop_engine();
}

// Host-side access to the job's memory (for the traps): false when any byte
// lies outside the mapped memory, or, for writes, in read-only memory.
bool guest_read(uint32_t addr, void *dst, uint32_t len) {
    if (len == 0) return true;
    region *r = find_region(addr);
    if (!r || uint64_t(addr) + len > uint64_t(r->map_base) + r->map_size) return false;
    if (the_machine.core) {
        std::memcpy(dst, the_machine.core->mem.bytes.data() + addr, len);
        return true;
    }
    return uc_mem_read(the_machine.uc, addr, dst, len) == UC_ERR_OK;
}

bool guest_write(uint32_t addr, const void *src, uint32_t len) {
    if (len == 0) return true;
    region *r = find_region(addr);
    if (!r || !r->writable || uint64_t(addr) + len > uint64_t(r->map_base) + r->map_size) return false;
    if (the_machine.core) {
        std::memcpy(the_machine.core->mem.bytes.data() + addr, src, len);
        core68k::wrote(*the_machine.core, addr, len);
        return true;
    }
    forget_checked(addr, len);
    bool ok = uc_mem_write(the_machine.uc, addr, src, len) == UC_ERR_OK;
    // The engine does not notice writes from outside: code it translated
    // from these bytes must go.
    uc_ctl_remove_cache(the_machine.uc, addr, uint64_t(addr) + len);
    return ok;
}

// Instructions in memory that the job overwrites through a trap are checked
// again when they next run.
void forget_checked(uint32_t addr, uint32_t len) {
    auto &c = the_machine.checked;
    if (len >= checked_slots) {
        std::fill(c.begin(), c.end(), not_checked);
        return;
    }
    uint32_t from = (addr >= 8 ? addr - 8 : 0) & ~1u;
    for (uint32_t a = from; a < addr + len; a += 2) {
        uint32_t &slot = c[(a >> 1) & (checked_slots - 1)];
        if (slot == a) slot = not_checked;
    }
}

bool guest_range_ok(uint32_t addr, uint64_t len, bool write) {
    if (len == 0) return true;
    region *r = find_region(addr);
    return r && (!write || r->writable) && uint64_t(addr) + len <= uint64_t(r->map_base) + r->map_size;
}

uint64_t now_ns() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

bool interrupted() { return the_machine.signal_seen != 0; }

// A wait of the job (MT.SUSJB) for frames of 1/50 s, cut short by the limits:
// each frame counts as insns_per_frame instructions against -l, and the wait
// ends when the time limit does. Returns false when a limit (or a signal)
// ended the wait; the job then stops at pc.
bool bounded_wait(uint32_t frames, uint32_t pc) {
    machine &m = the_machine;
    uint64_t allowed = frames;
    stop_kind cut = stop_kind::none;
    uint64_t left_insns = m.settings.insn_limit - std::min(m.insn_count, m.settings.insn_limit);
    if (left_insns / insns_per_frame < allowed) {
        allowed = left_insns / insns_per_frame;
        cut = stop_kind::limit;
    }
    if (m.settings.time_limit != 0) {
        uint64_t limit_ns = uint64_t(m.settings.time_limit) * 1000000000u, used = running_ns();
        uint64_t left = limit_ns > used ? (limit_ns - used) / frame_ns : 0;
        if (left < allowed) {
            allowed = left;
            cut = stop_kind::time_limit;
        }
    }
    m.insn_count += allowed * insns_per_frame;
    if (cut == stop_kind::limit) m.insn_count = m.settings.insn_limit;
    uint64_t ns = allowed * frame_ns;
    timespec ts{time_t(ns / 1000000000u), long(ns % 1000000000u)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR && !interrupted()) {}
    if (interrupted()) cut = stop_kind::signal;
    if (cut == stop_kind::none) return true;
    stop_with(cut, pc);
    return false;
}

// A wait for input of up to frames of 1/50 s under the instruction limit:
// the frames the limit leaves (each counts insns_per_frame instructions);
// cut tells whether that is fewer than asked.
uint32_t wait_allowance(uint32_t frames, bool &cut) {
    machine &m = the_machine;
    uint64_t left = (m.settings.insn_limit - std::min(m.insn_count, m.settings.insn_limit)) / insns_per_frame;
    cut = left < frames;
    return cut ? uint32_t(left) : frames;
}

// Counts a wait of ns against the instruction limit; when the limit cut the
// wait short the job stops at its system call.
void charge_wait(uint64_t ns, bool cut) {
    machine &m = the_machine;
    uint64_t charged = ns / frame_ns * insns_per_frame;
    m.insn_count = std::min(m.settings.insn_limit, m.insn_count + charged);
    if (cut) {
        m.insn_count = m.settings.insn_limit;
        stop_with(stop_kind::limit, m.last_pc);
    }
}

// The host refused the job's standard output or error: the job stops.
void stop_output_failed(int error) {
    machine &m = the_machine;
    if (m.output_error.empty()) m.output_error = std::string("cannot write the job's output: ") + std::strerror(error);
    if (m.stop.kind == stop_kind::none) {
        m.stop.kind = stop_kind::output_failed;
        m.stop.pc = m.last_pc;
    }
    stop_engine();
}

bool cpu_by_name(const std::string &name, cpu_model &cpu) {
    for (const auto &f : cpu_table) {
        if (name == f.name) {
            cpu = f.cpu;
            return true;
        }
    }
    return false;
}

namespace {

extern "C" void on_signal(int sig) {
    the_machine.signal_seen = sig;
    the_machine.check_at.store(0, std::memory_order_relaxed);
}

// SIGINT, SIGTERM and SIGHUP stop the job at its next instruction (or end a
// wait in a system call), so that its output is written before qlrun ends;
// a closed output pipe is a failed write, not a signal.
void catch_signals() {
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

} // namespace

int run_program(const run_settings &settings) {
    machine &m = the_machine;
    m.settings = settings;
    catch_signals();
    if (m.settings.insn_limit == 0) m.settings.insn_limit = UINT64_MAX;
    m.checked.assign(checked_slots, not_checked);

    exec_image image;
    std::string error;
    if (!load_executable(settings.program, settings.dataspace, image, error)) {
        std::fprintf(stderr, "qlrun: %s\n", error.c_str());
        return status_cannot_run;
    }
    const cpu_facts &cpu = facts(m.settings.cpu);
    m.even_data = cpu.even_data;
    // The own core runs the 68000; the engine the later processors (and
    // the 68000 when asked).
    core68k::core *own = nullptr;
    if (is_68000() && !m.settings.unicorn) {
        own = new core68k::core;
        own->mem.base = 0;
        own->mem.bytes.assign(memory_top, 0);
        own->mem.mapped = true;   // nothing but what map_region maps
        m.core = own;
    } else if (uc_open(UC_ARCH_M68K, UC_MODE_BIG_ENDIAN, &m.uc) != UC_ERR_OK) {
        std::fprintf(stderr, "qlrun: cannot start the 68000 emulator\n");
        return status_cannot_run;
    } else {
        uc_ctl_set_cpu_model(m.uc, cpu.engine_model);
    }
    int status = status_cannot_run;
    if (!own && !model_is_right()) {
        std::fprintf(stderr, "qlrun: the emulator's CPU model is not a %s (%s)\n", cpu.name,
                     is_68000() ? "it runs 68020 instructions" : "it refuses MULS.L");
    } else {
        init_channels();
        if (m.root_fd < 0) {
            std::fprintf(stderr, "qlrun: cannot open directory '%s'\n", settings.directory.c_str());
        } else if (!set_up_sysvars() || !set_up_job(image, error)) {
            std::fprintf(stderr, "qlrun: %s\n", error.empty() ? "cannot map memory" : error.c_str());
        } else {
            status = execute();
        }
        close_channels();
    }
    if (m.uc) uc_close(m.uc);
    m.uc = nullptr;
    m.core = nullptr;
    delete own;
    if (m.stop.kind == stop_kind::signal) {
        // End as the signal would have ended qlrun.
        std::signal(int(m.signal_seen), SIG_DFL);
        std::raise(int(m.signal_seen));
    }
    return status;
}

} // namespace qlrun
