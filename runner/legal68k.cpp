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

// Effective-address classes of the 68000, as sets of the twelve addressing
// modes numbered by ea_number.
enum ea_class : uint16_t {
    ea_all = 0xFFF,        // every mode
    ea_data = 0xFFD,       // all but An
    ea_alterable = 0x1FF,  // all but pc-relative and immediate
    ea_data_alt = 0x1FD,
    ea_mem_alt = 0x1FC,
    ea_control = 0x7E4,    // (An), d16(An), d8(An,Xn), abs.w, abs.l, d16(PC), d8(PC,Xn)
    ea_control_alt = 0x1E4,
};

constexpr uint16_t ea_postinc = 1u << 3, ea_predec = 1u << 4, ea_immediate = 1u << 11;

// 0 Dn, 1 An, 2 (An), 3 (An)+, 4 -(An), 5 d16(An), 6 d8(An,Xn), 7 abs.w,
// 8 abs.l, 9 d16(PC), 10 d8(PC,Xn), 11 immediate; 12 for the mode 7 register
// values that are no addressing mode.
unsigned ea_number(unsigned mode, unsigned reg) { return mode < 7 ? mode : reg < 5 ? 7 + reg : 12; }

bool ea_in(unsigned mode, unsigned reg, unsigned allowed) {
    unsigned n = ea_number(mode, reg);
    return n < 12 && (allowed >> n & 1);
}

// Whether the addressing modes of op suit its instruction on the 68000; the
// emulator runs several forms that the 68000 refuses (ORI to an address
// register, a memory shift of a data register, MOVE to a pc-relative
// destination ...) and raises an address error for others.
bool ea_modes_legal(uint16_t op) {
    unsigned mode = (op >> 3) & 7, reg = op & 7, size = (op >> 6) & 3, opmode = (op >> 6) & 7;
    auto ea = [&](unsigned allowed) { return ea_in(mode, reg, allowed); };
    switch (op >> 12) {
    case 0x0:
        if (op & 0x0100) {   // bit operations with a register number, MOVEP
            if (mode == 1) return true;
            return ea(size == 0 ? ea_data : ea_data_alt);
        }
        switch ((op >> 9) & 7) {
        case 0: case 1: case 5:   // ORI, ANDI, EORI (also to CCR and SR)
            if (size < 2 && mode == 7 && reg == 4) return true;
            return size != 3 && ea(ea_data_alt);
        case 2: case 3: case 6:   // SUBI, ADDI, CMPI
            return size != 3 && ea(ea_data_alt);
        case 4:   // bit operations with an immediate bit number
            return ea(size == 0 ? ea_data & ~ea_immediate : ea_data_alt);
        default:
            return false;
        }
    case 0x1: case 0x2: case 0x3: {   // MOVE, MOVEA
        unsigned dmode = (op >> 6) & 7, dreg = (op >> 9) & 7;
        if ((op >> 12) == 1 && (mode == 1 || dmode == 1)) return false;
        return ea(ea_all) && ea_in(dmode, dreg, ea_alterable);
    }
    case 0x4:
        if (op & 0x0100) {
            if (opmode == 6) return ea(ea_data);      // CHK.W
            if (opmode == 7) return ea(ea_control);   // LEA
            return false;
        }
        switch ((op >> 8) & 15) {
        case 0x0: case 0x2: case 0x4: case 0x6:   // NEGX, CLR, NEG, NOT, MOVE from SR
            if (size == 3 && (op & 0x0400)) return ea(ea_data);   // MOVE to CCR, to SR
            return ea(ea_data_alt);
        case 0x8:
            if (size == 0) return ea(ea_data_alt);          // NBCD
            if (mode == 0) return true;                     // SWAP, EXT
            if (size == 1) return ea(ea_control);           // PEA
            return ea(ea_control_alt | ea_predec);          // MOVEM registers to memory
        case 0xA:
            if (op == 0x4AFC) return true;                  // ILLEGAL
            return ea(ea_data_alt);                         // TST, TAS
        case 0xC:
            if (size < 2) return true;                      // 68020 forms, refused by pattern
            return ea(ea_control | ea_postinc);             // MOVEM memory to registers
        case 0xE:
            if (size >= 2) return ea(ea_control);           // JSR, JMP
            if (size == 0) return false;
            return op <= 0x4E77 || op == 0x4E7A || op == 0x4E7B;   // TRAP ... RTR, MOVEC
        default:
            return false;
        }
    case 0x5:
        if (size == 3) {
            if (mode == 1) return true;                                // DBcc
            if (mode == 7 && reg >= 2 && reg <= 4) return true;        // TRAPcc, refused by pattern
            return ea(ea_data_alt);                                    // Scc
        }
        if (size == 0 && mode == 1) return false;                      // ADDQ.B, SUBQ.B to An
        return ea(ea_alterable);
    case 0x7:
        return (op & 0x0100) == 0;   // MOVEQ
    case 0x8: case 0xC:
        if (opmode == 3 || opmode == 7) return ea(ea_data);            // DIVU, DIVS, MULU, MULS
        if (opmode < 3) return ea(ea_data);                            // OR, AND to Dn
        if (mode < 2) {
            if ((op >> 12) == 0x8) return true;                        // SBCD; PACK, UNPK by pattern
            return opmode != 6 || mode == 1;                           // ABCD, EXG
        }
        return ea(ea_mem_alt);                                         // OR, AND to memory
    case 0x9: case 0xB: case 0xD:
        if (opmode == 3 || opmode == 7) return ea(ea_all);             // SUBA, CMPA, ADDA
        if (opmode < 3) return !(opmode == 0 && mode == 1) && ea(ea_all);   // SUB, CMP, ADD to Dn
        if ((op >> 12) == 0xB) return mode == 1 || ea(ea_data_alt);    // CMPM, EOR
        return mode < 2 || ea(ea_mem_alt);                             // SUBX, ADDX; to memory
    case 0xE:
        if (size == 3) return (op & 0x0800) == 0 && ea(ea_mem_alt);    // memory shifts
        return true;
    default:
        return true;
    }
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
    if (!ea_modes_legal(op)) return vec_illegal;
    return 0;
}

} // namespace qlrun
