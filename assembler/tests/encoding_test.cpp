// Instruction encodings: row order choices, operand forms, sizes and the
// statements that no row accepts.
#include <gtest/gtest.h>

#include "tesk_test_util.h"

using namespace tesktest;

namespace {

// One parameterised case: the statement text, which may hold later lines joined by "\n", and the
// text-section bytes it must give, as uppercase hex with no separators.
struct enc_case {
    const char *source;
    const char *bytes;
};

// GoogleTest finds this PrintTo by argument-dependent lookup, so a failing case is named by its
// source text rather than by a raw dump of the struct.
void PrintTo(const enc_case &c, std::ostream *os) { *os << c.source; }

class Encoding : public ::testing::TestWithParam<enc_case> {};

// The leading tab makes the first line an instruction rather than a label; later lines keep their
// own start, so "sym = $100" begins at column zero as a definition.
TEST_P(Encoding, GivesBytes) {
    const enc_case &c = GetParam();
    EXPECT_EQ(text_hex(std::string("\t") + c.source + "\n"), c.bytes) << c.source;
}

// Cases where the row chosen depends on the operand. move.l #3 fits moveq's signed byte and gives
// 7003, while #200 does not and takes the full immediate 203C000000C8. add.w #1 takes addq (5240),
// but #9 is past addq's range of 1 to 8 and gives D07C0009. $ffff8000 sign-extends from 16 bits
// and so takes the short absolute form, while $8000 does not and takes the long one. link with
// -40010 does not fit 16 bits and gets the long form 480E.
INSTANTIATE_TEST_SUITE_P(
    RowChoices, Encoding,
    ::testing::Values(
        enc_case{"move.l #3,d0", "7003"}, enc_case{"move.l #200,d0", "203C000000C8"},
        enc_case{"move.w #3,d0", "303C0003"}, enc_case{"add.w #1,d0", "5240"},
        enc_case{"add.w #9,d0", "D07C0009"}, enc_case{"add.l d0,a0", "D1C0"}, enc_case{"clr.l a3", "97CB"},
        enc_case{"clr.w a0", "90C8"}, enc_case{"clr a0", "90C8"}, enc_case{"moveq #-128,d0", "7080"},
        enc_case{"movem.l d0-d2/a0,-(sp)", "48E7E080"}, enc_case{"movem.l (sp)+,d0-d2/a0", "4CDF0107"},
        enc_case{"movem.w d3,-(a7)", "48A71000"}, enc_case{"movem.l (a7)+,a6", "4CDF4000"},
        enc_case{"movem.l d6-a1,(a0)", "48D003C0"}, enc_case{"movem.l a0/d0,4(a1)", "48E901010004"},
        enc_case{"move.b #1,d0", "103C0001"}, enc_case{"lea 4(a0,d1.l),a1", "43F01804"},
        enc_case{"move.w $1234,d0", "30381234"}, enc_case{"move.w $12345,d0", "303900012345"},
        enc_case{"move.w $ffff8000,d0", "30388000"}, enc_case{"move.w $8000,d0", "303900008000"},
        enc_case{"jmp $1000", "4EF81000"}, enc_case{"jmp (a0)", "4ED0"}, enc_case{"trap #15", "4E4F"},
        enc_case{"stop #$2700", "4E722700"}, enc_case{"lsl.w #1,d0", "E348"}, enc_case{"asr (a0)", "E0D0"},
        enc_case{"add.l #1,a0", "5288"}, enc_case{"sub.w #8,d1", "5141"}, enc_case{"move #3,d0", "7003"},
        enc_case{"cmp.l #5,d0", "B0BC00000005"}, enc_case{"cmp.w (a0)+,(a1)+", "B348"},
        enc_case{"and.b #1,ccr", "023C0001"}, enc_case{"or.w #$700,sr", "007C0700"},
        enc_case{"move.w sr,d0", "40C0"}, enc_case{"move.w d0,ccr", "44C0"}, enc_case{"move.l usp,a1", "4E69"},
        enc_case{"move.l a2,usp", "4E62"}, enc_case{"exg d1,a2", "C38A"}, enc_case{"exg a2,d1", "C38A"},
        enc_case{"link a6,#-8", "4E56FFF8"}, enc_case{"link a6,#-32768", "4E568000"},
        enc_case{"link a6,#-40010", "480EFFFF63B6"}, enc_case{"link.l a6,#-8", "480EFFFFFFF8"}, enc_case{"unlk a6", "4E5E"},
        enc_case{"btst #3,4(a0)", "082800030004"}, enc_case{"bset d1,d2", "03C2"},
        enc_case{"movep.w d0,2(a1)", "01890002"}, enc_case{"movep.l 6(a2),d3", "074A0006"},
        enc_case{"st d0", "50C0"}, enc_case{"sf (a0)", "51D0"}, enc_case{"shi d1", "52C1"},
        enc_case{"ext.l d5", "48C5"}, enc_case{"swap d2", "4842"}, enc_case{"tst.b -(a3)", "4A23"},
        enc_case{"move.l 8(pc,d0.w),d1", "223B0008"}, enc_case{"jsr 0(a3,pc)", "4EBBB000"},
        enc_case{"jsr 0(pc,a3)", "4EBBB000"}, enc_case{"jsr 0(a3.l,pc)", "4EBBB800"},
        enc_case{"lea 10(pc),a0", "41FA000A"}, enc_case{"move.w d0,sym.w\nsym = $100", "31C00100"},
        enc_case{"MOVE.L D0,D1", "2200"}, enc_case{"Move.L (A0)+,-(SP)", "2F18"}));

// A symbol defined only after its use does not select moveq or addq, so both K cases keep the full
// immediate. Number prefixes add up as @17 octal 15, $1f 31, 0x10 16, 010 octal 8, giving 70,
// which is $46, hence 7046; -8>>1 shifts arithmetically to -4, giving 70FC.
INSTANTIATE_TEST_SUITE_P(Misc, Encoding,
                         ::testing::Values(enc_case{"move.l #K,d0\nK = 3", "203C00000003"},
                                           enc_case{"add.w #K,d0\nK = 3", "D07C0003"},
                                           enc_case{"move.l #~1,d0", "70FF"},
                                           enc_case{"move.l #1<<4|0,d0", ""},
                                           enc_case{"move.l #-8>>1,d0", "70FC"},
                                           enc_case{"move.l #(2+3)*4,d0", "7014"},
                                           enc_case{"move.l #17%5,d0", "7002"},
                                           enc_case{"move.l #@17+$1f+0x10+010+0,d0", "7046"}));

// A mnemonic that no row of its run accepts.
class Illegal : public ::testing::TestWithParam<const char *> {};

TEST_P(Illegal, IsRejected) {
    assembly a = assemble(std::string("\tnop\n\t") + GetParam() + "\n\trts\n");
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.err, "kask: line 2 ( illegal instruction )\n") << GetParam();
    EXPECT_FALSE(a.object_written);
}

// Each statement breaks one row limit: an operand past its range (trap #16, moveq #128, lsl.l #9,
// addq #0), a size the instruction lacks (moveq.w, exg.w, muls.b), an addressing mode the row
// excludes (lea d0, swap a0, clr.b a0), or an operand count or target that no row matches.
INSTANTIATE_TEST_SUITE_P(Statements, Illegal,
                         ::testing::Values("addq.w #9,d0", "moveq #128,d0", "jmp $12345", "trap #16", "trap #-1",
                                           "addq.w #0,d0", "lsl.l #9,d0", "moveq.w #1,d0", "move.b a0,d0",
                                           "rts d0", "jmp.l (a0)", "lea d0,a0", "add.b d0,a0", "clr.b a0",
                                           "link a6,d0", "movem.l -(a0),d0", "swap a0", "moveq #sym,d0",
                                           "bra $1000", "exg.w d0,d1", "move.l d0", "cmpm.w (a0),(a1)",
                                           "move.l sr,d0", "addx.w d0,-(a1)", "asl.w (a0),d0",
                                           "bra lab(pc,d0.w)", "dbra d0,$20", "muls.b d0,d1", "divu.l a0,d1",
                                           "extb.w d0", "extb.l a0", "fmove.d #1,fp0", "fadd.x d0,fp0",
                                           "fmove.x a0,fp0", "fmove fp0,d0", "fmul (a0),fp1", "ftst.d d0",
                                           "fmovem.x fp0,d0", "fmovem.x 4(pc),fp0-fp1", "fmovem.l fp0,-(sp)",
                                           "fneg.d fp0", "fmove.s fp0,a1", "fmove.l fp0,#3",
                                           "link.w a6,#-40000"));

// An fp register list must name fp registers only, with each range written low to high and joined
// to the next only by '/'. A descending range, a data register or a chained range each give the
// register-list message.
TEST(Encoding, FloatingPointRegisterListFaults) {
    EXPECT_EQ(first_message("\tfmovem.x fp3-fp1,-(sp)\n"), "kask: line 1 ( invalid register list ) [status 1]");
    EXPECT_EQ(first_message("\tfmovem.x fp1/d0,-(sp)\n"), "kask: line 1 ( invalid register list ) [status 1]");
    EXPECT_EQ(first_message("\tfmovem.x fp0-fp2-fp4,-(sp)\n"), "kask: line 1 ( invalid register list ) [status 1]");
}

TEST(Encoding, CodeTargetsInDataOrBssAreRejected) {
    const char *sources[] = {"\t.data\ndat:\t.dc.w 1\n\t.text\n\tjsr dat\n",
                             "\t.bss\nb:\t.ds.b 2\n\t.text\n\tjmp b(a0,d0.w)\n",
                             "\t.data\ndat:\t.dc.w 1\n\t.text\n\tjmp dat(a1)\n"};
    for (const char *src : sources)
        EXPECT_EQ(first_message(src), "kask: line 4 ( illegal instruction ) [status 1]") << src;
    // In the text section, or not yet defined, they are accepted.
    EXPECT_EQ(text_hex("\tjmp t(a0)\nt:\trts\n"), "4EE800004E75");
}

TEST(Encoding, NoRowOnSizeSpelledS) {
    // ".s" is no size: "bra.s" is a symbol, and the line lacks its colon.
    EXPECT_EQ(first_message("\tbra.s lab\nlab:\n"), "kask: line 1 ( missing ':' ) [status 1]");
}

// With optimisation, the jsr at 2 becomes a short bsr whose base is 4, so f at 0 gives -4, which
// is FC. With -N it stays jsr with an absolute long address, relocated at offset 4 by one '+'
// operand -1, the same section id under which the text bytes are read.
TEST(Encoding, JsrToTextLabelIsABranchUnlessNoOptimise) {
    EXPECT_EQ(text_hex("f:\trts\n\tjsr f\n"), "4E7561FC");
    EXPECT_EQ(text_hex("f:\trts\n\tjsr f\n", {"-N"}), "4E754EB900000000");
    assembly a = assemble("f:\trts\n\tjsr f\n", {"-N"});
    module m = parse_module(a.object);
    ASSERT_EQ(m.xrefs[-1].size(), 1u);
    EXPECT_EQ(m.xrefs[-1][0].offset, 4u);
    EXPECT_EQ(m.xrefs[-1][0].trunc, 0x54);
    EXPECT_EQ(m.xrefs[-1][0].operands, (std::vector<std::pair<char, int16_t>>{{'+', -1}}));
}

TEST(Encoding, PcRelativeBaseAfterSecondExtensionWord) {
    // BTST with a bit number and MOVEM from memory count from the second word.
    EXPECT_EQ(text_hex("lab:\tbtst #1,lab(pc)\n"), "083A0001FFFC");
    EXPECT_EQ(text_hex("lab:\tmovem.l lab(pc),d0/d1\n"), "4CFA0003FFFC");
    EXPECT_EQ(text_hex("lab:\tlea lab(pc),a0\n"), "41FAFFFE");
    EXPECT_EQ(text_hex("lab:\tmove.w lab(pc,d1.w),d0\n"), "303B10FE");
}

// The mask for -(sp) is bit-reversed, so d0 sets bit 15 (8000); against (sp) it is in normal
// order, so d0 sets bit 0 (0001).
TEST(Encoding, MovemSingleRegisterAndReversal) {
    // A single register is a list of one; reversal only against -(An).
    EXPECT_EQ(text_hex("\tmovem.l d0,-(sp)\n\tmovem.l d0,(sp)\n"), "48E7800048D70001");
}

} // namespace
