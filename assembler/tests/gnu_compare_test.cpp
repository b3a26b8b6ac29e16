// Independent check of the encoder: a broad set of instruction forms (every
// mnemonic, every addressing-mode class each accepts, every size) assembled by
// tesk and by GNU as for the m68k; the bytes of every form must agree, except
// where the instruction table deliberately chooses another encoding, which is
// stated here with its bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "tesk_test_util.h"

using namespace tesktest;

namespace {

// One row of the form table. Every listed mnemonic is paired, in every listed size, with each
// sample of op1's classes and each sample of op2's; a class of 0 means the operand is absent.
struct form_row {
    std::vector<std::string> mnemonics;
    uint32_t op1, op2;   // class bits; 0x10000 a text label, 0x20000 an external symbol
    const char *sizes;   // letters; "" for unsized
    const char *imm;     // immediate operand text, "" for the size-dependent default
};

// Places each condition code between prefix and suffix. With extra, "ra", "f" and "t" come first,
// so the prefix "db" also gives dbra, dbf and dbt, and "s" also gives sra, sf and st.
std::vector<std::string> with_conditions(const std::string &prefix, bool extra, const std::string &suffix = "") {
    std::vector<std::string> v;
    std::vector<std::string> conds = {"eq", "ne", "ge", "gt", "le", "lt", "cc", "hi",
                                      "ls", "cs", "hs", "lo", "mi", "pl", "vc", "vs"};
    if (extra) conds.insert(conds.begin(), {"ra", "f", "t"});
    for (const auto &c : conds) v.push_back(prefix + c + suffix);
    return v;
}

// The mnemonics with the operand classes and sizes that the table accepts.
std::vector<form_row> form_rows() {
    // The class masks are decoded bit by bit through operands_of. For example, 0x80fe is bits 1 to
    // 7 plus bit 15: d2, (a3), 18(a4), (a5)+, -(a6), the indexed forms, and long and short
    // absolute. That is every operand except address registers, pc-relative and immediate.
    std::vector<form_row> r = {
        {{"abcd", "sbcd"}, 0x0002, 0x0002, "b", ""},
        {{"abcd", "sbcd"}, 0x0020, 0x0020, "b", ""},
        {{"add", "sub", "addq", "subq"}, 0x0400, 0x80fe, "bwl", "#5"},
        {{"add", "sub", "addq", "subq"}, 0x0400, 0x0001, "wl", "#5"},
        {{"add", "sub", "addi", "subi", "and", "andi", "or", "ori", "eor", "eori", "cmp", "cmpi"}, 0x0400, 0x80fe,
         "bwl", ""},
        {{"add", "sub", "cmp", "adda", "suba", "cmpa"}, 0x87ff, 0x0001, "wl", ""},
        {{"add", "sub", "and", "or", "cmp"}, 0x87fe, 0x0002, "bwl", ""},
        {{"add", "sub", "cmp"}, 0x0001, 0x0002, "wl", ""},
        {{"add", "sub", "and", "or", "eor"}, 0x0002, 0x80fc, "bwl", ""},
        {{"addx", "subx"}, 0x0002, 0x0002, "bwl", ""},
        {{"addx", "subx"}, 0x0020, 0x0020, "bwl", ""},
        {{"and", "andi", "or", "ori", "eor", "eori"}, 0x0400, 0x1000, "b", "#$1f"},
        {{"and", "andi", "or", "ori", "eor", "eori"}, 0x0400, 0x2000, "w", "#$0700"},
        {{"asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"}, 0x0002, 0x0002, "bwl", ""},
        {{"asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"}, 0x0400, 0x0002, "bwl", "#5"},
        {{"asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"}, 0x80fc, 0x0000, "w", ""},
        {{"bchg", "bclr", "bset", "btst"}, 0x0002, 0x0002, "l", ""},
        {{"bchg", "bclr", "bset"}, 0x0002, 0x80fc, "b", ""},
        {{"btst"}, 0x0002, 0x83fc, "b", ""},
        {{"bchg", "bclr", "bset", "btst"}, 0x0400, 0x0002, "l", "#3"},
        {{"bchg", "bclr", "bset"}, 0x0400, 0x80fc, "b", "#3"},
        {{"btst"}, 0x0400, 0x83fc, "b", "#3"},
        {{"chk", "divs", "divu", "muls", "mulu"}, 0x87fe, 0x0002, "w", ""},
        {{"clr", "neg", "negx", "not", "tst"}, 0x80fe, 0x0000, "bwl", ""},
        {{"clr"}, 0x0001, 0x0000, "wl", ""},
        {{"cmp", "cmpm"}, 0x0010, 0x0010, "bwl", ""},
        {with_conditions("db", true), 0x0002, 0x10000, "w", ""},
        {with_conditions("b", false), 0x10000, 0x0000, "w", ""},
        {{"bra", "bsr"}, 0x10000, 0x0000, "w", ""},
        {{"exg"}, 0x0003, 0x0003, "l", ""},
        {{"ext"}, 0x0002, 0x0000, "wl", ""},
        {{"jmp", "jsr"}, 0x2834c, 0x0000, "", ""},
        {{"pea"}, 0x83cc, 0x0000, "", ""},
        {{"lea"}, 0x83cc, 0x0001, "l", ""},
        {{"link"}, 0x0001, 0x0400, "", "#-20"},
        {{"move", "moveq"}, 0x0400, 0x0002, "l", "#-3"},
        {{"move", "movea"}, 0x87ff, 0x0001, "wl", ""},
        {{"move"}, 0x87fe, 0x80fe, "bwl", ""},
        {{"move"}, 0x0001, 0x80fe, "wl", ""},
        {{"move"}, 0x87fe, 0x1000, "w", ""},
        {{"move"}, 0x87fe, 0x2000, "w", ""},
        {{"move"}, 0x2000, 0x80fe, "w", ""},
        {{"move"}, 0x0800, 0x0001, "l", ""},
        {{"move"}, 0x0001, 0x0800, "l", ""},
        {{"movem"}, 0x4003, 0x80ec, "wl", ""},
        {{"movem"}, 0x83dc, 0x4003, "wl", ""},
        {{"movep"}, 0x0002, 0x0008, "wl", ""},
        {{"movep"}, 0x0008, 0x0002, "wl", ""},
        {{"nbcd", "tas"}, 0x80fe, 0x0000, "b", ""},
        {with_conditions("s", true), 0x80fe, 0x0000, "b", ""},
        {{"nop", "reset", "rte", "rtr", "rts", "trapv"}, 0x0000, 0x0000, "", ""},
        {{"stop"}, 0x0400, 0x0000, "", "#$2700"},
        {{"swap"}, 0x0002, 0x0000, "w", ""},
        {{"trap"}, 0x0400, 0x0000, "", "#7"},
        {{"unlk"}, 0x0001, 0x0000, "", ""},
    };
    return r;
}

// The 68020 forms, compared with GNU as for that processor.
std::vector<form_row> form_rows_68020() {
    // Sized .l operations, extb, and link with a long displacement, whether written with .l or
    // unsized with -40010, which does not fit 16 bits.
    return {
        {{"divs", "divu", "muls", "mulu"}, 0x87fe, 0x0002, "l", ""},
        {{"extb"}, 0x0002, 0x0000, "l", ""},
        {{"link"}, 0x0001, 0x0400, "l", "#-20"},
        {{"link"}, 0x0001, 0x0400, "", "#-40010"},
    };
}

// The floating-point forms, compared with GNU as for the 68040; 0x40000
// stands for a floating-point register, 0x80000 for a list of them.
std::vector<form_row> form_rows_fpu() {
    // These eight share the register and memory source rows. The mask 0x83fc leaves out bits 0 and
    // 1, the address and data registers, so the d and x sizes take only memory, pc-relative and
    // absolute sources.
    const std::vector<std::string> dyadic = {"fadd", "fsub", "fmul", "fdiv", "fcmp", "fmove", "fabs", "fneg"};
    return {
        {dyadic, 0x40000, 0x40000, "x", ""},
        {dyadic, 0x87fe, 0x40000, "bwls", ""},
        {dyadic, 0x83fc, 0x40000, "dx", ""},
        {{"fabs", "fneg", "ftst"}, 0x40000, 0x0000, "x", ""},
        {{"ftst"}, 0x87fe, 0x0000, "bwls", ""},
        {{"ftst"}, 0x83fc, 0x0000, "dx", ""},
        {{"fmove"}, 0x40000, 0x80fe, "bwls", ""},
        {{"fmove"}, 0x40000, 0x80fc, "dx", ""},
        {{"fmovem"}, 0x80000, 0x0020, "x", ""},
        {{"fmovem"}, 0x80000, 0x80cc, "x", ""},
        {{"fmovem"}, 0x80dc, 0x80000, "x", ""},
    };
}

// Gives sample operand text for exactly one class bit; a class with several samples multiplies the
// forms. An immediate uses the row's own text if set, otherwise a value sized to fit: $12 for b,
// $12345678 for l, $3f800000 for s, and $1234 for anything else, including unsized rows. An
// unknown bit gives no samples and so contributes no forms.
std::vector<std::string> operands_of(uint32_t cls, char size, const char *imm, const std::string &label) {
    switch (cls) {
    case 0x0001: return {"a1", "sp"};
    case 0x0002: return {"d2"};
    case 0x0004: return {"(a3)"};
    case 0x0008: return {"18(a4)"};
    case 0x0010: return {"(a5)+"};
    case 0x0020: return {"-(a6)"};
    case 0x0040: return {"6(a2,d3.w)", "-2(a1,a4.l)"};
    case 0x0080: return {"$12346", "extsym"};
    case 0x0100: return {label + "(pc)", "22(pc)"};
    case 0x0200: return {label + "(pc,d1.w)", label + "(pc,a2.l)"};
    case 0x0400:
        if (*imm) return {imm};
        if (size == 'b') return {"#$12"};
        if (size == 'l') return {"#$12345678"};
        if (size == 's') return {"#$3f800000"};
        return {"#$1234"};
    case 0x0800: return {"usp"};
    case 0x1000: return {"ccr"};
    case 0x2000: return {"sr"};
    case 0x4000: return {"d0-d2/a0/a3", "d4", "a5"};
    case 0x8000: return {"$1234"};
    case 0x10000: return {label};
    case 0x20000: return {"extsym"};
    case 0x40000: return {"fp1", "fp6"};
    case 0x80000: return {"fp2-fp4", "fp0/fp3/fp7", "fp5"};
    default: return {};
    }
}

// Walks bits 0 to 19 in ascending order and joins their samples, so 0x0003 gives a1, sp, d2.
std::vector<std::string> operand_set(uint32_t mask, char size, const char *imm, const std::string &label) {
    std::vector<std::string> v;
    for (int bit = 0; bit < 20; ++bit)
        if (mask & (1u << bit))
            for (auto &o : operands_of(1u << bit, size, imm, label)) v.push_back(o);
    return v;
}

// Forms may contain the placeholder LABEL, which compare_with_gnu later replaces with the label of
// that form's own slot.
std::vector<std::string> all_forms(const std::vector<form_row> &rows) {
    std::vector<std::string> forms;
    std::set<std::string> seen;
    for (const form_row &row : rows) {
        // An unsized row is one form without a suffix.
        const std::string size_list = *row.sizes ? std::string(row.sizes) : std::string(1, '\0');
        for (const auto &mn : row.mnemonics) {
            for (char size : size_list) {
                std::string m = mn;
                if (size) m.append(1, '.').append(1, size);
                std::string label = "x" + std::to_string(forms.size());
                // A zero class yields a single empty string, so the nested loops still run once
                // and the operand and its separator are left out.
                auto ops1 = row.op1 ? operand_set(row.op1, size, row.imm, "LABEL") : std::vector<std::string>{""};
                auto ops2 = row.op2 ? operand_set(row.op2, size, row.imm, "LABEL") : std::vector<std::string>{""};
                for (const auto &a : ops1)
                    for (const auto &b : ops2) {
                        if (a.find("LABEL") != std::string::npos && b.find("LABEL") != std::string::npos) continue;
                        std::string f = m;
                        if (!a.empty()) f += "\t" + a;
                        if (!b.empty()) f += "," + b;
                        // Rows overlap (add #5 appears in two of them), so only the first copy of
                        // identical text is kept, and each form keeps a single index.
                        if (seen.insert(f).second) forms.push_back(f);
                    }
            }
        }
    }
    return forms;
}

// GNU's spelling of mnemonics it knows under another name.
std::string gnu_mnemonic(const std::string &m) {
    // Maps to GNU's names for these mnemonics, and to its spelling without the size suffix where
    // we write one.
    static const std::map<std::string, std::string> alias = {
        {"shs", "scc"},       {"slo", "scs"},       {"sra", "sf"},        {"dbhs", "dbcc"},
        {"dblo", "dbcs"},     {"abcd.b", "abcd"},   {"sbcd.b", "sbcd"},   {"nbcd.b", "nbcd"},
        {"tas.b", "tas"},     {"exg.l", "exg"},     {"shs.b", "scc"},     {"slo.b", "scs"},
        {"sra.b", "sf"},      {"dbhs.w", "dbcc"},   {"dblo.w", "dbcs"},   {"swap.w", "swap"},
        {"lea.l", "lea"},     {"stop", "stop"},
    };
    auto it = alias.find(m);
    return it == alias.end() ? m : it->second;
}

// Our syntax to GNU's: "%" before register names, "0x" for "$", and GNU's
// name for the few mnemonics it spells differently.
std::string to_gnu(const std::string &form) {
    // Only the part before the first tab is looked up as the mnemonic; a form with no tab is the
    // mnemonic alone.
    size_t tab = form.find('\t');
    std::string s = gnu_mnemonic(form.substr(0, tab)) + (tab == std::string::npos ? "" : form.substr(tab));
    static const std::set<std::string> regs = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "a0",  "a1",  "a2",
                                               "a3", "a4", "a5", "a6", "a7", "sp", "pc", "usp", "ccr", "sr",
                                               "fp0", "fp1", "fp2", "fp3", "fp4", "fp5", "fp6", "fp7"};
    std::string out;
    size_t i = 0;
    bool first_word = true;
    // Prefixes '%' to each register word except the mnemonic and any word right after a '.', and
    // turns '$' into "0x". For example, "move.w\t$12,18(a4)" becomes "move.w\t0x12,18(%a4)".
    while (i < s.size()) {
        char c = s[i];
        if (isalnum(uint8_t(c)) || c == '_') {
            size_t j = i;
            while (j < s.size() && (isalnum(uint8_t(s[j])) || s[j] == '_')) ++j;
            std::string w = s.substr(i, j - i);
            bool after_dot = i > 0 && s[i - 1] == '.';
            if (!first_word && !after_dot && regs.count(w)) out += '%';
            out += w;
            first_word = false;
            i = j;
        } else if (c == '$') {
            out += "0x";
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Every form starts on a 16-byte boundary in both outputs, so form i owns bytes i*16 onward. The
// result is shorter near the end of the data and empty past it.
std::string slot(const std::string &bytes, size_t i) {
    return i * 16 < bytes.size() ? bytes.substr(i * 16, 16) : std::string();
}

// Forms whose bytes the table fixes differently from GNU as, or which GNU as
// does not accept; the bytes given are the specified ones.
const std::map<std::string, std::string> specified = {
#include "gnu_compare_deliberate.inc"
};

// Assembles every form by tesk and by GNU as for the given processor and
// compares the bytes form by form.
void compare_with_gnu(const std::vector<std::string> &forms, const char *cpu, bool allow_stated) {
    // Replaces every LABEL with the form's own label xN, so a pc-relative operand points at the
    // start of its own slot.
    auto with_label = [](std::string f, size_t i) {
        for (size_t at; (at = f.find("LABEL")) != std::string::npos;) f.replace(at, 5, "x" + std::to_string(i));
        return f;
    };

    std::string ours;
    // -N keeps each instruction as written, for example jsr staying jsr, so our bytes come
    // straight from the table row rather than from branch optimisation.
    for (size_t i = 0; i < forms.size(); ++i) ours += "x" + std::to_string(i) + ":\t" + with_label(forms[i], i) + "\n\t.align 16\n";
    assembly a = assemble(ours, {"-N"});
    ASSERT_EQ(a.status, 0) << a.err;
    module m = parse_module(a.object);
    ASSERT_TRUE(m.ok) << m.error;
    const std::string &our_text = m.sections[-1];

    qltest::temp_dir dir;
    std::set<size_t> rejected;
    std::string gnu_text;
    // If GNU as rejects some forms, the failing lines are parsed, those forms are replaced by
    // ".byte 0", and the file is assembled again; a second failure fails the test.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string theirs;
        for (size_t i = 0; i < forms.size(); ++i) {
            theirs += "x" + std::to_string(i) + ":\t";
            theirs += rejected.count(i) ? std::string(".byte 0") : to_gnu(with_label(forms[i], i));
            // Zero fill matches the zero padding in our slots, so padding bytes compare equal.
            theirs += "\n\t.balign 16,0\n";
        }
        qltest::write_file(dir / "g.s", theirs);
        auto r = qltest::run({"m68k-linux-gnu-as", cpu, "-o", dir / "g.o", dir / "g.s"});
        if (r.status == 0) {
            auto c = qltest::run({"m68k-linux-gnu-objcopy", "-O", "binary", "-j", ".text", dir / "g.o", dir / "g.bin"});
            ASSERT_EQ(c.status, 0) << c.err;
            gnu_text = qltest::read_file(dir / "g.bin");
            break;
        }
        // Messages read "...g.s:LINE: Error: ..."; each form takes two lines.
        for (size_t at = 0; (at = r.err.find("g.s:", at)) != std::string::npos;) {
            at += 4;
            size_t end = at;
            while (end < r.err.size() && isdigit(uint8_t(r.err[end]))) ++end;
            if (end > at && r.err.compare(end, 9, ": Error: ") == 0)
                rejected.insert(size_t(std::stoul(r.err.substr(at, end - at)) - 1) / 2);
        }
        ASSERT_EQ(attempt, 0) << r.err;
    }
    // Ensures that every form has a full 16-byte slot even when the binary ends early.
    gnu_text.resize(forms.size() * 16, '\0');

    size_t compared = 0, stated = 0;
    std::set<std::string> used;
    for (size_t i = 0; i < forms.size(); ++i) {
        std::string mine = hex(slot(our_text, i));
        // Stated bytes take precedence over GNU output and are padded with '0' to 32 hex digits,
        // one full slot.
        auto sp = specified.find(forms[i]);
        std::string expected;
        if (sp != specified.end()) {
            expected = sp->second;
            expected.resize(32, '0');
            used.insert(forms[i]);
            ++stated;
        } else if (rejected.count(i)) {
            ADD_FAILURE() << "GNU as rejects \"" << forms[i] << "\" and no bytes are stated; ours: " << mine;
            continue;
        } else {
            expected = hex(slot(gnu_text, i));
            ++compared;
        }
        EXPECT_EQ(mine, expected) << forms[i];
    }
    // Only the 68000 run may use stated bytes. There, every stated entry must match a generated
    // form, and compared forms must outnumber stated ones by more than three to one; for example,
    // 100 stated need at least 301 compared.
    if (!allow_stated) {
        EXPECT_EQ(stated, 0u);
        return;
    }
    for (const auto &[form, bytes] : specified)
        EXPECT_TRUE(used.count(form)) << "stated form not generated: " << form;
    EXPECT_GT(compared, stated * 3);
}

TEST(GnuCompare, EveryFormMatchesOrIsSpecified) {
    // The test is skipped rather than failed when the cross assembler or objcopy is not installed.
    if (!qltest::have_program("m68k-linux-gnu-as") || !qltest::have_program("m68k-linux-gnu-objcopy"))
        GTEST_SKIP() << "m68k-linux-gnu-as not installed";
    std::vector<std::string> forms = all_forms(form_rows());
    // The lower bound fails the test if the table yields far fewer forms than it should.
    ASSERT_GT(forms.size(), 800u);
    compare_with_gnu(forms, "-m68000", true);
}

// The 32-bit multiply and divide and EXTB, as GNU as encodes them for the
// 68020, including the addressing modes whose extension words follow the
// second operation word.
TEST(GnuCompare, Forms68020Match) {
    if (!qltest::have_program("m68k-linux-gnu-as") || !qltest::have_program("m68k-linux-gnu-objcopy"))
        GTEST_SKIP() << "m68k-linux-gnu-as not installed";
    std::vector<std::string> forms = all_forms(form_rows_68020());
    ASSERT_GT(forms.size(), 50u);
    compare_with_gnu(forms, "-m68020", false);
}

// fmove, the arithmetic, fcmp, ftst, fneg, fabs in every format and
// addressing-mode class, and fmovem to and from memory, as GNU as encodes
// them for the 68040.
TEST(GnuCompare, FloatingPointFormsMatch) {
    if (!qltest::have_program("m68k-linux-gnu-as") || !qltest::have_program("m68k-linux-gnu-objcopy"))
        GTEST_SKIP() << "m68k-linux-gnu-as not installed";
    std::vector<std::string> forms = all_forms(form_rows_fpu());
    ASSERT_GT(forms.size(), 500u);
    compare_with_gnu(forms, "-m68040", false);
}

} // namespace
