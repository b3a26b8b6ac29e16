// The 68000 code generator: operand and instruction records, the register
// stack, operands and address modes, expression code, calls and frames,
// statement code, register candidates, the target's floating formats and
// the printing operations of the output syntaxes.
//
// Only gen68k/ includes this header; the front end and middle reach the
// generator through the back-end table (middle/backend.h).
#pragma once
#include <cstdint>
#include <vector>

#include "backend.h"
#include "expr.h"
#include "stmt.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

// ---------------------------------------------------------------------------
// Registers: 0-7 D0-D7, 8-15 A0-A7, 16-23 FP0-FP7. Masks have bit n for
// register n.
// ---------------------------------------------------------------------------
enum : uint8_t {
    reg_d0 = 0, reg_d1 = 1, reg_d2 = 2, reg_d3 = 3, reg_d7 = 7,
    reg_a0 = 8, reg_a1 = 9, reg_a2 = 10, reg_a5 = 13, reg_a6 = 14, reg_a7 = 15,
    reg_fp0 = 16, reg_fp7 = 23,
    reg_none = 255
};
constexpr int register_count = 24;
inline bool is_dreg(int r) { return r >= 0 && r <= 7; }
inline bool is_areg(int r) { return r >= 8 && r <= 15; }
inline bool is_freg(int r) { return r >= 16 && r <= 23; }

// ---------------------------------------------------------------------------
// Operands.
// ---------------------------------------------------------------------------
enum address_mode : uint8_t {
    mode_dreg = 0,           // Dn
    mode_areg = 1,           // An
    mode_ind = 2,            // (An)
    mode_postinc = 3,        // (An)+
    mode_predec = 4,         // -(An)
    mode_disp = 5,           // d16(An)
    mode_index_dl = 6,       // d8(An,Dn.l)
    mode_index_al = 7,       // d8(An,Am.l)
    mode_index_dw = 8,       // d8(An,Dn.w)
    mode_pcrel = 9,          // expression(pc)
    mode_pcrel_areg = 10,    // expression(An,pc)
    mode_direct = 11,        // absolute address, label or name
    mode_immed = 12,         // #immediate
    mode_mask_src = 13,      // movem register list, registers are the source
    mode_mask_dst = 14,      // movem register list, registers are the destination
    mode_freg = 15,          // FPn
    mode_index_pending = 16, // only while an indexed operand is being built
    mode_dreg_pair = 17,     // 8-byte value: high part in reg, low in index_reg
    mode_dreg_triple = 18,   // 12-byte value: reg, index_reg, third in number
    mode_text = 19,          // source text of a line item (offset: nd_text)
    mode_line = 20           // line number of a line item (offset: nd_int_const)
};

// One operand. Allocated from the function's pool and never freed; copy
// before changing a field, since items may share an operand.
struct operand {
    address_mode mode : 7;
    bool volatile_object : 1;   // a memory operand that accesses a volatile object
    uint8_t reg;          // base register or the register itself
    uint8_t index_reg;    // index register; second register of a pair/triple
    uint8_t alloc_slot;   // allocation-stack position of the temporary in reg
    int32_t number;       // register mask of the list modes; third register of a triple
    expr_node *offset;    // displacement, address or immediate (constant expression)
};
// A long function holds hundreds of thousands of operands: keep them small.
static_assert(sizeof(operand) <= 8 + sizeof(void *));

// The two shared stack operands -(A7) and (A7)+.
extern operand *push_operand;
extern operand *pop_operand;

// ---------------------------------------------------------------------------
// Instructions. The order is fixed (81 members); the SECTION syntax prints
// the upper-case name, the native syntax the lower-case one (with the
// exceptions in its own table).
// ---------------------------------------------------------------------------
enum opcode : int32_t {
    opc_move, opc_moveq, opc_movea, opc_add, opc_addi, opc_addq, opc_adda, opc_sub, opc_subi, opc_subq,
    opc_suba, opc_muls, opc_mulu, opc_divs, opc_divu, opc_and, opc_andi, opc_or, opc_ori, opc_eor,
    opc_asl, opc_lsr, opc_jmp, opc_jsr, opc_bsr, opc_movem, opc_rts, opc_bra, opc_beq, opc_bne,
    opc_blt, opc_ble, opc_bgt, opc_bge, opc_bhi, opc_bcc, opc_bcs, opc_bls, opc_btst, opc_tst,
    opc_ext, opc_extb, opc_lea, opc_swap, opc_neg, opc_not, opc_cmp, opc_cmpa, opc_clr, opc_link,
    opc_unlk, opc_pea, opc_cmpi, opc_dbra, opc_asr, opc_rol, opc_ror, opc_seq, opc_sne, opc_slt,
    opc_sle, opc_sgt, opc_sge, opc_shi, opc_scc, opc_scs, opc_sls, opc_st, opc_nop, opc_fabs,
    opc_fneg, opc_fadd, opc_fsub, opc_fdiv, opc_fmul, opc_fcmp, opc_ftst, opc_fmove, opc_fmovem, opc_line,
    opc_label,
    opcode_count
};
static_assert(opcode_count == 81, "the opcode set has 81 members");

// Size codes of code_item::length.
enum : int32_t {
    len_none = 0, len_byte = 1, len_word = 2, len_long = 4,
    len_single = 5, len_double = 9, len_extended = 13
};

// One instruction of a function's code list (also label and line items).
struct code_item {
    opcode op;
    int32_t length;
    operand *oper1;       // source, the only operand, the label or the line number
    operand *oper2;       // destination, or the text of a line item
    code_item *next, *prev;
};

// The function's code list (exists from the start of a body to its flush).
extern code_item *code_head, *code_tail;

// Items and their operands lie in their pools roughly in list order, so a walk
// of a long list asks for the memory a few items ahead of where it is.
inline void prefetch_ahead(const code_item *p)
{
    __builtin_prefetch(reinterpret_cast<const char *>(p) + 640);
    if (p->oper1)
        __builtin_prefetch(reinterpret_cast<const char *>(p->oper1) + 640);
}

// The trees of a body lie in the pool in the order they were parsed: a walk
// that is at one statement asks for the memory of those that follow.
inline void prefetch_bytes(const void *at, int lines)
{
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(static_cast<const char *>(at) + 64 * i);
}

// A pending jump table (middle/backend-neutral fields, printed after the
// function's code): entries are labels, printed as entry minus base label.
struct switch_table {
    int32_t label;         // the table's own label
    int32_t base_label;    // the label entries are relative to
    int32_t default_label;
    int32_t count;
    int32_t *entries;
    switch_table *next;
};
extern switch_table *switch_tables;   // the function's tables, newest first

// --- Making operands (code list unit) ---------------------------------------
operand *make_operand(address_mode mode, expr_node *offset = nullptr);
operand *copy_operand(const operand *ap, address_mode mode);   // "ap" fatal on null
operand *make_register_operand(int reg);                       // mode from the number range
operand *make_pair(int r1, int r2);
operand *make_triple(int r1, int r2, int r3);
operand *make_mask(uint32_t mask, bool destination);
operand *make_immediate(int32_t value);
operand *make_label_operand(int32_t label);                    // mode_direct of a label
operand *make_name_operand(const char *name);                  // mode_direct of a name
operand *make_symbol_operand(symbol_rec *sym);                 // mode_direct of a symbol
operand *make_disp(int reg, expr_node *offset);
expr_node *make_int_node(int32_t value);                       // a plain int constant node

// --- The code list ------------------------------------------------------------
code_item *make_item(opcode op, int32_t length, operand *a1, operand *a2);   // not linked in; item pool
code_item *append_item(opcode op, int32_t length, operand *a1, operand *a2);
code_item *append_float_item(opcode op, int32_t length, operand *a1, operand *a2);
void append_label(int32_t label);            // flushes the pending stack adjustment first
void append_branch(opcode op, int32_t label); // flushes the pending stack adjustment first
void append_line(int32_t line, const char *text);
// Prints the list (after the peephole pass when "peep=" is on), then the
// function's switch tables; empties both.
void flush_code_list();
// The peephole optimiser over the current code list ("peep=", more with "O").
void peephole();
void peep_delete(code_item *item);

// ---------------------------------------------------------------------------
// Register stack and temporaries.
// ---------------------------------------------------------------------------
enum : uint8_t { ra_data = 1, ra_addr = 2, ra_float = 4, ra_temp = 8 };
extern uint8_t reg_attr[register_count];
// Completes reg_attr from the options ("regtemp=", "regframe=", "regdata=");
// called once the options are read, before the first function.
void init_register_attributes();
int data_temporaries();   // how many data registers are temporaries
void reset_registers();
void checkstack();
operand *alloc_temp_dreg();
operand *alloc_temp_areg();
operand *alloc_temp_freg();
operand *alloc_temp_pair();
operand *alloc_temp_triple();
operand *alloc_temp_any(int flags);   // legality flags naming the classes allowed
bool next_dreg_free();
bool next_areg_free();
void freeop(operand *ap);
void restore_operand(operand *ap);
void push_all_temps();
// Pushes the value in the next data temporary now (when it holds one), so
// that taking that register later emits no push: a set-on-condition after a
// compare must not have the condition codes changed by a push.
void free_next_dreg();
void g_push(int reg, int slot);
void g_pop(int reg, int slot);
int frame_register();     // A6 unless "regframe="
int data_register();      // A5 unless "regdata="

// ---------------------------------------------------------------------------
// Operands and address modes.
// ---------------------------------------------------------------------------
enum : int {
    legal_dreg = 0x01,
    legal_areg = 0x02,
    legal_freg = 0x04,
    legal_mem = 0x08,
    legal_immed = 0x10,
    legal_temp = 0x20,
    legal_novalue = 0x40,
    legal_noside = 0x80,
    legal_all = 0x1F
};

operand *mk_legal(operand *ap, int flags, type_desc *type);
operand *word_part(operand *ap, int word);          // word 0, 1 or 2 of an 8/12-byte value
operand *displaced_operand(operand *ap, int32_t k); // null when there is no displaced form
void extend_value(operand *ap, type_desc *from, type_desc *to);
operand *stack_temporary(int32_t size);             // frame slot below the locals
operand *call_operand(expr_node *callee);           // jsr target through the code model
operand *deref_operand(expr_node *address, type_desc *type, int flags);
void move_double(operand *src, operand *dst);
void move_triple(operand *src, operand *dst);
bool is_short_const(const expr_node *n);
bool is_ushort_const(const expr_node *n);
bool is_quick_const(const expr_node *n);
bool fits_unsigned16(const expr_node *n);
bool fits_signed16(const expr_node *n);
// A movem (or fmovem) item; on ColdFire, which has no -(An)/(An)+ forms of
// movem, the stack step is made by a separate subtract or add.
void append_movem(opcode op, int32_t length, operand *src, operand *dst);
// Brings a quick-constant immediate of a 4-byte operation into a data
// temporary when that is shorter (add_form: only constants outside 0..8).
operand *legal_immediate_operand(operand *ap, int32_t size, bool add_form);
// The address of a node as a memory operand (frame slots, the data models,
// indexing, constants).
operand *address_operand(expr_node *address, int flags);
// The address of a frame slot or data-area object as a value in a new
// address temporary.
operand *address_value(expr_node *address);

// Bytes of stack temporaries in use in this expression / the function's maximum.
extern int32_t stack_temps_in_use;
extern int32_t stack_temps_max;
// Size of the function's locals (stack temporaries lie below them).
extern int32_t locals_size;

// ---------------------------------------------------------------------------
// Expression code.
// ---------------------------------------------------------------------------
operand *g_expr(expr_node *node, int flags);
void gen_expr_statement(expr_node *node);
void g_truejp(expr_node *cond, int32_t label);
void g_falsejp(expr_node *cond, int32_t label);
bool g_compare(expr_node *node);
void test_value(expr_node *node);
operand *g_assign(expr_node *node, int flags);
void block_move(operand *src, operand *dst, int32_t bytes, type_desc *type);
operand *g_cast(operand *ap, type_desc *from, type_desc *to, int flags);
// Whether a 32-bit nd_div or nd_mod is compiled inline by g_div: both
// operands fit an unsigned word (a cast from an unsigned char or unsigned
// 16-bit value, or a constant 0..65535) and the divisor is no constant 0,
// so divu cannot overflow. support_rewrite should leave such nodes alone
// (g_div calls the runtime routine itself for any other 32-bit division).
bool divide_inline(const expr_node *n);
// Whether x /= y or x %= y on a char or 16-bit x is done by a word divide
// (divs or divu): y fits the word the instruction reads and the quotient
// fits a word. support_rewrite turns the others into x = x / y in 32 bits.
bool word_division_fits(const expr_node *n);
// Whether y is read as an unsigned word by that divide (divu).
bool word_division_unsigned(const expr_node *n);

// ---------------------------------------------------------------------------
// Calls, frames, runtime routines, switch dispatch.
// ---------------------------------------------------------------------------
extern int32_t pending_adjustment;   // argument bytes still to be removed
extern int32_t largest_adjustment;
extern int32_t argument_nesting;
extern uint32_t save_mask;           // data/address registers to save
extern uint32_t float_save_mask;     // floating registers to save
// Emits the removal of the pending argument bytes; does nothing while the
// arguments of a call are being pushed (argument_nesting > 0), since those
// lie above the pending bytes. Label, branch, push and pop items call it.
void flush_stack_adjustment();
// Shift-and-add form of x * c (see g_mul): true with the exponents k and i
// and whether the form subtracts; false when the runtime routine is needed.
// support_rewrite leaves x * c inline exactly when this holds.
bool shift_add_form(int32_t c, int *k, int *i, bool *subtract);
operand *call_function(expr_node *node, int flags);
operand *func_result(int flags, int32_t bytes, type_desc *result);
void g_return(expr_node *value, type_desc *type);
void gen_entry_code(int32_t frame);
void gen_exit_code(int32_t frame);
void gen_switch_table(expr_node *selector, switch_table *table, int32_t lo, int32_t hi);
void gen_switch_compare(expr_node *selector, stmt_node *chain, int32_t default_label);
// Per-node rewrites applied before code generation (walk_tree callbacks).
expr_node *support_rewrite(expr_node *node);
expr_node *order_operands(expr_node *node);
// Every runtime routine vonk can call, in one table (name, what it does).
struct runtime_routine {
    const char *name;
    const char *purpose;
};
extern const runtime_routine runtime_routines[];
extern const int runtime_routine_count;

// ---------------------------------------------------------------------------
// Register candidates and statement code.
// ---------------------------------------------------------------------------
struct reg_candidate {
    reg_candidate *next;
    expr_node *expr;
    uint16_t usage_count;
    uint16_t indirection_count;
    int32_t disqualified;
    uint8_t assigned_register;   // reg_none when in memory
};
reg_candidate *analyse_function(stmt_node *body);
// Every statement of the body analysed last, each before the statements of
// its sub-lists and before those that follow it in its list.
using statement_order = std::vector<stmt_node *, big_allocator<stmt_node *>>;
const statement_order &analysed_statements();
void prepare_statement(stmt_node *statement);   // each statement, before it is compiled
void end_analysis();                             // after the body is compiled
// Priority of a candidate for a register (0: never).
int candidate_weight(const reg_candidate *c);
// Set by analyse_function: the body calls a function or a runtime routine.
// Registers a callee may change (D0-D2, A0-A1, FP0-FP1) hold register
// variables only when this is false.
extern bool function_has_calls;
void assign_registers(reg_candidate *list);
void load_register_variables(reg_candidate *list);
// Analyses (analyse_function) and compiles one function body, then flushes it.
void compile_function(symbol_rec *function, stmt_node *body, int32_t line, const char *line_text);
void compile_statements(stmt_node *list);

// ---------------------------------------------------------------------------
// Target floating formats and the constant pool.
// ---------------------------------------------------------------------------
uint32_t to_ieee_single(double x);
void to_ieee_double(double x, uint32_t words[2]);         // most significant word first
void to_long_double_words(double x, uint32_t words[3]);   // 68881 extended layout
int32_t pooled_float_constant(double value, type_desc *type);
// Forgets the pooled constants (start of a translation unit).
void reset_float_pool();
// The target bytes of a floating value of the type, most significant first.
void float_bytes(double value, type_desc *type, unsigned char *bytes);

// ---------------------------------------------------------------------------
// Output operations: every line of assembly goes through one table.
// ---------------------------------------------------------------------------
struct output_ops {
    void (*out_instruction)(const code_item *item);
    void (*out_global_label)(symbol_rec *sym);
    void (*out_local_label)(uint32_t label);
    void (*out_byte)(uint32_t value);
    void (*out_word)(uint32_t value);
    void (*out_long)(uint32_t value);
    void (*out_byte_expr)(expr_node *value);
    void (*out_word_expr)(expr_node *value);
    void (*out_long_expr)(expr_node *value);
    void (*out_pointer_expr)(expr_node *value);
    void (*out_storage)(symbol_rec *sym);
    void (*out_string_pool)();
    void (*out_file_end)();
    void (*out_file_start)();
    void (*out_reference)(symbol_rec *sym);
    void (*out_code_section)(int align);
    void (*out_data_section)(int align);
    void (*out_const_section)(int align);
    void (*out_float)(double value);
    void (*out_double)(double value);
    void (*out_long_double)(double value);
};
extern const output_ops native_output;   // the syntax tesk reads
extern const output_ops section_output;  // SECTION/XDEF/XREF assemblers ("qmc68k")
// The output text collected for the output stream, shared by both syntaxes.
void put_text(const char *s);
void put_text(char c);
void put_decimal_text(long v);
void end_section_line();   // ends an open data line of the SECTION syntax
// The table selected by "ack68k"/"qmc68k".
const output_ops &output();
// External name of a symbol or name: "." names unchanged, others with "prefix=".
void put_external_name(const char *name);
// Ends an open data line of the output (a fatal stop leaves none open).
void end_output_line();
// Hands the output collected so far to the output stream.
void flush_output_text();

// Writes a constant expression that is subtracted from another, term by
// term (put_sign, then put_term): the output has no parentheses, so
// x - (y + c) must come out as x-y-c and x - (y - c) as x-y+c.
template <class Sign, class Term>
void put_subtracted_terms(const expr_node *n, Sign put_sign, Term put_term, bool negated = true)
{
    while (n->kind == nd_cast)
        n = n->left;
    if (n->kind == nd_add || n->kind == nd_sub) {
        put_subtracted_terms(n->left, put_sign, put_term, negated);
        put_subtracted_terms(n->right, put_sign, put_term, n->kind == nd_add ? negated : !negated);
        return;
    }
    put_sign(negated ? '-' : '+');
    put_term(n);
}

// An address constant holding a difference of symbols (&a[9] - &a[2]
// after the addresses have become labels), written as its symbol terms
// first and their constants summed after them: the assembler keeps only
// the constants that follow a symbol difference (32+a-a would be 0).
// Returns false, writing nothing, for an expression with fewer than two
// symbol terms or more than the few it gathers.
template <class Sign, class Term, class Number>
bool put_symbol_difference(const expr_node *n, Sign put_sign, Term put_term, Number put_number)
{
    struct term {
        bool negated;
        const expr_node *leaf;
    };
    constexpr int max_terms = 8;
    term terms[max_terms];
    int count = 0;
    uint32_t constant = 0;
    bool ok = true;
    auto gather = [&](auto &self, const expr_node *e, bool negated) -> void {
        while (e->kind == nd_cast)
            e = e->left;
        switch (e->kind) {
        case nd_add:
        case nd_sub:
            self(self, e->left, negated);
            self(self, e->right, e->kind == nd_add ? negated : !negated);
            return;
        case nd_neg:
            self(self, e->left, !negated);
            return;
        case nd_int_const:
            constant += negated ? 0u - static_cast<uint32_t>(e->ival) : static_cast<uint32_t>(e->ival);
            return;
        default:
            if (count == max_terms)
                ok = false;
            else
                terms[count++] = {negated, e};
            return;
        }
    };
    gather(gather, n, false);
    if (!ok || count < 2)
        return false;
    for (int i = 0; i < count; ++i) {
        if (i > 0 || terms[i].negated)
            put_sign(terms[i].negated ? '-' : '+');
        put_term(terms[i].leaf);
    }
    if (constant != 0) {
        int32_t c = static_cast<int32_t>(constant);
        put_sign(c < 0 ? '-' : '+');
        put_number(c < 0 ? -static_cast<long>(c) : static_cast<long>(c));
    }
    return true;
}

} // namespace vonk
