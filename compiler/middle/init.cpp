// Initialisers of declared objects: the brace structure of aggregates is
// walked against the object's type and every value is parsed, converted
// and checked; arrays without dimension take their size from the
// initialiser. Data of static duration is built as the object's target
// bytes plus the places that hold addresses, and handed to the back end in
// source order; automatic objects receive their frame offsets and their
// initial values become assignments run on entry to the block.
#include <cstdint>
#include <vector>

#include "backend.h"
#include "expr.h"
#include "getsym.h"
#include "stmt.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

namespace {

int brace_depth;
int init_nesting;
constexpr int max_init_nesting = 400;

struct init_guard {
    init_guard() { ++init_nesting; }
    ~init_guard() { --init_nesting; }
    init_guard(const init_guard &) = delete;
    init_guard &operator=(const init_guard &) = delete;
};

bool is_char_kind(int k) { return k >= ty_char && k <= ty_schar; }

// The data of the object being initialised: its bytes, the addresses inside
// them, and the bit-field unit being filled (not yet among the bytes).
struct data_builder {
    std::vector<unsigned char> bytes;
    std::vector<init_reloc> relocs;
    bool unit_pending = false;
    uint32_t unit_bits = 0;
};
data_builder data;

int32_t position() { return static_cast<int32_t>(data.bytes.size()); }

// Empties the builder, keeping its storage for the next object.
void reset_data()
{
    data.bytes.clear();
    data.relocs.clear();
    data.unit_pending = false;
    data.unit_bits = 0;
}

// A value of size bytes, most significant byte first.
void put_value(uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i)
        data.bytes.push_back(static_cast<unsigned char>(i < 4 ? value >> (8 * i) : 0));
}

// Prints a pending bit-field unit when the position is below the target,
// then zero bytes up to the target.
void pad_to(int32_t target)
{
    if (data.unit_pending && position() < target) {
        put_value(data.unit_bits, type_int->size);
        data.unit_pending = false;
        data.unit_bits = 0;
    }
    if (position() < target)
        data.bytes.resize(static_cast<size_t>(target), 0);
}

// The address constant as the output writes it: a static object is known
// by its label, every other object and function by its name.
expr_node *address_expression(expr_node *e)
{
    switch (e->kind) {
    case nd_sym: {
        symbol_rec *s = e->sym;
        if (s->storage == st_static && !(s->type && s->type->kind == ty_func))
            return make_label_addr(s->value);
        expr_node *n = make_node(nd_name_addr, nullptr, nullptr, e->type);
        n->name = s->name;
        return n;
    }
    case nd_add:
    case nd_sub:
        return make_node(e->kind, address_expression(e->left), address_expression(e->right), e->type);
    case nd_neg:
    case nd_cast:
        return make_node(e->kind, address_expression(e->left), nullptr, e->type);
    default:
        return e;
    }
}

// Places a folded constant of size bytes: a plain number as bytes, an
// address as a relocation over zero bytes.
void put_constant(expr_node *e, int size)
{
    if (e->kind == nd_int_const) {
        put_value(static_cast<uint32_t>(e->ival), size);
        return;
    }
    data.relocs.push_back(init_reloc{position(), size, address_expression(e)});
    put_value(0, size);
}

// Hands the built data to the back end (when code is generated) and empties
// the builder.
void define_data(symbol_rec *sym, int32_t label, data_section section, type_desc *t)
{
    if (data.unit_pending)
        put_value(data.unit_bits, type_int->size);
    if (code_enabled) {
        init_data d{data.bytes.data(), position(), data.relocs.data(), static_cast<int32_t>(data.relocs.size())};
        backend->define_object(sym, label, section, type_align(t), &d);
    }
    reset_data();
}

// Whether a folded value can stand in static data: a constant, or an
// address known at link time plus or minus a constant. Walked with a stack
// of its own (chains of sums may be deeper than the host's stack), kept from
// call to call so that it is allocated once.
bool is_static_constant(const expr_node *n)
{
    static std::vector<const expr_node *> todo;
    todo.clear();
    todo.push_back(n);
    while (!todo.empty()) {
        const expr_node *e = todo.back();
        todo.pop_back();
        if (!e)
            return false;
        switch (e->kind) {
        case nd_int_const:
        case nd_float_const:
        case nd_label_addr:
        case nd_name_addr:
        case nd_data_addr:
        case nd_text:
            break;
        case nd_sym: {
            int sc = e->sym->storage;
            if (sc == st_auto || sc == st_register || sc == st_param)
                return false;
            break;
        }
        case nd_add:
        case nd_sub:
            todo.push_back(e->left);
            todo.push_back(e->right);
            break;
        case nd_neg:
        case nd_cast:
            todo.push_back(e->left);
            break;
        default:
            return false;
        }
    }
    return true;
}

// A constant initialiser expression for a scalar of the given type;
// returns the bytes it stands for (0 when rejected).
int constant_initialiser(type_desc *t)
{
    expr_node *e = parse_assignment();
    if (!e) {
        report_message(11);
        if (lastst != tk_eof && lastst != tk_rbrace && lastst != tk_semicolon)
            read_token();
        return 0;
    }
    e = implicit_cast(e, is_bitfield(t) ? (t->kind == ty_bitfield ? type_int : type_uint) : t);
    if (!e)
        return 0;
    // A constant converted to the member's type (the common case) needs only
    // the cast folded; anything else takes the whole fold.
    if (e->kind == nd_cast && e->left && e->left->kind == nd_int_const)
        e = simplify_node(e);
    else if (e->kind != nd_int_const)
        e = fold_constant_expression(e);
    while (e->kind == nd_cast && e->left && e->left->type &&
           (is_integral(e->left->type) || is_pointer(e->left->type)) && e->left->type->size == e->type->size)
        e = e->left;
    if (!is_static_constant(e)) {
        report_message(11);
        return 0;
    }
    if (is_bitfield(t)) {
        if (e->kind == nd_int_const) {
            uint32_t width = t->info.bits.width;
            uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
            data.unit_bits |= (static_cast<uint32_t>(e->ival) & mask) << t->info.bits.offset;
        } else {
            report_message(11);
        }
        data.unit_pending = true;
        return 0;
    }
    if (t->size <= 0)
        return 0;
    if (e->kind == nd_float_const)
        e = make_int_const(static_cast<int32_t>(e->fval), t);
    put_constant(e, t->size);
    return t->size;
}

int floating_initialiser(type_desc *t)
{
    expr_node *e = parse_assignment();
    if (e)
        e = implicit_cast(e, t);
    if (e)
        e = fold_constant_expression(e);
    double value = 1.0;
    if (!e || e->kind != nd_float_const)
        report_message(12);
    else
        value = e->fval;
    int32_t at = position();
    data.bytes.resize(static_cast<size_t>(at + t->size), 0);
    backend->float_bytes(value, t, data.bytes.data() + at);
    return t->size;
}

int data_initialiser(type_desc *&t);

// The brace check of an aggregate whose initialiser has no "{".
void brace_check()
{
    if (brace_depth == 1)
        report_message(5);
    else
        report_message(138);
}

// Reads the next list element separator; false at the end of the list.
bool next_element()
{
    if (lastst != tk_comma)
        return false;
    read_token();
    return lastst != tk_rbrace;
}

int array_initialiser(type_desc *&t, bool braced)
{
    type_desc *elem = t->ref ? t->ref : type_int;
    long n = size_unknown(t) ? -1 : t->size;
    long count = 0;
    int32_t start = position();
    bool string = (lastst == tk_string && is_char_kind(elem->kind)) ||
                  (lastst == tk_wstring && is_plain_char(elem));
    if (string) {
        count = token_length;
        if (n < 0)
            n = count + 1;
        data.bytes.insert(data.bytes.end(), token_text, token_text + token_length);
        read_token();
    } else {
        if (!braced)
            brace_check();
        int esize = need_size(elem) ? elem->size : 1;
        for (;;) {
            if (lastst == tk_rbrace || lastst == tk_eof)
                break;
            type_desc *et = elem;
            count += data_initialiser(et);
            if (n >= 0 && count >= n)
                break;
            if (!next_element())
                break;
        }
        if (n >= 0 && count < n)
            report_message(133);
        if (n < 0 && esize > 0)
            n = (count + esize - 1) / esize * esize;
    }
    if (n < count)
        report_message(36);
    else
        pad_to(start + static_cast<int32_t>(n));
    if (size_unknown(t) && is_array(t) && t->info.count < 0 && elem->size > 0)
        t = array_of(elem, n / elem->size);
    return static_cast<int>(n);
}

int structure_initialiser(type_desc *t, bool braced)
{
    if (!braced)
        brace_check();
    const symbol_table *members = type_table(t);
    const symbol_rec *m = members ? members->first : nullptr;
    auto next_member = [](const symbol_rec *s) {
        while (s && s->storage != st_member)
            s = s->next;
        return s;
    };
    m = next_member(m);
    int32_t start = position();
    if (t->kind == ty_union) {
        if (!m)
            return 0;
        type_desc *mt = m->type;
        if (is_bitfield(mt))
            constant_initialiser(mt);
        else
            data_initialiser(mt);
        pad_to(start + t->size);
        return t->size;
    }
    while (m) {
        type_desc *mt = m->type;
        pad_to(start + m->value);
        if (is_bitfield(mt))
            constant_initialiser(mt);
        else
            data_initialiser(mt);
        m = next_member(m->next);
        if (!m || !next_element())
            break;
    }
    if (m)
        report_message(133);
    pad_to(start + t->size);
    return t->size;
}

// The initialiser of one object of type t in static data; an array
// without dimension is completed.
int data_initialiser(type_desc *&t)
{
    if (init_nesting >= max_init_nesting) {
        report_message(53, current_token_spelling().c_str());
        int depth = 0;
        while (lastst != tk_eof) {
            if (lastst == tk_lbrace || lastst == tk_lparen || lastst == tk_lbracket)
                ++depth;
            else if (lastst == tk_rbrace || lastst == tk_rparen || lastst == tk_rbracket) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && (lastst == tk_comma || lastst == tk_semicolon))
                break;
            read_token();
        }
        return 0;
    }
    init_guard guard;
    ++brace_depth;
    bool braced = lastst == tk_lbrace;
    if (braced)
        read_token();
    int bytes = 0;
    if (is_array(t)) {
        bytes = array_initialiser(t, braced);
    } else if (is_structure(t)) {
        bytes = structure_initialiser(t, braced);
    } else if (is_integral(t) || is_pointer(t) || is_bitfield(t)) {
        bytes = constant_initialiser(t);
    } else if (is_floating(t)) {
        bytes = floating_initialiser(t);
    } else if (t->kind == ty_func && opt_topspeed) {
        // The list is checked but stands for no data.
        size_t kept_bytes = data.bytes.size(), kept_relocs = data.relocs.size();
        while (lastst != tk_rbrace && lastst != tk_eof) {
            constant_initialiser(type_int);
            if (lastst != tk_comma)
                break;
            read_token();
        }
        data.bytes.resize(kept_bytes);
        data.relocs.resize(kept_relocs);
    } else {
        report_message(44);
        while (lastst != tk_rbrace && lastst != tk_comma && lastst != tk_semicolon && lastst != tk_eof)
            read_token();
    }
    if (braced) {
        if (lastst == tk_comma)
            read_token();
        need_token(tk_rbrace);
    }
    --brace_depth;
    return bytes;
}

// Adds an assignment to the block's pending initialisations.
void append_pending(expr_node *assign)
{
    pending_init = pending_init ? make_node(nd_comma, pending_init, assign, assign->type) : assign;
}

void automatic_initialiser(symbol_rec *sym)
{
    type_desc *t = sym->type;
    // A structure takes any expression of its type (!k ? a : b, -x.v is
    // no structure but still an expression); only a brace list is data.
    bool data = is_structure(t) ? lastst == tk_lbrace
                                : is_array(t) && lastst != tk_id && lastst != tk_lparen && lastst != tk_star;
    expr_node *value = nullptr;
    if (data) {
        type_desc *data_type = is_array(t) ? copy_type(t) : t;
        brace_depth = 0;
        reset_data();
        data_initialiser(data_type);
        if (is_array(t) && size_unknown(t))
            t = sym->type = data_type;
        int32_t label = static_cast<int32_t>(next_label());
        define_data(nullptr, label, data_sect_const, data_type);
        value = make_deref(make_label_addr(label), t);
    } else {
        int braces = 0;
        while (lastst == tk_lbrace) {
            read_token();
            ++braces;
        }
        value = parse_assignment();
        if (!value)
            report_message(30);
        else
            value = implicit_cast(value, t);
        while (braces-- > 0)
            need_token(tk_rbrace);
    }
    allocate_object(sym);
    if (!value)
        return;
    // An array is copied whole: both sides are the array objects, not the
    // addresses their values decay to.
    expr_node *target = is_array(t) ? make_deref(make_sym(sym), t) : make_lvalue(make_sym(sym), t);
    type_desc *vt = t->qual ? qualify_type(t, 0) : t;
    append_pending(make_node(nd_assign, target, value, vt));
}

} // namespace

void parse_initialiser(symbol_rec *sym)
{
    reset_data();
    if (!sym->type) {
        type_desc *t = type_int;
        brace_depth = 0;
        data_initialiser(t);
        reset_data();
        return;
    }
    switch (sym->storage) {
    case st_auto:
    case st_register:
        automatic_initialiser(sym);
        return;
    default: {
        type_desc *t = sym->type;
        brace_depth = 0;
        data_initialiser(t);
        if (t != sym->type && is_array(sym->type) && size_unknown(sym->type))
            sym->type = t;
        if (sym->storage == st_static)
            define_data(sym, sym->value, data_sect_data, sym->type);
        else if (sym->storage == st_global)
            define_data(sym, 0, data_sect_data, sym->type);
        reset_data();
        return;
    }
    }
}

void allocate_object(symbol_rec *sym)
{
    if (sym->storage != st_auto && sym->storage != st_register)
        return;
    type_desc *t = sym->type;
    if (!t || t->kind == ty_func || size_unknown(t))
        return;
    // Worked out in 64 bits: a frame whose offsets leave the 32-bit range
    // cannot be addressed and is an error, not a wrapped offset.
    int64_t align = type_align(t);
    int64_t size = t->size;
    if (is_structure(t))
        size = (size + align - 1) / align * align;
    int64_t a = frame_size;
    int64_t padding = (align - (a + size) % align) % align;
    int64_t end = a + size + padding;
    if (end > INT32_MAX) {
        report_message(57, type_long->name);
        return;
    }
    sym->value = static_cast<int>(-end);
    frame_size = static_cast<int>(end);
}

} // namespace vonk
