#include "program_builder.h"

#include <bigendian.h>
#include <run_tool.h>

namespace qlrun_test {

const char *const prelude = R"(
	.equ MT_INF,0x00
	.equ MT_FRJOB,0x05
	.equ MT_SUSJB,0x08
	.equ MT_RCLCK,0x13
	.equ MT_ALCHP,0x18
	.equ MT_RECHP,0x19
	.equ IO_OPEN,0x01
	.equ IO_CLOSE,0x02
	.equ IO_DELET,0x04
	.equ IO_PEND,0x00
	.equ IO_FBYTE,0x01
	.equ IO_FLINE,0x02
	.equ IO_FSTRG,0x03
	.equ IO_SBYTE,0x05
	.equ IO_SSTRG,0x07
	.equ FS_POSAB,0x42
	.equ FS_POSRE,0x43
	.equ FS_HEADR,0x47
	.equ FS_LOAD,0x48
	.equ FS_SAVE,0x49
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
    auto oc = qltest::run({"m68k-linux-gnu-objcopy", "-O", "binary", "-j", ".text", dir / "p.o", dir / "p.bin"});
    if (oc.status != 0) {
        error = oc.err;
        return "";
    }
    return qltest::read_file(dir / "p.bin");
}

std::string executable(const std::string &code, uint32_t dataspace) {
    std::string f = code;
    if (f.size() & 1) f += '\0';
    f += std::string(8, '\0');
    f += "XTcc";
    be::append32(f, dataspace);
    return f;
}

} // namespace qlrun_test
