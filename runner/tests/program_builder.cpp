/*
 * Builds test programs in two steps: assemble prefixes the source with the prelude, runs GNU as
 * and then objcopy in a temporary directory, and returns the flat bytes of the .text section.
 * executable then wraps those bytes as a QDOS program: an empty relocation table, the trailer
 * magic and a big-endian data-space size.
 */
#include "program_builder.h"

#include <bigendian.h>
#include <qdos.h>
#include <qdos_exec.h>
#include <run_tool.h>

namespace qlrun_test {

namespace {

// QDOS keys for GNU as from the shared lists, then the exit macros.
std::string make_prelude() {
    std::string p;
// Each key in the three lists becomes one ".equ name,value" line.
#define QDOS_EQU(name, value) p += "\t.equ " #name "," + std::to_string(value) + "\n";
    QDOS_MANAGER_KEYS(QDOS_EQU)
    QDOS_IO_ALLOC_KEYS(QDOS_EQU)
    QDOS_IO_KEYS(QDOS_EQU)
#undef QDOS_EQU
    p += R"(
	.macro exitd reg
	move.l \reg,d3
	moveq #-1,d1
	moveq #MT_FRJOB,d0
	trap #1
	.endm
	.macro exit code
	move.l #\code,d3
	moveq #-1,d1
	moveq #MT_FRJOB,d0
	trap #1
	.endm
	.text
)";
    return p;
}

} // namespace

const std::string prelude = make_prelude();

bool have_gnu_as() {
    return qltest::have_program("m68k-linux-gnu-as") && qltest::have_program("m68k-linux-gnu-objcopy");
}

std::string assemble(const std::string &source, std::string &error, const std::string &cpu) {
    qltest::temp_dir dir;
    qltest::write_file(dir / "p.s", std::string(prelude) + source + "\n");
    auto as = qltest::run({"m68k-linux-gnu-as", cpu, "--register-prefix-optional", "-o", dir / "p.o",
                           dir / "p.s"});
    if (as.status != 0) {
        error = as.err;
        return "";
    }
    // Only .text is kept, so test data must also live in .text, which the prelude leaves selected.
    auto oc = qltest::run({"m68k-linux-gnu-objcopy", "-O", "binary", "-j", ".text", dir / "p.o", dir / "p.bin"});
    if (oc.status != 0) {
        error = oc.err;
        return "";
    }
    return qltest::read_file(dir / "p.bin");
}

std::string executable(const std::string &code, uint32_t dataspace) {
    std::string f = code;
    // Pads odd code, for example 5 bytes to 6, so that the table and trailer start at even
    // offsets.
    if (f.size() & 1) f += '\0';
    f += std::string(qdos_exec::RELOC_EMPTY_SIZE, '\0');
    f += std::string(qdos_exec::TRAILER_MAGIC, qdos_exec::TRAILER_MAGIC_SIZE);
    be::append32(f, dataspace);
    return f;
}

} // namespace qlrun_test
