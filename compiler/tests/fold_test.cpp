// Expression trees as the parser builds and folds them, and the rewrites of
// the tree optimiser, checked on the trees themselves: a unit's file-level
// declarations are parsed in process, then one expression, and the tree is
// printed as a compact prefix form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "decl.h"
#include "expr.h"
#include "getsym.h"
#include "symbol.h"
#include "types.h"
#include "vonk.h"
#include "open_unit.h"

using namespace vonk;

namespace {

// Names of the node kinds, indexed by the kind value in show and in the walker test, so the
// entries must follow the order of the node kinds.
const char *const kind_names[nd_kind_count] = {
    "comma", "int", "float", "label", "name", "frame", "data", "call", "support", "reg", "add", "sub", "mul", "mod",
    "div", "shl", "shr", "cond", "assign", "add=", "sub=", "mul=", "mulf=", "div=", "divf=", "mod=", "shr=", "xor=",
    "shl=", "and=", "or=", "neg", "compl", "test", "not", "eq", "ne", "lt", "le", "gt", "ge", "and", "or", "land",
    "lor", "xor", "postinc", "postdec", "deref", "cast", "valueaddr", "field", "list", "sym", "text", "size"};

// The tree in prefix form; leaves show their values.
std::string show(const expr_node *n)
{
    // A missing child prints as "null", so a one-operand kind that reaches the default case below
    // shows up as a trailing "null" in the text.
    if (!n)
        return "null";
    std::string k = kind_names[n->kind];
    switch (n->kind) {
    // The expected trees show 0x80000000 as -2147483648, so the constant is printed as a signed
    // value.
    case nd_int_const: return std::to_string(n->ival);
    case nd_float_const: {
        char b[32];
        // %g drops trailing zeros, so "1.5 * 2" prints as "3" and a step of 1.0 prints as "1".
        std::snprintf(b, sizeof b, "%g", n->fval);
        return b;
    }
    // The string-pool tests build their expected text from the same "L" plus label number.
    case nd_label_addr: return "L" + std::to_string(n->ival);
    case nd_frame_addr: return "frame" + std::to_string(n->ival);
    // Symbol leaves print only their name, which is why addresses appear bare as "arr" or "s".
    case nd_sym: return n->sym->name;
    case nd_size: return "size" + std::to_string(n->ival);
    case nd_field:
        // Width then offset, so s.hi prints as "field:8@8".
        return "(field:" + std::to_string(n->bits.bit_width) + "@" + std::to_string(n->bits.bit_offset) + " " +
               show(n->left) + ")";
    // The type name is printed so a char comparison can be told from one widened to int, as in
    // "(cast:int (deref:char a))".
    case nd_cast: return "(cast:" + std::string(n->type->name) + " " + show(n->left) + ")";
    case nd_deref: return "(deref:" + std::string(n->type->name) + " " + show(n->left) + ")";
    // Only these kinds print a single operand; any other kind is printed with both children.
    case nd_neg: case nd_compl: case nd_test: case nd_not: case nd_value_addr:
        return "(" + k + " " + show(n->left) + ")";
    default:
        return "(" + k + " " + show(n->left) + " " + show(n->right) + ")";
    }
}

// The declarations, then each expression ended by ";".
std::string unit_text(const std::string &declarations, const std::vector<std::string> &expressions)
{
    std::string text = declarations + "\n";
    for (const std::string &e : expressions)
        text += e + " ;\n";
    return text;
}

// A unit of file-level declarations followed by expressions: the
// declarations are parsed at once, the expressions one by one.
class Unit : public vonktest::open_unit {
public:
    // The options are passed on unchanged, for example "trad=yes" in the string-pool test.
    Unit(const std::string &declarations, const std::vector<std::string> &expressions,
         const std::vector<std::string> &options = {})
        : open_unit(unit_text(declarations, expressions), options)
    {
        // Parsing stops at the first token that cannot open a declaration, so the token stream is
        // left on the first expression for next.
        while (lastst != tk_eof && starts_declaration())
            external_declaration(ctx_file, st_global, 0);
    }

    // The tree of the next expression.
    expr_node *next()
    {
        // The ";" is consumed here so that the following call starts on the next expression; calls
        // must follow the order of the expressions given.
        expr_node *e = parse_expression();
        need_token(tk_semicolon);
        return e;
    }
};

// The expected offsets depend on this layout: int is 4 bytes (p[1] adds 4), n is at +4, the
// bit-field unit is at +6 and struct s is 10 bytes, giving sizeof arr + sizeof(struct s) + sizeof
// "abc" = 40 + 10 + 4 = 54.
const char *decls = "int x, i, *p; unsigned u; char a, b, c; int arr[10];\n"
                    "struct s { int m; short n; unsigned lo : 8, hi : 8; } s, *ps;\n"
                    "int f(void); double d; float fl;";

// name becomes the test name, so it must be a unique identifier; tree is the exact text of show.
struct tree_case {
    const char *name;
    const char *expression;
    const char *tree;
};

// On failure gtest prints the case name instead of the bytes of the structure.
void PrintTo(const tree_case &c, std::ostream *os) { *os << c.name; }

class Trees : public ::testing::TestWithParam<tree_case> {};

// Trees as the parser returns them, folded at every level.
TEST_P(Trees, ParsedAndFolded)
{
    // Each case gets a fresh unit holding a single expression.
    Unit u(decls, {GetParam().expression});
    expr_node *e = u.next();
    EXPECT_EQ(show(e), GetParam().tree) << GetParam().expression;
    // None of these folds may produce a message.
    EXPECT_EQ(u.messages(), "");
}

// The operand of "x * 0" and "0 / i" is kept in a comma so that it is still evaluated. "2 || f()"
// folds to 1 without the call. "(char)300" is 300 - 256 = 44. Indices are scaled by the int size:
// arr[i] becomes i shifted left by 2.
const tree_case parsed_cases[] = {
    {"times_zero_keeps_operand", "x * 0", "(comma (deref:int x) 0)"},
    {"times_one", "x * 1", "(deref:int x)"},
    {"times_eight_shifts", "x * 8", "(shl (deref:int x) 3)"},
    {"eight_times_shifts", "8 * x", "(shl (deref:int x) 3)"},
    {"times_high_bit_stays", "x * 0x40000000", "(shl (deref:int x) 30)"},
    {"unsigned_times_top_bit_stays", "u * 0x80000000", "(mul (deref:unsigned int u) -2147483648)"},
    {"unsigned_remainder_masks", "u % 16", "(and (deref:unsigned int u) 15)"},
    {"signed_remainder_stays", "i % 16", "(mod (deref:int i) 16)"},
    {"unsigned_division_shifts", "u / 4", "(shr (deref:unsigned int u) 2)"},
    {"signed_division_stays", "i / 4", "(div (deref:int i) 4)"},
    {"division_by_one", "i / 1", "(deref:int i)"},
    {"zero_divided", "0 / i", "(comma (deref:int i) 0)"},
    {"plus_zero", "i + 0", "(deref:int i)"},
    {"zero_minus", "0 - i", "(neg (deref:int i))"},
    {"minus_negated", "i - -x", "(add (deref:int i) (deref:int x))"},
    {"negated_plus", "-i + x", "(sub (deref:int x) (deref:int i))"},
    {"double_negation", "- -i", "(deref:int i)"},
    {"double_complement", "~~i", "(deref:int i)"},
    {"or_zero", "x || 0", "(test (deref:int x))"},
    {"and_one", "x && 1", "(test (deref:int x))"},
    {"zero_and_call", "0 && f()", "0"},
    {"one_or_call", "2 || f()", "1"},
    {"not_through_and", "!(a < b && c)", "(lor (not (lt (deref:char a) (deref:char b))) (not (test (deref:char c))))"},
    {"not_not", "!!i", "(test (deref:int i))"},
    {"not_of_test", "!(i != 0)", "(not (deref:int i))"},
    {"equal_zero", "i == 0", "(not (deref:int i))"},
    {"zero_unequal", "0 != i", "(test (deref:int i))"},
    {"char_comparison_stays_narrow", "a < b", "(lt (deref:char a) (deref:char b))"},
    {"char_against_constant", "a == 'x'", "(eq (deref:char a) 120)"},
    {"char_against_wide_constant", "a == 300", "(eq (cast:int (deref:char a)) 300)"},
    {"unsigned_comparison_folds", "(unsigned)-1 > 1", "1"},
    {"signed_comparison_folds", "-1 > 1", "0"},
    {"char_cast_truncates", "(char)300", "44"},
    {"unsigned_char_cast", "(unsigned char)-1", "255"},
    {"float_cast_folds", "(int)2.75", "2"},
    {"float_arithmetic_folds", "1.5 * 2", "3"},
    {"condition_selects", "1 ? i : x", "(deref:int i)"},
    {"compatible_cast_vanishes", "(int)i", "(deref:int i)"},
    {"index_left_and_right_agree", "p[1]", "(deref:int (add 4 (deref:pointer p)))"},
    {"index_reversed", "1[p]", "(deref:int (add 4 (deref:pointer p)))"},
    {"index_variable_scaled", "arr[i]", "(deref:int (add (shl (cast:unsigned long (deref:int i)) 2) arr))"},
    {"member", "s.n", "(deref:short (add s 4))"},
    {"member_through_pointer", "ps->n", "(deref:short (add (deref:pointer ps) 4))"},
    {"bit_field", "s.hi", "(field:8@8 (add s 6))"},
    {"address_of_element", "&arr[3]", "(add 12 arr)"},
    {"pointer_plus_int", "p + 2", "(add (deref:pointer p) 8)"},
    {"pointer_difference", "p - p", "(shr (sub (deref:pointer p) (deref:pointer p)) 2)"},
    {"sizeof_is_constant", "sizeof arr + sizeof(struct s) + sizeof \"abc\"", "54"},
    {"post_increment_step", "p++", "(postinc (deref:pointer p) 4)"},
    {"pre_increment", "++i", "(add= (deref:int i) 1)"},
    {"float_step", "d--", "(postdec (deref:double d) 1)"},
    {"assignment_converts", "d = i", "(assign (deref:double d) (cast:double (deref:int i)))"},
    {"float_times_assign", "i *= 1.5", "(mulf= (deref:int i) 1.5)"},
    {"float_constant_converted", "fl = 2", "(assign (deref:float fl) 2)"},
    {"comma_right_nested", "i, x, u", "(comma (deref:int i) (comma (deref:int x) (deref:unsigned int u)))"},
};
// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(Parser, Trees, ::testing::ValuesIn(parsed_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The full fold over a parsed tree and the gathering of offsets.
TEST(TreeFolding, CastOfNarrowArithmeticIsComputedNarrow)
{
    // fold runs after parsing and narrows the add to char, so the cast disappears and the node
    // itself has the char type.
    Unit u(decls, {"(char)(a + b)"});
    expr_node *e = u.next();
    e = fold(e);
    EXPECT_EQ(show(e), "(add (deref:char a) (deref:char b))");
    EXPECT_EQ(e->type, type_char);
}

TEST(TreeFolding, ByteSizedBitFieldBecomesByteAccess)
{
    // The two expressions are read in the order they were given.
    Unit u(decls, {"s.hi", "s.lo"});
    // The unit holding the fields starts at byte 6; the high byte of a
    // big-endian 32-bit unit is at +2 for bits 8-15, at +3 for bits 0-7.
    // The byte read keeps the field's type through a cast.
    EXPECT_EQ(show(fold(u.next())), "(cast:unsigned int (deref:unsigned char (add (add s 6) 2)))");
    EXPECT_EQ(show(fold(u.next())), "(cast:unsigned int (deref:unsigned char (add (add s 6) 3)))");
}

TEST(TreeFolding, AddressConstantsGatherOneTrailingConstant)
{
    // fold_constant_expression moves the constant to the right: &arr[3] is 3 * 4 = 12, &s.n + 2 is
    // 4 + 2 * 2 = 8, (arr + 2) - 1 is 8 - 4 bytes shown as sub -4, and in x + 3 + x + 4 the 3 and
    // 4 join as 7.
    Unit u(decls, {"&arr[3]", "&s.n + 2", "(arr + 2) - 1", "x + 3 + x + 4"});
    EXPECT_EQ(show(fold_constant_expression(u.next())), "(add arr 12)");
    EXPECT_EQ(show(fold_constant_expression(u.next())), "(add s 8)");
    EXPECT_EQ(show(fold_constant_expression(u.next())), "(sub arr -4)");
    EXPECT_EQ(show(fold_constant_expression(u.next())),
              "(add (add (deref:int x) (deref:int x)) 7)");
}

TEST(TreeFolding, DivisionByZeroIsReportedAndLeftForRunTime)
{
    Unit u(decls, {"1 / 0", "i % 0"});
    // The division is reported but not folded, so the tree keeps the zero divisor.
    EXPECT_EQ(show(u.next()), "(div 1 0)");
    EXPECT_EQ(show(u.next()), "(mod (deref:int i) 0)");
    EXPECT_EQ(u.messages(), "\"<test>\", line 4: warning [3]: division by zero\n"
                            "\"<test>\", line 5: warning [3]: division by zero\n");
}

// A floating division by zero folds to what the target's IEEE arithmetic
// gives, after the same warning, so static initialisers may hold it.
TEST(TreeFolding, FloatingDivisionByZeroIsAnInfinity)
{
    // All three comparisons are true, the third because a NaN compares unequal to itself.
    Unit u(decls, {"1.0 / 0.0 > 1e308", "-1.0 / 0.0 < -1e308", "(0.0 / 0.0) != (0.0 / 0.0)"});
    EXPECT_EQ(show(fold_constant_expression(u.next())), "1");
    EXPECT_EQ(show(fold_constant_expression(u.next())), "1");
    EXPECT_EQ(show(fold_constant_expression(u.next())), "1");
    EXPECT_NE(u.messages().find("warning [3]: division by zero"), std::string::npos);
}

TEST(TreeFolding, NotPushedThroughOrIsFoldedAgain)
{
    Unit u(decls, {"!(a || !b)"});
    // The rewrite gives !a && !!b, and the second fold turns !!b into a test.
    EXPECT_EQ(show(fold(u.next())), "(land (not (deref:char a)) (test (deref:char b)))");
}

TEST(StringPool, TailOfEarlierLiteralIsShared)
{
    // "abc" is the tail of "xabc", the repeated "xabc" reuses its label, and "abd" matches
    // neither, so it gets its own label.
    Unit u(decls, {"\"xabc\"", "\"abc\"", "\"xabc\"", "\"abd\""});
    expr_node *first = u.next();
    ASSERT_EQ(first->kind, nd_label_addr);
    expr_node *tail = u.next();
    EXPECT_EQ(show(tail), "(add L" + std::to_string(first->ival) + " 1)");
    expr_node *same = u.next();
    EXPECT_EQ(show(same), "L" + std::to_string(first->ival));
    expr_node *other = u.next();
    ASSERT_EQ(other->kind, nd_label_addr);
    EXPECT_NE(other->ival, first->ival);
    // The stored length of the three-character literal is 3.
    EXPECT_EQ(find_string(other->ival)->length, 3);
}

TEST(StringPool, TailFoundWhateverTheOrderOfEarlierLiterals)
{
    // "b" is a tail of "ab" although "ca" came first and sorts after it.
    Unit u(decls, {"\"ca\"", "\"ab\"", "\"b\"", "\"\""});
    expr_node *first = u.next();
    expr_node *second = u.next();
    ASSERT_EQ(first->kind, nd_label_addr);
    ASSERT_EQ(second->kind, nd_label_addr);
    EXPECT_NE(first->ival, second->ival);
    EXPECT_EQ(show(u.next()), "(add L" + std::to_string(second->ival) + " 1)");
    expr_node *empty = u.next();
    // The empty literal becomes an add at offset 2 from a label, that is, the terminator of a
    // two-character literal; the test checks only the offset.
    ASSERT_EQ(empty->kind, nd_add);
    EXPECT_EQ(empty->right->ival, 2);
}

// The last literal, "101999", is the tail of "s101999" at offset 1, found among 2000 earlier
// literals.
TEST(StringPool, SortedLiteralsEachGetTheirOwnLabel)
{
    std::vector<std::string> literals;
    for (int k = 0; k < 2000; ++k)
        literals.push_back("\"s" + std::to_string(100000 + k) + "\"");
    literals.push_back("\"101999\"");
    Unit u(decls, literals);
    std::vector<int32_t> labels;
    for (int k = 0; k < 2000; ++k) {
        expr_node *e = u.next();
        ASSERT_EQ(e->kind, nd_label_addr);
        labels.push_back(e->ival);
    }
    EXPECT_EQ(show(u.next()), "(add L" + std::to_string(labels.back()) + " 1)");
    std::sort(labels.begin(), labels.end());
    // After sorting, unique leaves nothing to remove only if no two literals share a label.
    EXPECT_EQ(std::unique(labels.begin(), labels.end()), labels.end());
}

TEST(StringPool, TraditionalModeGivesEachLiteralItsLabel)
{
    // With this option no tail is shared, so "abc" gets a label of its own.
    Unit u(decls, {"\"xabc\"", "\"abc\""}, {"trad=yes"});
    expr_node *first = u.next();
    expr_node *tail = u.next();
    ASSERT_EQ(first->kind, nd_label_addr);
    ASSERT_EQ(tail->kind, nd_label_addr);
    EXPECT_NE(first->ival, tail->ival);
}

TEST(StringPool, SizeofCreatesNoLiteral)
{
    // sizeof counts the terminator, giving 4, and the string pool must stay empty because no
    // literal is entered.
    Unit u(decls, {"sizeof \"abc\""});
    expr_node *e = u.next();
    EXPECT_EQ(show(e), "4");
    EXPECT_EQ(string_pool, nullptr);
}

TEST(TreeWalker, VisitsRightBeforeLeftAndDeepTreesIteratively)
{
    std::string sum = "x";
    // This gives 200001 operands and 200000 add nodes in one left-leaning chain.
    for (int k = 0; k < 200000; ++k)
        sum += " + x";
    Unit u(decls, {sum, "i - x"});
    expr_node *e = u.next();
    // The lambdas capture nothing, so their results are kept in statics that are cleared before
    // each walk.
    static std::vector<int> order;
    order.clear();
    expr_node *r = walk_tree(e, [](expr_node *n) {
        if (n->kind == nd_add)
            order.push_back(n->kind);
        return n;
    });
    // Each callback returns its node unchanged, so the walk returns the same root.
    EXPECT_EQ(r, e);
    EXPECT_EQ(order.size(), 200000u);
    expr_node *small = u.next();
    static std::string visits;
    visits.clear();
    walk_tree(small, [](expr_node *n) {
        visits += n->kind == nd_sym ? n->sym->name : kind_names[n->kind];
        visits += ' ';
        return n;
    });
    // For "i - x" the right operand comes before the left and children come before their parent.
    EXPECT_EQ(visits, "x deref i deref sub ");
}

} // namespace
