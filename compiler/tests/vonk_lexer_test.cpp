// The lexer in process: token codes and values, interning, look-ahead helpers
// and the buffer with very long tokens.
#include "getsym.h"
#include "vonk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vonk;

// A snapshot of the lexer's global token state after one read_token. pointer keeps the interned
// address so sharing can be checked by identity, not text.
struct token {
    token_code code = tk_none;
    std::uint32_t ival = 0;
    double rval = 0;
    std::string text;          // interned text (identifiers, keywords, strings)
    const char *pointer = nullptr;
};

// Reads every token of the source with the given option words; collects the
// tokens and the messages.
struct lexed {
    std::vector<token> tokens;
    std::string messages;
    int status = 0;           // status of a stopped run, else 0
    // current_line when reading stopped, whether at end of file or at a run_end.
    unsigned line_at_end = 0;
};

// Sets up and tears down the lexer's global state around one source text. Because the state is
// global, only one lexer_run may be alive at a time.
class lexer_run {
public:
    explicit lexer_run(const std::string &source, const std::vector<std::string> &options = {})
        : options_(options)
    {
        // Order matters: defaults first, then message and error counters reset, then option words
        // applied, and only then init_lexer. Messages go to a temporary file instead of a
        // terminal, and the source is written to another temporary file and rewound so the lexer
        // reads it from the start.
        set_default_settings();
        reset_message_state();
        error_count = 0;
        suppress_count = 0;
        current_file = "<stdin>";
        pool_mode = pool_global;
        msg_stream = std::tmpfile();
        in_stream = std::tmpfile();
        std::fwrite(source.data(), 1, source.size(), in_stream);
        std::rewind(in_stream);
        for (const std::string &o : options_)
            option_word(o.c_str());
        init_lexer();
    }
    // Releases the lexer and both pools, then closes the two temporary streams, so the next test
    // starts from empty pools.
    ~lexer_run()
    {
        release_lexer();
        pool_release_local();
        pool_release_global();
        std::fclose(in_stream);
        std::fclose(msg_stream);
    }
    // Collects tokens up to, but not including, tk_eof. A run_end thrown by the lexer, for example
    // when the error limit is reached, stops reading and its status is recorded. Tokens read
    // before it are kept.
    lexed all()
    {
        lexed result;
        try {
            for (read_token(); lastst != tk_eof; read_token())
                result.tokens.push_back(current());
        } catch (const run_end &end) {
            result.status = end.status;
        }
        result.line_at_end = current_line;
        result.messages = messages();
        return result;
    }
    // Text is taken only for identifiers, strings and the keyword codes from kw_char to kw_this.
    // String literals use token_length because escapes can put NUL bytes inside them. Other texts
    // are read as NUL-terminated. ival and rval are copied for every token, whatever its code.
    static token current()
    {
        token t;
        t.code = lastst;
        if (lastst == tk_id || lastst == tk_string || lastst == tk_wstring || (lastst >= kw_char && lastst <= kw_this)) {
            t.pointer = token_text;
            t.text = lastst == tk_string || lastst == tk_wstring ? std::string(token_text, token_length) : token_text;
        }
        t.ival = token_ival;
        t.rval = token_rval;
        return t;
    }
    // Flushes and rewinds before reading, so it returns every message written so far and can be
    // called more than once.
    std::string messages()
    {
        std::string text;
        std::fflush(msg_stream);
        std::rewind(msg_stream);
        for (int c; (c = std::fgetc(msg_stream)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

private:
    std::vector<std::string> options_;
};

// Uses a fresh lexer_run for each call, so options never carry over between calls.
lexed lex(const std::string &source, const std::vector<std::string> &options = {})
{
    lexer_run run(source, options);
    return run.all();
}

std::vector<token_code> codes(const lexed &l)
{
    std::vector<token_code> result;
    for (const token &t : l.tokens)
        result.push_back(t.code);
    return result;
}

// Reading past the end keeps returning tk_eof rather than failing, and the line stays 1 for an
// empty input.
TEST(VonkLexer, EmptyInputIsEndOfFileOnLineOne)
{
    lexer_run run("");
    read_token();
    EXPECT_EQ(lastst, tk_eof);
    EXPECT_EQ(current_line, 1u);
    read_token();
    EXPECT_EQ(lastst, tk_eof);
    EXPECT_EQ(run.messages(), "");
}

// The punctuators are listed in the same order as the token codes from tk_plus to tk_ellipsis, so
// the loop can build the expected list. "a<<=b>>c" checks that the longest operator is taken:
// "<<=" then ">>".
TEST(VonkLexer, Punctuators)
{
    lexed l = lex("+ - / % << >> == != < <= > >= = += -= *= /= %= ^= <<= >>= &= |= ++ -- ! ~ ? ^ -> . || && | & ; ] } ) [ { "
                  ", ( * : ... a<<=b>>c");
    std::vector<token_code> expected;
    for (int c = tk_plus; c <= tk_ellipsis; ++c)
        expected.push_back(static_cast<token_code>(c));
    for (token_code c : {tk_id, tk_shl_assign, tk_id, tk_shr, tk_id})
        expected.push_back(c);
    EXPECT_EQ(codes(l), expected);
    EXPECT_EQ(l.messages, "");
}

// Without -extension, "::" is two colons and "//" is two slashes followed by an identifier. With
// it, "::" is tk_scope and the line comment is skipped. ".." is reported and dropped. Block
// comments, including one spanning a newline, separate tokens, and a lone "/" remains tk_slash.
TEST(VonkLexer, ColonsCommentsAndDotsDependOnExtension)
{
    EXPECT_EQ(codes(lex("a::b // c\n")), (std::vector<token_code>{tk_id, tk_colon, tk_colon, tk_id, tk_slash, tk_slash, tk_id}));
    EXPECT_EQ(codes(lex("a::b // c\n", {"-extension=yes"})), (std::vector<token_code>{tk_id, tk_scope, tk_id}));
    lexed dots = lex("a..b");
    EXPECT_EQ(codes(dots), (std::vector<token_code>{tk_id, tk_id}));
    EXPECT_EQ(dots.messages, "\"<stdin>\", line 1: error: unexpected symbol '..' found\n");
    EXPECT_EQ(codes(lex("a/**/b/* x\n*/ /")), (std::vector<token_code>{tk_id, tk_id, tk_slash}));
}

// Default mode knows const, signed and volatile but not class, private, restrict, this or cdecl.
// -trad=yes drops const, signed and volatile as well. -extension with -topspeed adds the rest, but
// "new" stays an identifier. At -warn=8 "class" gives warning [7] and is still an identifier.
TEST(VonkLexer, KeywordTablesFollowTheOptions)
{
    const std::string source = "int const signed volatile class private restrict this cdecl new while";
    EXPECT_EQ(codes(lex(source)), (std::vector<token_code>{kw_int, kw_const, kw_signed, kw_volatile, tk_id, tk_id, tk_id,
                                                            tk_id, tk_id, tk_id, kw_while}));
    EXPECT_EQ(codes(lex(source, {"-trad=yes"})),
              (std::vector<token_code>{kw_int, tk_id, tk_id, tk_id, tk_id, tk_id, tk_id, tk_id, tk_id, tk_id, kw_while}));
    EXPECT_EQ(codes(lex(source, {"-extension=yes", "-topspeed=yes"})),
              (std::vector<token_code>{kw_int, kw_const, kw_signed, kw_volatile, kw_class, kw_private, kw_restrict,
                                       kw_this, kw_cdecl, tk_id, kw_while}));
    lexed warned = lex("class", {"-warn=8"});
    EXPECT_EQ(warned.messages, "\"<stdin>\", line 1: warning [7]: C++ keyword 'class' used\n");
    EXPECT_EQ(codes(warned), std::vector<token_code>{tk_id});
}

// The same text is interned once, so repeated identifiers and a string literal with the same text
// share one address, while different texts do not.
TEST(VonkLexer, InternedTextsAreShared)
{
    lexed l = lex("alpha beta alpha \"alpha\" printf");
    ASSERT_EQ(l.tokens.size(), 5u);
    EXPECT_EQ(l.tokens[0].pointer, l.tokens[2].pointer);
    EXPECT_NE(l.tokens[0].pointer, l.tokens[1].pointer);
    EXPECT_EQ(l.tokens[0].pointer, l.tokens[3].pointer);
    EXPECT_EQ(l.tokens[3].code, tk_string);
    EXPECT_EQ(l.tokens[4].text, "printf");
}

// Names entered before lexing are found again, so their tokens point at the very strings held in
// name_printf, name_sscanf, name_alloca and name_line.
TEST(VonkLexer, PreEnteredNamesArePointerEqual)
{
    lexer_run run("printf sscanf alloca line");
    const char *expected[] = {name_printf, name_sscanf, name_alloca, name_line};
    for (const char *name : expected) {
        read_token();
        EXPECT_EQ(lastst, tk_id);
        EXPECT_EQ(token_text, name);
    }
    // Equal texts of any length (even empty) compare equal.
    EXPECT_EQ(intern_text("", 0, false), intern_text("x", 0, false));
    // Passing true also looks the text up as a keyword. The last token read was an identifier, yet
    // lastst ends as kw_int afterwards.
    EXPECT_EQ(intern_text("int", 3, false), intern_text("int", 3, true));
    EXPECT_EQ(lastst, kw_int);
}

// The type is chosen by value, radix, suffix and -int. With 32-bit int, decimal 2147483648 becomes
// unsigned. Hex 0x80000000 becomes unsigned, or unsigned long with L. With -int=16, hex 0x8000
// becomes unsigned, while decimal 32768 skips unsigned and becomes long. Character constants are
// sign-extended from char, so '\377' is 0xFFFFFFFF, unless -uchar=yes gives 255. '\400' is out of
// range and yields 0.
TEST(VonkLexer, IntegerConstants)
{
    struct {
        const char *source;
        std::vector<std::string> options;
        token_code code;
        std::uint32_t value;
    } cases[] = {
        {"0", {}, tk_int_const, 0},
        {"123", {}, tk_int_const, 123},
        {"0777", {}, tk_int_const, 0777},
        {"0x1F", {}, tk_int_const, 0x1f},
        {"0XaBc", {}, tk_int_const, 0xabc},
        {"10L", {}, tk_long_const, 10},
        {"10u", {}, tk_uint_const, 10},
        {"10UL", {}, tk_ulong_const, 10},
        {"10lu", {}, tk_ulong_const, 10},
        {"2147483647", {}, tk_int_const, 2147483647u},
        {"2147483648", {}, tk_uint_const, 2147483648u},
        {"0x80000000", {}, tk_uint_const, 0x80000000u},
        {"0x80000000L", {}, tk_ulong_const, 0x80000000u},
        {"4294967295", {}, tk_uint_const, 4294967295u},
        {"0x8000", {"-int=16"}, tk_uint_const, 0x8000},
        {"32768", {"-int=16"}, tk_long_const, 32768},
        {"70000U", {"-int=16"}, tk_ulong_const, 70000},
        {"65535U", {"-int=16"}, tk_uint_const, 65535},
        {"70000", {"-int=16"}, tk_long_const, 70000},
        {"0x80000000", {"-int=16"}, tk_ulong_const, 0x80000000u},
        {"32767", {"-int=16"}, tk_int_const, 32767},
        {"'a'", {}, tk_int_const, 'a'},
        {"'\\n'", {}, tk_int_const, 10},
        {"'\\377'", {}, tk_int_const, 0xFFFFFFFFu},
        {"'\\377'", {"-uchar=yes"}, tk_int_const, 255},
        {"'\\xff'", {}, tk_int_const, 0xFFFFFFFFu},
        {"'\xe9'", {}, tk_int_const, 0xFFFFFFE9u},
        {"'\xe9'", {"-uchar=yes"}, tk_int_const, 0xE9},
        {"'\"'", {}, tk_int_const, '"'},
        {"'\\''", {}, tk_int_const, '\''},
        {"L'a'", {}, tk_wchar_const, 'a'},
        {"'\\400'", {}, tk_int_const, 0},
    };
    for (const auto &c : cases) {
        lexed l = lex(c.source, c.options);
        ASSERT_EQ(l.tokens.size(), 1u) << c.source;
        EXPECT_EQ(l.tokens[0].code, c.code) << c.source;
        EXPECT_EQ(l.tokens[0].ival, c.value) << c.source;
    }
}

// A second suffix letter or a non-octal digit starts a new token. "10LL" gives 10L then identifier
// L, "08" gives 0 then 8, and "1UU" gives 1U then U. "0x" with no digits yields 0 and reports the
// character after it, a space.
TEST(VonkLexer, SecondSuffixAndOctalDigitsStartNewTokens)
{
    lexed l = lex("10LL 08 0x 1UU");
    ASSERT_EQ(codes(l), (std::vector<token_code>{tk_long_const, tk_id, tk_int_const, tk_int_const, tk_int_const,
                                                 tk_uint_const, tk_id}));
    EXPECT_EQ(l.tokens[3].ival, 8u);
    EXPECT_EQ(l.tokens[4].ival, 0u);
    EXPECT_EQ(l.messages, "\"<stdin>\", line 1: error: unexpected symbol ' ' found\n");
}

// 1.5e-3 must equal 1.5 divided by ten three times, bit for bit, so the negative exponent is
// applied as repeated division. 1e1500 reports an error and yields 1.0, and a fraction of 6000
// nines rounds to exactly 1.0 instead of overflowing.
TEST(VonkLexer, FloatingConstants)
{
    const double scaled_down = 1.5 / 10.0 / 10.0 / 10.0;
    struct {
        const char *source;
        token_code code;
        double value;
    } cases[] = {
        {"1.5", tk_double_const, 1.5},
        {"1.5e-3", tk_double_const, scaled_down},
        {".25", tk_double_const, 0.25},
        {"0.5", tk_double_const, 0.5},
        {"0e0", tk_double_const, 0.0},
        {"3.", tk_double_const, 3.0},
        {"1e5", tk_double_const, 100000.0},
        {"2E+2", tk_double_const, 200.0},
        {"1.5f", tk_float_const, 1.5},
        {"2.0L", tk_ldouble_const, 2.0},
        {"1e1500", tk_double_const, 1.0},
    };
    for (const auto &c : cases) {
        lexed l = lex(c.source);
        ASSERT_EQ(l.tokens.size(), 1u) << c.source;
        EXPECT_EQ(l.tokens[0].code, c.code) << c.source;
        EXPECT_EQ(l.tokens[0].rval, c.value) << c.source;
    }
    EXPECT_EQ(lex("1e1500").messages, "\"<stdin>\", line 1: error: floating point constant expected\n");
    // A fraction with thousands of digits stays finite.
    lexed many = lex("0." + std::string(6000, '9'));
    ASSERT_EQ(many.tokens.size(), 1u);
    EXPECT_EQ(many.tokens[0].rval, 1.0);
}

TEST(VonkLexer, StringLiterals)
{
    lexed joined = lex("\"ab\" \"cd\"");
    ASSERT_EQ(joined.tokens.size(), 1u);
    EXPECT_EQ(joined.tokens[0].code, tk_string);
    EXPECT_EQ(joined.tokens[0].text, "abcd");

    lexed trad = lex("\"ab\" \"cd\"", {"-trad=yes"});
    ASSERT_EQ(codes(trad), (std::vector<token_code>{tk_string, tk_string}));
    EXPECT_EQ(trad.tokens[1].text, "cd");

    lexed escapes = lex("\"\\x\\0\\101\\t\\q\\\"\"");
    ASSERT_EQ(escapes.tokens.size(), 1u);
    EXPECT_EQ(escapes.tokens[0].text, std::string("\0\0A\tq\"", 6));

    lexed wide = lex("L\"ab\" \"c\" x");
    ASSERT_EQ(codes(wide), (std::vector<token_code>{tk_wstring, tk_id}));
    EXPECT_EQ(wide.tokens[0].text, "abc");

    lexed not_wide = lex("L\"ab\"", {"-trad=yes"});
    EXPECT_EQ(codes(not_wide), (std::vector<token_code>{tk_id, tk_string}));

    lexed keyword_text = lex("\"int\"");
    EXPECT_EQ(codes(keyword_text), std::vector<token_code>{tk_string});

    lexed across = lex("\"a\"\n# 9 \"x.c\"\n\"b\" @");
    ASSERT_EQ(codes(across), std::vector<token_code>{tk_string});
    EXPECT_EQ(across.tokens[0].text, "ab");
    EXPECT_EQ(across.messages, "\"x.c\", line 9: error: illegal character '@'\n");
}

TEST(VonkLexer, LineDirectivesAndPragmas)
{
    lexer_run run("a\n# 7 \"a.c\" 1 2\nb\n#line 20\nc\n#pragma warn=8\nd\n#pragma prefix=xy_\n");
    read_token();
    EXPECT_EQ(current_line, 1u);
    read_token();
    EXPECT_EQ(current_line, 7u);
    EXPECT_STREQ(current_file, "a.c");
    read_token();
    EXPECT_EQ(current_line, 20u);
    EXPECT_STREQ(current_file, "a.c");
    EXPECT_EQ(opt_warn, 3);
    read_token();
    EXPECT_EQ(opt_warn, 8);
    read_token();
    EXPECT_EQ(lastst, tk_eof);
    EXPECT_STREQ(opt_prefix, "xy_");
    EXPECT_EQ(run.messages(), "");
}

// Characters pack with the first one most significant. 'ab' is 0x61 << 8 | 0x62 = 0x6162, and
// '\377a' is 0xFF61, because the escaped byte is not sign-extended when packed. Each constant
// gives warning [6], visible at -warn=8.
TEST(VonkLexer, MultiCharacterConstantsPackBigEndian)
{
    lexed l = lex("int c = 'ab' + 'QLCC' + '\\377a';\n", {"-warn=8"});
    ASSERT_EQ(codes(l), (std::vector<token_code>{kw_int, tk_id, tk_assign, tk_int_const, tk_plus, tk_int_const,
                                                  tk_plus, tk_int_const, tk_semicolon}));
    EXPECT_EQ(l.tokens[3].ival, 0x6162u);
    EXPECT_EQ(l.tokens[5].ival, 0x514C4343u);
    EXPECT_EQ(l.tokens[7].ival, 0xFF61u);
    const std::string w = "\"<stdin>\", line 1: warning [6]: multi-character constant ";
    EXPECT_EQ(l.messages, w + "'ab' is possibly non-portable\n" + w + "'QLCC' is possibly non-portable\n" + w +
                              "'\\377a' is possibly non-portable\n");
}

// Five characters are too many: an error is reported, but an int constant is still produced so
// parsing can go on.
TEST(VonkLexer, CharacterConstantOfFiveCharactersIsTooLong)
{
    lexed l = lex("int c = 'abcde';\n");
    ASSERT_EQ(codes(l), (std::vector<token_code>{kw_int, tk_id, tk_assign, tk_int_const, tk_semicolon}));
    EXPECT_EQ(l.messages, "\"<stdin>\", line 1: error: character constant unterminated or too long\n");
}

// With -int=16, 'QL' fits int while three characters, 0x514C43, need long.
TEST(VonkLexer, FourCharacterConstantIsLongWith16BitInt)
{
    lexed l = lex("'QL' 'QLC'\n", {"-int=16"});
    ASSERT_EQ(codes(l), (std::vector<token_code>{tk_int_const, tk_long_const}));
    EXPECT_EQ(l.tokens[1].ival, 0x514C43u);
    EXPECT_EQ(l.messages, "");
}

// "#define" is not a handled directive: an error is reported and the rest of the line is lexed as
// ordinary tokens, without the '#'.
TEST(VonkLexer, UnknownDirectiveIsReadAsTokens)
{
    lexed l = lex("#define X 1\n");
    ASSERT_EQ(codes(l), (std::vector<token_code>{tk_id, tk_id, tk_int_const}));
    EXPECT_EQ(l.tokens[0].text, "define");
    EXPECT_EQ(l.messages, "\"<stdin>\", line 1: error: problem with pre-processor output\n");
}

// Each helper peeks past the current token without consuming it. label_test sees "lab" followed by
// a colon on the next line, scope_test sees "x" followed by "::", and access_test sees "private"
// followed by a colon. On "y" and "z" the helpers give false because no colon or "::" follows.
TEST(VonkLexer, LookAheadHelpersDoNotConsume)
{
    lexer_run run("lab \n  : x::y private: z", {"-extension=yes"});
    read_token();
    EXPECT_TRUE(label_test());
    EXPECT_EQ(lastst, tk_id);
    EXPECT_STREQ(token_text, "lab");
    read_token();
    EXPECT_EQ(lastst, tk_colon);
    EXPECT_EQ(current_line, 2u);
    read_token();
    EXPECT_TRUE(scope_test());
    EXPECT_FALSE(access_test());
    read_token();
    EXPECT_EQ(lastst, tk_scope);
    read_token();
    EXPECT_FALSE(scope_test());
    EXPECT_FALSE(label_test());
    read_token();
    EXPECT_EQ(lastst, kw_private);
    EXPECT_TRUE(access_test());
    read_token();
    EXPECT_EQ(lastst, tk_colon);
    read_token();
    EXPECT_FALSE(label_test());
    read_token();
    EXPECT_EQ(lastst, tk_eof);
}

// Returns the text of the current token's line without its newline, including the comment, and
// works for a last line with no newline.
TEST(VonkLexer, LineTextCopy)
{
    lexer_run run("int a;\n  long b; /* x */\nlast");
    read_token();
    EXPECT_STREQ(line_text_copy(), "int a;");
    read_token();
    read_token();
    read_token();
    EXPECT_EQ(lastst, kw_long);
    EXPECT_STREQ(line_text_copy(), "  long b; /* x */");
    read_token();
    read_token();
    read_token();
    EXPECT_STREQ(line_text_copy(), "last");
}

// A match consumes the token. A mismatch reports an error, counts it, and leaves the token in
// place. After end of file a mismatch throws run_end with status 1. Only one message is printed
// for the two failures.
TEST(VonkLexer, NeedToken)
{
    lexer_run run("( x");
    read_token();
    need_token(tk_lparen);
    EXPECT_EQ(lastst, tk_id);
    need_token(tk_semicolon);
    EXPECT_EQ(lastst, tk_id);
    EXPECT_EQ(error_count, 1);
    read_token();
    int status = -1;
    try {
        need_token(tk_semicolon);
    } catch (const run_end &end) {
        status = end.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(run.messages(), "\"<stdin>\", line 1: error: unexpected symbol 'x' found\n");
}

TEST(VonkLexer, VeryLongTokensAreReadWhole)
{
    std::string name(1 << 20, 'a');
    name[12345] = 'b';
    lexed id = lex("int " + name + ";\n");
    ASSERT_EQ(codes(id), (std::vector<token_code>{kw_int, tk_id, tk_semicolon}));
    EXPECT_EQ(id.tokens[1].text, name);

    std::string body(1 << 20, 'z');
    lexed str = lex("x = \"" + body + "\" \"!\";");
    ASSERT_EQ(codes(str), (std::vector<token_code>{tk_id, tk_assign, tk_string, tk_semicolon}));
    EXPECT_EQ(str.tokens[2].text, body + "!");

    lexed comment = lex("a /*" + body + "\n" + body + "*/ b\n@");
    EXPECT_EQ(codes(comment), (std::vector<token_code>{tk_id, tk_id}));
    EXPECT_EQ(comment.messages, "\"<stdin>\", line 3: error: illegal character '@'\n");
}

TEST(VonkLexer, ManyLinesKeepTheCount)
{
    std::string source;
    for (int i = 0; i < 50000; ++i)
        source += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    source += "@";
    lexed l = lex(source);
    EXPECT_EQ(l.tokens.size(), 50000u * 5);
    EXPECT_EQ(l.messages, "\"<stdin>\", line 50001: error: illegal character '@'\n");
    EXPECT_EQ(l.tokens[5 * 49999 + 3].ival, 49999u);
}

// Requests of 3 and 5 bytes both round up to pool_align, and the 10000-byte request is counted as
// a second global block. Allocations in pool_local, pool_code and through pool_alloc_items are
// counted as local blocks, so releasing the local pool leaves the global count untouched.
TEST(VonkPool, AllocatesAlignedMemoryInBlocks)
{
    pool_release_global();
    pool_release_local();
    EXPECT_EQ(pool_block_count(pool_global), 0);
    char *a = static_cast<char *>(pool_alloc_global(3));
    char *b = static_cast<char *>(pool_alloc_global(5));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % pool_align, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % pool_align, 0u);
    EXPECT_EQ(b - a, static_cast<std::ptrdiff_t>(pool_align));   // sizes rounded to the alignment, no further
    EXPECT_EQ(pool_block_count(pool_global), 1);
    char *big = static_cast<char *>(pool_alloc_global(10000));
    big[9999] = 1;
    EXPECT_EQ(pool_block_count(pool_global), 2);
    pool_mode = pool_local;
    pool_alloc(16);
    pool_mode = pool_global;
    EXPECT_EQ(pool_block_count(pool_local), 1);
    // The code and item pools are parts of the local pool: counted and released with it.
    pool_mode = pool_code;
    pool_alloc(16);
    pool_mode = pool_global;
    pool_alloc_items(40);
    EXPECT_EQ(pool_block_count(pool_local), 3);
    EXPECT_EQ(pool_block_count(pool_global), 2);
    pool_release_local();
    EXPECT_EQ(pool_block_count(pool_local), 0);
    EXPECT_EQ(pool_block_count(pool_global), 2);
    pool_release_global();
    EXPECT_EQ(pool_block_count(pool_global), 0);
}

// Arrays on big_allocator keep their contents as they grow past the size
// where storage comes from large pages, and give it back when they shrink.
TEST(VonkPool, BigArraysGrowAndShrink)
{
    // 3 million 4-byte elements pass through several reallocations. The probes at the start,
    // middle and end check that all contents were kept.
    std::vector<int32_t, big_allocator<int32_t>> v;
    for (int32_t i = 0; i < 3'000'000; ++i)
        v.push_back(i * 7);
    ASSERT_EQ(v.size(), 3'000'000u);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1'234'567], 1'234'567 * 7);
    EXPECT_EQ(v.back(), 2'999'999 * 7);
    // Shrinking to 10 elements must keep the first ones: v[9] = 9 * 7 = 63.
    v.resize(10);
    v.shrink_to_fit();
    EXPECT_EQ(v[9], 63);
}

// Every message number from 0 to 147 is checked against its range. For example, number 100 falls
// in 97..111 and so has level 4.
TEST(VonkMessageLevels, LevelOfEachRange)
{
    struct {
        int first, last, level;
    } ranges[] = {{0, 71, 0},     {72, 74, 1},    {75, 80, 2},    {81, 96, 3},
                  {97, 111, 4},   {112, 127, 5},  {128, 136, 6},  {137, 144, 7}, {145, 147, 8}};
    for (const auto &r : ranges)
        for (int n = r.first; n <= r.last; ++n)
            EXPECT_EQ(message_level(n), r.level) << n;
}

} // namespace
