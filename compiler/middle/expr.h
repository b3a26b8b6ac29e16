// Expression trees of the compiler: the node record, the expression parser
// with its checks, the conversions between types, function calls with their
// format-string checks, the string-literal pool and the tree optimiser.
#pragma once
#include <cstdint>

namespace vonk {

struct type_desc;
struct symbol_rec;

// Node kinds. Leaves have no operand pointers, unary nodes use left only,
// binary nodes left and right.
enum node_kind : int32_t {
    nd_comma = 0,
    nd_int_const = 1,
    nd_float_const = 2,
    nd_label_addr = 3,
    nd_name_addr = 4,
    nd_frame_addr = 5,
    nd_data_addr = 6,
    nd_call = 7,
    nd_support_call = 8,
    nd_register = 9,
    nd_add = 10,
    nd_sub = 11,
    nd_mul = 12,
    nd_mod = 13,
    nd_div = 14,
    nd_shl = 15,
    nd_shr = 16,
    nd_cond = 17,
    nd_assign = 18,
    nd_add_assign = 19,
    nd_sub_assign = 20,
    nd_mul_assign = 21,
    nd_mul_assign_float = 22,
    nd_div_assign = 23,
    nd_div_assign_float = 24,
    nd_mod_assign = 25,
    nd_shr_assign = 26,
    nd_xor_assign = 27,
    nd_shl_assign = 28,
    nd_and_assign = 29,
    nd_or_assign = 30,
    nd_neg = 31,
    nd_compl = 32,
    nd_test = 33,
    nd_not = 34,
    nd_eq = 35,
    nd_ne = 36,
    nd_lt = 37,
    nd_le = 38,
    nd_gt = 39,
    nd_ge = 40,
    nd_and = 41,
    nd_or = 42,
    nd_land = 43,
    nd_lor = 44,
    nd_xor = 45,
    nd_post_inc = 46,
    nd_post_dec = 47,
    nd_deref = 48,
    nd_cast = 49,
    nd_value_addr = 50,
    nd_field = 51,
    nd_list = 52,
    nd_sym = 53,
    nd_text = 54,
    nd_size = 55,
    nd_kind_count = 56
};

// One node. The first value word is an operand or, by kind, an integer,
// a name, a symbol or a register number; the second an operand or the
// bit-field position. fval (in the first word) holds the value of
// nd_float_const.
struct expr_node {
    node_kind kind;
    int32_t estimate;     // until the code generator: depth of the tree below the node (bounded
                          // by the parser); then its scratch: evaluation cost (fills the padding)
    type_desc *type;
    union {
        expr_node *left;
        int32_t ival;
        const char *name;
        symbol_rec *sym;
        uint8_t regno;
        double fval;
    };
    union {
        expr_node *right;
        struct {
            uint8_t bit_width;
            uint8_t bit_offset;
            uint8_t narrowed_by;   // bytes added to the address when narrowed to one byte
        } bits;
    };
};

// One string literal of the translation unit.
struct string_entry {
    int32_t label;
    const char *text;
    int32_t length;       // bytes, without the terminating zero
    string_entry *next;
};

// The literals of the unit, newest first (walked by the assembly output).
extern string_entry *string_pool;
// The literal with the given label number, or null.
const string_entry *find_string(int32_t label);

// Parser state.
extern int32_t sequence_count;   // raised at every sequence point
extern int in_sizeof;            // nesting of sizeof operands being parsed
extern int in_address_of;        // set while the operand of unary & is parsed
extern int leaf_function;        // cleared by every call in a function body

// Resets the expression state at the start of a translation unit.
void init_expressions();

// --- Parsing entry points -------------------------------------------------
expr_node *parse_expression();            // a comma expression
expr_node *parse_assignment();            // one assignment expression
expr_node *parse_condition();             // a condition in boolean form
expr_node *parse_integral_expression();   // a switch expression
expr_node *parse_unary();                 // a cast expression

// --- Node constructors ----------------------------------------------------
expr_node *make_node(node_kind kind, expr_node *left, expr_node *right, type_desc *type);
expr_node *make_int_const(int32_t value, type_desc *type);
expr_node *make_float_const(double value, type_desc *type);
expr_node *make_label_addr(int32_t label);
expr_node *make_deref(expr_node *address, type_desc *type);
expr_node *make_sym(symbol_rec *sym);
expr_node *make_frame_addr(int32_t offset);
expr_node *copy_node(const expr_node *n);
expr_node *make_lvalue(expr_node *address, type_desc *type);

// --- Checks and helpers ---------------------------------------------------
expr_node *to_boolean(expr_node *n);
void check_discarded(expr_node *n);
bool is_lvalue(const expr_node *n);
// Lvalue check: 39 when n is no lvalue, 10 when its type is const.
bool check_lvalue(const expr_node *n);
// The variable at the bottom of a chain of dereferences, or null.
symbol_rec *base_symbol(const expr_node *n);
void check_use_before_set(const expr_node *n);
void check_accessed(const expr_node *n);
void check_modified(const expr_node *n);
// Counts a sequence point.
inline void sequence_point() { ++sequence_count; }
// Whether n is an integer constant / either kind of arithmetic constant.
inline bool is_int_const(const expr_node *n) { return n && n->kind == nd_int_const; }

// Rewrites a tree bottom-up: fn is applied to every node after its operands.
expr_node *walk_tree(expr_node *n, expr_node *(*fn)(expr_node *));

// The pooled literal for the text: a label address, possibly plus an offset
// into a longer literal that ends with the same bytes.
expr_node *intern_string(const char *text, int32_t length);

// --- Conversions ----------------------------------------------------------
type_desc *usual_conversions(expr_node *&left, expr_node *&right);
type_desc *balance(expr_node *&left, expr_node *&right);
type_desc *wider_than_balanced(type_desc *lt, type_desc *rt, type_desc *balanced);
expr_node *promote(expr_node *n);
expr_node *implicit_cast(expr_node *n, type_desc *type, bool range_check = true);
expr_node *explicit_cast(expr_node *n, type_desc *type);

// --- Calls ----------------------------------------------------------------
// Parses the arguments of a call (the current token follows "(") and checks
// them against the function type; returns the argument list, last first.
expr_node *parse_arguments(expr_node *function, type_desc *ftype);
// Format checkers: pos/end delimit the rest of the format text; state is
// 0 (looking for a conversion), 1 or 2 (a "*" width/precision was served).
const char *check_printf_format(const char *name, int number, const char *pos, const char *end, int &state,
                                const type_desc *type);
const char *check_scanf_format(const char *name, int number, const char *pos, const char *end, int &state,
                               const type_desc *type);

// --- Runtime support calls --------------------------------------------------
void make_support_call_unary(expr_node *n, const char *routine);
void make_support_call_unary_addr(expr_node *n, const char *routine);
void make_support_call_binary(expr_node *n, const char *routine);
void make_support_call_binary_addr(expr_node *n, const char *routine);
void make_support_call_int_assign(expr_node *n, const char *routine, const char *field_routine);
// x op= y on a char or 16-bit lvalue through the bit-field routine
// field_routine: the lvalue's 8 or 16 bits read as a field at the top of a
// unit at its address (the routine then reads and writes only that byte or
// word), combined with y (32 bits) by routine.
void make_support_call_word_assign(expr_node *n, const char *routine, const char *field_routine);
void make_support_call_mixed_assign(expr_node *n, const char *routine);

// --- Tree optimisation ------------------------------------------------------
expr_node *fold(expr_node *tree);
// The parser's form of fold: only the top levels of a new node are visited,
// since everything below them was folded when it was built.
expr_node *fold_new(expr_node *tree);
expr_node *simplify_node(expr_node *n);
expr_node *fold_constants(expr_node *n);
expr_node *normalise_offsets(expr_node *tree);
expr_node *fold_constant_expression(expr_node *tree);

// --- Register candidates (offered by declarations, withdrawn by &) ---------
void offer_candidate(symbol_rec *sym, bool parameter);
void withdraw_candidate(symbol_rec *sym);
void clear_candidates();
// Position of a symbol among the declared register variables (0 first), or -1.
int declared_register_position(const symbol_rec *sym);
// Whether the symbol is among the local scalars offered.
bool is_local_scalar(const symbol_rec *sym);

} // namespace vonk
