// Symbols, scopes and the hash tables of visible names: redeclaration rules,
// end-of-scope checks, tentative definitions and the per-function labels.
#pragma once
#include <cstdint>

namespace vonk {

struct type_desc;

// Storage classes.
enum storage_class : uint8_t {
    st_static = 0,
    st_auto = 1,
    st_global = 2,
    st_extern = 3,
    st_typedef = 4,
    st_register = 5,
    st_param = 6,
    st_tag = 7,
    st_enum_const = 8,
    st_member = 9,
    st_label = 10
};

// Symbol flags.
enum : uint8_t {
    sf_used = 0x01,
    sf_defined = 0x02,
    sf_set = 0x04,
    sf_out_of_scope = 0x08,
    sf_emitted = 0x10,
    sf_referenced = 0x20   // its declaration line (if any) has been written
};

struct symbol_rec {
    symbol_rec *next;       // next of the same scope, parameter, member or label list
    symbol_rec *hash_next;  // next of the same hash bucket
    const char *name;       // interned text; "" for an unnamed entity
    type_desc *type;
    int value;              // frame/member offset, enumeration value, label number
    int level;              // scope level at which it was entered
    uint8_t access;         // 1 private class member, 0 public
    uint8_t storage;        // storage_class
    uint8_t flags;
    int seq_stamp;
};

struct symbol_table {
    symbol_rec *first, *last;          // ordinary symbols in declaration order
    symbol_rec *first_tag, *last_tag;  // tags
    symbol_table *outer;
    int saved_frame;
};

extern symbol_table *current_scope;
extern symbol_table *file_scope;
extern int scope_level;
extern symbol_rec *label_list;
// The running local-frame size and the largest one seen in the function.
extern int frame_size;
extern int max_frame_size;

inline bool has_name(const symbol_rec *s) { return s->name && s->name[0]; }

symbol_rec *new_symbol(const char *name, int storage, type_desc *type);
symbol_rec *copy_symbol(const symbol_rec *s);
symbol_table *new_table();
symbol_table *new_table_global();

void open_scope();
symbol_table *close_scope();
symbol_table *pop_scope();

symbol_rec *enter_symbol(symbol_rec *n, bool tag_list);
symbol_rec *enter_ident(symbol_rec *s);
symbol_rec *enter_tag(symbol_rec *s);
symbol_rec *enter_member(symbol_rec *s);
symbol_rec *find_ident(const char *name);
symbol_rec *find_tag(const char *name);
symbol_rec *find_in_list(const char *name, const symbol_table *table);
inline bool in_current_scope(const symbol_rec *s) { return s->level >= scope_level; }

void open_member_scope(symbol_table *members);
symbol_table *close_member_scope();
void open_body_scope(symbol_table *params);

symbol_rec *identifier_reference();
symbol_rec *implicit_function(const char *name, type_desc *result);

int find_label(const char *name);
int use_label(const char *name);
int define_label(const char *name);
void check_labels();

// Resets every table; called once before the file scope is opened.
void init_symbols();

} // namespace vonk
