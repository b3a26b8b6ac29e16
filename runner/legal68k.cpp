// Instructions that the emulator runs although a 68000 does not have them.
// The emulator's 68000 model still accepts several 68010 and 68020 forms
// (EXTB.L, LINK.L, MOVE from CCR, TST of an address register or a pc-relative
// or immediate operand, CMPI to a pc-relative operand, PACK, UNPK, TRAPcc,
// CAS, CHK2/CMP2, MOVES) and raises the wrong exception for others (MOVEC,
// BKPT). Each executed instruction is checked once here before it runs.
#include "qlrun.h"

namespace qlrun {

namespace {

struct opcode_pattern {
    uint16_t mask, value;
};

// Encodings that are 68010/68020 instructions and illegal on the 68000.
constexpr opcode_pattern not_68000[] = {
    {0xFFC0, 0x42C0},  // MOVE from CCR
    {0xFFF8, 0x49C0},  // EXTB.L
    {0xFFF8, 0x4808},  // LINK.L
    {0xFFF8, 0x4848},  // BKPT
    {0xFFFE, 0x4E7A},  // MOVEC
    {0xFFFF, 0x4E74},  // RTD
    {0xFF00, 0x0E00},  // MOVES (sizes b, w, l; size 3 is CAS.L below)
    {0xF1F0, 0x8140},  // PACK
    {0xF1F0, 0x8180},  // UNPK
    {0xFFC0, 0x06C0},  // CALLM / RTM
    {0xF9C0, 0x00C0},  // CHK2 / CMP2 (.b .w; .l is the 0x04C0 row)
    {0xFFC0, 0x04C0},  // CHK2 / CMP2 .l
    {0xF9FF, 0x08FC},  // CAS2
    {0xFFC0, 0x0AC0},  // CAS.B
    {0xFFC0, 0x0CC0},  // CAS.W
    {0xFFC0, 0x0EC0},  // CAS.L
    {0xFFC0, 0x4C00},  // MULU.L / MULS.L
    {0xFFC0, 0x4C40},  // DIVU.L / DIVS.L
    {0xF1C0, 0x4100},  // CHK.L
};

bool is_pc_relative_or_immediate(uint16_t op) {
    return ((op >> 3) & 7) == 7 && (op & 7) >= 2;
}

} // namespace

// 0 when the instruction may run; else the vector a 68000 raises for it
// (for the odd short branch: when the branch is taken).
int check_68000_instruction(const uint16_t *words, unsigned count) {
    if (count == 0) return 0;
    uint16_t op = words[0];
    if ((op & 0xF000) == 0xA000) return vec_line_a;
    if ((op & 0xF000) == 0xF000) return vec_line_f;
    for (const auto &p : not_68000)
        if ((op & p.mask) == p.value) return vec_illegal;
    // TST: the 68000 takes only data-alterable operands.
    if ((op & 0xFF00) == 0x4A00 && (op & 0x00C0) != 0x00C0)
        if (((op >> 3) & 7) == 1 || is_pc_relative_or_immediate(op)) return vec_illegal;
    // CMPI: no pc-relative destination on the 68000.
    if ((op & 0xFF00) == 0x0C00 && (op & 0x00C0) != 0x00C0 && is_pc_relative_or_immediate(op))
        return vec_illegal;
    // TRAPcc (Scc with an immediate or no operand on later processors).
    if ((op & 0xF0F8) == 0x50F8 && (op & 7) >= 2) return vec_illegal;
    // A short branch with displacement -1, which later processors read as a
    // branch with a 32-bit displacement: on the 68000 it goes to an odd
    // address when taken.
    if ((op & 0xF000) == 0x6000 && (op & 0xFF) == 0xFF) return vec_address_error;
    return 0;
}

} // namespace qlrun
