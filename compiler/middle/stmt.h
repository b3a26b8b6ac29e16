// Statements: the statement tree of a function body, the statement parser
// with its checks, the function-body driver, and the checking of
// initialisers and the storage of local objects and parameters.
#pragma once
#include <cstdint>

namespace vonk {

struct expr_node;
struct symbol_rec;
struct symbol_table;
struct type_desc;

enum stmt_kind : uint8_t {
    stmt_expr = 0,
    stmt_while = 1,
    stmt_for = 2,
    stmt_do = 3,
    stmt_if = 4,
    stmt_switch = 5,
    stmt_case = 6,
    stmt_goto = 7,
    stmt_break = 8,
    stmt_continue = 9,
    stmt_label = 10,
    stmt_return = 11,
    stmt_block = 12,
    stmt_default = 13
};

struct stmt_node {
    stmt_kind kind;
    uint8_t jump_bits;     // code generator's scratch: jump summary
    int32_t line;
    stmt_node *next;       // next statement of the enclosing list
    expr_node *expr;
    stmt_node *body;       // first sub-statement; the label chain for switch, case and default
    union {
        stmt_node *other;  // second sub-statement
        expr_node *cond;   // stmt_for: the condition
    };
    union {
        expr_node *aux_expr;  // stmt_for: the increment
        int32_t aux;          // case value or label number
    };
    const char *line_text;
};

// Automatic initialisers of the block being declared, chained with comma
// nodes; taken over by the block when its statements begin.
extern expr_node *pending_init;

stmt_node *parse_statement();
// The statements of a block; the current token follows "{".
stmt_node *parse_block();
// Parses, checks and releases the body of a function definition; the
// current token is the body's "{".
void compile_function_body(symbol_rec *function, symbol_table *params);

// Resets the statement state at the start of a translation unit.
void init_statements();

// The initialiser of a declared object; the current token follows "=".
void parse_initialiser(symbol_rec *sym);
// Gives an object without initialiser its storage (a frame offset for
// automatic objects, a label number for statics).
void allocate_object(symbol_rec *sym);

} // namespace vonk
