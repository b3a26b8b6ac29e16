// Type records, sharing, equality and compatibility, value ranges, and the
// layout the declaration parser gives structures and bit fields, checked on
// the records themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "decl.h"
#include "getsym.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"
#include "open_unit.h"

using namespace vonk;

namespace {

// Parses a unit with the given options and leaves its file scope open, so
// that its symbols and tags can be inspected.
class Unit : public vonktest::open_unit {
public:
    // The base class resets the compiler and opens the unit before the body runs. External
    // declarations are parsed until end of file, leaving file scope open. With `parse = false` the
    // first token stays unconsumed, so a test can drive the parser by hand. A `run_end` thrown by
    // the parser is turned into a test failure rather than escaping the constructor.
    Unit(const std::string &source, const std::vector<std::string> &options = {}, bool parse = true)
        : open_unit(source, options)
    {
        try {
            while (parse && lastst != tk_eof)
                external_declaration(ctx_file, st_global, 0);
        } catch (const run_end &) {
            ADD_FAILURE() << "run ended";
        }
    }

    // Both lookups go through `intern`, so the name is matched in its interned form against the
    // scopes currently open.
    symbol_rec *ident(const char *name) { return find_ident(intern(name)); }
    symbol_rec *tag(const char *name) { return find_tag(intern(name)); }
    // Finds a member by searching the symbol table attached to the tag's type, and returns null if
    // the tag itself is missing.
    symbol_rec *member(const char *tag_name, const char *name)
    {
        symbol_rec *t = tag(tag_name);
        return t ? find_in_list(intern(name), type_table(t->type)) : nullptr;
    }

    // `lastst` is saved and restored around `intern_text`, so interning a name in a test leaves
    // the parser's current token as it was.
    const char *intern(const char *name)
    {
        token_code saved = lastst;
        const char *p = intern_text(name, static_cast<int>(std::string(name).size()), false);
        lastst = saved;
        return p;
    }
};

// Each block opens a fresh unit, and the global predefined type records are re-created to follow
// that unit's options.
TEST(Types, PredefinedRecordsFollowTheOptions)
{
    {
        // With default options: `int` is 32 bits, `char` is its own kind, `long double` shares the
        // `double` record, and a string is a char pointer flagged as an array.
        Unit u("");
        EXPECT_EQ(type_int->kind, ty_int32);
        EXPECT_EQ(type_int->size, 4);
        EXPECT_EQ(type_char->kind, ty_char);
        EXPECT_EQ(type_ldouble, type_double);
        EXPECT_EQ(type_ldouble->size, 8);
        EXPECT_STREQ(type_ldouble->name, "double");
        EXPECT_EQ(type_string->kind, ty_pointer);
        EXPECT_TRUE(type_string->flags & tf_array);
        EXPECT_EQ(type_string->ref, type_char);
        EXPECT_EQ(type_func_int->ref, type_int);
        EXPECT_EQ(type_void_ptr->ref, type_void);
    }
    {
        // With `int=16`, `int` and `unsigned` become 2-byte kinds. `uchar=yes` gives `char` the
        // range 0 to 255. `longdouble=yes` gives `long double` its own 12-byte record.
        Unit u("", {"int=16", "uchar=yes", "longdouble=yes"});
        EXPECT_EQ(type_int->kind, ty_int16);
        EXPECT_EQ(type_int->size, 2);
        EXPECT_EQ(type_uint->kind, ty_uint16);
        EXPECT_EQ(type_char->kind, ty_char_u);
        EXPECT_EQ(type_char->info.range[0], 0);
        EXPECT_EQ(type_char->info.range[1], 255);
        EXPECT_NE(type_ldouble, type_double);
        EXPECT_EQ(type_ldouble->size, 12);
        EXPECT_EQ(promote_arg_type(type_char), type_int);      // 1 byte < 2-byte int
        EXPECT_EQ(promote_arg_type(type_ushort), type_uint);   // same size as int
    }
    {
        // With a 32-bit `int`, an unsigned `char` still promotes to `int`. As an argument, `float`
        // promotes to `double`, while as a parameter it keeps its type and `char *` maps to `void
        // *`.
        Unit u("", {"uchar=yes"});
        EXPECT_EQ(promote_arg_type(type_char), type_int);
        EXPECT_EQ(promote_arg_type(type_float), type_double);
        EXPECT_EQ(promote_param_type(type_float), type_float);
        EXPECT_EQ(promote_param_type(type_char_ptr), type_void_ptr);
    }
}

// `pointer_to` returns the same record for the same target. Qualifying the target gives a distinct
// pointer that is compatible with the plain one but not equal to it. An array size of -1 stands
// for an unknown size, and 5 ints give 5 × 4 = 20 bytes. The composite of the unknown-size and
// sized arrays is the sized one. `copy_type` copies down to the referenced type yet stays equal to
// the original.
TEST(Types, SharingEqualityAndCompatibility)
{
    Unit u("");
    type_desc *pi = pointer_to(type_int);
    EXPECT_EQ(pi, pointer_to(type_int));
    type_desc *pci = pointer_to(qualify_type(type_int, q_const));
    EXPECT_NE(pci, pi);
    EXPECT_TRUE(type_compatible(pci, pi));
    EXPECT_FALSE(type_equal(pci, pi));
    EXPECT_TRUE(type_compatible(type_void_ptr, pointer_to(type_double)));
    EXPECT_FALSE(type_compatible(pointer_to(type_long), pi));
    EXPECT_EQ(qualify_type(type_int, 0), type_int);
    type_desc *unknown = array_of(type_int, -1);
    EXPECT_EQ(unknown->size, -1);
    type_desc *five = array_of(type_int, 5);
    EXPECT_EQ(five->size, 20);
    EXPECT_EQ(composite_type(unknown, five), five);
    type_desc *copy = copy_type(pi);
    EXPECT_NE(copy, pi);
    EXPECT_NE(copy->ref, pi->ref);
    EXPECT_TRUE(type_equal(copy, pi));
}

TEST(Types, ValueRanges)
{
    // The 8-bit signed field holds -128 to 127, so 255 does not fit. The unsigned field holds 0 to
    // 255, so 256 does not. The 32-bit fields cover the full `int` and `unsigned` ranges.
    Unit u("struct s { int sf : 8; unsigned uf : 8; int w : 32; unsigned uw : 32; };");
    type_desc *sf = u.member("s", "sf")->type, *uf = u.member("s", "uf")->type;
    EXPECT_EQ(sf->kind, ty_bitfield);
    EXPECT_EQ(uf->kind, ty_ubitfield);
    EXPECT_FALSE(value_fits(255, type_int, sf));
    EXPECT_TRUE(value_fits(-128, type_int, sf));
    EXPECT_TRUE(value_fits(255, type_int, uf));
    EXPECT_FALSE(value_fits(256, type_int, uf));
    EXPECT_TRUE(value_fits(-1, type_uint, u.member("s", "uw")->type));
    EXPECT_TRUE(value_fits(INT32_MIN, type_int, u.member("s", "w")->type));
    EXPECT_FALSE(value_fits(-1, type_int, type_uchar));
    EXPECT_TRUE(value_fits(-1, type_int, type_double));
    EXPECT_TRUE(range_fits(type_long, type_short));
    EXPECT_FALSE(range_fits(type_short, type_long));
    EXPECT_FALSE(range_fits(type_int, type_double));
    // Truncation keeps the low bits, then applies the target's sign. For example, 0x1ff keeps
    // 0xff, which is -1 as `schar` and 255 as `uchar`. Likewise 0x18000 keeps 0x8000, which is
    // -32768 as `short`.
    EXPECT_EQ(truncate_value(0x1ff, type_schar), -1);
    EXPECT_EQ(truncate_value(0x1ff, type_uchar), 0xff);
    EXPECT_EQ(truncate_value(0x18000, type_short), -32768);
    EXPECT_EQ(truncate_value(0x18000, type_ushort), 0x8000);
    EXPECT_EQ(truncate_value(-5, type_long), -5);
}

TEST(Layout, MembersAndBitFields)
{
    // `a` and `b` share the 32-bit unit at byte 0. `c` needs 30 bits, but only 26 remain, so it
    // starts a new unit at byte 4. `d` sits at byte 8, and `e` at byte 10 after one byte of
    // padding, so the size is 14.
    const char *src = "struct s { unsigned a : 3, b : 3; unsigned c : 30; char d; int e; };";
    for (bool revbit : {false, true}) {
        Unit u(src, {revbit ? "revbit=yes" : "revbit=no"});
        symbol_rec *a = u.member("s", "a"), *b = u.member("s", "b"), *c = u.member("s", "c");
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(a->value, 0);
        EXPECT_EQ(b->value, 0);
        EXPECT_EQ(c->value, 4);
        EXPECT_EQ(a->type->info.bits.width, 3);
        EXPECT_EQ(c->type->info.bits.width, 30);
        // With `revbit`, offsets count from the other end of the unit: 32 − 3 = 29 for `a`, 29 − 3
        // = 26 for `b`, and 32 − 30 = 2 for `c`.
        EXPECT_EQ(a->type->info.bits.offset, revbit ? 29 : 0);
        EXPECT_EQ(b->type->info.bits.offset, revbit ? 26 : 3);
        EXPECT_EQ(c->type->info.bits.offset, revbit ? 2 : 0);
        EXPECT_EQ(u.member("s", "d")->value, 8);
        EXPECT_EQ(u.member("s", "e")->value, 10);
        EXPECT_EQ(u.tag("s")->type->size, 14);
    }
    {
        // Every union member starts at 0. The size is that of the largest member: `short s[3]` is
        // 6 bytes, larger than the 4-byte `long`.
        Unit v("union u { char c; long l; short s[3]; };");
        EXPECT_EQ(v.member("u", "l")->value, 0);
        EXPECT_EQ(v.member("u", "s")->value, 0);
        EXPECT_EQ(v.tag("u")->type->size, 6);
    }
    {
        // With `align=yes`, a structure of chars has alignment 1 and packs into 4 bytes with no
        // padding.
        Unit w("struct c { char x; char y[3]; };", {"align=yes"});
        EXPECT_EQ(type_align(w.tag("c")->type), 1);
        EXPECT_EQ(w.tag("c")->type->size, 4);
    }
}

TEST(Layout, EnumerationsAndFunctions)
{
    Unit u("enum e { A, B = 7, C };\n"
           "int f(int, char *, ...);\n"
           "int g(a, b) int a; char *b; { return a; }\n"
           "int h();\n"
           "int x[];\nint x[5];\n");
    // `C` follows `B = 7`, so its value is 8. Its type carries both the array and enum flags and
    // refers to the tag's type.
    symbol_rec *c = u.ident("C");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->storage, st_enum_const);
    EXPECT_EQ(c->value, 8);
    EXPECT_EQ(c->type->flags & (tf_array | tf_enum), tf_array | tf_enum);
    EXPECT_EQ(c->type->ref, u.tag("e")->type);
    EXPECT_TRUE(u.tag("e")->type->flags & tf_enum);
    EXPECT_STREQ(u.tag("e")->type->name, "e");

    // The prototype's table lists `int`, `char *` and the ellipsis, giving 3 entries with the
    // ellipsis last.
    symbol_rec *f = u.ident("f");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->storage, st_extern);
    EXPECT_TRUE(f->type->flags & tf_prototype);
    const symbol_table *params = type_table(f->type);
    int count = 0;
    for (const symbol_rec *p = params->first; p; p = p->next)
        ++count;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(params->last->type->kind, ty_ellipsis);

    // The old-style definition of `g` is global and defined, but its type has no prototype and an
    // empty parameter table.
    symbol_rec *g = u.ident("g");
    EXPECT_EQ(g->storage, st_global);
    EXPECT_TRUE(g->flags & sf_defined);
    EXPECT_FALSE(g->type->flags & tf_prototype);
    EXPECT_EQ(type_table(g->type)->first, nullptr);

    EXPECT_FALSE(u.ident("h")->type->flags & tf_prototype);
    // `int x[];` followed by `int x[5];` takes the size from the second declaration: 5 × 4 = 20.
    EXPECT_EQ(u.ident("x")->type->size, 20);
    EXPECT_EQ(error_count, 0);
}

TEST(Layout, PackedEnumerations)
{
    // With `packenum=yes`, each enumeration takes the smallest kind that holds its values. For
    // example, 0..1 gives `schar`, 200 gives `uchar`, -1..200 gives `short`, 40000 gives `ushort`,
    // and 70000 gives a 4-byte `long`.
    Unit u("enum a { A1, A2 }; enum b { B = 200 }; enum c { C1 = -1, C2 = 200 };\n"
           "enum d { D = 40000 }; enum f { F = 70000 };",
           {"packenum=yes"});
    EXPECT_EQ(u.tag("a")->type->kind, ty_schar);
    EXPECT_EQ(u.tag("b")->type->kind, ty_uchar);
    EXPECT_EQ(u.tag("c")->type->kind, ty_short);
    EXPECT_EQ(u.tag("d")->type->kind, ty_ushort);
    EXPECT_EQ(u.tag("f")->type->kind, ty_long);
    EXPECT_EQ(u.tag("f")->type->size, 4);
}

TEST(Types, UnknownSizeIsReported)
{
    Unit u("");
    // `size_unknown` only tests the size. `need_size` reports one error for the unknown size and
    // returns false, and for `long` it reports nothing.
    type_desc *t = array_of(type_int, -1);
    EXPECT_TRUE(size_unknown(t));
    EXPECT_FALSE(need_size(t));
    EXPECT_EQ(error_count, 1);
    EXPECT_TRUE(need_size(type_long));
    EXPECT_EQ(error_count, 1);
}

TEST(Symbols, LabelsAreCheckedAtTheEndOfAFunction)
{
    Unit u("");
    const char *used = u.intern("used"), *unused = u.intern("unused"), *missing = u.intern("missing");
    // Using a label before its definition yields a number that the definition and later lookups
    // return again.
    int n = use_label(used);
    EXPECT_EQ(define_label(used), n);
    EXPECT_EQ(find_label(used), n);
    define_label(unused);
    use_label(missing);
    EXPECT_NE(find_label(unused), n);
    // `check_labels` empties the label list and reports only the label that was used but never
    // defined. The unused label gives no message under the default options.
    check_labels();
    EXPECT_EQ(label_list, nullptr);
    EXPECT_EQ(u.messages(), "\"<test>\", line 1: error: undefined label 'missing'\n");
}

TEST(Symbols, DuplicateLabel)
{
    Unit u("");
    const char *l = u.intern("l");
    // The second definition is reported immediately. `check_labels` then closes the list as the
    // end of a function would.
    define_label(l);
    define_label(l);
    EXPECT_EQ(u.messages(), "\"<test>\", line 1: error: duplicate label 'l'\n");
    check_labels();
}

TEST(Symbols, IdentifierReferences)
{
    // With `parse = false` the lexer sits on `known`. `identifier_reference` resolves `known` to
    // the entered symbol. For `nothing` followed by `(`, it declares an implicit extern `int`
    // function, warns, and stops on the `(`, which `read_token` then skips. For `other` followed
    // by `;`, it reports an undefined identifier and returns a symbol of type `long`.
    Unit u("known nothing ( other ;", {}, false);
    symbol_rec *known = new_symbol(u.intern("known"), st_global, type_int);
    enter_ident(known);
    EXPECT_EQ(identifier_reference(), known);
    symbol_rec *f = identifier_reference();
    EXPECT_EQ(f->type, type_func_int);
    EXPECT_EQ(f->storage, st_extern);
    EXPECT_EQ(lastst, tk_lparen);
    read_token();
    symbol_rec *o = identifier_reference();
    EXPECT_EQ(o->type, type_long);
    EXPECT_EQ(find_ident(u.intern("nothing")), f);
    EXPECT_EQ(u.messages(), "\"<test>\", line 1: warning [3]: implicitly declared function: 'int nothing()'\n"
                            "\"<test>\", line 1: error: undefined identifier 'other'\n");
    // `implicit_function` makes a used function returning the given type. A second call with the
    // same name returns the same record.
    symbol_rec *r = implicit_function(u.intern(".lmul"), type_long);
    EXPECT_EQ(r->type->kind, ty_func);
    EXPECT_EQ(r->type->ref, type_long);
    EXPECT_TRUE(r->flags & sf_used);
    EXPECT_EQ(implicit_function(u.intern(".lmul"), type_long), r);
}

TEST(Symbols, InnermostDeclarationFirst)
{
    Unit u("int x; struct t { int a; };", {}, true);
    symbol_rec *outer = u.ident("x");
    // `open_scope` starts a nested scope, at level 2, in which the inner `x` hides the file-scope
    // `x`. `pop_scope` returns that scope's table with the inner symbol first, after which the
    // outer `x` and the tag are found again.
    open_scope();
    symbol_rec *inner = enter_ident(new_symbol(u.intern("x"), st_auto, type_long));
    EXPECT_EQ(u.ident("x"), inner);
    EXPECT_EQ(inner->level, 2);
    EXPECT_TRUE(in_current_scope(inner));
    EXPECT_FALSE(in_current_scope(outer));
    symbol_table *t = pop_scope();
    EXPECT_EQ(t->first, inner);
    EXPECT_EQ(u.ident("x"), outer);
    EXPECT_EQ(u.tag("t")->storage, st_tag);
}

} // namespace
