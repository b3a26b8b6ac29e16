// Declarations: specifiers, declarators, structures, unions, enumerations,
// prototypes, old-style definitions, type names, and the constant integer
// expressions that declarations need.
#pragma once
#include <cstdint>

namespace vonk {

struct type_desc;
struct symbol_rec;
struct symbol_table;

// Declaration contexts.
enum decl_context : int {
    ctx_block = 1,     // declarations at the head of a block
    ctx_file = 2,      // external declarations
    ctx_param = 6,     // old-style parameter declarations and prototype parameters
    ctx_typename = 7,  // casts and sizeof
    ctx_member = 9     // structure, union and class members
};

// Parses one declaration or function definition in the given context with
// the given default storage class; returns the new running size.
int external_declaration(int context, int storage, int running);

// Declarations while the current token can start one; returns the running size.
int declaration_list(int context, int running);

// A type name (casts, sizeof): specifiers and an optional abstract declarator.
type_desc *parse_type_name();

// Tests on the current token.
bool starts_type();
// A type name may also begin with a qualifier: (const char *)p.
bool starts_type_name();
bool is_storage_keyword();
bool is_qualifier_keyword();
bool starts_declaration();

// A constant integer expression (array sizes, bit-field widths, enumeration
// values, case labels). Returns false, without a message, when no expression
// stands there or it is not an integer constant; the caller reports that.
// The value is given in 32 bits together with its type.
bool constant_int_expression(int32_t &value, type_desc **type = nullptr);

// Start and end of the declarations of a translation unit: the file scope
// is opened, and closed with its checks (undefined functions, unused
// objects, tentative definitions and external references).
void begin_file_scope();
void end_file_scope();


} // namespace vonk
