// The command line, the input order, library directories, response files,
// the buffers and the listings.
#include "link_fixture.h"

using namespace lunk_test;

namespace {

constexpr int16_t TEXT = sroff::SECT_TEXT, DATA = sroff::SECT_DATA;

// Wraps the given bytes as the TEXT contents of a module that carries the assembler's header;
// data() doubles any escape byte, so the text reaches the image unchanged.
std::string text_module(const std::string &name, const std::string &text) {
    return sroff_builder().module(name).section(TEXT).data(text).end().bytes;
}

// Emits a single four-byte relocated field at the start of TEXT, holding the address of the symbol
// that id 2 names. The module therefore takes 4 bytes of TEXT, and the next module starts at
// offset 4.
std::string referring_module(const std::string &name, const std::string &ref) {
    return sroff_builder().module(name).define(2, ref).section(TEXT).xref(0, REL_L, {{'+', 2}}).end().bytes;
}

// Exports the symbol at offset 0 of its TEXT and fills that TEXT with the module name itself.
// Where the name turns up in the image shows where the linker placed the module, for example "mx"
// at 8.
std::string defining_module(const std::string &name, const std::string &sym) {
    return sroff_builder().module(name).xdef(sym, 0, TEXT).section(TEXT).data(name).end().bytes;
}

// Each of three inputs names no object file: an empty command line, options alone, or a response
// file that holds only blanks and tabs. Each one must give status 241 and write no executable.
TEST(LunkOptions, NoFilesSpecified) {
    link_dir d;
    d.put("empty.lst", " \n\t ");
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"-lm", "-M"}, {"@empty.lst"}}) {
        auto r = d.lunk(args);
        EXPECT_EQ(r.status, 241);
        EXPECT_EQ(r.out, "No files specified\n");
    }
    EXPECT_FALSE(d.exists("a_out"));
}

TEST(LunkOptions, InvalidOptionIsReportedAndTheLinkGoesOn) {
    link_dir d;
    d.put("m.o", text_module("m.o", "MM"));
    // Unknown options, a lone "-" among them, are each reported on the standard error in
    // command-line order. None of them stops the link, and m.o is still linked.
    auto r = d.lunk({"-Q", "m.o", "-Mx", "-BUFPx", "-", "-Vv", "-SYM", "-sym"});
    EXPECT_EQ(r.status, 0);
    // The size line follows the option errors; 58 is printed again in hex as 3a.
    EXPECT_EQ(r.err, "Invalid Option: '-Q'\nInvalid Option: '-Mx'\nInvalid Option: '-BUFPx'\n"
                     "Invalid Option: '-'\nInvalid Option: '-Vv'\nInvalid Option: '-SYM'\n"
                     "Invalid Option: '-sym'\na_out: dataspace 58 (3a)\n");
    // The trailer is kept: "-SYM" is not "-S".
    EXPECT_EQ(hex(d.read("a_out")), hex("MM" + std::string(8, '\0') + "XTcc" + be32(58)));
}

// "%..." and "=..." are options of the programs' run-time environment that
// the driver gives to every phase: they are not object files.
TEST(LunkOptions, RuntimeEnvironmentWordsAreNeitherOptionsNorInputs) {
    link_dir d;
    d.put("m.o", text_module("m.o", "MM"));
    auto r = d.lunk({"%200k", "m.o", "=8k"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "a_out: dataspace 58 (3a)\n");
    EXPECT_EQ(d.read("a_out").substr(0, 2), "MM");
    // With only environment words left there is still no input, so the result is the same as an
    // empty command line.
    r = d.lunk({"%200k", "=8k"});
    EXPECT_EQ(r.status, 241);
    EXPECT_EQ(r.out, "No files specified\n");
}

TEST(LunkOptions, UndefinedSymbolsInAlphabeticalOrderFailTheLink) {
    link_dir d;
    sroff_builder m;
    m.module("m.o").define(2, "zeta").define(3, "Alpha").define(4, "mid").section(TEXT);
    // Three references, one per defined id, each a four-byte field in TEXT.
    m.xref(0, REL_L, {{'+', 2}}).xref(0, REL_L, {{'+', 3}}).xref(0, REL_L, {{'+', 4}}).end();
    d.put("m.o", m.bytes);
    // An executable of an earlier link does not stay behind either.
    d.put("a_out", "old");
    auto r = d.lunk({"m.o"});
    EXPECT_EQ(r.status, 1);
    // The names go to the standard output and the count to the standard error.
    EXPECT_EQ(r.out, "Undefined Symbol: 'Alpha'\nUndefined Symbol: 'mid'\nUndefined Symbol: 'zeta'\n");
    EXPECT_EQ(r.err, "Undefined Symbols:        3\n");
    EXPECT_FALSE(d.exists("a_out"));
}

// Names match without regard to case; an undefined one is named as the
// first module that refers to it wrote it.
TEST(LunkOptions, UndefinedSymbolAsFirstWritten) {
    link_dir d;
    sroff_builder m, n;
    m.module("m.o").define(2, "getValue").section(TEXT).xref(0, REL_L, {{'+', 2}}).end();
    n.module("n.o").define(2, "GETVALUE").define(3, "_Other").section(TEXT);
    n.xref(0, REL_L, {{'+', 2}}).xref(0, REL_L, {{'+', 3}}).end();
    d.put("m.o", m.bytes);
    d.put("n.o", n.bytes);
    auto r = d.lunk({"m.o", "n.o"});
    EXPECT_EQ(r.status, 1);
    // GETVALUE in n.o matches getValue in m.o, so the symbol is reported once, in m.o's spelling,
    // and _Other is listed after it.
    EXPECT_EQ(r.out, "Undefined Symbol: 'getValue'\nUndefined Symbol: '_Other'\n");
}

TEST(LunkOptions, MapListingAndSymbolTable) {
    link_dir d;
    sroff_builder m;
    // VERSION is defined in section id 0, and the symbol table lists it with no section name.
    m.module("main.o").xdef("main", 0, TEXT).xdef("VERSION", 3, 0).define(2, "printf");
    // TEXT takes 8 bytes, "NOPS" plus the four-byte field, and DATA takes 2. That gives the map's
    // DATA start of 8 and a program length of A.
    m.section(TEXT).data("NOPS").xref(0, REL_L, {{'+', 2}}).section(DATA).data("DA").end();
    d.put("main.o", m.bytes);
    auto r = d.lunk({"-MS", "-Oprog", "main.o"});
    EXPECT_EQ(r.status, 1);   // printf is undefined; the listing is complete all the same
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Undefined Symbols:        1\n");
    EXPECT_FALSE(d.exists("prog"));
    // The map is written in full, uppercase symbol names included, even though the link fails and
    // no executable is left.
    EXPECT_EQ(d.read("prog.MAP"),
        "lunk v1.00  QL 68000 SROFF Linker\n"
        "crt         :\n"
        "main.o      :     TEXT=00000008     DATA=00000002\n"
        "\n"
        "---------------------------\n"
        "SECTION      START   LENGTH\n"
        "---------------------------\n"
        "TEXT             0        8\n"
        "DATA             8        2\n"
        "---------------------------\n"
        "Program length   =        A\n"
        "Relocation table =        5\n"
        "--------------------\n"
        "Memory Usage     =       0%\n"
        "Buffer Usage     =       0%\n"
        "--------------------\n"
        "Undefined Symbol: 'printf'\n"
        "\n"
        "Symbol Table:\n"
        "-------------\n"
        "MAIN                 00000000*            TEXT          main.o\n"
        "PRINTF               undefined\n"
        "VERSION              00000003*                               main.o\n"
        "\n"
        "Undefined Symbols:        1\n"
        "\n"
        "Link completed\n");
}

TEST(LunkOptions, ModuleLineHoldsFourEntriesThenGroupsOfFive) {
    link_dir d;
    sroff_builder m;
    m.module("many.o");
    const char *names[] = {"TEXT", "C2", "C3", "C4", "C5", "DATA", "BSS"};
    // Seven sections with ids -1 to -7 are named here, overriding the header's names, and filled
    // with 1 to 7 bytes.
    for (int i = 0; i < 7; ++i) m.define(int16_t(-1 - i), names[i]);
    for (int i = 0; i < 7; ++i) m.section(int16_t(-1 - i)).data(std::string(size_t(i + 1), 'x'));
    d.put("many.o", m.end().bytes);
    // Lowercase "-m" writes the map next to the default output, as a_out.MAP.
    auto r = d.lunk({"-m", "many.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string map = d.read("a_out.MAP");
    // Each section length is rounded up to an even count: 1→2, 3→4, 5→6, 7→8. The first line holds
    // four entries and the next holds the remaining three; that line would take five.
    EXPECT_NE(map.find("\nmany.o      :     TEXT=00000002       C2=00000002       C3=00000004       C4=00000004\n"
                       "       C5=00000006     DATA=00000006      BSS=00000008\n"),
              std::string::npos) << map;
}

TEST(LunkOptions, VerboseListsOnTheStandardOutput) {
    link_dir d;
    d.put("m.o", sroff_builder().module("m.o").comment("hello").section(TEXT).data("MM").end().bytes);
    // "-v" sends the listing to the standard output; the banner and "Link completed" still go to
    // the standard error.
    auto r = d.lunk({"-v", "-N", "m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "lunk v1.00  QL 68000 SROFF Linker\n\nLink completed\n");
    // The module's COMMENT directive appears in the listing ahead of the section table.
    EXPECT_EQ(r.out.rfind("COMMENT: hello\n\n---------------------------\nSECTION      START   LENGTH\n", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("TEXT             0        2\n"), std::string::npos);
    EXPECT_FALSE(d.exists("a_out"));   // "-N"

    // Without a listing a COMMENT is not shown.
    r = d.lunk({"m.o"});
    EXPECT_EQ(r.out, "");
}

TEST(LunkOptions, LibrariesTakeTheirPlaceInTheInputList) {
    link_dir d;
    // crt.o refers to x; libm.a defines x and y; main.o refers to y. libm is
    // searched before main.o is read, so only x comes from it.
    d.put("crt.o", referring_module("crt", "x"));
    d.put("libm.a", defining_module("mx", "x") + defining_module("my", "y"));
    d.put("main.o", referring_module("main.o", "y"));
    auto r = d.lunk({"-Oprog", "-MS", "-lm", "main.o"});
    EXPECT_EQ(r.status, 1);
    std::string map = d.read("prog.MAP");
    EXPECT_NE(map.find("Undefined Symbol: 'y'\n"), std::string::npos) << map;
    // The 4-byte field of crt.o occupies 0-3, so mx, the only library member loaded, starts at 4.
    EXPECT_NE(map.find("\nX                    00000004             TEXT              mx\n"), std::string::npos) << map;
    EXPECT_FALSE(d.exists("prog"));

    // Named after main.o, it satisfies both.
    r = d.lunk({"-Oprog", "main.o", "-lm"});
    EXPECT_EQ(r.out, "");
    // The order is crt.o 0-3 and main.o 4-7, then mx at 8 and my at 10, so crt's field holds 8 and
    // main's holds 10.
    EXPECT_EQ(d.read("prog").substr(0, 12), be32(8) + be32(10) + "mxmy");
}

TEST(LunkOptions, LibraryDirectoriesInOrderAtMostNine) {
    link_dir d;
    std::vector<std::string> args;
    for (int i = 1; i <= 10; ++i) {
        std::string dir = d.path("dir" + std::to_string(i));
        std::filesystem::create_directories(dir);
        // Each directory is given with its trailing separator, in order dir1 to dir10.
        args.push_back("-L" + dir + "/");
    }
    d.put("dir10/crt.o", text_module("crt10", "10"));
    d.put("m.o", text_module("m.o", "MM"));
    args.push_back("m.o");
    // Not in the first nine: the default directory's crt.o is used.
    auto r = d.lunk(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.read("a_out").substr(0, 2), "MM");
    // One of the first nine wins over the default directory.
    d.put("dir9/crt.o", text_module("crt9", "09"));
    r = d.lunk(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // crt9's "09" comes first, ahead of m.o's bytes, showing that it replaced the default crt.o.
    EXPECT_EQ(d.read("a_out").substr(0, 4), "09MM");
}

TEST(LunkOptions, DefaultDirectoryFromQllibWithSeparatorAdded) {
    link_dir d;
    // An empty libc.a is enough for the implicit library to open. QLLIB below names the directory
    // without a trailing separator.
    d.put("lib/crt.o", text_module("crt", "LC"));
    d.put("lib/libc.a", "");
    d.put("m.o", text_module("m.o", "MM"));
    auto r = d.lunk({"m.o"}, {"QLLIB=" + d.path("lib")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.read("a_out").substr(0, 4), "LCMM");
    // Found nowhere in the directories: the name is opened as given.
    r = d.lunk({"m.o"}, {"QLLIB=" + d.path("nowhere")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.read("a_out").substr(0, 2), "MM");
}

TEST(LunkOptions, MissingInputFile) {
    link_dir d;
    auto r = d.lunk({"missing.o"});
    // A missing object fails with status 255, and the message goes to the standard output.
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Cannot open binary file: 'missing.o'\n");
    d.put("m.o", text_module("m.o", "MM"));
    // libc.a is opened even though the command line never names it. Removing it from the directory
    // makes that implicit input fail the same way.
    d.remove("libc.a");
    r = d.lunk({"m.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Cannot open binary file: 'libc.a'\n");
}

TEST(LunkOptions, ResponseFileWordsAreObjectFiles) {
    link_dir d;
    d.put("a.o", text_module("a.o", "AA"));
    d.put("b.o", text_module("b.o", "BB"));
    d.put("c.o", text_module("c.o", "CC"));
    d.put("list", "a.o\n  b.o\t\n");
    // The response file's words, split by spaces, tabs and newlines, take the place of "@list".
    // c.o is named twice and is linked twice: CC AA BB CC.
    auto r = d.lunk({"c.o", "@list", "c.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.read("a_out").substr(0, 8), "CCAABBCC");

    // A word that starts with "-" inside a response file is not an option; it is taken as a file
    // name.
    d.put("list", "a.o -Q\n");
    r = d.lunk({"@list"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Cannot open binary file: '-Q'\n");

    // A response file that cannot be opened is a fatal error 12, reported on the standard error.
    r = d.lunk({"@nolist"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "lunk: Error 12\nlink file error\n");
}

TEST(LunkOptions, ResponseFileNamingItself) {
    link_dir d;
    // The word "self" names the response file itself, so that file is read as an object. Its first
    // byte is not valid SROFF, hence error 2 at position 1.
    d.put("self", "self");
    auto r = d.lunk({"@self"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "lunk: Error  2\nError in binary file\n(file='self', position = 1 (1))\n");
    // "@self" inside a response file is a plain file name, not another response file.
    d.put("self", "@self");
    r = d.lunk({"@self"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Cannot open binary file: '@self'\n");
}

TEST(LunkOptions, BufferSizes) {
    link_dir d;
    // 52428 bytes of image and 8 of table: 10% of 512 KB.
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).zeros(52428).end().bytes);
    auto r = d.lunk({"-V", "-BUFP512", "m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Memory Usage     =      10%\n"), std::string::npos) << r.out;
    // 1000 bytes of image and 8 of table: 50% of 2016 bytes.
    d.put("m.o", sroff_builder().module("m.o").section(TEXT).zeros(1000).end().bytes);
    // The option is accepted in lowercase as well. 1000 + 8 = 1008 bytes, exactly half of 2016.
    r = d.lunk({"-V", "-bufp2016", "m.o"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Memory Usage     =      50%\n"), std::string::npos) << r.out;
    // A data byte beyond the program memory.
    r = d.lunk({"-BUFP999", "m.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "lunk: Error  1\nProgram memory too small\nuse -bufp option to increase size\n");
    // Sizes that cannot be allocated.
    for (const char *opt : {"-BUFP4294967296", "-BUFL99999999999999999999"}) {
        r = d.lunk({opt, "m.o"});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.err.rfind("lunk: Error  0\nOut of memory\n", 0), 0u) << r.err;
    }
}

TEST(LunkOptions, MapFileThatCannotBeOpened) {
    link_dir d;
    d.put("m.o", text_module("m.o", "MM"));
    // The map's name is the -O name plus ".MAP", here in a directory that does not exist. The
    // failure is fatal with status 255.
    auto r = d.lunk({"-M", "-Onodir/prog", "m.o"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "Cannot open list_file 'nodir/prog.MAP' for writing\n");
}

} // namespace
