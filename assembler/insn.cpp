// The instruction table, mnemonic lookup, operand parsing, row matching and
// the template encoder.
#include "tesk.h"

#include <cstring>

namespace tesk {

namespace {
// Size bits: B, W and L equal the operand width in bytes, which the encoder compares against
// directly (size == 1, L or S selects a 32-bit immediate). S, D and X occupy bits 3 to 5;
// assemble_instruction moves the ".s", ".d" and ".x" suffix bits (0x100, 0x200, 0x400) down to
// them, so ".d" gives 16 = D.
constexpr uint8_t B = 1, W = 2, L = 4, S = 8, D = 16, X = 32;
// In the floating-point rows, the BWLS formats may come from a data register or memory, while D
// and X only come from memory.
constexpr uint8_t BWLS = B | W | L | S, DX = D | X;
}

// The instruction table. A row: the mnemonic pattern; the classes that
// operand 1 and operand 2 may have (om_none: no operand); the sizes the
// mnemonic's suffix may name; the encoding template; the flags: the default
// size when the mnemonic has no suffix, and checks on operand 1 (if_quick: an
// absolute 1 to 8, if_vector: 0 to 15, if_signed_byte: -128 to 127) and on
// the code target (if_code_target), and if_branch on the rows that branch.
//
// Patterns: "$s" a size suffix (or none), "$c" a condition, "$C" a condition
// or ra, f, t, "$d" the direction r or l. Templates build the operation word
// from the left: "x" hex digits and "o" octal digits, "0"/"1" single bits,
// "$s" the size code, "$c" the condition, "$d" the direction, and "%" with an
// operand letter (lower case operand 1, upper case operand 2, or a digit
// first): e mode and register, f register and mode, r register, q quick
// value, k byte, v vector, L a word after the operation word, m a register
// mask, d a branch displacement (optimisable), D a word displacement, I a
// long after the operation word, M a floating-point register list; "$F" the
// floating-point format of the size.
//
// Rows 4 onwards are sorted by pattern; rows with equal patterns are
// alternatives tried in order. Row 0 (conditional branches) and row 2 (set on
// condition) are reached only when no other pattern matches. The rows that
// shift by an immediate count carry the quick flag: the count field holds 1 to 8.
// MOVEP from memory puts the data register (operand 2) in bits 9-11.
// The 68020 forms (32-bit multiply and divide, EXTB, LINK.L) are always accepted;
// their second operation word is built in the same accumulator, so the
// address extension items follow it.
const insn_entry insn_table[INSN_ROWS] = {
    {"b$c$s", om_branch_target, om_none, B | W, "x6$c%0d", if_code_target | if_branch},
    {nullptr, om_none, om_none, 0, nullptr, 0},
    {"s$C$s", om_data_alterable, om_none, B, "x5$c11%0e", B},
    {nullptr, om_none, om_none, 0, nullptr, 0},
    {"abcd$s", oc_dreg, oc_dreg, B, "xc%1ro40%r", B},
    {"abcd$s", oc_predec, oc_predec, B, "xc%1ro41%r", B},
    {"add$s", oc_immediate, om_data_alterable, B | W | L, "x5%q0$s%1e", W | if_quick},
    {"add$s", oc_immediate, oc_areg, W | L, "x5%q0$s%1e", W | if_quick},
    {"add$s", oc_immediate, om_memory_alterable, B | W | L, "x06$s%1e", W},
    {"add$s", om_all, oc_areg, W, "xd%1ro3%e", W},
    {"add$s", om_all, oc_areg, L, "xd%1ro7%e", W},
    {"add$s", om_not_areg, oc_dreg, B | W | L, "xd%1r0$s%e", W},
    {"add$s", oc_areg, oc_dreg, W | L, "xd%1r0$s%e", W},
    {"add$s", oc_dreg, om_memory_alterable, B | W | L, "xd%r1$s%1e", W},
    {"adda$s", om_all, oc_areg, W, "xd%1ro3%e", W},
    {"adda$s", om_all, oc_areg, L, "xd%1ro7%e", W},
    {"addi$s", oc_immediate, om_data_alterable, B | W | L, "x06$s%1e", W},
    {"addq$s", oc_immediate, om_data_alterable, B | W | L, "x5%q0$s%1e", W | if_quick},
    {"addq$s", oc_immediate, oc_areg, W | L, "x5%q0$s%1e", W | if_quick},
    {"addx$s", oc_dreg, oc_dreg, B | W | L, "xd%1r1$so0%r", W},
    {"addx$s", oc_predec, oc_predec, B | W | L, "xd%1r1$so1%r", W},
    {"and$s", oc_immediate, om_memory_alterable, B | W | L, "x02$s%1e", W},
    {"and$s", om_not_areg, oc_dreg, B | W | L, "xc%1r0$s%e", W},
    {"and$s", oc_dreg, om_memory_alterable, B | W | L, "xc%r1$s%1e", W},
    {"and$s", oc_immediate, oc_ccr, B, "x023c", B},
    {"and$s", oc_immediate, oc_sr, W, "x027c", W},
    {"andi$s", oc_immediate, om_data_alterable, B | W | L, "x02$s%1e", W},
    {"andi$s", oc_immediate, oc_ccr, B, "x023c", B},
    {"andi$s", oc_immediate, oc_sr, W, "x027c", W},
    {"as$d$s", oc_dreg, oc_dreg, B | W | L, "xe%r$d$so4%1r", W},
    {"as$d$s", oc_immediate, oc_dreg, B | W | L, "xe%q$d$so0%1r", W | if_quick},
    {"as$d$s", om_memory_alterable, om_none, W, "xeo0$d11%e", W},
    {"bchg$s", oc_dreg, oc_dreg, L, "x0%ro5%1e", L},
    {"bchg$s", oc_dreg, om_memory_alterable, B, "x0%ro5%1e", B},
    {"bchg$s", oc_immediate, oc_dreg, L, "x0o41%1e%0L", L},
    {"bchg$s", oc_immediate, om_memory_alterable, B, "x0o41%1e%0L", B},
    {"bclr$s", oc_dreg, oc_dreg, L, "x0%ro6%1e", L},
    {"bclr$s", oc_dreg, om_memory_alterable, B, "x0%ro6%1e", B},
    {"bclr$s", oc_immediate, oc_dreg, L, "x0o42%1e%0L", L},
    {"bclr$s", oc_immediate, om_memory_alterable, B, "x0o42%1e%0L", B},
    {"bra$s", om_branch_target, om_none, B | W, "x60%d", if_code_target | if_branch},
    {"bset$s", oc_dreg, oc_dreg, L, "x0%ro7%1e", L},
    {"bset$s", oc_dreg, om_memory_alterable, B, "x0%ro7%1e", B},
    {"bset$s", oc_immediate, oc_dreg, L, "x0o43%1e%0L", L},
    {"bset$s", oc_immediate, om_memory_alterable, B, "x0o43%1e%0L", B},
    {"bsr$s", om_branch_target, om_none, B | W, "x61%d", if_code_target | if_branch},
    {"btst$s", oc_dreg, oc_dreg, L, "x0%ro4%1e", L},
    {"btst$s", oc_dreg, om_memory, B, "x0%ro4%1e", B},
    {"btst$s", oc_immediate, oc_dreg, L, "x0o40%1e%0L", L},
    {"btst$s", oc_immediate, om_memory, B, "x0o40%1e%0L", B},
    {"chk$s", om_not_areg, oc_dreg, W, "x4%1ro6%e", W},
    {"clr$s", oc_areg, om_none, W, "x9%ro3%e", W},
    {"clr$s", oc_areg, om_none, L, "x9%ro7%e", W},
    {"clr$s", om_data_alterable, om_none, B | W | L, "x42$s%e", W},
    {"cmp$s", om_all, oc_areg, W, "xb%1ro3%e", W},
    {"cmp$s", om_all, oc_areg, L, "xb%1ro7%e", W},
    {"cmp$s", oc_immediate, om_memory_alterable, B | W | L, "x0c$s%1e", W},
    {"cmp$s", om_not_areg, oc_dreg, B | W | L, "xb%1r0$s%e", W},
    {"cmp$s", oc_areg, oc_dreg, W | L, "xb%1r0$s%e", W},
    {"cmp$s", oc_postinc, oc_postinc, B | W | L, "xb%1r1$so1%r", W},
    {"cmpa$s", om_all, oc_areg, W, "xb%1ro3%e", W},
    {"cmpa$s", om_all, oc_areg, L, "xb%1ro7%e", W},
    {"cmpi$s", oc_immediate, om_data_alterable, B | W | L, "x0c$s%1e", W},
    {"cmpm$s", oc_postinc, oc_postinc, B | W | L, "xb%1r1$so1%r", W},
    {"db$C$s", oc_dreg, om_branch_target, W, "x5$c1x9%r%D", W | if_code_target | if_branch},
    {"divs$s", om_not_areg, oc_dreg, W, "x8%1ro7%e", W},
    {"divs$s", om_not_areg, oc_dreg, L, "x4o61%e0%1ro400%1r", L},
    {"divu$s", om_not_areg, oc_dreg, W, "x8%1ro3%e", W},
    {"divu$s", om_not_areg, oc_dreg, L, "x4o61%e0%1ro000%1r", L},
    {"eor$s", oc_immediate, om_data_alterable, B | W | L, "x0a$s%1e", W},
    {"eor$s", oc_dreg, om_data_alterable, B | W | L, "xb%r1$s%1e", W},
    {"eor$s", oc_immediate, oc_ccr, B, "x0a3c", B},
    {"eor$s", oc_immediate, oc_sr, W, "x0a7c", W},
    {"eori$s", oc_immediate, om_data_alterable, B | W | L, "x0a$s%1e", W},
    {"eori$s", oc_immediate, oc_ccr, B, "x0a3c", B},
    {"eori$s", oc_immediate, oc_sr, W, "x0a7c", W},
    {"exg$s", oc_areg, oc_areg, L, "xc%ro51%1r", L},
    {"exg$s", oc_dreg, oc_dreg, L, "xc%ro50%1r", L},
    {"exg$s", oc_areg, oc_dreg, L, "xc%1ro61%r", L},
    {"exg$s", oc_dreg, oc_areg, L, "xc%ro61%1r", L},
    {"ext$s", oc_dreg, om_none, W, "x4o420%r", W},
    {"ext$s", oc_dreg, om_none, L, "x4o430%r", L},
    {"extb$s", oc_dreg, om_none, L, "x4o470%r", L},
    {"fabs$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0011000", 0},
    {"fabs$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0011000", 0},
    {"fabs$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0011000", 0},
    {"fabs$f", oc_fpreg, om_none, X, "xf200o0%r%r0011000", 0},
    {"fadd$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0100010", 0},
    {"fadd$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0100010", 0},
    {"fadd$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0100010", 0},
    {"fcmp$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0111000", 0},
    {"fcmp$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0111000", 0},
    {"fcmp$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0111000", 0},
    {"fdiv$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0100000", 0},
    {"fdiv$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0100000", 0},
    {"fdiv$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0100000", 0},
    {"fmove$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0000000", 0},
    {"fmove$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0000000", 0},
    {"fmove$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0000000", 0},
    {"fmove$f", oc_fpreg, om_data_alterable, BWLS, "xfo10%1e011$F%r0000000", 0},
    {"fmove$f", oc_fpreg, om_memory_alterable, DX, "xfo10%1e011$F%r0000000", 0},
    {"fmovem$f", om_fp_list, oc_predec, X, "xfo10%1e11100000%0M", 0},
    {"fmovem$f", om_fp_list, om_control_alterable, X, "xfo10%1e11110000%0M", 0},
    {"fmovem$f", om_fmovem_src, om_fp_list, X, "xfo10%e11010000%1M", 0},
    {"fmul$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0100011", 0},
    {"fmul$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0100011", 0},
    {"fmul$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0100011", 0},
    {"fneg$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0011010", 0},
    {"fneg$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0011010", 0},
    {"fneg$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0011010", 0},
    {"fneg$f", oc_fpreg, om_none, X, "xf200o0%r%r0011010", 0},
    {"fsub$f", oc_fpreg, oc_fpreg, X, "xf200o0%r%1r0101000", 0},
    {"fsub$f", om_not_areg, oc_fpreg, BWLS, "xfo10%e010$F%1r0101000", 0},
    {"fsub$f", om_memory, oc_fpreg, DX, "xfo10%e010$F%1r0101000", 0},
    {"ftst$f", oc_fpreg, om_none, X, "xf200o0%r0000111010", 0},
    {"ftst$f", om_not_areg, om_none, BWLS, "xfo10%e010$F0000111010", 0},
    {"ftst$f", om_memory, om_none, DX, "xfo10%e010$F0000111010", 0},
    {"jmp$s", om_control, om_none, 0, "x4o73%e", if_code_target},
    {"jsr$s", om_branch_target, om_none, B | W, "x61%d", if_code_target | if_branch},
    {"jsr$s", om_control, om_none, 0, "x4o72%e", if_code_target},
    {"lea$s", om_control, oc_areg, L, "x4%1ro7%e", L},
    {"link$s", oc_areg, oc_immediate, W, "x4o712%r%L", if_signed_word},
    {"link$s", oc_areg, oc_immediate, L, "x4o401%r%I", L},
    {"ls$d$s", oc_dreg, oc_dreg, B | W | L, "xe%r$d$so5%1r", W},
    {"ls$d$s", oc_immediate, oc_dreg, B | W | L, "xe%q$d$so1%1r", W | if_quick},
    {"ls$d$s", om_memory_alterable, om_none, W, "xeo1$d11%e", W},
    {"move$s", oc_immediate, oc_dreg, L, "x7%1r0%k", L | if_signed_byte},
    {"move$s", om_all, oc_areg, W, "x3%1ro1%e", W},
    {"move$s", om_all, oc_areg, L, "x2%1ro1%e", L},
    {"move$s", om_not_areg, om_data_alterable, W, "x3%1f%e", W},
    {"move$s", om_not_areg, om_data_alterable, L, "x2%1f%e", L},
    {"move$s", om_not_areg, om_data_alterable, B, "x1%1f%e", B},
    {"move$s", oc_areg, om_data_alterable, W, "x3%1f%e", W},
    {"move$s", oc_areg, om_data_alterable, L, "x2%1f%e", L},
    {"move$s", om_not_areg, oc_ccr, W, "x4o23%e", W},
    {"move$s", om_not_areg, oc_sr, W, "x4o33%e", W},
    {"move$s", oc_sr, om_data_alterable, W, "x4o03%1e", W},
    {"move$s", oc_usp, oc_areg, L, "x4o715%1r", L},
    {"move$s", oc_areg, oc_usp, L, "x4o714%r", L},
    {"movea$s", om_all, oc_areg, W, "x3%1ro1%e", W},
    {"movea$s", om_all, oc_areg, L, "x2%1ro1%e", L},
    {"movem$s", om_register_list, om_movem_dst, W, "x4o42%1e%m", W},
    {"movem$s", om_register_list, om_movem_dst, L, "x4o43%1e%m", L},
    {"movem$s", om_movem_src, om_register_list, W, "x4o62%e%1m", W},
    {"movem$s", om_movem_src, om_register_list, L, "x4o63%e%1m", L},
    {"movep$s", oc_dreg, oc_disp, W, "x0%ro61%1r", W},
    {"movep$s", oc_dreg, oc_disp, L, "x0%ro71%1r", L},
    {"movep$s", oc_disp, oc_dreg, W, "x0%1ro41%r", W},
    {"movep$s", oc_disp, oc_dreg, L, "x0%1ro51%r", L},
    {"moveq$s", oc_immediate, oc_dreg, L, "x7%1r0%k", L | if_signed_byte},
    {"muls$s", om_not_areg, oc_dreg, W, "xc%1ro7%e", W},
    {"muls$s", om_not_areg, oc_dreg, L, "x4o60%e0%1ro4000", L},
    {"mulu$s", om_not_areg, oc_dreg, W, "xc%1ro3%e", W},
    {"mulu$s", om_not_areg, oc_dreg, L, "x4o60%e0%1ro0000", L},
    {"nbcd$s", om_data_alterable, om_none, B, "x4o40%e", B},
    {"neg$s", om_data_alterable, om_none, B | W | L, "x44$s%e", W},
    {"negx$s", om_data_alterable, om_none, B | W | L, "x40$s%e", W},
    {"nop", om_none, om_none, 0, "x4e71", 0},
    {"not$s", om_data_alterable, om_none, B | W | L, "x46$s%e", W},
    {"or$s", oc_immediate, om_memory_alterable, B | W | L, "x00$s%1e", W},
    {"or$s", om_not_areg, oc_dreg, B | W | L, "x8%1r0$s%e", W},
    {"or$s", oc_dreg, om_memory_alterable, B | W | L, "x8%r1$s%1e", W},
    {"or$s", oc_immediate, oc_ccr, B, "x003c", B},
    {"or$s", oc_immediate, oc_sr, W, "x007c", W},
    {"ori$s", oc_immediate, om_data_alterable, B | W | L, "x00$s%1e", W},
    {"ori$s", oc_immediate, oc_ccr, B, "x003c", B},
    {"ori$s", oc_immediate, oc_sr, W, "x007c", W},
    {"pea$s", om_control, om_none, L, "x4o41%e", L},
    {"reset", om_none, om_none, 0, "x4e70", 0},
    {"ro$d$s", oc_dreg, oc_dreg, B | W | L, "xe%r$d$so7%1r", W},
    {"ro$d$s", oc_immediate, oc_dreg, B | W | L, "xe%q$d$so3%1r", W | if_quick},
    {"ro$d$s", om_memory_alterable, om_none, W, "xeo3$d11%e", W},
    {"rox$d$s", oc_dreg, oc_dreg, B | W | L, "xe%r$d$so6%1r", W},
    {"rox$d$s", oc_immediate, oc_dreg, B | W | L, "xe%q$d$so2%1r", W | if_quick},
    {"rox$d$s", om_memory_alterable, om_none, W, "xeo2$d11%e", W},
    {"rte", om_none, om_none, 0, "x4e73", 0},
    {"rtr", om_none, om_none, 0, "x4e77", 0},
    {"rts", om_none, om_none, 0, "x4e75", 0},
    {"sbcd$s", oc_dreg, oc_dreg, B, "x8%1ro40%r", B},
    {"sbcd$s", oc_predec, oc_predec, B, "x8%1ro41%r", B},
    {"stop", oc_immediate, om_none, 0, "x4e72", 0},
    {"sub$s", oc_immediate, om_data_alterable, B | W | L, "x5%q1$s%1e", W | if_quick},
    {"sub$s", oc_immediate, oc_areg, W | L, "x5%q1$s%1e", W | if_quick},
    {"sub$s", om_all, oc_areg, W, "x9%1ro3%e", W},
    {"sub$s", om_all, oc_areg, L, "x9%1ro7%e", L},
    {"sub$s", oc_immediate, om_memory_alterable, B | W | L, "x04$s%1e", W},
    {"sub$s", om_not_areg, oc_dreg, B | W | L, "x9%1r0$s%e", W},
    {"sub$s", oc_areg, oc_dreg, W | L, "x9%1r0$s%e", W},
    {"sub$s", oc_dreg, om_memory_alterable, B | W | L, "x9%r1$s%1e", W},
    {"suba$s", om_all, oc_areg, W, "x9%1ro3%e", W},
    {"suba$s", om_all, oc_areg, L, "x9%1ro7%e", L},
    {"subi$s", oc_immediate, om_data_alterable, B | W | L, "x04$s%1e", W},
    {"subq$s", oc_immediate, om_data_alterable, B | W | L, "x5%q1$s%1e", W | if_quick},
    {"subq$s", oc_immediate, oc_areg, W | L, "x5%q1$s%1e", W | if_quick},
    {"subx$s", oc_dreg, oc_dreg, B | W | L, "x9%1r1$so0%r", W},
    {"subx$s", oc_predec, oc_predec, B | W | L, "x9%1r1$so1%r", W},
    {"swap$s", oc_dreg, om_none, W, "x4o410%r", W},
    {"tas$s", om_data_alterable, om_none, B, "x4o53%e", B},
    {"trap", oc_immediate, om_none, 0, "x4e4%v", if_vector},
    {"trapv", om_none, om_none, 0, "x4e76", 0},
    {"tst$s", om_data_alterable, om_none, B | W | L, "x4a$s%e", W},
    {"unlk", oc_areg, om_none, 0, "x4o713%r", 0},
};

// ---------------------------------------------------------------- mnemonic lookup

namespace {

// A condition's spelling and its 4-bit code; expand_pattern stores the code in bits 4 to 7 of the
// attributes, and the "$c" template field puts it into the operation word.
struct condition_name {
    const char *name;
    uint8_t code;
};

// "$c" tries these in order; "$C" tries ra, f and t first.
const condition_name conditions[] = {
    {"eq", 7},  {"ne", 6}, {"ge", 12}, {"gt", 14}, {"le", 15}, {"lt", 13}, {"cc", 4}, {"hi", 2},
    {"ls", 3},  {"cs", 5}, {"hs", 4},  {"lo", 5},  {"mi", 11}, {"pl", 10}, {"vc", 8}, {"vs", 9},
};
// "ra" and "f" share code 1, so for example "dbra" and "dbf" encode alike. "cc"/"hs" and "cs"/"lo"
// in the list above are likewise pairs of spellings for one code.
const condition_name extra_conditions[] = {{"ra", 1}, {"f", 1}, {"t", 0}};

using mnemonic_map = name_table<insn_ref>;

// Enters every spelling that a pattern matches, with its attributes; the
// first row to claim a spelling keeps it.
void expand_pattern(mnemonic_map &map, int row, const char *p, std::string &name, uint16_t attr) {
    // Recursion ends when the pattern is used up: the built spelling is entered with the row and
    // the attributes gathered along the way.
    if (!*p) {
        map.insert(name, insn_ref{int16_t(row), attr});
        return;
    }
    // Each branch appends to the shared name buffer and cuts it back to this length, so sibling
    // expansions start from the same prefix.
    size_t keep = name.size();
    if (p[0] != '$') {
        name += p[0];
        expand_pattern(map, row, p + 1, name, attr);
        name.resize(keep);
        return;
    }
    switch (p[1]) {
    case 's': {
        // "add$s" yields "add", "add.b", "add.w" and "add.l" with size bits 0, 1, 2 and 4; 0 means
        // no suffix, and assemble_instruction later replaces it with the row's default size.
        static const struct { const char *suffix; uint16_t size; } sizes[] = {{"", 0}, {".b", 1}, {".w", 2}, {".l", 4}};
        for (const auto &s : sizes) {
            name += s.suffix;
            expand_pattern(map, row, p + 2, name, uint16_t(attr | s.size));
            name.resize(keep);
        }
        break;
    }
    case 'f': {
        // The integer sizes and the floating-point ones: single, double, extended.
        static const struct { const char *suffix; uint16_t bits; } sizes[] = {
            {"", 0}, {".b", 1}, {".w", 2}, {".l", 4}, {".s", 0x100}, {".d", 0x200}, {".x", 0x400}};
        // The floating-point suffixes set bits 8 to 10, above the condition bits, so both fit in
        // one attribute word.
        for (const auto &s : sizes) {
            name += s.suffix;
            expand_pattern(map, row, p + 2, name, uint16_t(attr | s.bits));
            name.resize(keep);
        }
        break;
    }
    // "$C" enters ra, f and t, then falls through to enter the full "$c" list as well. Since put
    // masks to four bits, only the condition reaches the "$c" field even when higher attribute
    // bits are set.
    case 'C':
        for (const auto &c : extra_conditions) {
            name += c.name;
            expand_pattern(map, row, p + 2, name, uint16_t(attr | (c.code << 4)));
            name.resize(keep);
        }
        [[fallthrough]];
    case 'c':
        for (const auto &c : conditions) {
            name += c.name;
            expand_pattern(map, row, p + 2, name, uint16_t(attr | (c.code << 4)));
            name.resize(keep);
        }
        break;
    // "r" adds nothing and "l" sets bit 3, which the "$d" field reads back as (attr >> 3) & 1;
    // "asl.w" thus gets attributes 8 | 2.
    case 'd':
        name += 'r';
        expand_pattern(map, row, p + 2, name, attr);
        name.resize(keep);
        name += 'l';
        expand_pattern(map, row, p + 2, name, uint16_t(attr | 8));
        name.resize(keep);
        break;
    // Any other letter after "$" ends the expansion without entering a spelling.
    default:
        break;
    }
}

// Only the first row of each run of equal patterns is expanded, because assemble_instruction steps
// from that row to the alternatives after it. The ternary covers row 4, whose predecessor has a
// null pattern. Rows 0 and 2 are expanded last, so any spelling that a specific row also produces
// stays with that row.
mnemonic_map build_mnemonics() {
    mnemonic_map map(2048);
    std::string name;
    for (int row = 4; row < INSN_ROWS; ++row)
        if (strcmp(insn_table[row].pattern, insn_table[row - 1].pattern ? insn_table[row - 1].pattern : "") != 0)
            expand_pattern(map, row, insn_table[row].pattern, name, 0);
    expand_pattern(map, 0, insn_table[0].pattern, name, 0);
    expand_pattern(map, 2, insn_table[2].pattern, name, 0);
    return map;
}

// Built once during static initialisation; insn_table is defined earlier in this file, so it is
// ready by then.
const mnemonic_map mnemonics = build_mnemonics();

} // namespace

// Looks a lower-case mnemonic (with its size suffix) up in the table.
bool lookup_instruction(std::string_view lower_name, insn_ref &ref) {
    // The name must already be lower case and include any suffix, e.g. "move.l". On success the
    // row and attributes come from the table entry; on failure ref is left untouched.
    const insn_ref *r = mnemonics.find(lower_name);
    if (!r) return false;
    ref = *r;
    return true;
}

// ---------------------------------------------------------------- operands

namespace {

// The expression of an operand into its symbol (the minuend of a symbol
// difference), subtrahend and constant. A difference stays symbolic: it is
// worked out when the object is written, or by the linker when one of its
// symbols lies outside the module or in another section.
void operand_expression(asm_operand &op) {
    // diff_marker is read right after asm_expression has filled it. When it is set, the
    // difference's two symbols replace the expression's own symbol, and the constant part is kept
    // either way.
    expr_value v = asm_expression();
    op.sym = diff_marker.set ? diff_marker.minuend : v.sym;
    op.sub = diff_marker.set ? diff_marker.subtrahend : nullptr;
    op.value = v.con;
}

// Consumes the ")" on success.
void expect_rparen() {
    if (tok.kind != tk_rparen) asm_line_error("missing ')'");
    next_token();
}

// The register number of an address register token, for the base of the
// address-register forms.
uint8_t address_register() {
    // Register tokens carry 0 to 7 for data and 8 to 15 for address registers. The value is
    // returned unmasked and the token is not consumed; mode_reg later keeps only the low three
    // bits.
    if (tok.kind != tk_register) asm_line_error("missing register");
    if (tok.value < 8) asm_line_error("address register expected");
    return uint8_t(tok.value);
}

// Register number plus 0x10 for a long index register token.
uint8_t index_register(int reg, int width) {
    if (width == 8) asm_line_error("index reg can't be byte");
    return uint8_t(reg | (width == 32 ? 0x10 : 0));
}

// The mask has bit n for register n, with the address registers at 8 to 15: "d0-d2/a0" sets bits 0
// to 2 and 8, giving 0x107. A range may cross from data to address registers ("d6-a1" sets 6 to
// 9). A descending range and a range directly after another range ("d0-d2-d4") are rejected.
void register_list(asm_operand &op, int first) {
    uint32_t mask = 1u << first;
    int start = first;
    bool after_range = false;
    while (tok.kind == tk_minus || tok.kind == tk_slash) {
        token_kind sep = tok.kind;
        next_token();
        if (tok.kind != tk_register) asm_line_error("invalid register list");
        int r = tok.value;
        if (sep == tk_slash) {
            mask |= 1u << r;
            start = r;
            after_range = false;
        } else {
            if (after_range || r < start) asm_line_error("invalid register list");
            for (int i = start; i <= r; ++i) mask |= 1u << i;
            after_range = true;
        }
        next_token();
    }
    op.cls = oc_reglist_value;
    op.reg = uint8_t(first);
    op.value = int32_t(mask);
}

// A list of floating-point registers (fp0-fp7 with "/" and "-"): the mask
// has bit n for fpn.
void fp_register_list(asm_operand &op, int first) {
    // Works like register_list, but only accepts floating-point register tokens.
    uint32_t mask = 1u << first;
    int start = first;
    bool after_range = false;
    while (tok.kind == tk_minus || tok.kind == tk_slash) {
        token_kind sep = tok.kind;
        next_token();
        if (tok.kind != tk_fpregister) asm_line_error("invalid register list");
        int r = tok.value;
        if (sep == tk_slash) {
            mask |= 1u << r;
            start = r;
            after_range = false;
        } else {
            if (after_range || r < start) asm_line_error("invalid register list");
            for (int i = start; i <= r; ++i) mask |= 1u << i;
            after_range = true;
        }
        next_token();
    }
    op.cls = oc_fplist;
    op.reg = uint8_t(first);
    op.value = int32_t(mask);
}

// Parses one operand at the current token.
void parse_operand(asm_operand &op) {
    // Reset first so that fields a form does not set, such as sym, sub, index and marked, start
    // cleared.
    op = asm_operand{};
    switch (tok.kind) {
    case tk_register: {
        int r = tok.value;
        next_token();
        // A "-" or "/" after a register makes the operand a register list, as in movem.
        if (tok.kind == tk_minus || tok.kind == tk_slash) {
            register_list(op, r);
            return;
        }
        op.cls = r >= 8 ? oc_areg : oc_dreg;
        op.reg = uint8_t(r);
        return;
    }
    // Only "(An)" and "(An)+" start with "("; "(d0)" is rejected by address_register.
    case tk_lparen:
        next_token();
        op.reg = address_register();
        next_token();
        expect_rparen();
        if (tok.kind == tk_plus) {
            op.cls = oc_postinc;
            next_token();
        } else {
            op.cls = oc_ind;
        }
        return;
    case tk_hash: {
        next_token();
        operand_expression(op);
        op.cls = oc_immediate;
        return;
    }
    case tk_fpregister: {
        int r = tok.value;
        next_token();
        if (tok.kind == tk_minus || tok.kind == tk_slash) {
            fp_register_list(op, r);
            return;
        }
        op.cls = oc_fpreg;
        op.reg = uint8_t(r);
        return;
    }
    case tk_special_reg:
        // The token's value is itself the operand class, such as oc_sr, oc_ccr or oc_usp.
        op.cls = uint32_t(tok.value);
        next_token();
        return;
    default:
        break;
    }
    insn_token_as_symbol();
    // A symbol token of width 16 later forces absolute short addressing even though the symbol's
    // value is unknown here.
    bool short_symbol = tok.kind == tk_symbol && tok.width == 16;
    // "-" starts either "-(An)" or a negative expression. When it is not a predecrement, the
    // lookahead tokens are pushed back last first and the minus becomes the current token again,
    // so the expression parser reads the original sequence.
    if (tok.kind == tk_minus) {
        asm_token minus = tok;
        next_token();
        if (tok.kind == tk_lparen) {
            asm_token lparen = tok;
            next_token();
            if (tok.kind == tk_register) {
                op.reg = address_register();
                op.cls = oc_predec;
                next_token();
                expect_rparen();
                return;
            }
            push_back_token(tok);
            push_back_token(lparen);
        } else {
            push_back_token(tok);
        }
        tok = minus;
    }
    operand_expression(op);
    if (tok.kind != tk_lparen) {
        // Without "(", the operand is absolute: "$1000" fits a word and becomes short, "$12345"
        // becomes long, and any symbol becomes long unless the token was marked short.
        op.cls = (short_symbol || (!op.sym && op.value >= -32768 && op.value <= 32767)) ? oc_abs_short : oc_abs_long;
        return;
    }
    next_token();
    // "8(a6)" gives oc_disp and "2(a0,d3.w)" gives oc_index; a data register as the base is
    // rejected in both.
    if (tok.kind == tk_register) {
        int base = tok.value;
        int base_width = tok.width;
        next_token();
        if (tok.kind != tk_comma) {
            if (base < 8) asm_line_error("address register expected");
            op.cls = oc_disp;
            op.reg = uint8_t(base);
            expect_rparen();
            return;
        }
        next_token();
        if (tok.kind == tk_pc) {
            // The index register named before pc: the same as (pc,Xn).
            op.cls = oc_pc_index;
            op.index = index_register(base, base_width);
            next_token();
            expect_rparen();
            return;
        }
        if (tok.kind != tk_register) asm_line_error("missing register");
        if (base < 8) asm_line_error("address register expected");
        op.cls = oc_index;
        op.reg = uint8_t(base);
        op.index = index_register(tok.value, tok.width);
        next_token();
        expect_rparen();
        return;
    }
    // "L1(pc)" gives oc_pc_disp, and "4(pc,d0.w)" gives oc_pc_index.
    if (tok.kind == tk_pc) {
        next_token();
        if (tok.kind == tk_comma) {
            next_token();
            if (tok.kind != tk_register) asm_line_error("missing register");
            op.cls = oc_pc_index;
            op.index = index_register(tok.value, tok.width);
            next_token();
        } else {
            op.cls = oc_pc_disp;
        }
        expect_rparen();
        return;
    }
    asm_line_error("register or pc expected");
}

// ---------------------------------------------------------------- matching

bool same_pattern(int a, int b) {
    // The null checks cover rows 1 and 3, so the walk from row 0 or row 2 stops there rather than
    // trying a neighbour.
    const char *pa = insn_table[a].pattern, *pb = insn_table[b].pattern;
    return pa && pb && strcmp(pa, pb) == 0;
}

// A displacement or indexed target may not be a data or bss symbol. An absolute long target must
// be one plain symbol that is either undefined or in text. All other forms pass.
bool code_target_ok(const asm_operand &t) {
    if (t.cls == oc_disp || t.cls == oc_index)
        return !(t.sym && (t.sym->flags & (sf_data | sf_bss)));
    if (t.cls == oc_abs_long)
        return t.sym && !t.sub && (!is_defined(t.sym) || (t.sym->flags & sf_text));
    return true;
}

// Whether a row accepts the mnemonic's size and the operands.
bool row_accepts(int row, int size, int nops, const asm_operand *ops, bool optimise_here) {
    const insn_entry &e = insn_table[row];
    // Without optimisation here, the jsr row that encodes as a BSR is skipped, so jsr takes the
    // JMP-style row with its effective address.
    if (!optimise_here && strcmp(e.pattern, "jsr$s") == 0 && strncmp(e.tmpl, "x61", 3) == 0) return false;
    // The operand count must equal the row's exactly; om_none (zero) marks a missing operand.
    if ((nops >= 1) != (e.op1 != 0) || (nops >= 2) != (e.op2 != 0)) return false;
    // Classes are bit flags: the operand's class must lie wholly inside the row's mask.
    if (nops >= 1 && (ops[0].cls & e.op1) != ops[0].cls) return false;
    if (nops >= 2 && (ops[1].cls & e.op2) != ops[1].cls) return false;
    // Size 0 (no suffix) passes every row; the default is applied only after a row accepts.
    if (size && !(size & e.sizes)) return false;
    // A floating-point operation on memory or a data register names its format.
    if (!size && strstr(e.tmpl, "$F")) return false;
    // These checks need a constant, so a symbolic operand rejects the row. "move.l #5,d0" takes
    // the MOVEQ-shaped first move row, "move.l #200,d0" fails its byte range and walks on to a
    // general move row, and "moveq #200,d0" has no other row and is illegal.
    if (e.flags & (if_quick | if_vector | if_signed_byte)) {
        if (ops[0].sym) return false;
        int32_t v = ops[0].value;
        if ((e.flags & if_quick) && (v < 1 || v > 8)) return false;
        if ((e.flags & if_vector) && (v < 0 || v > 15)) return false;
        if ((e.flags & if_signed_byte) && (v < -128 || v > 127)) return false;
    }
    // A displacement that a word cannot hold takes the next row (LINK.L).
    if ((e.flags & if_signed_word) && !ops[1].sym && (ops[1].value < -32768 || ops[1].value > 32767)) return false;
    // For DBcc, operand 1 is the counter register, so the target checked is operand 2.
    const asm_operand &target = (nops >= 2 && ops[0].cls == oc_dreg) ? ops[1] : ops[0];
    if ((e.flags & if_code_target) && !code_target_ok(target)) return false;
    // A branch needs a symbolic target; an indexed one cannot be expressed.
    if ((e.flags & if_branch) && (!target.sym || target.sub || target.cls == oc_pc_index)) return false;
    return true;
}

// ---------------------------------------------------------------- encoding

struct encoder {
    // acc collects template bits most significant first and nbits counts them. imm_pending stays
    // true until a field (q, k, v or L) consumes an immediate operand 1; otherwise the immediate
    // is emitted after the operation word.
    asm_operand *ops;
    int size;
    uint16_t attr;
    bool optimise_here;
    uint32_t start;          // location of the instruction
    uint32_t acc = 0;
    int nbits = 0;
    bool imm_pending = false;

    // The floating-point source or destination format of the size: .l 0,
    // .s 1, .x 2, .w 4, .d 5, .b 6.
    uint32_t source_format() const {
        switch (size) {
        case B: return 6;
        case W: return 4;
        case S: return 1;
        case D: return 5;
        case X: return 2;
        default: return 0;
        }
    }

    // Appends the low n bits of v: with acc 0x5, put(3, 2) gives 0x17. The mask formula needs n
    // below 32, and every call here uses at most 8.
    void put(uint32_t v, int n) {
        acc = (acc << n) | (v & ((1u << n) - 1));
        nbits += n;
    }

    // Emits everything accumulated as one item; 16 bits for most rows, 32 for the two-word 68020
    // forms. A partial byte is an internal error.
    void end_word() {
        if (!nbits) return;
        if (nbits % 8) asm_fatal(line_number, "internal alignment");
        emit(uint8_t(nbits), ik_opword, int32_t(acc), nullptr);
        acc = 0;
        nbits = 0;
    }

    // Mode and register of an effective address; marks operands with extensions.
    void mode_reg(asm_operand &op, uint32_t &mode, uint32_t &reg) {
        // For mode 7 the register field selects the sub-mode. Marked operands are the ones
        // extension later follows with their extension words.
        reg = op.reg & 7;
        switch (op.cls) {
        case oc_areg: mode = 1; break;
        case oc_dreg: mode = 0; break;
        case oc_ind: mode = 2; break;
        case oc_postinc: mode = 3; break;
        case oc_predec: mode = 4; break;
        case oc_disp: mode = 5; op.marked = true; break;
        case oc_index: mode = 6; op.marked = true; break;
        case oc_abs_short: mode = 7; reg = 0; op.marked = true; break;
        case oc_abs_long: mode = 7; reg = 1; op.marked = true; break;
        case oc_pc_disp: mode = 7; reg = 2; op.marked = true; break;
        case oc_pc_index: mode = 7; reg = 3; op.marked = true; break;
        case oc_immediate: mode = 7; reg = 4; break;
        default: mode = 0; reg = 0; break;
        }
    }

    // A field holding the operand's value: constant and symbol, or a symbol
    // difference (a displacement is range-checked as signed when the linker
    // works it out).
    void value_item(uint8_t bits, const asm_operand &op, bool displacement) {
        // A single symbol or constant becomes a plain data item. A difference is stored in
        // symdiffs and the item carries its index; the final argument tells whether it is a
        // displacement, which is range-checked as signed.
        if (!op.sub) {
            emit(bits, ik_data, op.value, op.sym);
            return;
        }
        symdiffs.push_back({op.sym, op.sub, op.value});
        emit(bits, ik_symdiff, int32_t(symdiffs.size() - 1), nullptr, displacement ? 1 : 0);
    }

    // The last argument is the offset of this word from the instruction's start, e.g. 2 after a
    // one-word operation word.
    void pcrel16(const asm_operand &op) {
        emit(16, ik_pcrel, op.value, op.sym, uint8_t(location - start));
    }

    // 'e' puts mode then register, as in a source field; 'f' puts register then mode, as in MOVE's
    // destination.
    void operand_field(char letter, int which) {
        asm_operand &op = ops[which];
        uint32_t mode, reg;
        switch (letter) {
        case 'e':
            mode_reg(op, mode, reg);
            put(mode, 3);
            put(reg, 3);
            break;
        case 'f':
            mode_reg(op, mode, reg);
            put(reg, 3);
            put(mode, 3);
            break;
        case 'r':
            put(op.reg & 7u, 3);
            if (op.cls == oc_disp) op.marked = true;   // MOVEP's displacement
            break;
        case 'q':
            put(uint32_t(op.value) & 7, 3);
            // The quick value now sits in the operation word, so no separate immediate follows.
            if (which == 0) imm_pending = false;
            break;
        case 'k':
            put(uint32_t(op.value) & 0xff, 8);
            if (which == 0) imm_pending = false;
            break;
        case 'v':
            put(uint32_t(op.value) & 15, 4);
            if (which == 0) imm_pending = false;
            break;
        case 'L':
            // The word is closed first so the 16-bit value follows it.
            end_word();
            value_item(16, op, false);
            if (op.cls == oc_immediate && which == 0) imm_pending = false;
            break;
        // A single register becomes a one-bit mask. Before a predecrement the mask is reversed:
        // "d0-d2/a0" (0x0107) to -(sp) becomes bits 15, 14, 13 and 7, giving 0xE080.
        case 'm': {
            end_word();
            if (op.cls == oc_dreg || op.cls == oc_areg) {
                op.value = int32_t(1u << op.reg);
                op.cls = oc_reglist_value;
            }
            uint32_t mask = uint32_t(op.value) & 0xffff;
            if (ops[1 - which].cls == oc_predec) {
                uint32_t r = 0;
                for (int i = 0; i < 16; ++i)
                    if (mask & (1u << i)) r |= 1u << (15 - i);
                mask = r;
            }
            emit(16, ik_absolute, int32_t(mask), nullptr);
            break;
        }
        case 'I':
            // LINK.L's displacement: a 32-bit item after the operation word.
            end_word();
            value_item(32, op, false);
            break;
        case 'M': {
            // A floating-point register list: bit n for fpn before a
            // predecrement, otherwise bit 7 - n.
            uint32_t mask = op.cls == oc_fpreg ? 1u << op.reg : uint32_t(op.value) & 0xff;
            // fp0/fp2 (mask 0x05) stored anywhere but a predecrement becomes bits 7 and 5, giving
            // 0xA0.
            if (ops[1 - which].cls != oc_predec) {
                uint32_t r = 0;
                for (int i = 0; i < 8; ++i)
                    if (mask & (1u << i)) r |= 1u << (7 - i);
                mask = r;
            }
            put(mask, 8);
            break;
        }
        // With optimisation, the operation word is split into an 8-bit opcode item and an 8-bit
        // pc-relative item at offset 2. optimise_branches reads the opcode from the first and the
        // target from the one right after it, so the two must stay adjacent. The template must
        // have built exactly one byte before "%d".
        case 'd':
            if (optimise_here) {
                if (nbits != 8) asm_fatal(line_number, "internal alignment");
                uint32_t item = uint32_t(sections[sec_text].items.size());
                emit(8, ik_opword, int32_t(acc), nullptr);
                acc = 0;
                nbits = 0;
                emit(8, ik_pcrel, op.value, op.sym, 2);
                add_brnch(item, location);
                break;
            }
            // Without optimisation, a zero displacement byte is followed by a 16-bit pc-relative
            // word.
            put(0, 8);
            end_word();
            pcrel16(op);
            break;
        // DBcc's displacement is always a word after the operation word.
        case 'D':
            end_word();
            pcrel16(op);
            break;
        default:
            break;
        }
    }

    void extension(const asm_operand &op) {
        if (!op.marked) return;
        // The brief word's high byte: index register number times 16, plus 8 for a long index.
        // "a3.l" has index 11 | 0x10, giving 11 * 16 + 8 = 0xB8. The low byte, the displacement,
        // is emitted as a separate 8-bit item.
        uint32_t brief = (op.index & 15u) * 16 + ((op.index & 0x10) ? 8 : 0);
        // A symbol difference is the displacement itself, also in the pc
        // forms; a single symbol there is the target the displacement reaches.
        switch (op.cls) {
        case oc_disp: value_item(16, op, true); break;
        case oc_index:
            emit(8, ik_absolute, int32_t(brief), nullptr);
            value_item(8, op, true);
            break;
        case oc_abs_short: value_item(16, op, false); break;
        case oc_abs_long: value_item(32, op, false); break;
        // A difference is the displacement itself, a symbol is the target the pc-relative word
        // reaches, and a plain number is used as the displacement as written.
        case oc_pc_disp:
            if (op.sub) value_item(16, op, true);
            else if (op.sym) pcrel16(op);
            else emit(16, ik_absolute, op.value, nullptr);
            break;
        case oc_pc_index:
            emit(8, ik_absolute, int32_t(brief), nullptr);
            if (op.sub) value_item(8, op, true);
            else if (op.sym) emit(8, ik_pcrel, op.value, op.sym, uint8_t(location - 1 - start));
            else emit(8, ik_absolute, op.value, nullptr);
            break;
        default: break;
        }
    }

    void run(const char *t, int nops) {
        imm_pending = nops >= 1 && ops[0].cls == oc_immediate;
        const char *p = t;
        // Only lower-case hex digits are understood.
        auto hex = [](char c) { return uint32_t(c <= '9' ? c - '0' : c - 'a' + 10); };
        while (*p) {
            char c = *p++;
            // A hex run stops at the first character that is not a hex digit, so a "0" or "1" bit
            // cannot follow an x run directly. Example: "x4o73%e" puts 4 (four bits), 7 and 3
            // (three bits each), then the six-bit effective address, giving 0x4EC0 plus the mode
            // and register.
            if (c == 'x') {
                put(hex(*p++), 4);
                while ((*p >= '0' && *p <= '9') || (*p >= 'a' && *p <= 'f')) put(hex(*p++), 4);
            } else if (c == 'o') {
                put(uint32_t(*p++ - '0'), 3);
                while (*p >= '0' && *p <= '7') put(uint32_t(*p++ - '0'), 3);
            } else if (c == '0' || c == '1') {
                put(uint32_t(c - '0'), 1);
            } else if (c == '$') {
                char k = *p++;
                // Byte gives 00, word 01, and every other size 10.
                if (k == 's') put(size == 1 ? 0 : size == 2 ? 1 : 2, 2);
                else if (k == 'c') put(attr >> 4, 4);
                else if (k == 'd') put((attr >> 3) & 1, 1);
                else if (k == 'F') put(source_format(), 3);
            } else if (c == '%') {
                // A digit names the operand directly ("%0d", "%1e"); otherwise the letter's case
                // chooses it ("%r" is operand 1, "%L" operand 2).
                int which;
                char letter;
                if (*p >= '0' && *p <= '9') {
                    which = *p++ - '0';
                    letter = *p++;
                } else {
                    letter = *p++;
                    which = (letter >= 'A' && letter <= 'Z') ? 1 : 0;
                }
                operand_field(letter, which);
            }
        }
        // Closes the last operation word before any extension words.
        end_word();
        // An immediate not consumed by the template follows the operation words. A byte is padded
        // to a word with a zero byte first, L and S sizes give 32 bits, and every other size gives
        // 16.
        if (imm_pending) {
            const asm_operand &op = ops[0];
            if (size == 1) {
                emit(8, ik_absolute, 0, nullptr);
                value_item(8, op, false);
            } else {
                value_item(size == L || size == S ? 32 : 16, op, false);
            }
        }
        // Extension words come after the immediate, operand 1's before operand 2's.
        if (nops >= 1) extension(ops[0]);
        if (nops >= 2) extension(ops[1]);
    }
};

} // namespace

// Parses the operands of an instruction statement, finds the accepting row
// and encodes it.
void assemble_instruction() {
    // The mnemonic token arrives already looked up, carrying its row and attributes.
    insn_ref ref = tok.insn;
    next_token();
    asm_operand ops[2];
    int nops = 0;
    if (tok.kind != tk_eol) {
        parse_operand(ops[0]);
        nops = 1;
        if (tok.kind == tk_comma) {
            next_token();
            parse_operand(ops[1]);
            nops = 2;
        }
    }
    // Branch optimisation applies only to text; branches in other sections keep their full-word
    // form.
    bool optimise_here = settings.optimise && current_section == sec_text;
    // Example: "fadd.d" has attributes 0x200, so size = 0 | (2 << 3) = 16 = D.
    int size = (ref.attr & 7) | (((ref.attr >> 8) & 7) << 3);
    int row = ref.row;
    // Starting at the looked-up row, the walk moves only to following rows with the same pattern;
    // when none is left it is an illegal instruction.
    while (!row_accepts(row, size, nops, ops, optimise_here)) {
        if (row + 1 < INSN_ROWS && same_pattern(row, row + 1)) ++row;
        else asm_line_error("illegal instruction");
    }
    // Without a suffix, the accepting row's default comes from its flags: "add d0,d1" takes W.
    if (!size) size = insn_table[row].flags & if_default_size;
    // start is the location before anything is emitted; pc-relative offsets are measured from it.
    encoder enc{ops, size, ref.attr, optimise_here, location};
    enc.run(insn_table[row].tmpl, nops);
}

} // namespace tesk
