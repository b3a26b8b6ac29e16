// qlrun: runs a QDOS executable on an emulated 68000 (Unicorn), serving the
// QDOS traps from the host. Program-wide state lives in namespace qlrun.
#pragma once
#include <cstdint>
#include <qdos.h>
#include "core68k/core68k.h"
#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

struct uc_struct;

namespace qlrun {

// Exit statuses of qlrun itself (a program's own exit status is the low 8 bits
// of its error code). CPU exceptions end with 100 + the 68000 vector number.
enum exit_status : int {
    status_bus_error = 102,
    status_address_error = 103,
    status_illegal = 104,
    status_zero_divide = 105,
    status_chk = 106,
    status_trapv = 107,
    status_privilege = 108,
    status_line_a = 110,
    status_line_f = 111,
    status_bad_trap = 112,     // unknown or unsupported system call
    status_limit = 113,        // instruction limit reached
    status_time_limit = 114,   // time limit reached
    status_output_failed = 115, // the host refused the job's standard output or error
    status_cannot_run = 126,   // usage error, unreadable or invalid executable
};

// 68000 exception vectors the runner reports.
enum vector : int {
    vec_bus_error = 2, vec_address_error = 3, vec_illegal = 4, vec_zero_divide = 5,
    vec_chk = 6, vec_trapv = 7, vec_privilege = 8, vec_line_a = 10, vec_line_f = 11,
    vec_trap0 = 32,
};

// QDOS error codes, by their lower-case names.
enum qdos_error : int32_t {
    err_nc = qdos::ERR_NC, err_nj = qdos::ERR_NJ, err_om = qdos::ERR_OM, err_or = qdos::ERR_OR,
    err_bo = qdos::ERR_BO, err_no = qdos::ERR_NO, err_nf = qdos::ERR_NF, err_ex = qdos::ERR_EX,
    err_iu = qdos::ERR_IU, err_ef = qdos::ERR_EF, err_df = qdos::ERR_DF, err_bn = qdos::ERR_BN,
    err_bp = qdos::ERR_BP, err_fe = qdos::ERR_FE, err_ni = qdos::ERR_NI, err_ro = qdos::ERR_RO,
};

// The processor the job runs on. The 68000 is the QL's own; the others run
// code built for later targets, with the engine's model of that processor.
enum class cpu_model { m68000, m68020, m68030, m68040, coldfire };

// Settings from the command line.
struct run_settings {
    cpu_model cpu = cpu_model::m68000;
    std::string program;                 // executable file
    std::vector<std::string> arguments;  // become the command string
    std::string directory = ".";         // host directory behind QDOS file names
    uint64_t insn_limit = 0;             // 0: no limit
    uint32_t time_limit = 60;            // seconds of running; 0: no limit
    bool print_registers = false;
    bool print_count = false;            // instructions executed, on stderr at the end
    std::string profile_map;             // link map whose symbols name the profile's functions
    bool unicorn = false;                // run the 68000 on the Unicorn engine, not the own core
    uint32_t dataspace = 0;              // for files without a trailer; 0: refuse them
    uint32_t heap_limit = 4u << 20;      // size of the common heap (MT.ALCHP)
};

// A loaded executable: the bytes QDOS loads and the data space it adds.
struct exec_image {
    std::vector<uint8_t> bytes;          // code, data and relocation table
    uint32_t dataspace = 0;
};

// Memory layout of the emulated machine.
constexpr uint32_t page_size = 0x1000;
constexpr uint32_t sysvar_base = 0x28000;   // read-only system variables page
constexpr uint32_t job_floor = 0x30000;     // lowest address of the job area
constexpr uint32_t memory_top = 0xF00000;   // everything stays in the 24-bit space
constexpr uint32_t job_id = 0x00010001;

// One mapped piece of emulated memory.
struct region {
    uint32_t map_base = 0, map_size = 0;  // whole pages as mapped
    uint32_t base = 0, size = 0;          // the part handed to the job
    bool writable = true;
    bool heap = false;
};

// The common heap and its free and used areas (heap.cpp).
struct heap_state {
    uint32_t base = 0, size = 0;
    std::map<uint32_t, uint32_t> free_by_base;           // base -> size
    std::set<std::pair<uint32_t, uint32_t>> free_by_size; // (size, base)
    std::map<uint32_t, uint32_t> used;                   // base -> size
};

// A QDOS channel and the host object behind it.
enum class chan_kind { closed, in, out, console, file, listing };

struct channel {
    chan_kind kind = chan_kind::closed;
    int fd = -1;                 // host descriptor (in, out, file)
    bool owns_fd = false;
    uint16_t tag = 0;            // upper word of the channel ID
    std::string listing;         // directory listing served as a file
    uint64_t list_pos = 0;
    bool eof_seen = false;       // host input reached its end
    std::string path;            // file: its path below the host directory
};

// Why the emulation stopped.
enum class stop_kind { none, job_end, fault, limit, time_limit, bad_trap, host_error, signal, output_failed };

struct stop_state {
    stop_kind kind = stop_kind::none;
    int exit_code = 0;           // job_end: the error code
    int vector = 0;              // fault: exception vector
    uint32_t pc = 0;
    std::string detail;          // text after the exception name
};

// The whole machine: engine, memory, channels and counters.
struct machine {
    uc_struct *uc = nullptr;
    core68k::core *core = nullptr;      // the own 68000 core, when it runs the job
    run_settings settings;
    std::vector<region> regions;        // sorted by map_base
    uint32_t job_base = 0, job_size = 0;
    heap_state heap;
    std::vector<channel> channels;
    uint16_t next_tag = 1;
    int root_fd = -1;                   // the host directory
    bool even_data = true;              // word and long data at odd addresses fault
    uint64_t insn_count = 0;
    // The instruction hook takes its slow path (limits, the clock, signals,
    // pending output, code the job changed) once insn_count reaches this.
    std::atomic<uint64_t> check_at{0};
    volatile int signal_seen = 0;       // a signal that stops the job
    uint64_t start_ns = 0;              // when the job started (monotonic clock)
    uint64_t waited_ns = 0;             // time spent waiting for input
    uint32_t last_pc = 0;               // the instruction now running
    uint32_t block_end = 0;             // end of the translated block now running
    // A store ahead of the running instruction into its translated block:
    // the engine would go on with the old translation, so the job is
    // restarted with fresh code. A 68000 has already fetched the two words
    // after the storing instruction and runs them as they were: those run
    // once from their old contents, put back in memory for that one
    // instruction.
    enum class code_phase { none, stored, old_ready, old_running, restart_next };
    struct {
        code_phase phase = code_phase::none;
        uint32_t saved_from = 0;        // the storing instruction
        uint8_t saved[16] = {};         // and what followed it before the store
        uint32_t window = 0;            // address of the prefetched words
        uint8_t old_words[4] = {};      // their contents before the store
        uint8_t new_words[4] = {};      // and after it
        uint32_t restart_pc = 0;
        bool restart = false;           // the run loop starts again at restart_pc
        bool swap_in_old = false;       // and first puts the old words back
        bool swap_in_new = false;       // or the new ones
    } changed_code;
    stop_state stop;
    std::string out_buffer;             // pending standard output
    std::string output_error;           // why the host refused it
    std::vector<uint32_t> checked;      // addresses of instructions found legal
    // An instruction whose outcome depends on the condition codes, which the
    // hooks cannot read: the run loop decides it between two runs.
    enum class pending { none, trapv, rtr, odd_branch } waiting = pending::none;
    uint32_t waiting_pc = 0;
    uint16_t waiting_opcode = 0;
};

extern machine the_machine;

// image.cpp
bool load_executable(const std::string &path, uint32_t fallback_dataspace, exec_image &image,
                     std::string &error);
uint32_t trailer_dataspace(const uint8_t *bytes, size_t size, bool &has_trailer);

// legal68k.cpp: 0 when the instruction at words is a 68000 instruction that the
// emulator may run, else the vector a 68000 would raise for it.
int check_68000_instruction(const uint16_t *words, unsigned count);

// machine.cpp
bool cpu_by_name(const std::string &name, cpu_model &cpu);
int run_program(const run_settings &settings);
bool guest_read(uint32_t addr, void *dst, uint32_t len);
bool guest_write(uint32_t addr, const void *src, uint32_t len);
uint32_t reg(int r);
void set_reg(int r, uint32_t value);
void raise_fault(int vector, uint32_t pc, const std::string &detail);
void forget_checked(uint32_t addr, uint32_t len);
bool guest_range_ok(uint32_t addr, uint64_t len, bool write);
uint64_t now_ns();
bool interrupted();
bool bounded_wait(uint32_t frames, uint32_t pc);
uint32_t wait_allowance(uint32_t frames, bool &cut);
void charge_wait(uint64_t ns, bool cut);
void stop_output_failed(int error);
void stop_engine();

// profile.cpp
void start_profile();
void write_profile();

// heap.cpp
void heap_init(uint32_t base, uint32_t size);
int32_t heap_alloc(uint32_t size, uint32_t &base);
int32_t heap_free(uint32_t base);

// traps.cpp
void serve_trap(int number, uint32_t pc);
bool flush_output();

// channels.cpp
void init_channels();
void close_channels();
int32_t open_channel(const std::string &qdos_name, uint32_t key, uint32_t &id);
int32_t delete_file(const std::string &qdos_name);
int32_t rename_file(channel &c, const std::string &qdos_name);
channel *find_channel(uint32_t id);
void release_channel(uint32_t id);
bool map_qdos_name(const std::string &qdos_name, std::string &host_path, bool &console);
int open_beneath(int root_fd, const std::string &path, int flags, int mode);
std::string header_for(channel &c, bool &ok);

} // namespace qlrun
