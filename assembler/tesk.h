// tesk: the 68000 assembler. Reads one source in the native assembly syntax
// and writes one SROFF object module.
//
// All run state lives in this namespace: the settings of the command line, the
// line reader and the current token, the symbol table, the three sections with
// their item lists and the list of optimisable branches.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tesk {

// ---------------------------------------------------------------- tokens

enum token_kind : uint8_t {
    tk_eof = 0,
    tk_eol,
    tk_comma,
    tk_colon,
    tk_hash,
    tk_lparen,
    tk_rparen,
    tk_plus,
    tk_minus,
    tk_star,
    tk_slash,
    tk_percent,
    tk_tilde,
    tk_shl,
    tk_shr,
    tk_equate,
    tk_number,
    tk_symbol,
    tk_string,
    tk_register,
    tk_special_reg,
    tk_fpregister,     // fp0-fp7, value 0-7
    tk_pc,
    tk_insn,
    // directive keywords
    tk_text,
    tk_data,
    tk_bss,
    tk_globl,
    tk_dc,
    tk_asciz,
    tk_ds,
    tk_comm,
    tk_even,
    tk_align,
    tk_org,
    tk_end,
    tk_sect,
    tk_line,
    // lexer-internal kinds
    tk_comment,
    tk_bad,
};

struct asm_symbol;

// Value of an instruction token: the first table row whose pattern matched
// and the attributes decoded from the mnemonic.
struct insn_ref {
    int16_t row = -1;
    uint16_t attr = 0;   // bits 0-2 size, bit 3 direction "l", bits 4-7 condition,
                         // bits 8-10 floating-point size: 1 .s, 2 .d, 4 .x
};

struct asm_token {
    token_kind kind = tk_eol;
    int32_t value = 0;          // number, register number, keyword value
    asm_symbol *sym = nullptr;  // symbol tokens
    insn_ref insn;              // instruction tokens
    uint8_t width = 0;          // 0, 8, 16 or 32 from a ".b", ".w", ".l" suffix
    std::string text;           // string tokens, escapes still in it
};

// ---------------------------------------------------------------- symbols

enum symbol_flag : uint16_t {
    sf_used = 0x8000,
    sf_equate = 0x4000,
    sf_global = 0x2000,
    sf_common = 0x0800,
    sf_data = 0x0400,
    sf_text = 0x0200,
    sf_bss = 0x0100,
    sf_section_bits = sf_data | sf_text | sf_bss,
};

enum output_class : uint16_t { oc_none = 0, oc_local = 1, oc_global = 2, oc_external = 4 };

struct asm_symbol {
    const char *name_ptr = nullptr;  // in the name pool
    uint32_t name_len = 0;
    uint32_t chain = 0;              // index + 1 of the next symbol in the same hash chain
    int32_t value = 0;
    uint32_t hash = 0;
    uint32_t branches_before = 0;    // branch optimisation: branches at or below the value
    uint32_t index = 0;              // position in the table (order of first appearance)
    int16_t id = 0;
    uint16_t flags = 0;
    uint16_t out_class = oc_none;

    std::string_view name() const { return {name_ptr, name_len}; }
};

constexpr int SYMBOL_BLOCK = 128;   // symbols are allocated in blocks; there is no limit

inline bool is_defined(const asm_symbol *s) { return (s->flags & (sf_equate | sf_section_bits)) != 0; }

// ---------------------------------------------------------------- sections and items

enum section_index : uint8_t { sec_text = 0, sec_data = 1, sec_bss = 2 };

enum item_kind : uint8_t {
    ik_opword,    // bits of an instruction's first word, or a branch opcode byte
    ik_absolute,  // a fixed value
    ik_data,      // constant plus symbol
    ik_pcrel,     // displacement to constant plus symbol
    ik_symdiff,   // minuend + constant - subtrahend (value indexes symdiffs)
    ik_fill,      // a run of zero bytes; value is the byte count
};

// One item in eight bytes: the value and a word holding the symbol's index
// plus one (0: none) above the kind, the width and the pc base.
struct emit_item {
    int32_t value = 0;
    uint32_t word = 0;

    uint8_t kind() const { return uint8_t(word & 7); }
    // 8, 16, 32; 0 for a fill
    uint8_t bits() const { return uint8_t((word >> 3) & 3 ? 4u << ((word >> 3) & 3) : 0); }
    // pc-relative: offset of the displacement's base from the instruction;
    // symbol difference: 1 when the field is a signed displacement
    uint8_t pc_base() const { return uint8_t((word >> 5) & 7); }
    uint32_t symbol_number() const { return word >> 8; }
    inline asm_symbol *sym() const;

    void set_kind(uint8_t k) { word = (word & ~7u) | k; }
    void set_bits(uint8_t b) {
        uint32_t code = b == 8 ? 1 : b == 16 ? 2 : b == 32 ? 3 : 0;
        word = (word & ~(3u << 3)) | (code << 3);
    }
    void set_pc_base(uint8_t p) { word = (word & ~(7u << 5)) | (uint32_t(p & 7) << 5); }
    void set_sym(const asm_symbol *s) { word = (word & 0xff) | ((s ? s->index + 1 : 0) << 8); }
};
static_assert(sizeof(emit_item) == 8);
constexpr uint32_t MAX_SYMBOLS = (1u << 24) - 1;   // what an item's symbol field holds

// A section's items, in blocks that never move as the list grows (no
// copying, no spare half of a doubled array).
class item_store {
public:
    size_t size() const { return count_; }
    emit_item &operator[](size_t i) { return blocks_[i / BLOCK][i % BLOCK]; }
    const emit_item &operator[](size_t i) const { return blocks_[i / BLOCK][i % BLOCK]; }
    void push_back(const emit_item &it) {
        if (count_ % BLOCK == 0) blocks_.push_back(std::make_unique_for_overwrite<emit_item[]>(BLOCK));
        blocks_.back()[count_ % BLOCK] = it;
        ++count_;
    }

private:
    static constexpr size_t BLOCK = 4096;
    std::vector<std::unique_ptr<emit_item[]>> blocks_;
    size_t count_ = 0;
};

struct symdiff_rec {
    asm_symbol *minuend;
    asm_symbol *subtrahend;
    int32_t constant;
};


// Largest size of one section: the 68000 addresses 16 MB.
constexpr uint32_t MAX_SECTION_SIZE = 0x1000000;

struct section_state {
    uint32_t location = 0;           // saved location counter
    item_store items;                // text and data only
};

// ---------------------------------------------------------------- expressions

struct expr_value {
    asm_symbol *sym = nullptr;
    int32_t con = 0;
};

struct difference_marker {
    asm_symbol *minuend = nullptr;
    asm_symbol *subtrahend = nullptr;
    bool set = false;
};

// ---------------------------------------------------------------- instructions

enum operand_class : uint32_t {
    oc_areg = 0x0001,
    oc_dreg = 0x0002,
    oc_ind = 0x0004,
    oc_disp = 0x0008,
    oc_postinc = 0x0010,
    oc_predec = 0x0020,
    oc_index = 0x0040,
    oc_abs_long = 0x0080,
    oc_pc_disp = 0x0100,
    oc_pc_index = 0x0200,
    oc_immediate = 0x0400,
    oc_usp = 0x0800,
    oc_ccr = 0x1000,
    oc_sr = 0x2000,
    oc_reglist = 0x4000,
    oc_abs_short = 0x8000,
    oc_reglist_value = 0x4003,
    oc_fpreg = 0x10000,      // fp0-fp7
    oc_fplist = 0x20000,     // floating-point register list
};

// Operand masks of the instruction table: the set of classes a row accepts
// for an operand. A row's operand must have its one class bit in the mask.
enum operand_mask : uint32_t {
    om_none = 0,   // the operand must be absent
    // data alterable: Dn, (An), d(An), (An)+, -(An), d(An,Xn), absolute short and long
    om_data_alterable = oc_dreg | oc_ind | oc_disp | oc_postinc | oc_predec | oc_index | oc_abs_short | oc_abs_long,
    // memory alterable: the same without Dn
    om_memory_alterable = om_data_alterable & ~oc_dreg,
    // every mode but An: the data alterable ones, both pc forms and the immediate
    om_not_areg = om_data_alterable | oc_pc_disp | oc_pc_index | oc_immediate,
    om_all = om_not_areg | oc_areg,
    // all memory modes but the immediate
    om_memory = om_memory_alterable | oc_pc_disp | oc_pc_index,
    // control: (An), d(An), d(An,Xn), absolute, both pc forms
    om_control = oc_ind | oc_disp | oc_index | oc_abs_short | oc_abs_long | oc_pc_disp | oc_pc_index,
    // MOVEM destinations: (An), d(An), -(An), d(An,Xn), absolute
    om_movem_dst = oc_ind | oc_disp | oc_predec | oc_index | oc_abs_short | oc_abs_long,
    // MOVEM sources: (An), d(An), (An)+, d(An,Xn), absolute, both pc forms
    om_movem_src = om_control | oc_postinc,
    // branch targets: absolute short and long, both pc forms
    om_branch_target = oc_abs_short | oc_abs_long | oc_pc_disp | oc_pc_index,
    // a register list, or a single data or address register
    om_register_list = oc_reglist_value,
    // a floating-point register list, also a single floating-point register
    om_fp_list = oc_fplist | oc_fpreg,
    // control alterable: (An), d(An), d(An,Xn), absolute
    om_control_alterable = oc_ind | oc_disp | oc_index | oc_abs_short | oc_abs_long,
    // FMOVEM sources: the same and (An)+
    om_fmovem_src = om_control_alterable | oc_postinc,
};
static_assert(om_all == 0x87ff && om_not_areg == 0x87fe && om_data_alterable == 0x80fe &&
              om_memory_alterable == 0x80fc && om_control == 0x83cc && om_memory == 0x83fc &&
              om_movem_dst == 0x80ec && om_movem_src == 0x83dc && om_branch_target == 0x8380);

struct asm_operand {
    uint32_t cls = 0;
    uint8_t reg = 0;
    uint8_t index = 0;       // index register 0-15, plus 0x10 when long
    asm_symbol *sym = nullptr;   // the symbol, or the minuend of a difference
    asm_symbol *sub = nullptr;   // the subtrahend of a symbol difference
    int32_t value = 0;
    bool marked = false;     // needs extension items
};

struct insn_entry {
    const char *pattern;
    uint32_t op1, op2;
    uint8_t sizes;
    const char *tmpl;
    uint16_t flags;
};

enum insn_flag : uint16_t {
    if_default_size = 0x07,
    if_code_target = 0x08,
    if_quick = 0x10,
    if_vector = 0x20,
    if_signed_byte = 0x40,
    if_branch = 0x80,
    if_signed_word = 0x100,   // operand 2, when a plain number, from -32768 to 32767
};

constexpr int INSN_ROWS = 202;
extern const insn_entry insn_table[INSN_ROWS];

// ---------------------------------------------------------------- branch optimisation

struct branch_rec {
    uint32_t location;    // text location just after the short branch
    uint32_t item;        // index of the opcode item in the text items
};

// ---------------------------------------------------------------- run state

struct run_settings {
    std::string source_name;
    std::string object_name;
    bool optimise = true;
    int local_level = 0;
    bool short_names = false;
};

extern run_settings settings;
extern unsigned line_number;
extern bool failed;
extern bool reported;
extern asm_token tok;

extern std::vector<std::unique_ptr<asm_symbol[]>> symbol_blocks;
extern size_t symbol_count;

inline asm_symbol *symbol_at(uint32_t index) { return &symbol_blocks[index / SYMBOL_BLOCK][index % SYMBOL_BLOCK]; }
inline asm_symbol *emit_item::sym() const { return word >> 8 ? symbol_at((word >> 8) - 1) : nullptr; }
extern section_state sections[3];
extern section_index current_section;
extern uint32_t location;
extern uint32_t line_start;
extern std::vector<symdiff_rec> symdiffs;
extern difference_marker diff_marker;
extern std::vector<branch_rec> branches;   // in source order

// Thrown to abandon the current line after its message.
struct line_abort {};
// Thrown by asm_fatal after its message; the run ends with status 1.
struct fatal_abort {};

// Messages
[[noreturn]] void asm_line_error(const char *text);
[[noreturn]] void asm_fatal(unsigned line, const std::string &text);
void asm_report(unsigned line, const std::string &text);

// A fixed hash table of names for the keyword and mnemonic look-ups: open
// addressing with linear probing over a power-of-two number of slots.
template <class T> struct name_table {
    struct slot {
        std::string key;
        T value{};
        bool used = false;
    };
    std::vector<slot> slots;

    static uint32_t hash(std::string_view s) {
        uint32_t h = 2166136261u;
        for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
        return h;
    }
    explicit name_table(size_t capacity) {
        size_t n = 16;
        while (n < capacity * 2) n *= 2;
        slots.resize(n);
    }
    // Inserts unless the key is present; the first value stays.
    void insert(std::string_view key, const T &value) {
        size_t mask = slots.size() - 1;
        for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            if (!slots[i].used) {
                slots[i].key.assign(key);
                slots[i].value = value;
                slots[i].used = true;
                return;
            }
            if (slots[i].key == key) return;
        }
    }
    const T *find(std::string_view key) const {
        size_t mask = slots.size() - 1;
        for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            const slot &s = slots[i];
            if (!s.used) return nullptr;
            if (s.key.size() == key.size() && s.key == key) return &s.value;
        }
    }
};

// Lexer
void reader_init(FILE *source);
void lexer_reset();
void next_token();
void push_back_token(const asm_token &t);
void insn_token_as_symbol();
bool lookup_instruction(std::string_view lower_name, insn_ref &ref);

// Symbols, sections, items, expressions, directives
void symbols_reset();
asm_symbol *lookup_symbol(std::string_view name);
template <class F> void for_each_symbol(F f) {
    for (size_t i = 0; i < symbol_count; ++i) f(symbol_blocks[i / SYMBOL_BLOCK][i % SYMBOL_BLOCK]);
}
void emit(uint8_t bits, item_kind kind, int32_t value, asm_symbol *sym, uint8_t pc_base = 0);
void emit_zeros(uint32_t count);
void select_section(section_index s);
expr_value asm_expression();
void assemble_source();

// Instructions
void assemble_instruction();

// Branch optimisation
void add_brnch(uint32_t opcode_item, uint32_t loc);
void optimise_branches();

// Object writer
void write_object(FILE *object_file);

// Whole run: returns the exit status.
int run(int argc, char **argv);

} // namespace tesk
