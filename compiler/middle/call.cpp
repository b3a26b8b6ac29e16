// Function calls: the argument list with its checks against the prototype
// or the default promotions, and the checks of printf and scanf format
// strings against the arguments that follow them.
#include <cstring>

#include "expr.h"
#include "getsym.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"

namespace vonk {

namespace {

using format_checker = const char *(*)(const char *, int, const char *, const char *, int &, const type_desc *);

// The name pointer is matched by identity against the interned name of the called symbol. The
// checker receives the callee's name, the argument number, the remaining format text, the per-call
// parse state and the argument's type, and returns where the next check resumes or nullptr to stop
// checking.
struct format_row {
    const char *const *name;  // interned name, compared by identity
    int format_arg;           // 1-based position of the format argument
    format_checker checker;
};

// The stream and string variants take their format as the second argument; printf and scanf take
// it as the first.
const format_row format_check_table[6] = {
    {&name_fprintf, 2, check_printf_format}, {&name_printf, 1, check_printf_format},
    {&name_sprintf, 2, check_printf_format}, {&name_fscanf, 2, check_scanf_format},
    {&name_scanf, 1, check_scanf_format},    {&name_sscanf, 2, check_scanf_format},
};

// A linear scan by pointer identity; any callee not in the table gets nullptr, and its arguments
// get no format checks.
const format_row *find_format_row(const char *name)
{
    for (const format_row &r : format_check_table)
        if (*r.name == name)
            return &r;
    return nullptr;
}

// The next entry of a prototype that is a parameter (enumeration constants
// and tags declared in the prototype's scope are skipped).
symbol_rec *next_parameter(symbol_rec *p)
{
    while (p && p->storage != st_param && p->storage != st_register)
        p = p->next;
    return p;
}

bool is_ellipsis(const symbol_rec *p) { return p && p->type && p->type->kind == ty_ellipsis; }

// The type an argument has for the size comparison with its parameter.
type_desc *compared_type(type_desc *t)
{
    // Arrays are compared as void pointers, as in the cast that parse_arguments applies to array
    // parameters; everything else is compared after the default argument promotion.
    if (is_array(t))
        return type_void_ptr;
    return promote_arg_type(t);
}

bool needs_promotion(const type_desc *t)
{
    switch (t->kind) {
    case ty_char: case ty_char_u: case ty_uchar: case ty_schar: case ty_short: case ty_ushort: case ty_float:
        return true;
    default:
        return false;
    }
}

// The format text of a literal argument: a label address, possibly plus
// an offset into a longer literal.
bool literal_text(const expr_node *n, const char *&pos, const char *&end)
{
    // Accepts a label address, or a label address plus an integer constant. The offset may equal
    // the literal's length, which leaves empty text; a negative or larger offset, or any other
    // expression, returns false, so the format is not checked.
    int32_t offset = 0;
    if (n->kind == nd_add && n->left && n->left->kind == nd_label_addr && n->right &&
        n->right->kind == nd_int_const) {
        offset = n->right->ival;
        n = n->left;
    }
    if (n->kind != nd_label_addr)
        return false;
    const string_entry *e = find_string(n->ival);
    if (!e || offset < 0 || offset > e->length)
        return false;
    pos = e->text + offset;
    end = e->text + e->length;
    return true;
}

} // namespace

expr_node *parse_arguments(expr_node *function, type_desc *ftype)
{
    const char *name = function && function->kind == nd_sym ? function->sym->name : "";
    const format_row *row = opt_format ? find_format_row(name) : nullptr;
    bool prototype = ftype && (ftype->flags & tf_prototype);
    if (ftype && !opt_trad && !prototype)
        report_message(124, name);
    // Every argument list parsed clears leaf_function.
    leaf_function = 0;
    symbol_rec *param = nullptr;
    if (prototype) {
        const symbol_table *pt = type_table(ftype);
        param = next_parameter(pt ? pt->first : nullptr);
    }
    expr_node *list = nullptr;
    const char *fmt_pos = nullptr, *fmt_end = nullptr;
    int fmt_state = 0;
    bool checking = false;
    int number = 0;
    // With an immediate ')' the list stays null, but the check for unmatched parameters below
    // still runs.
    if (lastst != tk_rparen) {
        for (;;) {
            expr_node *arg = parse_assignment();
            if (!arg) {
                report_message(23);
                break;
            }
            ++number;
            check_use_before_set(arg);
            check_accessed(arg);
            // A void argument ends the list after message 69; the arguments already parsed are
            // still returned.
            if (arg->type && arg->type->kind == ty_void) {
                report_message(69, name);
                break;
            }
            // The type before any cast; both the promotion decision and the size comparison use
            // it, not the converted type.
            type_desc *original = arg->type;
            bool have_param = false;
            if (prototype) {
                param = next_parameter(param);
                // No parameter left, or a (void) list, gives message 15; the argument then falls
                // through to the default promotions.
                if (!param || (param->type && param->type->kind == ty_void)) {
                    report_message(15, name);
                } else if (!is_ellipsis(param)) {
                    have_param = true;
                    type_desc *pt = param->type ? param->type : type_int;
                    if (is_array(pt))
                        pt = type_void_ptr;
                    if (expr_node *c = implicit_cast(arg, pt))
                        arg = fold_new(c);
                }
            }
            // Reached without a prototype, past an ellipsis, or for surplus arguments. Message 109
            // is only issued when there is no prototype, outside traditional mode, and the
            // promoted type is larger than the original.
            if (!have_param && needs_promotion(original)) {
                type_desc *pt = promote_arg_type(original);
                if (expr_node *c = implicit_cast(arg, pt))
                    arg = fold_new(c);
                if (!opt_trad && !prototype && pt->size > original->size)
                    report_message(109, number, name, pt->name);
            }
            if (row) {
                // At the format position only a literal (or literal plus offset) enables checking,
                // and the state restarts at zero.
                if (number == row->format_arg) {
                    checking = literal_text(arg, fmt_pos, fmt_end);
                    fmt_state = 0;
                } else if (checking && number > row->format_arg) {
                    // Each later argument consumes the next conversion; a nullptr return switches
                    // checking off for the rest of the call.
                    fmt_pos = row->checker(name, number, fmt_pos, fmt_end, fmt_state, arg->type);
                    checking = fmt_pos != nullptr;
                }
            }
            if (have_param) {
                type_desc *pt = param->type ? param->type : type_int;
                // Compares the parameter with the argument's pre-cast type. For example, an array
                // argument passed to an array parameter compares equal, because both sides become
                // void pointers.
                if (compared_type(pt)->size != compared_type(original)->size)
                    report_message(77, number, name);
            }
            // param stays on an ellipsis, so every later argument is treated as variadic.
            if (param && !is_ellipsis(param))
                param = param->next;
            // Each argument is prepended, so f(a, b, c) yields the list c, b, a, with the last
            // argument at the head.
            list = make_node(nd_list, arg, list, type_void);
            if (lastst != tk_comma)
                break;
            read_token();
        }
    }
    // A parameter left over that is neither void nor an ellipsis means too few arguments, reported
    // with the same message as too many.
    if (prototype) {
        param = next_parameter(param);
        if (param && param->type && param->type->kind != ty_void && !is_ellipsis(param))
            report_message(15, name);
    }
    // A last call with a null type reports message 73 when a conversion still expects an argument.
    if (row && checking)
        row->checker(name, number + 1, fmt_pos, fmt_end, fmt_state, nullptr);
    return list;
}

namespace {

// Compares one argument's type with the kind a conversion expects.
void format_check(const char *name, int number, const type_desc *type, int kind)
{
    if (!type)
        report_message(73, name);
    else if (type->kind != kind)
        report_message(118, number, name);
}

// Compares an argument that must point at an object of the given kind.
void format_check_pointer(const char *name, int number, const type_desc *type, int kind)
{
    if (!type)
        report_message(73, name);
    else if (!is_pointer(type) || !type->ref || type->ref->kind != kind)
        report_message(118, number, name);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int promoted_kind(type_desc *t) { return promote_arg_type(t)->kind; }

} // namespace

// Checks one argument of a printf-style call against the next conversion.
const char *check_printf_format(const char *name, int number, const char *pos, const char *end, int &state,
                                const type_desc *type)
{
    // Format text is exhausted; an argument still present is reported as surplus.
    if (!pos || pos >= end) {
        if (type)
            report_message(73, name);
        return nullptr;
    }
    if (state == 0) {
        for (;;) {
            while (pos < end && *pos != '%')
                ++pos;
            // No further conversion: returning end makes the next argument hit the check above.
            if (pos >= end)
                return end;
            ++pos;
            // A '%' at the very end of the text gives message 75 and stops all checks.
            if (pos >= end) {
                report_message(75, name);
                return nullptr;
            }
            // "%%" consumes no argument, so scanning moves on to the next '%'.
            if (*pos == '%') {
                ++pos;
                continue;
            }
            break;
        }
        while (pos < end && (*pos == ' ' || *pos == '#' || *pos == '+' || *pos == '-' || *pos == '0'))
            ++pos;
        // A '*' width consumes this argument as an int. State 1 makes the next call resume at the
        // precision.
        if (pos < end && *pos == '*') {
            state = 1;
            format_check(name, number, type, type_int->kind);
            return pos + 1;
        }
        while (pos < end && is_digit(*pos))
            ++pos;
    }
    // State 1 resumes here. State 2 skips past this block because the precision '*' has already
    // consumed an argument. For example, "%5.*f" checks an int, then a double.
    if (state <= 1) {
        if (pos < end && *pos == '.') {
            ++pos;
            if (pos < end && *pos == '*') {
                state = 2;
                format_check(name, number, type, type_int->kind);
                return pos + 1;
            }
            while (pos < end && is_digit(*pos))
                ++pos;
        }
    }
    // The conversion itself is reached, so the next call starts a new directive.
    state = 0;
    char length = 0;
    if (pos < end && (*pos == 'h' || *pos == 'l' || *pos == 'L'))
        length = *pos++;
    if (pos >= end)
        return end;
    switch (*pos) {
    case 'e': case 'f': case 'g': case 'E': case 'G':
        format_check(name, number, type, length == 'L' ? type_ldouble->kind : type_double->kind);
        break;
    case 'd': case 'i': case 'c':
        // With h the expected kind is short after promotion, since the argument itself has been
        // promoted.
        format_check(name, number, type,
                     length == 'h' ? promoted_kind(type_short) : length == 'l' ? ty_long : type_int->kind);
        break;
    case 'o': case 'u': case 'x': case 'X':
        format_check(name, number, type,
                     length == 'h' ? promoted_kind(type_ushort) : length == 'l' ? ty_ulong : type_uint->kind);
        break;
    case 'n':
        format_check_pointer(name, number, type,
                             length == 'h' ? ty_short : length == 'l' ? ty_long : type_int->kind);
        break;
    case 'p':
    case 's':
        format_check(name, number, type, type_string->kind);
        break;
    // An unknown conversion character leaves the current argument unchecked; the next call rescans
    // from this character.
    default:
        return pos;
    }
    return pos + 1;
}

// Checks one argument of a scanf-style call against the next conversion
// that stores a value.
const char *check_scanf_format(const char *name, int number, const char *pos, const char *end, int &state,
                               const type_desc *type)
{
    // scanf has no argument-consuming '*', so every call starts a fresh directive.
    state = 0;
    if (!pos || pos >= end) {
        if (type)
            report_message(73, name);
        return nullptr;
    }
    for (;;) {
        while (pos < end && *pos != '%')
            ++pos;
        // No conversion left in the text; checking ends without a message for this argument.
        if (pos >= end)
            return nullptr;
        ++pos;
        bool suppressed = false;
        // An assignment-suppressed conversion stores nothing, so it consumes no argument.
        if (pos < end && *pos == '*') {
            suppressed = true;
            ++pos;
        }
        while (pos < end && is_digit(*pos))
            ++pos;
        char length = 0;
        if (pos < end && (*pos == 'h' || *pos == 'l' || *pos == 'L'))
            length = *pos++;
        if (pos >= end)
            return nullptr;
        char c = *pos++;
        // A scanset is treated like %s. A ']' right after '[' or "[^" belongs to the set; an
        // unterminated set ends checking.
        if (c == '[') {
            if (pos < end && *pos == '^')
                ++pos;
            if (pos < end && *pos == ']')
                ++pos;
            while (pos < end && *pos != ']')
                ++pos;
            if (pos >= end)
                return nullptr;
            ++pos;
            c = 's';
        }
        int kind;
        switch (c) {
        case 'd': case 'i': case 'n':
            kind = length == 'h' ? ty_short : length == 'l' ? ty_long : type_int->kind;
            break;
        case 'o': case 'u': case 'x':
            kind = length == 'h' ? ty_ushort : length == 'l' ? ty_ulong : type_uint->kind;
            break;
        case 'e': case 'f': case 'g':
            // No promotion applies here because a pointer is passed: plain e/f/g expect float, l
            // expects double and L expects long double.
            kind = length == 'L' ? type_ldouble->kind : length == 'l' ? ty_double : ty_float;
            break;
        case 'c': case 's':
            // -1 marks a conversion that accepts a pointer to any character kind.
            kind = -1;
            break;
        case 'p':
            kind = ty_pointer;
            break;
        default:
            // Conversions that store nothing, including "%%", are skipped without consuming the
            // argument.
            continue;
        }
        if (suppressed)
            continue;
        // A null type means the arguments ran out while a storing conversion remained.
        if (!type) {
            report_message(73, name);
        } else if (kind == -1) {
            // The pointee kind must lie between ty_char and ty_schar in the enumeration.
            if (!is_pointer(type) || !type->ref || type->ref->kind < ty_char || type->ref->kind > ty_schar)
                report_message(118, number, name);
        } else {
            format_check_pointer(name, number, type, kind);
        }
        return pos;
    }
}

} // namespace vonk
