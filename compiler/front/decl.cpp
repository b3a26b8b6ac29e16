// Declaration parser: specifiers, declarators, parameter lists, structure,
// union and enumeration specifiers, old-style definitions, type names and
// the constant integer expressions declarations need.
#include "decl.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

#include "expr.h"
#include "getsym.h"
#include "stmt.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

namespace {

// Name given to unnamed parameters and to the ellipsis entry of a parameter list.
const char empty_name[] = "";

// Nesting of declarators, parameter lists, structure bodies and
// parenthesised constant expressions. Deeper input is reported and skipped
// rather than parsed, so the host stack stays bounded.
int nesting;
// Checked before each deeper level is entered, so recursion through these constructs stops at 200
// levels.
constexpr int max_nesting = 200;

// Counts one level of nesting for the lifetime of a scope. The count drops again on every way out
// of that scope.
struct nest_guard {
    nest_guard() { ++nesting; }
    ~nest_guard() { --nesting; }
    nest_guard(const nest_guard &) = delete;
    nest_guard &operator=(const nest_guard &) = delete;
};

// Member access inside a class body: 1 private, 0 public; -1 outside.
int class_access = -1;

bool is_closer(int t) { return t == tk_rparen || t == tk_rbracket || t == tk_rbrace; }
bool is_opener(int t) { return t == tk_lparen || t == tk_lbracket || t == tk_lbrace; }

// Skips tokens up to (not including) the first closing bracket that has no
// opening partner in the skipped text, or end of input.
void skip_group()
{
    // Counts openers of every kind against closers of every kind without matching bracket kinds.
    // The caller consumes the closer it stops on.
    int depth = 0;
    while (lastst != tk_eof) {
        if (is_opener(lastst))
            ++depth;
        else if (is_closer(lastst)) {
            if (depth == 0)
                return;
            --depth;
        }
        read_token();
    }
}

// Reports input nested too deeply to be parsed, and skips it.
void too_deep()
{
    report_message(53, current_token_spelling().c_str());
    skip_group();
}

// Keywords that name or start a type. Typedef names are tested separately, and qualifiers are not
// included.
bool is_type_keyword(int t)
{
    switch (t) {
    case kw_char: case kw_double: case kw_enum: case kw_float: case kw_int: case kw_long:
    case kw_short: case kw_signed: case kw_struct: case kw_union: case kw_unsigned: case kw_void:
    case kw_class:
        return true;
    default:
        return false;
    }
}

// True when the current identifier names a typedef visible from the current scope.
bool is_typedef_name()
{
    if (lastst != tk_id)
        return false;
    symbol_rec *s = find_ident(token_text);
    return s && s->storage == st_typedef;
}

} // namespace

bool starts_type() { return is_type_keyword(lastst) || is_typedef_name(); }

bool is_storage_keyword()
{
    return lastst == kw_auto || lastst == kw_extern || lastst == kw_register || lastst == kw_static ||
           lastst == kw_typedef;
}

// cdecl counts as a qualifier here although it sets no qualifier bit.
bool is_qualifier_keyword()
{
    return lastst == kw_const || lastst == kw_volatile || lastst == kw_cdecl || lastst == kw_restrict;
}

bool starts_type_name() { return starts_type() || is_qualifier_keyword(); }

// A declaration may start with a type, a storage class or a qualifier.
bool starts_declaration() { return starts_type() || is_storage_keyword() || is_qualifier_keyword(); }

// ===========================================================================
// Constant integer expressions: parsed by the expression parser and folded.
// ===========================================================================

namespace {

// Keeps the low 32 bits of v, fits them to t with truncate_value, and widens the result back with
// t's signedness.
int64_t normalise(int64_t v, const type_desc *t)
{
    int32_t x = truncate_value(static_cast<int32_t>(static_cast<uint32_t>(v)), t);
    return is_unsigned(t) ? static_cast<int64_t>(static_cast<uint32_t>(x)) : static_cast<int64_t>(x);
}

} // namespace

// Parses one assignment expression and folds it. It succeeds only when the result is an integer
// constant of integral type. *type is set even on failure, and is null when nothing could be
// parsed.
bool constant_int_expression(int32_t &value, type_desc **type)
{
    expr_node *e = parse_assignment();
    if (e)
        e = fold_constant_expression(e);
    if (type)
        *type = e ? e->type : nullptr;
    if (!e || e->kind != nd_int_const || !e->type || !is_integral(e->type))
        return false;
    value = e->ival;
    return true;
}

// ===========================================================================
// Specifiers.
// ===========================================================================

namespace {

// Result of the specifier parse: the qualified type and the storage class.
struct decl_specs {
    type_desc *type = nullptr;
    int storage = st_auto;
};

type_desc *parse_struct_specifier(int context);
type_desc *parse_enum_specifier(int context);

// Each basic type keyword owns one bit, so the sum of the bits names the combination. A repeated
// keyword shows up as a bit already set, so "long long" is reported as a repetition.
int type_bit(int t)
{
    switch (t) {
    case kw_void: return 1;
    case kw_char: return 2;
    case kw_short: return 4;
    case kw_int: return 8;
    case kw_long: return 16;
    case kw_float: return 32;
    case kw_double: return 64;
    case kw_signed: return 128;
    case kw_unsigned: return 256;
    default: return 0;
    }
}

// The type selected by the sum of the type-specifier bits.
type_desc *type_from_bits(int bits, type_desc *given)
{
    switch (bits) {
    case 0: case 8: case 128: case 136: return type_int;
    case 1: return type_void;
    case 2: return type_char;
    case 130: return type_schar;
    case 258: return type_uchar;
    case 4: case 12: case 132: case 140: return type_short;
    case 260: case 268: return type_ushort;
    case 256: case 264: return type_uint;
    case 16: case 24: case 144: case 152: return type_long;
    case 272: case 280: return type_ulong;
    case 32: return type_float;
    case 64: return type_double;
    case 80: return type_ldouble;
    case 511: return given ? given : type_int;
    default:
        report_message(32);
        return type_int;
    }
}

// Called only for storage keywords, so the default case stands for typedef.
int storage_of(int t)
{
    switch (t) {
    case kw_static: return st_static;
    case kw_auto: return st_auto;
    case kw_extern: return st_extern;
    case kw_register: return st_register;
    default: return st_typedef;
    }
}

// cdecl gets no bit, so it never changes the qualifiers.
int qualifier_bit(int t)
{
    switch (t) {
    case kw_const: return q_const;
    case kw_volatile: return q_volatile;
    case kw_restrict: return q_restrict;
    default: return 0;
    }
}

// Declaration specifiers in any order, up to the first token that is none.
decl_specs parse_specifiers(int context, int default_storage)
{
    decl_specs s;
    s.storage = default_storage;
    int bits = 0, qual = 0;
    bool first = true, storage_given = false, cdecl_given = false;
    type_desc *given = nullptr;
    for (;; first = false) {
        int t = lastst;
        // A type keyword adds its bit. Once a typedef or tag has set all bits, any further type
        // keyword is reported as a repetition.
        if (int bit = type_bit(t)) {
            if (bits & bit)
                report_message(64, token_text);
            else
                bits |= bit;
            read_token();
        } else if (t == tk_id && bits == 0 && is_typedef_name()) {
            symbol_rec *td = find_ident(token_text);
            td->flags |= sf_used;
            given = td->type;
            if (given) {
                // Qualifiers written before the typedef name that the typedef already carries are
                // reported as repeated.
                if (qual & given->qual)
                    report_message(55);
                qual |= given->qual;
                if (is_array(given) && given->info.count < 0)
                    given = copy_type(given);
            }
            bits = 511;
            read_token();
        } else if (t == kw_struct || t == kw_union || t == kw_class || t == kw_enum) {
            // A tag specifier after type keywords is reported. Its type is still parsed, but the
            // keywords' type is kept.
            if (bits)
                report_message(32);
            type_desc *st = t == kw_enum ? parse_enum_specifier(context) : parse_struct_specifier(context);
            if (!bits) {
                given = st;
                bits = 511;
            }
        } else if (is_storage_keyword()) {
            // Only one storage class is accepted. Parameters take only register, and members and
            // type names take none. A rejected class is reported and the earlier storage kept.
            if (storage_given)
                report_message(29);
            else if (context == ctx_param && t != kw_register)
                report_message(29);
            else if (context == ctx_member || context == ctx_typename)
                report_message(29);
            else
                s.storage = storage_of(t);
            // With opt_obsolete, a storage class that is not first among the specifiers is
            // reported.
            if (opt_obsolete && !first)
                report_message(111);
            storage_given = true;
            read_token();
        } else if (is_qualifier_keyword()) {
            int bit = qualifier_bit(t);
            // cdecl has no qualifier bit, so its repetition is tracked by its own flag.
            bool repeated = t == kw_cdecl ? cdecl_given : (qual & bit) != 0;
            if (repeated)
                report_message(55);
            if (t == kw_cdecl)
                cdecl_given = true;
            // restrict is reported but still recorded.
            if (t == kw_restrict)
                report_message(58);
            qual |= bit;
            read_token();
        } else if (t == kw_private || t == kw_public) {
            if (class_access >= 0)
                class_access = t == kw_private ? 1 : 0;
            else
                report_message(67, token_text);
            read_token();
        } else {
            break;
        }
    }
    // A parameter without register gets st_param, whatever default the caller passed.
    if (context == ctx_param && s.storage != st_register)
        s.storage = st_param;
    type_desc *type = type_from_bits(bits, given);
    // The written qualifiers are merged with those the selected type already carries.
    s.type = qualify_type(type, qual | (type ? type->qual : 0));
    return s;
}

// ===========================================================================
// Declarators.
// ===========================================================================

enum op_kind { op_pointer, op_array, op_function };

// One derivation of a declarator: a pointer with its qualifiers, an array whose count is -1 when
// unsized, or a function with its parameter table, identifier list and prototype flag.
struct decl_op {
    op_kind kind;
    int qual = 0;
    long count = -1;
    symbol_table *params = nullptr;  // parameter table of a function
    symbol_table *idlist = nullptr;  // identifier list of an old-style function
    bool prototype = false;
};

struct declarator {
    const char *name = nullptr;
    type_desc *type = nullptr;
    symbol_table *params = nullptr;  // the outermost function's parameter table
    symbol_table *idlist = nullptr;  // and its identifier list
};

void parse_declarator_ops(int context, const char *&name);

// Derivations of the declarators being read, used as a stack: each
// declarator's derivations occupy the top of it while it is parsed.
std::vector<decl_op> declarator_stack;

// Named parameters go through enter_ident. Unnamed ones are appended straight to the current
// scope's list, so they keep their place in order without being entered under a name.
symbol_rec *enter_parameter(symbol_rec *s)
{
    if (has_name(s))
        return enter_ident(s);
    s->level = scope_level;
    s->next = nullptr;
    if (current_scope->last)
        current_scope->last->next = s;
    else
        current_scope->first = s;
    current_scope->last = s;
    return s;
}

// Closes the parameter list with an entry of type_ellipsis, the entry compare_with_prototype and
// function_definition check for.
void enter_ellipsis()
{
    enter_parameter(new_symbol(empty_name, st_param, type_ellipsis));
}

// Warnings for the parameter standing before ", ...".
void check_before_ellipsis(const symbol_rec *p, bool was_function, bool was_array)
{
    // A parameter declared as a function gets its own report and no further check.
    if (was_function) {
        report_message(135);
        return;
    }
    if (!p->type)
        return;
    int k = p->type->kind;
    // Register parameters, array parameters, and types changed by the default argument promotions
    // draw report 92 before an ellipsis. The promoted types are kinds ty_char through ty_ushort,
    // and float.
    bool promotes = (k >= ty_char && k <= ty_ushort) || k == ty_float;
    if (p->storage == st_register || was_array || promotes)
        report_message(92);
}

// A parameter's symbol, with whether its declared type was a function or an array before function
// types became pointers.
struct parsed_param {
    symbol_rec *sym;
    bool was_function;
    bool was_array;
};

declarator parse_declarator(int context, type_desc *base);

// One prototype parameter: specifiers and a declarator, entered into the
// parameter scope.
parsed_param parse_one_parameter()
{
    decl_specs s = parse_specifiers(ctx_param, st_param);
    declarator d = parse_declarator(ctx_param, s.type);
    parsed_param p{};
    type_desc *t = d.type;
    p.was_function = t->kind == ty_func;
    p.was_array = is_array(t);
    // A function-typed parameter becomes a pointer to function; array types are left as declared
    // here.
    if (p.was_function)
        t = pointer_to(t);
    p.sym = enter_parameter(new_symbol(d.name ? d.name : empty_name, s.storage, t));
    return p;
}

// A parameter type list; the current token begins the first parameter.
void parse_prototype_list()
{
    // Ends after "..." or at any token other than a comma after a parameter. A comma directly
    // before ")" also ends the list, and with opt_lattice it acts as if "..." had been written.
    for (;;) {
        if (lastst == tk_ellipsis) {
            read_token();
            enter_ellipsis();
            return;
        }
        parsed_param p = parse_one_parameter();
        if (lastst != tk_comma)
            return;
        read_token();
        if (lastst == tk_rparen) {
            if (opt_lattice) {
                check_before_ellipsis(p.sym, p.was_function, p.was_array);
                enter_ellipsis();
            }
            return;
        }
        if (lastst == tk_ellipsis) {
            check_before_ellipsis(p.sym, p.was_function, p.was_array);
            read_token();
            enter_ellipsis();
            return;
        }
    }
}

// The parameter part of a function declarator; the current token follows "(".
decl_op parse_function_suffix(const char *name)
{
    // There are three forms. A prototype list is read into its own scope. An old-style identifier
    // list has names with no type yet. Anything else is reported and skipped. "()" is reported as
    // a non-prototype and gets an empty table.
    decl_op op{op_function};
    if (lastst == tk_rparen) {
        report_message(143);
        if (opt_obsolete)
            report_message(108, name ? name : "");
        op.params = new_table();
        read_token();
        return op;
    }
    // Too deep: the list is skipped and an empty table stands in for it.
    if (nesting >= max_nesting) {
        too_deep();
        op.params = new_table();
        need_token(tk_rparen);
        return op;
    }
    // The guard is taken only after the depth check, so it counts this list while its parameters
    // are parsed.
    nest_guard guard;
    bool prototype_form = starts_declaration() || lastst == tk_ellipsis;
    // Under opt_trad, a list that looks like a prototype falls through to the last branch and is
    // reported.
    if (prototype_form && !opt_trad) {
        open_scope();
        parse_prototype_list();
        op.params = pop_scope();
        op.prototype = true;
    } else if (lastst == tk_id && !prototype_form) {
        report_message(143);
        if (opt_obsolete)
            report_message(108, name ? name : "");
        open_scope();
        for (;;) {
            if (lastst != tk_id) {
                report_message(48);
                skip_group();
                break;
            }
            // Identifier-list names are entered with no type; old_style_parameters fills the types
            // in.
            enter_ident(new_symbol(token_text, st_param, nullptr));
            read_token();
            if (lastst != tk_comma)
                break;
            read_token();
        }
        // The identifier list is kept apart from params, which stays an empty table for an
        // old-style declarator.
        op.idlist = pop_scope();
        op.params = new_table();
    } else {
        report_message(48);
        skip_group();
        op.params = new_table();
    }
    need_token(tk_rparen);
    return op;
}

// Returns -1 for "[]" and after any reported error, whether a non-constant or a count below 1. An
// unsigned constant is read as unsigned rather than as a negative int.
long parse_array_count()
{
    if (lastst == tk_rbracket)
        return -1;
    int32_t v = 0;
    type_desc *vt = nullptr;
    if (!constant_int_expression(v, &vt)) {
        report_message(13);
        return -1;
    }
    long count = is_unsigned(vt) ? static_cast<long>(static_cast<uint32_t>(v)) : static_cast<long>(v);
    if (count < 1) {
        report_message(60);
        return -1;
    }
    return count;
}

// Reads a declarator onto the derivation stack, in the order the
// derivations apply to the base type: the pointers, then the suffixes from
// the last to the first, then the derivations of a parenthesised inner
// declarator.
void parse_declarator_ops(int context, const char *&name)
{
    // Examples: "*a[3]" leaves [pointer][array] on the stack, an array of three pointers over the
    // base. For "(*f)(int)" the inner pointer is pushed before the function suffix, and the rotate
    // gives [function][pointer], a pointer to a function. Suffixes are reversed, so in "a[2][3]"
    // the [3] applies to the base first.
    std::vector<decl_op> &st = declarator_stack;
    // cdecl before the pointers is accepted and dropped.
    while (lastst == kw_cdecl)
        read_token();
    while (lastst == tk_star) {
        read_token();
        decl_op op{op_pointer};
        // Qualifiers after a star qualify that pointer, as in "* const p".
        while (is_qualifier_keyword()) {
            int bit = qualifier_bit(lastst);
            if (bit && (op.qual & bit))
                report_message(55);
            op.qual |= bit;
            read_token();
        }
        st.push_back(op);
    }
    // With no parenthesised inner declarator the inner range is empty, and the rotate below
    // changes nothing.
    size_t inner_begin = st.size(), inner_end = inner_begin;
    bool abstract_ok = context == ctx_param || context == ctx_typename;
    if (lastst == tk_lparen) {
        read_token();
        // A "(" is a parameter list of an unnamed function, not a grouping parenthesis, when ")"
        // follows it. Where abstract declarators are allowed, a declaration start or "..." also
        // makes it one.
        if (lastst == tk_rparen ||
            (abstract_ok && lastst != kw_cdecl && (starts_declaration() || lastst == tk_ellipsis))) {
            decl_op op = parse_function_suffix(name);
            st.push_back(op);
        } else if (nesting >= max_nesting) {
            too_deep();
            need_token(tk_rparen);
        } else {
            nest_guard guard;
            parse_declarator_ops(context, name);
            inner_end = st.size();
            need_token(tk_rparen);
        }
    } else if (lastst == tk_id) {
        name = token_text;
        read_token();
        if (opt_extension && lastst == tk_scope) {
            // Member definition of a class: the name after the scope operator.
            read_token();
            if (lastst == tk_id) {
                name = token_text;
                read_token();
            } else {
                need_token(tk_id);
            }
        }
    }
    for (;;) {
        if (lastst == tk_lparen) {
            read_token();
            decl_op op = parse_function_suffix(name);
            st.push_back(op);
        } else if (lastst == tk_lbracket) {
            read_token();
            decl_op op{op_array};
            op.count = parse_array_count();
            need_token(tk_rbracket);
            st.push_back(op);
        } else {
            break;
        }
    }
    // [pointers][inner][suffixes] becomes [pointers][suffixes reversed][inner].
    std::reverse(st.begin() + static_cast<std::ptrdiff_t>(inner_end), st.end());
    std::rotate(st.begin() + static_cast<std::ptrdiff_t>(inner_begin),
                st.begin() + static_cast<std::ptrdiff_t>(inner_end), st.end());
}

// Reports a qualified void, array or function result. It then builds the type from type_func_int's
// template over the result, taking an empty parameter table when op has none. tf_prototype records
// the prototype form.
type_desc *make_function_type(type_desc *result, const decl_op &op)
{
    if (result->kind == ty_void && result->qual)
        report_message(87);
    if (is_array(result))
        report_message(3);
    if (result->kind == ty_func)
        report_message(24);
    type_desc tmpl = *type_func_int;
    symbol_table *params = op.params ? op.params : new_table();
    tmpl.info.table = &params;
    tmpl.flags = tf_array;
    type_desc *f = make_type(&tmpl, result);
    f->size = type_func_int->size;
    if (op.prototype)
        f->flags |= tf_prototype;
    return f;
}

// A declarator over the base type: its name (absent for an abstract one),
// its type, and for a function its parameter table and identifier list.
declarator parse_declarator(int context, type_desc *base)
{
    // Records the stack height on entry and cuts the stack back to it at the end. Declarators
    // nested in parameter lists therefore push and pop above this one's derivations.
    declarator d;
    std::vector<decl_op> &st = declarator_stack;
    size_t first = st.size();
    parse_declarator_ops(context, d.name);
    type_desc *t = base;
    // Derivations apply from the base outward. The parameters kept are those of the last function
    // derivation.
    for (size_t k = first; k < st.size(); ++k) {
        const decl_op op = st[k];
        switch (op.kind) {
        case op_pointer:
            t = qualify_type(pointer_to(t), op.qual);
            break;
        case op_array:
            t = array_of(t, op.count);
            break;
        case op_function:
            t = make_function_type(t, op);
            d.params = op.params;
            d.idlist = op.idlist;
            break;
        }
    }
    // If the outermost derivation is not a function, as in "(*fp)(int)", the declarator carries no
    // parameters and cannot start a definition.
    if (st.size() > first && st.back().kind != op_function) {
        d.params = nullptr;
        d.idlist = nullptr;
    }
    st.resize(first);
    d.type = t;
    return d;
}

// ===========================================================================
// Structures, unions and classes.
// ===========================================================================

int round_up(long long v, int a) { return static_cast<int>((v + a - 1) / a * a); }

// offset is the next free byte in a structure, or the largest member size in a union. An open unit
// is an int at unit_offset whose first used_bits bits are taken by bit-fields.
struct member_layout {
    bool is_union;
    long long offset = 0;     // running offset (structures) or largest size (unions)
    bool unit_open = false;   // a bit-field unit is being filled
    long long unit_offset = 0;
    int used_bits = 0;
};

// With a 4-byte int aligned to 4, widths 20 then 15 open a unit at offset 0. Only 12 bits remain,
// so the second field opens a new unit at offset 4, leaving the offset at 8. An unnamed field
// takes its bits but creates no member.
void place_bit_field(member_layout &lay, type_desc *base, const char *name, int32_t width)
{
    // Only int and unsigned int kinds are accepted as bases; any other base is reported but still
    // placed.
    if (base->kind != type_int->kind && base->kind != type_uint->kind)
        report_message(74);
    int unit_bits = type_int->size * 8;
    // A width outside 0 to the bits of an int is reported and read as 1. A named field of width 0
    // is reported too.
    if (width < 0 || width > unit_bits) {
        report_message(71);
        width = 1;
    }
    bool named = name && *name;
    if (named && width == 0)
        report_message(71);
    // Width 0 closes the current unit so the next field starts a new one. An unnamed zero-width
    // field does nothing more.
    if (width == 0) {
        // Closes the open unit: the next field starts a new one.
        lay.unit_open = false;
        if (!named)
            return;
    }
    // In a union every bit-field starts at bit 0 of a unit at offset 0, and the union is at least
    // one int long.
    if (lay.is_union) {
        lay.unit_offset = 0;
        lay.used_bits = 0;
        if (lay.offset < type_int->size)
            lay.offset = type_int->size;
    } else if (!lay.unit_open || width > unit_bits - lay.used_bits || width == 0) {
        lay.unit_offset = round_up(lay.offset, type_align(type_int));
        lay.offset = lay.unit_offset + type_int->size;
        lay.used_bits = 0;
        lay.unit_open = true;
    }
    if (named) {
        type_desc *bt = copy_type(base);
        bt->kind = is_unsigned(base) ? ty_ubitfield : ty_bitfield;
        bt->size = type_int->size;
        bt->flags &= static_cast<uint8_t>(~tf_enum);
        bt->info.bits.width = static_cast<uint8_t>(width);
        // Bits count from the low end of the unit, or with opt_revbit from the high end. With
        // 32-bit units, 20 bits used and width 5, the offset is 20, or 32-20-5 = 7.
        int off = opt_revbit ? unit_bits - lay.used_bits - width : lay.used_bits;
        bt->info.bits.offset = static_cast<uint8_t>(off);
        symbol_rec *m = new_symbol(name, st_member, bt);
        // The member's value is the byte offset of its unit; the bit offset is stored in its type.
        m->value = static_cast<int>(lay.unit_offset);
        m->access = static_cast<uint8_t>(class_access > 0 ? 1 : 0);
        enter_member(m);
    }
    lay.used_bits += width;
}

// Places an ordinary member at the next offset aligned for its type, or at 0 in a union, where the
// largest size sets the union's size. Any such member closes the open bit-field unit. Function
// members are accepted only in a class.
void place_member(member_layout &lay, symbol_rec *m, int kind)
{
    type_desc *t = m->type;
    if (t->kind == ty_func && kind != ty_class)
        report_message(24);
    if (!need_size(t)) {
        // Kept as an int: a structure must not contain itself, directly or
        // through a structure completed later, or walks over members loop.
        m->type = t = type_int;
    }
    long long size = t->size;
    lay.unit_open = false;
    if (lay.is_union) {
        m->value = 0;
        if (size > lay.offset)
            lay.offset = size;
    } else {
        long long at = round_up(lay.offset, type_align(t));
        m->value = static_cast<int>(at);
        lay.offset = at + size;
    }
    // A layout past INT_MAX/2 is reported and the offset restarted at 0, keeping later offsets
    // within int.
    if (lay.offset > INT_MAX / 2) {
        report_message(57, kind == ty_union ? "union" : "struct");
        lay.offset = 0;
    }
    enter_member(m);
}

// The members of a structure body, up to its closing brace.
void parse_members(type_desc *st)
{
    // Class bodies start private. In structures and unions class_access is -1, so access labels
    // are not looked for. The outer value is restored at the end for nested bodies.
    member_layout lay{st->kind == ty_union};
    int saved_access = class_access;
    class_access = st->kind == ty_class ? 1 : -1;
    while (lastst != tk_rbrace && lastst != tk_eof) {
        if (class_access >= 0 && access_test()) {
            class_access = lastst == kw_private ? 1 : 0;
            read_token();
            need_token(tk_colon);
            continue;
        }
        decl_specs s = parse_specifiers(ctx_member, st_member);
        if (lastst != tk_semicolon) {
            for (;;) {
                // An unnamed bit-field: a ":" with no declarator before it.
                if (lastst == tk_colon) {
                    read_token();
                    int32_t w = 1;
                    if (!constant_int_expression(w))
                        report_message(13), w = 1;
                    place_bit_field(lay, s.type, nullptr, w);
                } else {
                    declarator d = parse_declarator(ctx_member, s.type);
                    if (lastst == tk_colon) {
                        read_token();
                        int32_t w = 1;
                        if (!constant_int_expression(w))
                            report_message(13), w = 1;
                        place_bit_field(lay, d.type, d.name, w);
                    } else if (!d.name) {
                        need_token(tk_id);
                    } else {
                        symbol_rec *m = new_symbol(d.name, st_member, d.type);
                        m->access = static_cast<uint8_t>(class_access > 0 ? 1 : 0);
                        place_member(lay, m, st->kind);
                    }
                }
                if (lastst != tk_comma)
                    break;
                read_token();
            }
        }
        if (lastst == tk_semicolon) {
            read_token();
        } else {
            // After a missing ";", one token is skipped unless it ends the body, so the loop
            // always advances.
            need_token(tk_semicolon);
            if (lastst != tk_rbrace && lastst != tk_eof)
                read_token();
        }
    }
    class_access = saved_access;
    // The size is left unpadded; parse_struct_specifier rounds it up to the alignment.
    st->size = static_cast<int>(lay.offset);
}

const char *keyword_name(int kind)
{
    return kind == ty_union ? "union" : kind == ty_class ? "class" : "struct";
}

// Builds a fresh structure, union or class type from its template. It is not entered as a tag.
type_desc *new_struct_type(int kind, const char *tag)
{
    const type_desc *tmpl = kind == ty_union ? template_union : kind == ty_class ? template_class : template_struct;
    type_desc *t = make_type(tmpl, nullptr);
    if (tag)
        t->name = tag;
    return t;
}

type_desc *declare_tag(const char *name, type_desc *t)
{
    symbol_rec *tag = new_symbol(name, st_tag, t);
    enter_tag(tag);
    return t;
}

// A structure, union or class specifier with its optional body.
type_desc *parse_struct_specifier(int context)
{
    int kind = lastst == kw_union ? ty_union : lastst == kw_class ? ty_class : ty_struct;
    read_token();
    type_desc *t = nullptr;
    symbol_rec *tag = nullptr;
    if (lastst == tk_lbrace) {
        t = new_struct_type(kind, nullptr);
        if (context == ctx_param)
            report_message(81, keyword_name(kind));
    } else if (lastst == tk_id) {
        const char *name = token_text;
        read_token();
        symbol_rec *seen = find_tag(name);
        bool here = seen && seen->level >= scope_level;
        // An existing tag is reused if it was declared in this scope, or if this use is neither
        // "struct S;" nor "struct S {". Those two forms in an inner scope declare a new tag that
        // hides the outer one.
        if (seen && (here || (lastst != tk_semicolon && lastst != tk_lbrace))) {
            // A tag of another kind is reported and replaced by a fresh type that is not entered,
            // leaving the earlier tag intact.
            if (!seen->type || seen->type->kind != kind) {
                report_message(63, name);
                t = new_struct_type(kind, name);
            } else {
                t = seen->type;
                tag = seen;
            }
        } else {
            t = declare_tag(name, new_struct_type(kind, name));
            tag = find_tag(name);
            if (context == ctx_param)
                report_message(81, keyword_name(kind));
        }
    } else {
        report_message(35, keyword_name(kind));
        return new_struct_type(kind, nullptr);
    }
    if (lastst != tk_lbrace)
        return t;
    read_token();
    // A second body for a defined tag is reported and parsed into a fresh type, so the first
    // definition stays as it was.
    if (tag && (tag->flags & sf_defined)) {
        report_message(56, tag->name);
        t = new_struct_type(kind, tag->name);
        tag = nullptr;
    }
    // Too deep: the body is skipped and the type gets no members.
    if (nesting >= max_nesting) {
        too_deep();
    } else {
        nest_guard guard;
        open_member_scope(type_table(t));
        parse_members(t);
        close_member_scope();
    }
    need_token(tk_rbrace);
    if (tag)
        tag->flags |= sf_defined;
    // Only st_member entries count as members; a body without any is reported.
    const symbol_table *members = type_table(t);
    bool any = false;
    for (const symbol_rec *m = members ? members->first : nullptr; m; m = m->next)
        if (m->storage == st_member)
            any = true;
    if (!any)
        report_message(35, t->name);
    // The final size is padded to the alignment: members ending at 5 with alignment 4 give size 8.
    if (t->size >= 0)
        t->size = round_up(t->size, type_align(t));
    return t;
}

// ===========================================================================
// Enumerations.
// ===========================================================================

type_desc *new_enum_type(const char *tag)
{
    // An enumeration starts as int, marked tf_enum and given int's range; pack_enum may narrow it
    // later.
    type_desc *t = copy_type(template_enum);
    t->kind = type_int->kind;
    t->size = type_int->size;
    t->flags |= tf_enum;
    t->info.range = kind_range[t->kind];
    if (tag)
        t->name = tag;
    return t;
}

// Gives the enumeration the smallest integer type holding its constants.
void pack_enum(type_desc *t, int64_t lo, int64_t hi)
{
    // Ranges are tried smallest first, signed before unsigned. Constants 0 to 200 give uchar, and
    // -1 to 200 give short. Anything wider falls to long.
    type_desc *k;
    if (lo >= -128 && hi <= 127)
        k = type_schar;
    else if (lo >= 0 && hi <= 255)
        k = type_uchar;
    else if (lo >= -32768 && hi <= 32767)
        k = type_short;
    else if (lo >= 0 && hi <= 65535)
        k = type_ushort;
    else
        k = type_long;
    t->kind = k->kind;
    t->size = k->size;
    t->info.range = kind_range[k->kind];
}

void parse_enum_body(type_desc *et)
{
    // All constants of the enumeration share one type, built over it with tf_enum set.
    type_desc tmpl = *type_int;
    tmpl.flags = tf_array | tf_enum;
    type_desc *const_type = make_type(&tmpl, et);
    // The bounds of int follow opt_int16.
    int64_t int_max = opt_int16 ? 32767 : INT32_MAX;
    int64_t int_min = opt_int16 ? -32768 : INT32_MIN;
    // value starts at -1, so the first implicit constant is 0. lo and hi start at 0, so the range
    // pack_enum sees always includes 0: constants 200 to 250 still give uchar.
    int64_t value = -1, lo = 0, hi = 0;
    bool any = false;
    while (lastst == tk_id) {
        const char *name = token_text;
        read_token();
        if (lastst == tk_assign) {
            read_token();
            int32_t v = 0;
            type_desc *vt = nullptr;
            // An invalid explicit value is reported, and the constant continues the sequence
            // instead.
            if (!constant_int_expression(v, &vt)) {
                report_message(13);
                value = value + 1;
            } else {
                value = is_unsigned(vt) ? static_cast<int64_t>(static_cast<uint32_t>(v)) : v;
                if (value < int_min || value > int_max)
                    report_message(57, type_int->name);
            }
        } else {
            // An implicit value stepping past int's maximum is reported.
            if (value >= int_max)
                report_message(20);
            value = value + 1;
        }
        // Values outside int are reduced with normalise before they are stored.
        if (value > int_max || value < int_min)
            value = normalise(value, type_int);
        symbol_rec *c = new_symbol(name, st_enum_const, const_type);
        c->value = static_cast<int>(value);
        c->flags |= sf_set;
        enter_ident(c);
        if (value < lo)
            lo = value;
        if (value > hi)
            hi = value;
        any = true;
        // The loop stops at the first token after a constant that is not a comma, so a trailing
        // comma before "}" is accepted.
        if (lastst != tk_comma)
            break;
        read_token();
    }
    if (!any)
        report_message(35, "enum");
    // With opt_packenum the enumeration shrinks to the smallest type holding lo..hi.
    if (opt_packenum)
        pack_enum(et, lo, hi);
}

// The tag rules differ from structures in two ways. Only "enum E {" in an inner scope declares a
// new tag. "enum E" with no body and no visible tag is reported but still declares the tag.
type_desc *parse_enum_specifier(int context)
{
    read_token();
    type_desc *t = nullptr;
    symbol_rec *tag = nullptr;
    if (lastst == tk_lbrace) {
        t = new_enum_type(nullptr);
    } else if (lastst == tk_id) {
        const char *name = token_text;
        read_token();
        symbol_rec *seen = find_tag(name);
        bool here = seen && seen->level >= scope_level;
        // A tag counts as an enumeration only if its type has tf_enum and is not a structure.
        bool enum_tag = seen && seen->type && (seen->type->flags & tf_enum) && !is_structure(seen->type);
        if (seen && (here || lastst != tk_lbrace)) {
            if (!enum_tag) {
                report_message(63, name);
                t = new_enum_type(name);
            } else {
                t = seen->type;
                tag = seen;
            }
        } else if (lastst == tk_lbrace) {
            t = declare_tag(name, new_enum_type(name));
            tag = find_tag(name);
            if (context == ctx_param)
                report_message(81, "enum");
        } else {
            report_message(35, name);
            t = declare_tag(name, new_enum_type(name));
            return t;
        }
    } else {
        report_message(35, "enum");
        return new_enum_type(nullptr);
    }
    if (lastst != tk_lbrace)
        return t;
    read_token();
    // A redefinition is reported and parsed into a fresh type, as for structures.
    if (tag && (tag->flags & sf_defined)) {
        report_message(56, tag->name);
        t = new_enum_type(tag->name);
        tag = nullptr;
    }
    parse_enum_body(t);
    need_token(tk_rbrace);
    if (tag)
        tag->flags |= sf_defined;
    return t;
}

// ===========================================================================
// Objects, old-style parameters and function definitions.
// ===========================================================================

// What follows a declarator of an object: its label number if it is
// static, and its initialiser, if any.
void declare_and_initialise(symbol_rec *sym)
{
    // A static object gets the next label number once, on first declaration; functions never get
    // one.
    if (sym->storage == st_static && sym->value == 0 && (!sym->type || sym->type->kind != ty_func))
        sym->value = static_cast<int>(label_counter++);
    if (lastst != tk_assign) {
        int sc = sym->storage;
        // A const object with static, automatic or global storage and no initialiser is reported,
        // and its storage is then allocated.
        if ((sc == st_static || sc == st_auto || sc == st_global) && sym->type && (sym->type->qual & q_const))
            report_message(115, sym->name);
        allocate_object(sym);
        return;
    }
    read_token();
    sym->flags |= sf_set;
    switch (sym->storage) {
    // An initialised extern becomes a global definition. Inside a block (scope level above 1) it
    // is also reported.
    case st_extern:
        if (scope_level > 1)
            report_message(30);
        sym->storage = st_global;
        break;
    case st_param:
    case st_typedef:
        report_message(30);
        break;
    case st_auto:
    case st_register:
        // With opt_trad, automatic arrays and structures cannot be initialised.
        if (opt_trad && sym->type && (is_array(sym->type) || is_structure(sym->type)))
            report_message(30);
        break;
    default:
        break;
    }
    parse_initialiser(sym);
    sequence_point();   // the end of a full initialiser is a sequence point
    // A second initialised definition of the same symbol is reported.
    if (sym->flags & sf_defined)
        report_message(56, sym->name);
    sym->flags |= sf_defined;
}

// A parameter's type as the function sees it: arrays and functions are
// passed as pointers, and top-level qualifiers do not matter to the caller.
type_desc *adjusted_param_type(type_desc *t)
{
    // int a[10] becomes int *, a function becomes a pointer to it, and const int becomes int.
    if (is_array(t) || t->kind == ty_func)
        t = pointer_to(is_array(t) ? t->ref : t);
    return qualify_type(t, 0);
}

// Compares an old-style definition with an earlier prototype. The
// definition's parameters arrive with the default argument promotions, so
// each promoted type must agree with the prototype's type: an int * or a
// float (promoted to double against a double prototype) matches, a char
// against a char prototype does not (the caller passes a char).
void compare_with_prototype(const char *name, const symbol_table *proto, const symbol_table *defn)
{
    // With no definition parameters, only a prototype "(void)" matches. Otherwise pairs are
    // compared in order until either list ends or an entry is untyped or the ellipsis. Entries
    // left over on either side draw report 52.
    const symbol_rec *p = proto->first;
    const symbol_rec *q = defn ? defn->first : nullptr;
    if (!q) {
        if (!(p->type && p->type->kind == ty_void && !p->next))
            report_message(52, name);
        return;
    }
    for (; p && q; p = p->next, q = q->next) {
        if (!p->type || !q->type || p->type->kind == ty_ellipsis)
            break;
        type_desc *pp = adjusted_param_type(p->type);
        type_desc *dp = qualify_type(promote_arg_type(adjusted_param_type(q->type)), 0);
        if (type_compatible(pp, dp))
            continue;
        if (type_compatible(qualify_type(promote_arg_type(pp), 0), dp))
            report_message(51, name);
        else
            report_message(50, name);
        return;
    }
    if (p || q)
        report_message(52, name);
}

// The parameter declarations between an old-style declarator and its body.
void old_style_parameters(declarator &d)
{
    // The declarations are parsed into a scope of their own, then copied onto the matching
    // identifier-list entries.
    open_scope();
    declaration_list(ctx_param, 0);
    symbol_table *decls = pop_scope();
    // The function type's parameter table is replaced by an empty one; the definition's parameters
    // stay in the identifier list.
    if (d.type->kind == ty_func && d.type->info.table)
        *d.type->info.table = new_table();
    bool has_list = d.idlist && d.idlist->first;
    if (has_list && lastst != tk_lbrace)
        report_message(26);
    // The keys are the name pointers themselves, so a declaration matches an identifier only when
    // both refer to the same stored name.
    std::unordered_map<const char *, symbol_rec *> by_name;
    for (symbol_rec *id = d.idlist ? d.idlist->first : nullptr; id; id = id->next)
        by_name.emplace(id->name, id);
    for (symbol_rec *s = decls->first; s; s = s->next) {
        if (!has_name(s))
            continue;
        auto it = by_name.find(s->name);
        // A declaration naming no listed identifier, or one already typed, is reported and
        // skipped.
        if (it == by_name.end() || it->second->type) {
            report_message(1, s->name);
            continue;
        }
        symbol_rec *id = it->second;
        id->storage = s->storage;
        id->type = s->type;
        id->value = s->value;
        id->flags |= sf_set;
    }
    // Identifiers left without a declaration are reported and take int. Every entry is marked set.
    for (symbol_rec *id = d.idlist ? d.idlist->first : nullptr; id; id = id->next) {
        if (!id->type) {
            report_message(105, id->name);
            id->type = type_int;
        }
        id->flags |= sf_set;
    }
    // An earlier prototype of the same name is checked against the definition's parameters.
    if (d.name) {
        symbol_rec *earlier = find_ident(d.name);
        if (earlier && earlier->type && earlier->type->kind == ty_func) {
            const symbol_table *pt = type_table(earlier->type);
            if (pt && pt->first)
                compare_with_prototype(d.name, pt, d.idlist);
        }
    }
}

// Skips a function body that cannot be compiled here.
void skip_braces()
{
    // Consumes tokens through the brace matching the opening "{". At end of input, the missing "}"
    // is reported.
    int depth = 0;
    while (lastst != tk_eof) {
        if (lastst == tk_lbrace)
            ++depth;
        else if (lastst == tk_rbrace && --depth == 0) {
            read_token();
            return;
        }
        read_token();
    }
    need_token(tk_rbrace);
}

// A function definition: the checks on the symbol, then the body.
void function_definition(int context, symbol_rec *sym, declarator &d)
{
    // Only file-level definitions are compiled. Any other is reported and its body skipped.
    if (context != ctx_file) {
        report_message(42, d.name ? d.name : "");
        skip_braces();
        return;
    }
    if (sym->storage != st_static && sym->storage != st_global && sym->storage != st_extern)
        report_message(29);
    // A non-void return type must be complete.
    if (d.type->ref && d.type->ref->kind != ty_void)
        need_size(d.type->ref);
    if (sym->flags & sf_defined)
        report_message(56, sym->name);
    sym->flags |= sf_defined;
    symbol_table *params = d.params;
    // In a prototype definition every parameter is set by the call, and an unnamed one other than
    // void or the ellipsis is reported. An old-style definition passes its identifier list
    // instead.
    if (d.type->flags & tf_prototype) {
        for (symbol_rec *p = params ? params->first : nullptr; p; p = p->next) {
            if (has_name(p))
                p->flags |= sf_set;
            else if (p->type && p->type->kind != ty_void && p->type->kind != ty_ellipsis)
                report_message(48);
        }
    } else {
        params = d.idlist;
    }
    compile_function_body(sym, params);
}

} // namespace

// Parses one declaration in any context: specifiers, then comma-separated declarators, each
// entered as a symbol. Each is initialised, or compiled when it is a function with a body. running
// is passed through unchanged. After a function definition it returns without reading ";".
int external_declaration(int context, int storage, int running)
{
    decl_specs s = parse_specifiers(context, storage);
    // auto and register at file level are reported and read as global.
    if (context == ctx_file && (s.storage == st_auto || s.storage == st_register)) {
        report_message(29);
        s.storage = st_global;
    }
    // A declaration of specifiers only, such as "struct S;", ends here.
    if (lastst == tk_semicolon) {
        read_token();
        return running;
    }
    for (;;) {
        declarator d = parse_declarator(context, s.type);
        int sc = s.storage;
        type_desc *t = d.type;
        if (t->kind == ty_func) {
            // A non-prototype declarator not followed by ";" reads its old-style parameter
            // declarations here. An identifier list in a mere declaration is reported.
            if (!(t->flags & tf_prototype) && lastst != tk_semicolon)
                old_style_parameters(d);
            else if (d.idlist && d.idlist->first)
                report_message(26);
            // In a parameter list, a function type is read as a pointer to function.
            if (context == ctx_param)
                t = pointer_to(t);
        }
        if (t->kind == ty_func) {
            // A function without a body that was global or auto becomes extern, and an extern with
            // a body becomes global.
            bool body_follows = lastst == tk_lbrace || starts_declaration();
            if (!body_follows && (sc == st_global || sc == st_auto))
                sc = st_extern;
            else if (body_follows && sc == st_extern)
                sc = st_global;
            // A definition inside a block is reported as such below.
            if (context == ctx_block && sc != st_extern && sc != st_typedef && lastst != tk_lbrace)
                report_message(29);
        }
        if (!d.name) {
            need_token(tk_id);
        } else {
            symbol_rec *sym = enter_ident(new_symbol(d.name, sc, t));
            // A function definition ends the whole declaration: no further declarators or ";" are
            // read.
            if (t->kind == ty_func && lastst == tk_lbrace) {
                function_definition(context, sym, d);
                return running;
            }
            if (t->kind != ty_func) {
                declare_and_initialise(sym);
                // Block-scope objects of complete type that are neither extern nor typedef are
                // passed to offer_candidate.
                if (context == ctx_block && sym->storage != st_extern && sym->storage != st_typedef &&
                    need_size(sym->type))
                    offer_candidate(sym, false);
            }
        }
        if (lastst != tk_comma)
            break;
        read_token();
    }
    if (lastst == tk_semicolon) {
        read_token();
    } else {
        // A missing ";" is reported, and one token is skipped unless at end of input, so the
        // caller's loop advances.
        need_token(tk_semicolon);
        if (lastst != tk_eof)
            read_token();
    }
    return running;
}

// Reads declarations while one starts here, using the default storage of the context. Outside
// structure bodies it stops where label_test reports a label.
int declaration_list(int context, int running)
{
    while (starts_declaration() && (context == ctx_member || !label_test()))
        running = external_declaration(context, context == ctx_block ? st_auto
                                                : context == ctx_param ? st_param
                                                : context == ctx_file  ? st_global
                                                                       : st_member,
                                       running);
    return running;
}

type_desc *parse_type_name()
{
    decl_specs s = parse_specifiers(ctx_typename, st_auto);
    // The declarator is parsed only when "(", "[" or "*" follows, so "(int)" ends after the
    // specifiers.
    if (lastst == tk_lparen || lastst == tk_lbracket || lastst == tk_star)
        return parse_declarator(ctx_typename, s.type).type;
    return s.type;
}

// Resets the parser's file-level state, builds the predefined types and initialises the other
// front-end modules before opening the file scope.
void begin_file_scope()
{
    nesting = 0;
    class_access = -1;
    declarator_stack.clear();
    build_predefined_types();
    init_symbols();
    init_expressions();
    init_statements();
    open_scope();
}

void end_file_scope()
{
    // Scopes left open by errors are popped first, then the file scope itself is closed.
    while (current_scope && current_scope != file_scope)
        pop_scope();
    if (current_scope)
        close_scope();
}

} // namespace vonk
