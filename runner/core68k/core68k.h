// A 68000 interpreter of our own: qlrun's engine for the 68000 (the QL's
// 68008 runs the same instructions). The job runs in user mode; a fault
// stops the core (qlrun reports it and ends the job), so no exception frames
// are built. TRAP #n stops it too, after the instruction, for the host to
// serve the system call.
//
// Memory is one flat array for a window of the 24-bit address space, with a
// readable/writable flag per 4 KB page; an access to a page not mapped is a
// bus error, a word or long access at an odd address an address error.
//
// Each instruction also adds its time from the 68000's documented cycle
// table; the 68008's time follows from it, as that processor splits every
// 16-bit bus access into two byte accesses of 4 cycles each.
//
// Instructions are decoded once per address, into a slot per word of each
// 4 KB page that runs code (handler, time, length, extension words); a
// straight run of them up to the next jump is counted and timed as a whole
// when it starts, and what it did not reach is given back where a fault, a
// changed instruction or a store just ahead stops it. A store into a page
// holding decoded code (the page lacks page_store) drops the slots it
// changes; memory written from outside must be reported with wrote().
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace core68k {

// Exception vectors the core reports; 0 when the instruction ran.
enum vector : int {
    vec_none = 0, vec_bus_error = 2, vec_address_error = 3, vec_illegal = 4, vec_zero_divide = 5,
    vec_chk = 6, vec_trapv = 7, vec_privilege = 8, vec_line_a = 10, vec_line_f = 11, vec_trap0 = 32,
    // Not a 68000 exception: an instruction this core does not run (none
    // is left; kept for the tests' sake).
    vec_unimplemented = 256,
};

// Condition code bits of the status register.
enum ccr_bit : uint16_t { flag_c = 1, flag_v = 2, flag_z = 4, flag_n = 8, flag_x = 16 };

// What a bus or address error was doing.
enum class access : uint8_t { read, write, fetch, branch };

// Page flags. page_store is page_write on a page that holds no decoded
// instructions (nor the two words after one): stores there need no look at
// the decoded code. page_code marks the others.
enum page_flag : uint8_t { page_read = 1, page_write = 2, page_store = 4, page_code = 8 };
constexpr uint32_t page_shift = 12;
constexpr uint32_t address_mask = 0x00FFFFFF;   // the 68000's 24 address lines

struct registers {
    uint32_t d[8] = {};
    uint32_t a[8] = {};   // a[7] is the user stack pointer: the job runs in user mode
    uint32_t pc = 0;
    uint16_t sr = 0;
};

struct memory {
    uint32_t base = 0;          // address of bytes[0]
    std::vector<uint8_t> bytes;
    // Flags of each page of the 24-bit space. While none is set, the whole
    // window counts as readable and writable (tests set only bytes).
    std::array<uint8_t, (address_mask >> page_shift) + 1> page{};
    bool mapped = false;
};

// Marks [from, from+len) readable, and writable when asked; whole pages.
void map(memory &m, uint32_t from, uint32_t len, bool writable);

// The instructions decoded so far, page by page (core68k.cpp). A copy of a
// core starts with none: it decodes again from its own memory.
struct decoded_code;
class code_cache {
public:
    code_cache() = default;
    code_cache(const code_cache &) {}
    code_cache &operator=(const code_cache &) {
        clear();
        return *this;
    }
    ~code_cache() { clear(); }
    void clear();
    decoded_code *d = nullptr;
};

struct core {
    registers r;
    memory mem;
    uint64_t insn_count = 0;
    // Time on the 68000: clock cycles, and the 16-bit bus accesses among
    // the accesses the table counts (a 68008 makes two of each).
    uint64_t cycles = 0, words = 0;
    // Within a run both go into one sum, cycles in the low 32 bits and
    // words above (one addition per instruction); run adds it to the two.
    uint64_t cost = 0;
    uint32_t fault_pc = 0;      // the instruction that faulted
    uint32_t fault_address = 0; // the access that faulted (bus and address errors)
    uint8_t fault_size = 0;     // its size in bytes
    access fault_access = access::read;
    uint16_t fault_opcode = 0;
    // Run state: instructions left in this run (those of a straight run of
    // decoded instructions are counted when it starts), and why it stopped.
    uint64_t left = 0;
    int event = 0;
    // The condition codes while a run goes (r.sr holds them before and
    // after): Z is set when the low 32 bits of nz are 0, N when nz is
    // negative; vc holds C and V as in the status register, x is X (0 or
    // 1). Instructions that set N and Z store their result here and leave
    // the flags to be worked out where they are read.
    int64_t nz = 0;
    uint8_t vc = 0, x = 0;
    uint32_t insn_pc = 0;         // the instruction now running, when not decoded
    // The running decoded instruction's extension words; null when the
    // words come from memory.
    const uint16_t *ext = nullptr;
    uintptr_t host = 0;   // host address of guest address 0 (mem.bytes moved by base)
    const struct slot *cur = nullptr;   // the decoded instruction running
    uint32_t chain = 0;   // instructions the handlers may still start themselves
    // A store into the two words after the storing instruction: the 68000
    // has already fetched them, and runs them once as they were.
    bool prefetch_stale = false;
    uint32_t prefetch_at = 0;
    // A profile, when profile_insns is not empty: instructions run and
    // 68008 cycles taken at each instruction address from profile_base on
    // (one slot per word).
    uint32_t profile_base = 0;
    std::vector<uint64_t> profile_insns, profile_cycles;
    uint8_t prefetch_old[4] = {};
    code_cache code;
};

// Runs one instruction; returns vec_none, or the vector that stopped it (the
// registers then are as the instruction left them, the program counter at
// the instruction; after TRAP #n it is after the instruction).
int step(core &c);

// Runs up to count instructions; returns vec_none when they ran, else as
// step. The instruction that faults is counted, as qlrun counts it.
int run(core &c, uint64_t count);

// Memory changed other than by the job's stores (a system call filled a
// buffer, a file was loaded): instructions decoded from those bytes go.
void wrote(core &c, uint32_t addr, uint32_t len);

// Whether the instruction with this first word is a 68000 instruction (the
// others raise illegal, line A or line F), and whether this core runs it.
bool implemented(uint16_t opcode);

// Time of what ran on the QL's 68008: the 68000's cycles plus 4 for the
// second byte of every 16-bit bus access.
inline uint64_t cycles_68008(const core &c) { return c.cycles + 4 * c.words; }

} // namespace core68k
