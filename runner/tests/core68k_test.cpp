// The own 68000 core against the Unicorn engine's 68000 model, one
// instruction at a time from random states, and against the 68000's rules
// where the engine departs from them.
#include "core68k.h"
#include "qlrun.h"

#include <gtest/gtest.h>
#include <unicorn/unicorn.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

constexpr uint32_t mem_base = 0x10000, mem_size = 0x4000;
constexpr uint32_t code_at = 0x10000;
constexpr uint32_t data_lo = 0x11000, data_hi = 0x13000;
constexpr uint32_t scratch = 0x20000;   // move.w sr,d0 for reading the engine's flags

int seen_vector = -1;

void on_interrupt(uc_engine *uc, uint32_t intno, void *) {
    seen_vector = int(intno);
    uc_emu_stop(uc);
}

struct engine {
    uc_engine *uc = nullptr;
    engine() {
        uc_open(UC_ARCH_M68K, UC_MODE_BIG_ENDIAN, &uc);
        uc_ctl_set_cpu_model(uc, 0);   // this Unicorn's 68000 (its numbers are one off)
        uc_mem_map(uc, mem_base, mem_size, UC_PROT_ALL);
        uc_mem_map(uc, scratch, 0x1000, UC_PROT_ALL);
        uc_hook h;
        uc_hook_add(uc, &h, UC_HOOK_INTR, reinterpret_cast<void *>(on_interrupt), nullptr, 1, 0);
    }
    ~engine() { uc_close(uc); }
    uint32_t get(int r) {
        uint32_t v = 0;
        uc_reg_read(uc, r, &v);
        return v;
    }
    void set(int r, uint32_t v) { uc_reg_write(uc, r, &v); }
};

engine &the_engine() {
    static engine e;   // one engine per process: the first fixes the instruction set
    return e;
}

// The engine keeps its condition codes apart and loses them when it stops
// after a counted instruction, so each trial ends with MOVE from SR to the
// scratch page, run in the same start.
const uint16_t move_sr_to_scratch[3] = {0x40F9, uint16_t(scratch >> 16), uint16_t(scratch & 0xFFFF)};

struct trial_result {
    bool compared = false;
    std::string difference;
};

// Runs one instruction (op and four extension words) from a random state on
// both; returns what differs.
trial_result run_trial(uint16_t op, std::mt19937 &gen) {
    engine &e = the_engine();
    trial_result out;
    uint16_t words[5] = {op};
    for (int i = 1; i < 5; ++i) {
        uint32_t r = gen();
        // Brief extension words (the 68000 has no others), displacements
        // mostly small so that operands stay in memory.
        words[i] = (r & 1) ? uint16_t((r >> 8) & 0x00FE) : uint16_t((r >> 16) & 0xF8FF);
    }
    if (qlrun::check_68000_instruction(words, 5) != 0) return out;
    // The engine refuses a static bit operation whose bit number word has
    // bits in its upper byte; the 68000 uses only the low byte.
    if ((op & 0xFF00) == 0x0800 && (words[1] & 0xFF00) != 0) return out;

    core68k::core c;
    c.mem.base = mem_base;
    c.mem.bytes.resize(mem_size);
    for (size_t i = 0; i < c.mem.bytes.size(); i += 4) {
        uint32_t r = gen();
        for (int k = 0; k < 4; ++k) c.mem.bytes[i + size_t(k)] = uint8_t(r >> (8 * k));
    }
    for (int i = 0; i < 5; ++i) {
        c.mem.bytes[code_at - mem_base + 2 * i] = uint8_t(words[i] >> 8);
        c.mem.bytes[code_at - mem_base + 2 * i + 1] = uint8_t(words[i]);
    }
    for (auto &d : c.r.d) d = gen();
    if (gen() & 1)
        for (auto &d : c.r.d) d &= 0x1F;   // small values: shift counts, dbra, division
    for (auto &a : c.r.a) a = (data_lo + gen() % (data_hi - data_lo)) & ~1u;
    c.r.pc = code_at;
    c.r.sr = uint16_t(gen() & 0x1F);

    // Where the instruction ends (or branches to), found on a copy; the
    // flag-reading move goes there in both memories.
    core68k::core probe = c;
    int v = core68k::step(probe);
    if (v == core68k::vec_unimplemented || v == core68k::vec_bus_error || v == core68k::vec_address_error)
        return out;   // outside memory, or odd: the engine raises no address errors
    uint32_t next = probe.r.pc;
    if (next < mem_base || next + 6 > mem_base + mem_size) return out;
    for (int i = 0; i < 3; ++i) {
        c.mem.bytes[next - mem_base + 2 * uint32_t(i)] = uint8_t(move_sr_to_scratch[i] >> 8);
        c.mem.bytes[next - mem_base + 2 * uint32_t(i) + 1] = uint8_t(move_sr_to_scratch[i]);
    }
    core68k::core again = c;   // the move must not change what the instruction does
    if (core68k::step(again) != v || std::memcmp(&again.r, &probe.r, sizeof again.r) != 0) return out;

    uc_mem_write(e.uc, mem_base, c.mem.bytes.data(), mem_size);
    uc_ctl_remove_cache(e.uc, mem_base, mem_base + mem_size);   // the engine would run the last trial's code
    e.set(UC_M68K_REG_SR, c.r.sr);
    for (int i = 0; i < 8; ++i) e.set(UC_M68K_REG_D0 + i, c.r.d[i]);
    for (int i = 0; i < 8; ++i) e.set(UC_M68K_REG_A0 + i, c.r.a[i]);
    seen_vector = -1;
    uc_err err = uc_emu_start(e.uc, code_at, next + 6, 0, 0);

    v = core68k::step(c);
    if (err == UC_ERR_READ_UNMAPPED || err == UC_ERR_WRITE_UNMAPPED || err == UC_ERR_FETCH_UNMAPPED)
        return out;   // the engine uses all 32 address bits, the 68000 only 24
    if (err != UC_ERR_OK) {
        out.compared = true;
        out.difference = std::string("engine stopped: ") + uc_strerror(err);
        return out;
    }
    out.compared = true;
    char buf[160];
    int ev = seen_vector < 0 ? 0 : seen_vector;
    if (ev != v) {
        std::snprintf(buf, sizeof buf, "vector %d, engine %d", v, ev);
        out.difference = buf;
        return out;
    }
    if (v != 0) return out;   // traps and division by zero: the vector is what counts
    for (int i = 0; i < 8; ++i) {
        uint32_t d = e.get(UC_M68K_REG_D0 + i), a = e.get(UC_M68K_REG_A0 + i);
        if (d != c.r.d[i]) out.difference += "d" + std::to_string(i) + " ";
        if (a != c.r.a[i]) out.difference += "a" + std::to_string(i) + " ";
    }
    if (e.get(UC_M68K_REG_PC) != c.r.pc + 6) out.difference += "pc ";
    uint8_t sr[2] = {};
    uc_mem_read(e.uc, scratch, sr, 2);
    uint16_t ccr = sr[1] & 0x1F, mine = c.r.sr & 0x1F;
    bool division = (op & 0xF0C0) == 0x80C0;
    if (division && (mine & core68k::flag_v)) {   // N and Z are undefined after an overflow
        ccr &= ~(core68k::flag_n | core68k::flag_z);
        mine &= ~(core68k::flag_n | core68k::flag_z);
    }
    // Flags the manual leaves undefined: N and V after ABCD, SBCD and NBCD,
    // all but X after CHK.
    bool bcd = (op & 0xB1F0) == 0x8100 || (op & 0xFFC0) == 0x4800;
    if (bcd) {
        ccr &= ~(core68k::flag_n | core68k::flag_v);
        mine &= ~(core68k::flag_n | core68k::flag_v);
    }
    if ((op & 0xFFC0) == 0x4800) {   // NBCD: the engine forgets the borrow (hand-checked below)
        ccr &= ~(core68k::flag_c | core68k::flag_x);
        mine &= ~(core68k::flag_c | core68k::flag_x);
    }
    if ((op & 0xF1C0) == 0x4180) {
        ccr &= core68k::flag_x;
        mine &= core68k::flag_x;
    }
    if (ccr != mine) {
        std::snprintf(buf, sizeof buf, "ccr %02X, engine %02X ", mine, ccr);
        out.difference += buf;
    }
    std::vector<uint8_t> m(mem_size);
    uc_mem_read(e.uc, mem_base, m.data(), mem_size);
    if (m != c.mem.bytes) out.difference += "memory ";
    return out;
}

// Opcodes where the engine departs from the 68000: a short branch with
// displacement $FF (taken for a 68020 long branch), LINK and UNLK of A7 (the
// 68000 pushes the decremented A7 and UNLK A7 loads A7 without adding 4),
// JSR through A7 (the 68000 takes the address before it pushes), the
// memory shifts (whose flags and results the engine gets wrong; hand-checked
// below instead), TRAPV (an illegal instruction to the engine whatever V
// is), RTR (refused), ADDX, SUBX, ABCD and SBCD of bytes through -(A7)
// (the engine moves A7 by 1; the 68000 keeps it even), and SBCD and ABCD
// (their correction differs for operands that are no decimal digits).
bool engine_departs(uint32_t op) {
    if ((op & 0xB1F0) == 0x8100) return true;   // SBCD, ABCD: hand-checked below
    bool a7 = (op & 7) == 7 || ((op >> 9) & 7) == 7;
    bool byte_predecrement_a7 = (op & 0xB1F8) == 0x9108 && a7;   // ADDX.B/SUBX.B -(A7)
    bool bcd_predecrement_a7 = (op & 0xB1F8) == 0x8108 && a7;    // ABCD/SBCD -(A7)
    return (op & 0xF0FF) == 0x60FF || op == 0x4E57 || op == 0x4E5F || op == 0x4E97 || op == 0x4EAF ||
           op == 0x4EB7 || (op & 0xF8C0) == 0xE0C0 || op == 0x4E76 || op == 0x4E77 || byte_predecrement_a7 ||
           bcd_predecrement_a7;
}

// Every opcode the core runs and the 68000 has, from random states.
// A core with zeroed memory and the given words at code_at, about to run
// them.
core68k::core core_with_code(const std::vector<uint16_t> &code) {
    core68k::core c;
    c.mem.base = mem_base;
    c.mem.bytes.assign(mem_size, 0);
    for (size_t i = 0; i < code.size(); ++i) {
        c.mem.bytes[code_at - mem_base + 2 * i] = uint8_t(code[i] >> 8);
        c.mem.bytes[code_at - mem_base + 2 * i + 1] = uint8_t(code[i]);
    }
    c.r.pc = code_at;
    return c;
}

TEST(Core68k, AgreesWithTheEngineOnEveryImplementedOpcode) {
    std::mt19937 gen(68000);
    uint64_t compared = 0, shown = 0, opcodes = 0;
    for (uint32_t op = 0; op < 0x10000; ++op) {
        if (!core68k::implemented(uint16_t(op)) || engine_departs(op)) continue;
        ++opcodes;
        for (int t = 0; t < 3; ++t) {
            trial_result r = run_trial(uint16_t(op), gen);
            if (!r.compared) continue;
            ++compared;
            if (!r.difference.empty() && shown++ < 30)
                ADD_FAILURE() << std::hex << "opcode " << op << ": " << r.difference;
        }
    }
    EXPECT_GT(opcodes, 30000u);
    EXPECT_GT(compared, 60000u);
}

// The core's decoding and the runner's instruction check (itself checked
// against GNU objdump) agree on which opcodes are 68000 instructions.
TEST(Core68k, RunsExactlyThe68000Instructions) {
    for (uint32_t op = 0; op < 0x10000; ++op) {
        uint16_t words[5] = {uint16_t(op), 0, 0, 0, 0};
        int v = qlrun::check_68000_instruction(words, 5);
        bool legal = v == 0 || v == qlrun::vec_address_error;   // the odd short branch is legal
        ASSERT_EQ(core68k::implemented(uint16_t(op)), legal) << std::hex << "opcode " << op;
    }
}

// Runs a program to its trap #0 one instruction at a time (into stepped,
// counting the instructions, the trap included, into n), whole as the run
// loop runs it, and stopped after every stride instructions and then run
// on: all agree on registers, counts, time, bus words and memory.
void expect_runs_agree(const std::function<core68k::core()> &start, uint32_t stops_at, uint64_t stride,
                       core68k::core &stepped, uint64_t &n) {
    auto same = [](const core68k::core &a, const core68k::core &b, const std::string &what) {
        EXPECT_EQ(std::memcmp(&a.r, &b.r, sizeof a.r), 0) << what;
        EXPECT_EQ(a.insn_count, b.insn_count) << what;
        EXPECT_EQ(a.cycles, b.cycles) << what;
        EXPECT_EQ(a.words, b.words) << what;
        EXPECT_TRUE(a.mem.bytes == b.mem.bytes) << what;
    };
    stepped = start();
    n = 1;   // the trap
    while (core68k::step(stepped) == core68k::vec_none) ++n;
    ASSERT_EQ(stepped.r.pc, stops_at);
    core68k::core whole = start();
    EXPECT_EQ(core68k::run(whole, 100000), core68k::vec_trap0);
    same(whole, stepped, "whole");
    for (uint64_t limit = 1; limit < n; limit += stride) {
        core68k::core cut = start(), steps = start();
        EXPECT_EQ(core68k::run(cut, limit), core68k::vec_none);
        for (uint64_t k = 0; k < limit; ++k) core68k::step(steps);
        same(cut, steps, "after " + std::to_string(limit));
        EXPECT_EQ(core68k::run(cut, 100000), core68k::vec_trap0);   // and on to the end
        same(cut, stepped, "on from " + std::to_string(limit));
    }
}

// A loop of comparisons, tests and branches on each condition, shifts,
// MOVEMs and divisions run as the run loop runs it (straight runs counted
// as a whole, branches into them) and one instruction at a time: the two
// agree on registers, flags, counts and time, whole and stopped after any
// number of instructions.
TEST(Core68k, StraightRunsAgreeWithSingleSteps) {
    const std::vector<uint16_t> code = {
        0x7E14, 0x7200, 0x7400,          //        moveq #20,d7; moveq #0,d1; moveq #0,d2
        0x2007, 0xE780, 0xE248,          // loop:  move.l d7,d0; asl.l #3,d0; lsr.w #1,d0
        0x80FC, 0x0007,                  //        divu #7,d0
        0x0C80, 0x0000, 0x0028,          //        cmpi.l #40,d0
        0x6D02, 0x5281,                  //        blt.s 1f; addq.l #1,d1
        0x4A40, 0x6E02, 0x5382,          // 1:     tst.w d0; bgt.s 2f; subq.l #1,d2
        0x48E7, 0xE080,                  // 2:     movem.l d0-d2/a0,-(a7)
        0x4CDF, 0x0078,                  //        movem.l (a7)+,d3-d6
        0xE483, 0xB843, 0x6204,          //        asr.l #2,d3; cmp.w d3,d4; bhi.s 3f
        0xE10D, 0xE79E,                  //        lsl.b #8,d5; rol.l #3,d6
        0x6F00, 0x0004, 0xD581,          // 3:     ble.w 4f; addx.l d1,d2
        0x8DFC, 0xFFFD, 0x6904,          // 4:     divs #-3,d6; bvs.s 5f
        0x57CF, 0xFFC6,                  //        dbeq d7,loop
        0x51CF, 0xFFC2,                  // 5:     dbra d7,loop
        0x4E40,                          //        trap #0
    };
    auto start = [&] {
        core68k::core c = core_with_code(code);
        c.r.a[0] = 0x12345678;
        c.r.a[7] = data_hi;
        c.r.sr = core68k::flag_x;
        return c;
    };
    core68k::core stepped;
    uint64_t n = 0;
    expect_runs_agree(start, code_at + 2 * uint32_t(code.size()), 7, stepped, n);
    EXPECT_GT(n, 300u);
}

// Calls and returns run whole as the run loop runs them (a BSR keeps its
// target's slot, a return goes on in the decoded code), one instruction at
// a time, stopped after any number of instructions, and on the engine: BSR
// short and word in the page and to another page, JSR abs.l and (An), a
// recursion 40 deep, a routine that moves its return address on, one that
// writes over the instruction it returns to, and a BSR whose push writes
// over the decoded instructions it branches to.
TEST(Core68k, CallsAndReturnsAgreeWithSingleStepsAndTheEngine) {
    struct program {
        const char *name;
        std::vector<uint16_t> code;
        std::vector<uint16_t> far_code;   // at far_at
        uint32_t stops_at;                // after its trap #0
    };
    constexpr uint32_t far_at = 0x11000;
    const program programs[] = {
        {"calls",
         {
             0x7E03,                          //        moveq #3,d7
             0x6124, 0x7428,                  // loop:  bsr.s leaf; moveq #40,d2
             0x6100, 0x0024,                  //        bsr.w deep
             0x4EB9, 0x0001, 0x0036,          //        jsr far.l
             0x6100, 0x0FEE,                  //        bsr.w farpage (the next page)
             0x45FA, 0x0012, 0x4E92,          //        lea leaf(pc),a2; jsr (a2)
             0x611E, 0x5E84,                  //        bsr.s skip; addq.l #7,d4 (skipped)
             0x611E, 0x5285,                  //        bsr.s patch; addq.l #1,d5 (patched)
             0x51CF, 0xFFDE, 0x4E40,          //        dbra d7,loop; trap #0
             0x5281, 0x4E75,                  // leaf:  addq.l #1,d1; rts
             0x5283, 0x5342, 0x6702, 0x61F8,  // deep:  addq.l #1,d3; subq.w #1,d2; beq.s 1f; bsr.s deep
             0x4E75,                          // 1:     rts
             0x2C17, 0x4E75,                  // far:   move.l (a7),d6; rts
             0x5497, 0x4E75,                  // skip:  addq.l #2,(a7); rts
             0x2257, 0x0651, 0x0200, 0x4E75,  // patch: movea.l (a7),a1; addi.w #$200,(a1); rts
         },
         {0x5280, 0x4E75},                    // farpage: addq.l #1,d0; rts
         code_at + 0x28},
        {"push over the target",
         {
             0x7E01,                          //        moveq #1,d7
             0x610E,                          // loop:  bsr.s target (a7 under the data, then on it)
             0x2C4F, 0x4FFA, 0x000E,          //        movea.l a7,a6; lea target+4(pc),a7
             0x51CF, 0xFFF6,                  //        dbra d7,loop
             0x2E4E, 0x4E40,                  //        movea.l a6,a7; trap #0
             0x4E71, 0x4E71, 0x4E75,          // target: nop; nop (then the return address: ori.b); rts
         },
         {},
         code_at + 0x12},
    };
    for (const program &prog : programs) {
        SCOPED_TRACE(prog.name);
        auto start = [&] {
            core68k::core c = core_with_code(prog.code);
            for (size_t i = 0; i < prog.far_code.size(); ++i) {
                c.mem.bytes[far_at - mem_base + 2 * i] = uint8_t(prog.far_code[i] >> 8);
                c.mem.bytes[far_at - mem_base + 2 * i + 1] = uint8_t(prog.far_code[i]);
            }
            c.r.a[7] = data_hi;
            return c;
        };
        core68k::core stepped;
        uint64_t n = 0;
        expect_runs_agree(start, prog.stops_at, 3, stepped, n);
        if (::testing::Test::HasFatalFailure())
            return;

        engine &e = the_engine();
        core68k::core c = start();
        uc_mem_write(e.uc, mem_base, c.mem.bytes.data(), mem_size);
        uc_ctl_remove_cache(e.uc, mem_base, mem_base + mem_size);
        e.set(UC_M68K_REG_SR, 0);
        for (int i = 0; i < 8; ++i) e.set(UC_M68K_REG_D0 + i, c.r.d[i]);
        for (int i = 0; i < 8; ++i) e.set(UC_M68K_REG_A0 + i, c.r.a[i]);
        seen_vector = -1;
        ASSERT_EQ(uc_emu_start(e.uc, code_at, scratch, 0, 0), UC_ERR_OK);   // to the trap
        EXPECT_EQ(seen_vector, core68k::vec_trap0);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(e.get(UC_M68K_REG_D0 + i), stepped.r.d[i]) << "d" << i;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(e.get(UC_M68K_REG_A0 + i), stepped.r.a[i]) << "a" << i;
        std::vector<uint8_t> m(mem_size);
        uc_mem_read(e.uc, mem_base, m.data(), mem_size);
        EXPECT_TRUE(m == stepped.mem.bytes);
    }
}

// Where the engine is no guide: results worked out from the 68000 manual.
TEST(Core68k, HandCheckedResults) {
    struct {
        const char *name;
        std::vector<uint16_t> code;
        uint16_t word;          // at (a0) before
        uint32_t a7_offset;     // a7 relative to the top of the data area
        uint16_t word_after;    // at (a0) after
        uint16_t ccr;           // condition codes after (X N Z V C)
    } cases[] = {
        {"asr.w (a0)", {0xE0D0}, 0x8001, 0, 0xC000, 0x19},
        {"asl.w (a0), sign changes", {0xE1D0}, 0x4000, 0, 0x8000, 0x0A},
        {"lsr.w (a0)", {0xE2D0}, 0x0003, 0, 0x0001, 0x11},
        {"ror.w (a0)", {0xE6D0}, 0x0001, 0, 0x8000, 0x09},
        {"nbcd (a0): 0 - 25 borrows", {0x4810}, 0x2500, 0, 0x7500, 0x11},
        {"nbcd (a0): 0 - 0 does not, Z stays clear", {0x4810}, 0x0000, 0, 0x0000, 0x00},
    };
    for (const auto &k : cases) {
        core68k::core c = core_with_code(k.code);
        c.r.a[0] = data_lo;
        c.mem.bytes[data_lo - mem_base] = uint8_t(k.word >> 8);
        c.mem.bytes[data_lo - mem_base + 1] = uint8_t(k.word);
        ASSERT_EQ(core68k::step(c), core68k::vec_none) << k.name;
        uint16_t after = uint16_t(c.mem.bytes[data_lo - mem_base] << 8 | c.mem.bytes[data_lo - mem_base + 1]);
        EXPECT_EQ(after, k.word_after) << k.name;
        EXPECT_EQ(c.r.sr & 0x1F, k.ccr) << k.name;
    }
    // LINK A7 pushes the decremented A7; UNLK A7 loads A7 from (A7) and
    // adds nothing.
    core68k::core c = core_with_code({0x4E57, 0xFFF8, 0x4E5F});   // link a7,#-8 / unlk a7
    c.r.a[7] = data_hi;
    ASSERT_EQ(core68k::step(c), core68k::vec_none);
    EXPECT_EQ(c.r.a[7], data_hi - 12);
    uint32_t pushed = uint32_t(c.mem.bytes[data_hi - 4 - mem_base]) << 24 | c.mem.bytes[data_hi - 3 - mem_base] << 16 |
                      c.mem.bytes[data_hi - 2 - mem_base] << 8 | c.mem.bytes[data_hi - 1 - mem_base];
    EXPECT_EQ(pushed, data_hi - 4);
    c.mem.bytes[data_hi - 12 - mem_base + 2] = 0x23;   // the long at the new A7: $00002344
    c.mem.bytes[data_hi - 12 - mem_base + 3] = 0x44;
    ASSERT_EQ(core68k::step(c), core68k::vec_none);
    EXPECT_EQ(c.r.a[7], 0x2344u);
}

// SBCD and ABCD, where the engine departs for operands that are no decimal
// digits: valid decimal operands, with and without X, carrying and not.
TEST(Core68k, DecimalArithmetic) {
    struct {
        uint16_t opcode;
        uint8_t d1, d0;
        bool x;
        uint8_t result;
        bool borrow;
    } cases[] = {{0x8300, 0x42, 0x17, false, 0x25, false}, {0x8300, 0x17, 0x42, false, 0x75, true},
                 {0x8300, 0x42, 0x17, true, 0x24, false},  {0x8300, 0x00, 0x00, true, 0x99, true},
                 {0x8300, 0x50, 0x50, false, 0x00, false}, {0xC300, 0x42, 0x17, false, 0x59, false},
                 {0xC300, 0x58, 0x47, true, 0x06, true},   {0xC300, 0x99, 0x01, false, 0x00, true},
                 {0xC300, 0x09, 0x01, false, 0x10, false}};
    for (const auto &k : cases) {
        core68k::core c = core_with_code({k.opcode});   // sbcd d0,d1 or abcd d0,d1
        c.r.d[1] = k.d1;
        c.r.d[0] = k.d0;
        c.r.sr = uint16_t((k.x ? core68k::flag_x : 0) | core68k::flag_z);
        ASSERT_EQ(core68k::step(c), core68k::vec_none);
        EXPECT_EQ(c.r.d[1], k.result) << std::hex << int(k.d1) << " - " << int(k.d0);
        EXPECT_EQ((c.r.sr & core68k::flag_c) != 0, k.borrow) << std::hex << int(k.d1) << " - " << int(k.d0);
        EXPECT_EQ((c.r.sr & core68k::flag_x) != 0, k.borrow);
        EXPECT_EQ((c.r.sr & core68k::flag_z) != 0, k.result == 0);   // cleared by a non-zero result only
    }
}

// Where the engine is no guide: the 68000's own exceptions.
TEST(Core68k, ExceptionsOfThe68000) {
    struct {
        const char *name;
        std::vector<uint16_t> code;
        uint32_t a0;
        int vector;
    } cases[] = {
        {"odd word read", {0x3010}, data_lo + 1, core68k::vec_address_error},       // move.w (a0),d0
        {"odd long write", {0x2080}, data_lo + 3, core68k::vec_address_error},      // move.l d0,(a0)
        {"byte at odd address", {0x1010}, data_lo + 1, core68k::vec_none},          // move.b (a0),d0
        {"outside memory", {0x2010}, 0x800000, core68k::vec_bus_error},             // move.l (a0),d0
        {"jump to odd", {0x4ED0}, data_lo + 1, core68k::vec_address_error},         // jmp (a0)
        {"taken branch -1", {0x60FF}, 0, core68k::vec_address_error},               // bra.s to pc+1
        {"untaken branch -1", {0x67FF}, 0, core68k::vec_none},                      // beq.s, Z clear
        {"illegal", {0x4AFC}, 0, core68k::vec_illegal},
        {"line a", {0xA123}, 0, core68k::vec_line_a},
        {"line f", {0xF200}, 0, core68k::vec_line_f},
        {"divu by zero", {0x80FC, 0x0000}, 0, core68k::vec_zero_divide},            // divu #0,d0
        {"trap #3", {0x4E43}, 0, core68k::vec_trap0 + 3},
    };
    for (const auto &k : cases) {
        core68k::core c = core_with_code(k.code);
        c.r.a[0] = k.a0;
        c.r.a[7] = data_hi;
        EXPECT_EQ(core68k::step(c), k.vector) << k.name;
        if (k.vector != core68k::vec_none && k.vector < core68k::vec_trap0) {
            EXPECT_EQ(c.r.pc, code_at) << k.name;
        }
    }
}

} // namespace

namespace {

// Cycle counts of hand-checked instructions against the 68000 manual's
// tables (n(r/w): cycles, reads, writes) and the 68008's, where every word
// access is two byte accesses of 4 cycles: 68008 = 68000 + 4 per word read
// or written (the opcode and extension words are words).
// DIVU and DIVS take their time bit by bit, as the 68000 divides: each of
// the 15 quotient bits below the top costs according to the partial
// remainder (DIVU) or the quotient's bit (DIVS). Worked out here step by
// step for many operands, against the core.
TEST(Core68kTiming, DivisionTimeBitByBit) {
    auto divu_time = [](uint32_t dividend, uint32_t divisor) {
        if ((dividend >> 16) >= divisor) return 10;
        int t = 76;
        uint64_t rem = dividend;
        for (int i = 0; i < 15; ++i) {
            bool top = rem & 0x80000000u;
            rem = (rem << 1) & 0xFFFFFFFFu;
            if (top) rem -= uint64_t(divisor) << 16, rem &= 0xFFFFFFFFu;
            else if (rem >= uint64_t(divisor) << 16) rem -= uint64_t(divisor) << 16, t += 2;
            else t += 4;
        }
        return t;
    };
    auto divs_time = [](int32_t dividend, int16_t divisor) {
        int t = dividend < 0 ? 14 : 12;
        uint32_t a = dividend < 0 ? 0u - uint32_t(dividend) : uint32_t(dividend);
        uint32_t b = uint32_t(divisor < 0 ? -int32_t(divisor) : divisor);
        if ((a >> 16) >= b) return t + 4;
        t += 110 + (divisor >= 0 ? (dividend >= 0 ? -2 : 2) : 0);
        for (int bit = 15; bit >= 1; --bit)
            if (!((a / b) >> bit & 1)) t += 2;
        return t;
    };
    std::mt19937 gen(8);
    for (int i = 0; i < 4000; ++i) {
        uint32_t dividend = gen() >> (gen() % 32), divisor = (gen() >> (gen() % 32)) & 0xFFFF;
        if (divisor == 0) continue;
        for (bool is_signed : {false, true}) {
            core68k::core c = core_with_code({uint16_t(is_signed ? 0x83C0 : 0x82C0)});   // divs/divu d0,d1
            c.r.d[0] = divisor;
            c.r.d[1] = dividend;
            ASSERT_EQ(core68k::step(c), core68k::vec_none);
            int want = is_signed ? divs_time(int32_t(dividend), int16_t(divisor)) : divu_time(dividend, divisor);
            EXPECT_EQ(c.cycles, uint64_t(want)) << (is_signed ? "divs " : "divu ") << dividend << " / " << divisor;
        }
    }
}

TEST(Core68kTiming, MatchesThe68000And68008Tables) {
    struct {
        const char *name;
        std::vector<uint16_t> code;
        uint32_t d0, d1;
        uint16_t ccr;
        int steps;
        uint64_t m68000, m68008;
    } cases[] = {
        {"move.w d0,d1 4(1/0)", {0x3200}, 0, 0, 0, 1, 4, 8},
        {"move.l d0,d1 4(1/0)", {0x2200}, 0, 0, 0, 1, 4, 8},
        {"move.b (a0),d1 8(2/0), one byte", {0x1210}, 0, 0, 0, 1, 8, 12},
        {"move.w (a0),d1 8(2/0)", {0x3210}, 0, 0, 0, 1, 8, 16},
        {"move.l (a0),d1 12(3/0)", {0x2210}, 0, 0, 0, 1, 12, 24},
        {"move.w d1,(a1) 8(1/1)", {0x3281}, 0, 0, 0, 1, 8, 16},
        {"move.l d1,-(a1) 12(1/2)", {0x2301}, 0, 0, 0, 1, 12, 24},
        {"move.w (a0)+,(a1)+ 12(2/1)", {0x32D8}, 0, 0, 0, 1, 12, 24},
        {"move.b (a0),(a1) 12(2/1), two bytes", {0x1290}, 0, 0, 0, 1, 12, 16},
        {"move.w 4(a0),d1 12(3/0)", {0x3228, 0x0004}, 0, 0, 0, 1, 12, 24},
        {"move.l 2(a0,d0.w),d1 18(4/0)", {0x2230, 0x0002}, 0, 0, 0, 1, 18, 34},
        {"move.l $11000,d1 20(5/0)", {0x2239, 0x0001, 0x1000}, 0, 0, 0, 1, 20, 40},
        {"move.w #5,d1 8(2/0)", {0x323C, 0x0005}, 0, 0, 0, 1, 8, 16},
        {"move.l 4(pc),d1 16(4/0)", {0x223A, 0x0004}, 0, 0, 0, 1, 16, 32},
        {"move.l (a0),4(a1) 24(4/2)", {0x2350, 0x0004}, 0, 0, 0, 1, 24, 48},
        {"add.l d0,d1 8(1/0)", {0xD280}, 0, 0, 0, 1, 8, 12},
        {"add.l (a0),d1 14(3/0)", {0xD290}, 0, 0, 0, 1, 14, 26},
        {"addq.w #1,(a0) 12(2/1)", {0x5250}, 0, 0, 0, 1, 12, 24},
        {"clr.l (a0) 20(3/2)", {0x4290}, 0, 0, 0, 1, 20, 40},
        {"tas (a0) 14(2/1), two bytes", {0x4AD0}, 0, 0, 0, 1, 14, 18},
        {"lea 4(a0),a1 8(2/0)", {0x43E8, 0x0004}, 0, 0, 0, 1, 8, 16},
        {"mulu d0,d1, no ones 38(1/0)", {0xC2C0}, 0, 7, 0, 1, 38, 42},
        {"mulu d0,d1, 16 ones 70(1/0)", {0xC2C0}, 0xFFFF, 7, 0, 1, 70, 74},
        {"muls d0,d1, 16 changes 70(1/0)", {0xC3C0}, 0x5555, 7, 0, 1, 70, 74},
        {"muls d0,d1, $0001: 0 1 0, two changes 42(1/0)", {0xC3C0}, 0x0001, 7, 0, 1, 42, 46},
        {"divu d0,d1, overflow 10(1/0)", {0x82C0}, 1, 0x10000, 0, 1, 10, 14},
        {"divu d0,d1, slowest 136(1/0)", {0x82C0}, 1, 0, 0, 1, 136, 140},
        {"divs d0,d1, 0/1 150(1/0)", {0x83C0}, 1, 0, 0, 1, 150, 154},
        {"divs d0,d1, overflow 16(1/0)", {0x83C0}, 1, 0x7FFFFFFF, 0, 1, 16, 20},
        {"lsl.l d0,d1 by 5: 8+2n(1/0)", {0xE1A9}, 5, 1, 0, 1, 18, 22},
        {"asr.w d0,d1 by 3: 6+2n(1/0)", {0xE061}, 3, 1, 0, 1, 12, 16},
        {"lsl.w #8,d1 6+2n(1/0)", {0xE149}, 0, 1, 0, 1, 22, 26},
        {"asl.l #3,d1 8+2n(1/0)", {0xE781}, 0, 1, 0, 1, 14, 18},
        {"lsr.b #8,d1 6+2n(1/0)", {0xE009}, 0, 0x80, 0, 1, 22, 26},
        {"ror.l #2,d1 8+2n(1/0)", {0xE499}, 0, 1, 0, 1, 12, 16},
        {"beq.s taken 10(2/0)", {0x6702}, 0, 0, 4, 1, 10, 18},
        {"beq.s not taken 8(1/0)", {0x6702}, 0, 0, 0, 1, 8, 12},
        {"beq.w taken 10(2/0)", {0x6700, 0x0004}, 0, 0, 4, 1, 10, 18},
        {"beq.w not taken 12(2/0)", {0x6700, 0x0004}, 0, 0, 0, 1, 12, 20},
        {"bra.s 10(2/0)", {0x6002}, 0, 0, 0, 1, 10, 18},
        {"bsr.s 18(2/2)", {0x6102}, 0, 0, 0, 1, 18, 34},
        {"dbra d0 taken 10(2/0), then out 14(3/0)", {0x51C8, 0xFFFE}, 1, 0, 0, 2, 24, 44},
        {"dbeq d0 with Z set 12(2/0)", {0x57C8, 0xFFFE}, 1, 0, 4, 1, 12, 20},
        {"jsr (a1) 16(2/2)", {0x4E91}, 0, 0, 0, 1, 16, 32},
        {"movem.l d0-d3,-(a7) 8+8n(2/2n)", {0x48E7, 0xF000}, 0, 0, 0, 1, 40, 80},
        {"movem.w (a0),d0-d1 12+4n(3+n/0)", {0x4C90, 0x0003}, 0, 0, 0, 1, 20, 40},
        {"movem.l (a0)+,d0-d3 12+8n(3+2n/0)", {0x4CD8, 0x000F}, 0, 0, 0, 1, 44, 88},
        {"btst #3,d0 10(2/0)", {0x0800, 0x0003}, 0, 0, 0, 1, 10, 18},
        {"bset d1,d0, bit 20: 8(1/0)", {0x03C0}, 0, 20, 0, 1, 8, 12},
        {"bset d1,d0, bit 3: 6(1/0)", {0x03C0}, 0, 3, 0, 1, 6, 10},
        {"exg d0,d1 6(1/0)", {0xC141}, 0, 0, 0, 1, 6, 10},
        {"link a6,#-8 16(2/2) and unlk a6 12(3/0)", {0x4E56, 0xFFF8, 0x4E5E}, 0, 0, 0, 2, 28, 56},
        {"trap #1 34(4/3)", {0x4E41}, 0, 0, 0, 1, 34, 62},
        {"divu d0,d1 by zero 38(4/3)", {0x82C0}, 0, 7, 0, 1, 38, 66},
        {"chk #10,d1 trapping 40(4/3) + #imm 4(1/0)", {0x43BC, 0x000A}, 0, 20, 0, 1, 44, 76},
        {"illegal 34(4/3)", {0x4AFC}, 0, 0, 0, 1, 34, 62},
        {"trapv with V clear 4(1/0)", {0x4E76}, 0, 0, 0, 1, 4, 8},
    };
    for (const auto &k : cases) {
        core68k::core c = core_with_code(k.code);
        c.r.d[0] = k.d0;
        c.r.d[1] = k.d1;
        c.r.a[0] = data_lo;
        c.r.a[1] = data_lo + 0x100;
        c.r.a[7] = data_hi;
        c.r.sr = k.ccr;
        for (int s = 0; s < k.steps; ++s) core68k::step(c);
        EXPECT_EQ(c.cycles, k.m68000) << k.name;
        EXPECT_EQ(core68k::cycles_68008(c), k.m68008) << k.name;
    }
}

} // namespace
