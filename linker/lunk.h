// lunk: the SROFF linker. Program-wide state and the records shared by the
// command line and listing (lunk_main.cpp), module loading and the library
// search (lunk_load.cpp) and the executable image (lunk_image.cpp).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lunk {

constexpr const char *program_name = "lunk";
constexpr const char *version_text = "v1.00";

constexpr size_t name_length = 39;       // significant characters of a name
constexpr int symbol_ids = 1500;         // symbol ids 1..1499
constexpr int section_ids = 30;          // section ids 0..-29
constexpr int max_library_dirs = 9;      // "-L" directories kept
constexpr uint64_t library_reserve = 128; // free bytes the library buffer keeps
constexpr uint64_t max_buffer_size = 0x7FFFFFFF; // positions stay 32-bit

// Numbered fatal errors (link_error).
enum link_error_number {
    ERR_OUT_OF_MEMORY = 0,
    ERR_PROGRAM_MEMORY = 1,
    ERR_BINARY_FILE = 2,
    ERR_XREF_OPERANDS = 3,
    ERR_SECTION_ID = 4,
    ERR_SYMBOL_ID = 5,
    ERR_ORG = 6,
    ERR_SHOULD_NOT_OCCUR = 7,
    ERR_ODD_ADDRESS = 8,
    ERR_LIBRARY_MODULE = 9,
    ERR_WRITE_FILE = 10,
    ERR_TABLE_OVERFLOW = 11,
    ERR_LINK_FILE = 12,
};

// Exit statuses.
constexpr int STATUS_OK = 0;
constexpr int STATUS_FAILED = 1;   // undefined symbols, double definitions, range errors, a failed write
constexpr int STATUS_NO_FILES = 241;
constexpr int STATUS_FATAL = 255;

// One entry of the input list.
struct input_entry {
    std::string name;
    bool library = false;
};

// Settings from the command line and the environment.
struct link_settings {
    std::string output_name = "a_out";
    std::string startup_name = "crt.o";
    bool no_trailer = false;                 // "-S"
    uint64_t program_memory_size = 0x400000; // "-BUFP"
    uint64_t library_buffer_size = 0x200000; // "-BUFL"
    std::vector<std::string> library_dirs;   // "-L" ones, then the default
    bool map_listing = false;                // "-M"
    bool symbol_listing = false;             // "-MS"
    bool write_executable = true;            // "-N" clears it
    int verbose = 0;                         // "-V"
    std::vector<input_entry> inputs;
    std::vector<std::string> response_files;
    int object_count = 0;                    // object names (not "-l" libraries)
};

// A list that grows in blocks: nothing already in it is ever moved or
// copied again, and no spare half of a doubled array is taken.
template <class T, size_t BLOCK = 4096> class block_list {
public:
    size_t size() const { return count_; }
    T &operator[](size_t i) { return blocks_[i / BLOCK][i % BLOCK]; }
    const T &operator[](size_t i) const { return blocks_[i / BLOCK][i % BLOCK]; }
    void push_back(const T &v) {
        if (count_ % BLOCK == 0) blocks_.push_back(std::make_unique_for_overwrite<T[]>(BLOCK));
        blocks_.back()[count_ % BLOCK] = v;
        ++count_;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    size_t count_ = 0;
};

// The bytes of a section while it is read: pages of 64 KB that never move,
// gaps left by OFFSET read as zero.
class byte_pages {
public:
    size_t size() const { return size_; }
    void put(size_t at, uint8_t b) {
        if (at == size_ && size_ % PAGE) {   // the common case: the next byte of a page
            pages_.back()[size_ % PAGE] = b;
            ++size_;
            return;
        }
        if (at >= size_) grow_to(at + 1);
        pages_[at / PAGE][at % PAGE] = b;
    }
    // Lengthens to n bytes, the new ones zero.
    void grow_to(size_t n) {
        while (size_ < n) {
            size_t page = size_ / PAGE, off = size_ % PAGE;
            if (page == pages_.size()) pages_.push_back(std::make_unique_for_overwrite<uint8_t[]>(PAGE));
            size_t k = std::min(PAGE - off, n - size_);
            memset(&pages_[page][off], 0, k);
            size_ += k;
        }
    }
    // Copies the bytes out and lets the pages go.
    void move_to(uint8_t *dst) {
        for (size_t done = 0, i = 0; done < size_; ++i, done += PAGE) memcpy(dst + done, pages_[i].get(), std::min(PAGE, size_ - done));
        pages_.clear();
        size_ = 0;
    }

private:
    static constexpr size_t PAGE = 1 << 16;
    std::vector<std::unique_ptr<uint8_t[]>> pages_;
    size_t size_ = 0;
};

struct module_rec {
    std::string name;
    uint32_t file_index = 0;   // the file it was read from (index into file_names)
};

struct link_section;
struct link_symbol;

// One operand of an XREF: operator and what it stands for.
enum operand_kind : uint8_t { OPK_SYMBOL, OPK_SECTION, OPK_SELF };
struct xref_operand {
    uint8_t op;          // '+' or '-'
    operand_kind kind;
    uint32_t target;     // index into symbols_by_index or section_store; 0 for OPK_SELF
};

// A field whose value is computed once every input is read.
struct xref_rec {   // 24 bytes
    uint32_t offset;     // of the field within its section
    uint32_t constant;   // already adjusted by section module bases
    uint8_t trunc;       // truncation byte
    uint8_t operand_count;
    uint32_t first_operand; // index into xref_operands
    uint32_t module_index;  // the module that holds it (index into modules), and so its file
    uint32_t file_position; // where in that file the XREF was read, for error positions
};

struct link_section {
    std::string name;                 // upper case, at most 39 characters
    std::string spelling;             // as the first module referring to it wrote it
    uint32_t index = 0;               // in section_store
    int order_key = -1;               // -1 code-like, -2 DATA, -3 BSS/UDATA
    uint64_t start = 0;               // offset from the program start (set by layout)
    uint64_t length = 0;              // sum of all modules' parts
    uint64_t module_base = 0;         // length before the module being read
    bool touched = false;             // opened by the module being read
    byte_pages contents;              // bytes stored so far; the rest are zero
    block_list<xref_rec, 1024> refs;  // in reading order
    module_rec *first_module = nullptr;
};

enum symbol_flags : uint8_t { SYM_DEFINED = 1, SYM_REFERENCED = 2 };

struct link_symbol {
    std::string name;                 // upper case, at most 39 characters
    std::string spelling;             // as the first module referring to it wrote it
    uint32_t index = 0;               // in symbols_by_index
    uint32_t value = 0;               // offset within its section, or absolute
    link_section *section = nullptr;  // none for an absolute symbol
    module_rec *module = nullptr;     // defining module
    uint8_t flags = 0;
};

// One item of an SROFF stream: a data byte, a directive, or end of file.
enum item_kind { IT_EOF, IT_DATA, IT_DIRECTIVE };
struct sroff_item {
    item_kind kind = IT_EOF;
    uint8_t code = 0;        // directive code
    uint8_t byte = 0;        // data byte
    std::string text;        // SOURCE, COMMENT, XDEF and DEFINE strings
    uint32_t value = 0;      // ORG address, OFFSET, XDEF value, XREF constant
    int16_t id = 0;          // SECTION, COMMON, XDEF and DEFINE ids
    uint8_t trunc = 0;
    int operand_count = 0;
    uint8_t ops[10] = {};
    int16_t op_ids[10] = {};
};

// The file being read, through a buffer of 64 KB. While a library
// module is examined every byte read is also kept in the library buffer;
// a needed module is then read again from there before the file goes on.
struct input_file {
    std::string name;            // as given
    int fd = -1;
    uint64_t size = 0;           // from fstat: reading stops there without asking again
    uint64_t read_so_far = 0;
    uint8_t *buf = nullptr;      // input_buffer
    size_t buf_pos = 0, buf_len = 0;
    uint64_t position = 0;       // offset in the file of the next byte to be read
    bool recording = false;
    uint64_t replay_pos = 0, replay_end = 0;
};

// ---- program-wide state ----
extern link_settings settings;
extern FILE *listing;                 // standard output or the map file
extern FILE *map_file;
extern uint8_t *program_memory;
extern uint64_t program_memory_size;
extern uint8_t *library_buffer;
extern uint64_t library_buffer_size;
extern uint64_t library_used;         // bytes of the module being examined
extern uint64_t library_high_water;

extern std::map<std::string, link_symbol> symbols;   // ordered by name
extern std::vector<link_symbol *> symbols_by_index;  // in order of creation
extern std::vector<link_section *> section_lists[3]; // keys -1, -2, -3
extern std::vector<std::unique_ptr<link_section>> section_store;
extern std::unordered_map<std::string, link_section *> sections_by_name;
extern std::vector<std::unique_ptr<module_rec>> modules;
extern block_list<xref_operand> xref_operands;
extern std::vector<std::string> file_names;          // every file opened, in order
extern input_file *current_file;
extern uint64_t total_length;                         // sum of all section lengths
extern uint64_t image_length;
extern uint64_t reloc_table_length;

extern bool output_exists;                    // the executable's name exists before the link
extern std::pair<uint64_t, uint64_t> output_identity;   // its device and inode then
extern int undefined_count;
extern int multiply_defined_count;
extern int range_error_count;

// ---- lunk_main.cpp: command line, errors, listing ----
[[noreturn]] void link_error(int number, int id = 0, const char *what = nullptr);
[[noreturn]] void link_error_at(int number, const std::string &file, uint64_t position);
[[noreturn]] void write_error(bool created);
int lunk_main(int argc, char **argv);
void write_module_line(const module_rec *module);

// ---- lunk_load.cpp: reading modules ----
std::string symbol_name(const std::string &raw);
int order_key(const std::string &name);
void read_directive(sroff_item &item, bool skipping);
uint64_t input_position();
std::string input_path(const std::string &name, bool searched);
void link_file(const std::string &name, bool library, bool startup);
std::vector<link_section *> sections_in_order();

// ---- lunk_image.cpp: executable ----
void layout_sections();
void resolve_references();
void write_executable();
void remove_output();
int64_t data_space();

} // namespace lunk
