// Test programs for qlrun: 68000 assembly assembled by GNU as and wrapped into
// the QDOS executable layout (code, relocation table, "XTcc" trailer).
#pragma once
#include <cstdint>
#include <string>

namespace qlrun_test {

// Definitions and macros that every test source may use (QDOS keys, exit).
extern const std::string prelude;

bool have_gnu_as();

// Assembles source (prelude first) into flat code for the processor that GNU
// as's option cpu names (the 68000 by default); "" on failure, with the
// assembler's messages in error.
std::string assemble(const std::string &source, std::string &error, const std::string &cpu = "-m68000");

// Code followed by an empty relocation table and the trailer.
std::string executable(const std::string &code, uint32_t dataspace = 256);

} // namespace qlrun_test
