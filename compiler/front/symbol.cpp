// Symbol tables: chained scopes, hashed visible names, redeclaration rules,
// end-of-scope checks and labels.
#include "symbol.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "backend.h"
#include "getsym.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

symbol_table *current_scope;
symbol_table *file_scope;
int scope_level;
symbol_rec *label_list;
int frame_size;
int max_frame_size;

namespace {

// A hash of visible names. Chains keep the innermost declaration first; the
// bucket array grows with the number of names so chains stay short, and a
// rehash keeps the order within every chain.
struct name_hash {
    std::vector<symbol_rec *> buckets;
    size_t count = 0;

    // Names are interned, so the text's address identifies it: hashing the
    // address spares reading the text on every lookup and rehash.
    static size_t hash_text(const char *name)
    {
        uint64_t h = reinterpret_cast<uintptr_t>(name);
        h ^= h >> 29;
        h *= 0x9e3779b97f4a7c15ull;
        return static_cast<size_t>(h >> 32);
    }
    symbol_rec **bucket(const char *name) { return &buckets[hash_text(name) & (buckets.size() - 1)]; }

    void reset()
    {
        buckets.assign(1024, nullptr);
        count = 0;
    }

    void grow()
    {
        std::vector<symbol_rec *> fresh(buckets.size() * 2, nullptr);
        std::vector<symbol_rec *> tails(fresh.size(), nullptr);
        for (symbol_rec *s : buckets) {
            while (s) {
                symbol_rec *next = s->hash_next;
                size_t b = hash_text(s->name) & (fresh.size() - 1);
                s->hash_next = nullptr;
                if (tails[b])
                    tails[b]->hash_next = s;
                else
                    fresh[b] = s;
                tails[b] = s;
                s = next;
            }
        }
        buckets.swap(fresh);
    }

    void push_front(symbol_rec *s)
    {
        if (count >= buckets.size())
            grow();
        symbol_rec **b = bucket(s->name);
        s->hash_next = *b;
        *b = s;
        ++count;
    }

    void push_back(symbol_rec *s)
    {
        if (count >= buckets.size())
            grow();
        symbol_rec **b = bucket(s->name);
        while (*b)
            b = &(*b)->hash_next;
        s->hash_next = nullptr;
        *b = s;
        ++count;
    }

    void remove(symbol_rec *s)
    {
        for (symbol_rec **p = bucket(s->name); *p; p = &(*p)->hash_next) {
            if (*p == s) {
                *p = s->hash_next;
                s->hash_next = nullptr;
                --count;
                return;
            }
        }
    }

    symbol_rec *find(const char *name)
    {
        for (symbol_rec *s = *bucket(name); s; s = s->hash_next)
            if (s->name == name)
                return s;
        return nullptr;
    }
};

name_hash ident_hash;
name_hash tag_hash;

// The labels of label_list by name, and its last entry, so that a function
// with many labels is not searched from the start for every mention.
std::unordered_map<const char *, symbol_rec *> label_index;
symbol_rec *label_tail;

// Empties the label index and gives back its buckets: clear() would keep the
// bucket array of the largest function and wipe it again for every later one.
void reset_label_index()
{
    std::unordered_map<const char *, symbol_rec *>().swap(label_index);
    label_tail = nullptr;
}

void append(symbol_rec *&first, symbol_rec *&last, symbol_rec *s)
{
    s->next = nullptr;
    if (last)
        last->next = s;
    else
        first = s;
    last = s;
}

// The file-level entry of a name: the first of its chain entered at level 1.
symbol_rec *file_level_entry(const char *name)
{
    for (symbol_rec *s = *ident_hash.bucket(name); s; s = s->hash_next)
        if (s->name == name && s->level == 1)
            return s;
    return nullptr;
}

// Two declarations of one name agree when their types are strictly equal
// (members are only compared with members).
void check_agreement(const symbol_rec *n, const symbol_rec *e)
{
    bool n_member = n->storage == st_member, e_member = e->storage == st_member;
    if (n_member == e_member && !type_equal(n->type, e->type))
        report_message(56, n->name);
}

void insert(symbol_rec *n, bool tag_list)
{
    n->level = scope_level;
    if (tag_list)
        append(current_scope->first_tag, current_scope->last_tag, n);
    else
        append(current_scope->first, current_scope->last, n);
    if (has_name(n))
        (tag_list ? tag_hash : ident_hash).push_front(n);
}

// An array declared without dimension is given one element at the end of
// the file.
void complete_one_element(symbol_rec *s)
{
    if (s->type && is_array(s->type) && s->type->info.count < 0) {
        type_desc *t = copy_type(s->type);
        t->info.count = 1;
        t->size = -1;
        fix_array_size(t);
        s->type = t;
    }
}

void output_storage(symbol_rec *s)
{
    if (code_enabled)
        backend->reserve_object(s);
    s->flags |= sf_emitted;
}

void output_reference(symbol_rec *s)
{
    if (code_enabled)
        backend->declare_reference(s);
}

} // namespace

void init_symbols()
{
    ident_hash.reset();
    tag_hash.reset();
    current_scope = file_scope = nullptr;
    scope_level = 0;
    label_list = nullptr;
    reset_label_index();
    frame_size = max_frame_size = 0;
}

symbol_rec *new_symbol(const char *name, int storage, type_desc *type)
{
    auto *s = static_cast<symbol_rec *>(pool_alloc(sizeof(symbol_rec)));
    *s = symbol_rec{};
    s->name = name;
    s->storage = static_cast<uint8_t>(storage);
    s->type = type;
    return s;
}

symbol_rec *copy_symbol(const symbol_rec *s)
{
    auto *c = static_cast<symbol_rec *>(pool_alloc(sizeof(symbol_rec)));
    *c = *s;
    c->next = nullptr;
    c->hash_next = nullptr;
    return c;
}

symbol_table *new_table()
{
    auto *t = static_cast<symbol_table *>(pool_alloc(sizeof(symbol_table)));
    *t = symbol_table{};
    return t;
}

symbol_table *new_table_global()
{
    auto *t = static_cast<symbol_table *>(pool_alloc_global(sizeof(symbol_table)));
    *t = symbol_table{};
    return t;
}

namespace {

void push_table(symbol_table *t)
{
    t->outer = current_scope;
    t->saved_frame = frame_size;
    current_scope = t;
    if (!file_scope)
        file_scope = t;
    ++scope_level;
}

} // namespace

void open_scope() { push_table(new_table()); }

symbol_table *pop_scope()
{
    symbol_table *t = current_scope;
    if (!t->outer) {
        // The file scope: nothing stays visible, so the hashes are emptied
        // whole rather than name by name.
        ident_hash.reset();
        tag_hash.reset();
        current_scope = nullptr;
        --scope_level;
        return t;
    }
    for (symbol_rec *s = t->first; s; s = s->next)
        if (has_name(s) && s->level >= scope_level)
            ident_hash.remove(s);
    for (symbol_rec *s = t->first_tag; s; s = s->next)
        if (has_name(s) && s->level >= scope_level)
            tag_hash.remove(s);
    current_scope = t->outer;
    --scope_level;
    return t;
}

// End of a scope: storage for statics and tentative definitions, external
// references, out-of-scope copies of block-level externs, and the checks for
// undefined functions and unused objects.
symbol_table *close_scope()
{
    if (frame_size > max_frame_size)
        max_frame_size = frame_size;
    bool at_file = scope_level == 1;
    symbol_table *t = current_scope;
    symbol_rec *stop = t->last;
    for (symbol_rec *s = t->first; s; s = s->next) {
        switch (s->storage) {
        case st_static:
            if (!(s->flags & sf_defined)) {
                if (s->type && s->type->kind != ty_func) {
                    complete_one_element(s);
                    need_size(s->type);
                    if (!(s->flags & sf_emitted))
                        output_storage(s);
                } else if (at_file) {
                    report_message((s->flags & sf_used) ? 61 : 91, s->name);
                }
            }
            if (s->type && s->type->kind != ty_void && s->type->kind != ty_ellipsis &&
                !(s->flags & sf_used) && has_name(s))
                report_message(126, s->name);
            break;
        case st_global:
            if (at_file && !(s->flags & (sf_defined | sf_emitted))) {
                complete_one_element(s);
                need_size(s->type);
                output_storage(s);
                output_reference(s);
            }
            break;
        case st_extern:
            if (at_file) {
                if (s->flags & (sf_used | sf_defined))
                    output_reference(s);
            } else if (has_name(s)) {
                if (symbol_rec *f = file_level_entry(s->name)) {
                    f->flags |= s->flags & ~sf_emitted;
                } else {
                    auto *c = static_cast<symbol_rec *>(pool_alloc_global(sizeof(symbol_rec)));
                    *c = *s;
                    c->type = copy_type(s->type);
                    c->flags = static_cast<uint8_t>((s->flags | sf_out_of_scope) & ~sf_emitted);
                    c->level = 1;
                    append(file_scope->first, file_scope->last, c);
                    ident_hash.push_back(c);
                }
            }
            break;
        case st_auto:
        case st_register:
        case st_param:
            if (s->type && s->type->kind != ty_void && s->type->kind != ty_ellipsis &&
                !(s->flags & sf_used) && has_name(s))
                report_message(126, s->name);
            break;
        default:
            break;
        }
        if (s == stop)
            break;
    }
    return pop_scope();
}

symbol_rec *find_ident(const char *name) { return name && *name ? ident_hash.find(name) : nullptr; }
symbol_rec *find_tag(const char *name) { return name && *name ? tag_hash.find(name) : nullptr; }

symbol_rec *find_in_list(const char *name, const symbol_table *table)
{
    for (symbol_rec *s = table ? table->first : nullptr; s; s = s->next)
        if (s->name == name)
            return s;
    return nullptr;
}

// Declares n in the current scope by the redeclaration rules. Returns the
// symbol the caller must use from now on: n itself, or an earlier
// declaration that n merged into.
symbol_rec *enter_symbol(symbol_rec *n, bool tag_list)
{
    name_hash &hash = tag_list ? tag_hash : ident_hash;
    symbol_rec *e = has_name(n) ? hash.find(n->name) : nullptr;

    if (!tag_list && e && n->storage == st_extern && e->level != scope_level &&
        !(e->flags & sf_out_of_scope)) {
        // A block-level extern refers to the file-level declaration.
        symbol_rec *f = file_level_entry(n->name);
        if (f) {
            check_agreement(n, f);
            n->type = f->type;
            n->storage = f->storage;
            n->value = f->value;
            n->flags |= f->flags;
            if (f->storage == st_static)
                n->flags |= sf_emitted;
        }
        insert(n, tag_list);
        return n;
    }
    if (!e) {
        if (n->storage == st_global)
            report_message(147, n->name);
        insert(n, tag_list);
        return n;
    }
    if (e->level == scope_level) {
        if (scope_level == 1)
            e->flags &= static_cast<uint8_t>(~sf_out_of_scope);
        check_agreement(n, e);
        e->type = composite_type(e->type, n->type);
        if (n->type && n->type->kind == ty_func) {
            e->flags |= n->flags;
            // A definition with a prototype gives the function one; an
            // old-style definition keeps the prototype declared before it
            // (it was checked against it), so later calls still convert
            // their arguments to the parameter types.
            if (n->storage == st_global && e->type && e->type->kind == ty_func && (n->type->flags & tf_prototype))
                e->type->flags |= tf_prototype;
        }
        if (n->storage == e->storage) {
            switch (n->storage) {
            case st_extern:
                report_message(145, n->name);
                break;
            case st_typedef:
                if (type_equal(n->type, e->type))
                    report_message(93, n->name);
                else
                    report_message(56, n->name);
                break;
            case st_auto:
            case st_enum_const:
            case st_param:
            case st_register:
                report_message(56, n->name);
                break;
            default:
                break;
            }
            if (e->flags & sf_out_of_scope) {
                insert(n, tag_list);
                return n;
            }
            return e;
        }
        bool is_func = n->type && n->type->kind == ty_func;
        switch (n->storage) {
        case st_static:
            if (e->storage == st_global || e->storage == st_typedef || e->storage == st_enum_const) {
                report_message(56, n->name);
                return n;
            }
            if (e->storage == st_extern)
                report_message(is_func ? 72 : 38, n->name);
            e->storage = st_static;
            return e;
        case st_global:
            if (e->storage == st_typedef || e->storage == st_enum_const) {
                report_message(56, n->name);
                return n;
            }
            if (e->storage == st_static) {
                if (opt_trad || !is_func)
                    report_message(56, n->name);
                else
                    report_message(103, n->name);
            } else {
                e->storage = st_global;
            }
            return e;
        case st_extern:
            if (scope_level == 1)
                e->flags &= static_cast<uint8_t>(~sf_out_of_scope);
            if (e->flags & sf_out_of_scope) {
                insert(n, tag_list);
                return n;
            }
            return e;
        case st_typedef:
        case st_enum_const:
            report_message(56, n->name);
            return e;
        default:
            if (e->storage == st_typedef)
                report_message(56, n->name);
            return e;
        }
    }
    // n hides a declaration of an outer scope.
    if (n->storage != st_member && !tag_list) {
        bool n_linkage = n->storage == st_static || n->storage == st_extern;
        if (((e->storage == st_static || e->storage == st_extern) && !n_linkage) ||
            e->storage == st_auto || (e->storage == st_global && n->storage == st_global))
            report_message(104, n->name);
    }
    insert(n, tag_list);
    return n;
}

symbol_rec *enter_ident(symbol_rec *s) { return enter_symbol(s, false); }
symbol_rec *enter_tag(symbol_rec *s) { return enter_symbol(s, true); }

symbol_rec *enter_member(symbol_rec *s)
{
    if (has_name(s)) {
        symbol_rec *e = ident_hash.find(s->name);
        if (e && e->level >= scope_level) {
            report_message(56, s->name);
            return s;
        }
    }
    return enter_ident(s);
}

// A structure body: the member table becomes the current scope, which shares
// the tag list of the enclosing scope.
void open_member_scope(symbol_table *members)
{
    symbol_table *outer = current_scope;
    push_table(members ? members : new_table());
    current_scope->first_tag = outer->first_tag;
    current_scope->last_tag = outer->last_tag;
}

symbol_table *close_member_scope()
{
    symbol_table *t = current_scope;
    symbol_table *outer = t->outer;
    for (symbol_rec *s = t->first; s; s = s->next)
        if (has_name(s) && s->level >= scope_level)
            ident_hash.remove(s);
    // Tags declared in the body belong to the enclosing scope.
    symbol_rec *s = outer->last_tag ? outer->last_tag->next : t->first_tag;
    for (; s; s = s->next)
        s->level = scope_level - 1;
    outer->first_tag = t->first_tag;
    outer->last_tag = t->last_tag;
    t->first_tag = t->last_tag = nullptr;
    current_scope = outer;
    --scope_level;
    for (symbol_rec *m = t->first; m; m = m->next)
        if (m->storage == st_enum_const && has_name(m))
            enter_ident(copy_symbol(m));
    return t;
}

// A function body: copies of the parameters and of the tags of the
// parameter list are entered into a new scope.
void open_body_scope(symbol_table *params)
{
    open_scope();
    if (!params)
        return;
    for (symbol_rec *p = params->first; p; p = p->next) {
        symbol_rec *c = copy_symbol(p);
        if (has_name(c) && find_ident(c->name) && find_ident(c->name)->level == scope_level)
            continue;
        insert(c, false);
    }
    for (symbol_rec *t = params->first_tag; t; t = t->next)
        insert(copy_symbol(t), true);
}

// An identifier in an expression: the visible symbol, or an implicit
// declaration (a function when "(" follows, otherwise an error).
symbol_rec *identifier_reference()
{
    const char *name = token_text;
    symbol_rec *s = find_ident(name);
    if (s) {
        if (s->flags & sf_out_of_scope)
            report_message(85, name);
        read_token();
        return s;
    }
    read_token();
    if (lastst == tk_lparen) {
        s = new_symbol(name, st_extern, type_func_int);
        report_message(83, name);
    } else {
        s = new_symbol(name, st_extern, type_long);
        report_message(65, name);
    }
    return enter_ident(s);
}

symbol_rec *implicit_function(const char *name, type_desc *result)
{
    if (symbol_rec *s = find_ident(name))
        return s;
    type_desc tmpl = *type_func_int;
    tmpl.info.table = nullptr;
    symbol_rec *s = new_symbol(name, st_extern, make_type(&tmpl, result));
    s = enter_ident(s);
    s->flags |= sf_used;
    return s;
}

namespace {

// The label of that name, made with the next label number on first mention.
symbol_rec *label_named(const char *name)
{
    if (!label_list) {
        reset_label_index();
    }
    auto found = label_index.find(name);
    if (found != label_index.end())
        return found->second;
    symbol_rec *l = new_symbol(name, st_label, nullptr);
    l->value = static_cast<int>(label_counter++);
    l->level = scope_level;
    if (label_tail)
        label_tail->next = l;
    else
        label_list = l;
    label_tail = l;
    label_index.emplace(name, l);
    return l;
}

} // namespace

int find_label(const char *name) { return label_named(name)->value; }

int use_label(const char *name)
{
    symbol_rec *l = label_named(name);
    l->flags |= sf_used;
    return l->value;
}

int define_label(const char *name)
{
    symbol_rec *l = label_named(name);
    if (l->flags & sf_defined)
        report_message(19, name);
    l->flags |= sf_defined;
    return l->value;
}

void check_labels()
{
    for (symbol_rec *l = label_list; l; l = l->next) {
        if ((l->flags & (sf_used | sf_defined)) == (sf_used | sf_defined))
            continue;
        if (l->flags & sf_defined)
            report_message(121, l->name);
        else
            report_message(66, l->name);
    }
    label_list = nullptr;
    reset_label_index();
}

} // namespace vonk
