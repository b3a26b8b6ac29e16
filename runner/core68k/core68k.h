// A 68000 interpreter of our own, meant to replace the Unicorn engine for
// qlrun's default processor. It is not wired into qlrun yet: so far it runs
// the integer instructions below, and its tests compare it with the engine
// instruction by instruction.
//
// Memory is one flat array for a window of the 24-bit address space; an
// access outside it is a bus error, a word or long access at an odd address
// an address error. Faults stop the core (qlrun reports them and ends the
// job), so no exception frames are built.
#pragma once
#include <cstdint>
#include <vector>

namespace core68k {

// Exception vectors the core reports; 0 when the instruction ran.
enum vector : int {
    vec_none = 0, vec_bus_error = 2, vec_address_error = 3, vec_illegal = 4, vec_zero_divide = 5,
    vec_chk = 6, vec_trapv = 7, vec_privilege = 8, vec_line_a = 10, vec_line_f = 11, vec_trap0 = 32,
    // Not a 68000 exception: an instruction this core does not run yet.
    vec_unimplemented = 256,
};

// Condition code bits of the status register.
enum ccr_bit : uint16_t { flag_c = 1, flag_v = 2, flag_z = 4, flag_n = 8, flag_x = 16 };

struct registers {
    uint32_t d[8] = {};
    uint32_t a[8] = {};   // a[7] is the user stack pointer: the job runs in user mode
    uint32_t pc = 0;
    uint16_t sr = 0;
};

struct memory {
    uint32_t base = 0;          // address of bytes[0]
    std::vector<uint8_t> bytes;
};

struct core {
    registers r;
    memory mem;
    uint64_t insn_count = 0;
    uint32_t fault_pc = 0;      // the instruction that faulted
    uint32_t fault_address = 0; // the access that faulted (bus and address errors)
};

// Runs one instruction; returns vec_none, or the vector that stopped it (the
// registers then are as the instruction left them, the program counter at
// the instruction).
int step(core &c);

// Whether step runs the instruction with this first word (for tests: the
// rest answer vec_unimplemented).
bool implemented(uint16_t opcode);

} // namespace core68k
