// Helpers for the assembler's tests: run tesk on a source text and read the
// SROFF module it wrote back into sections, symbols and relocations.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "run_tool.h"

namespace tesktest {

struct assembly {
    int status = -1;
    std::string err;
    bool object_written = false;
    std::string object;   // the raw module
};

// Assembles source (written to a.s in a fresh directory) with extra arguments.
assembly assemble(const std::string &source, const std::vector<std::string> &args = {});

struct xref {
    uint32_t offset;      // position of the field in its section
    uint32_t constant;
    uint8_t trunc;
    std::vector<std::pair<char, int16_t>> operands;
};

struct xdef {
    std::string name;
    uint32_t value;
    int16_t section;
};

// A module parsed back; fields of XREFs read as zero bytes in the section data.
struct module {
    bool ok = false;
    std::string error;
    std::string name;
    std::map<int16_t, std::string> sections;      // section id -> bytes
    std::map<int16_t, uint32_t> offsets;          // OFFSET records per section
    std::map<int16_t, std::vector<xref>> xrefs;
    std::map<int16_t, std::string> defines;       // id -> name
    std::vector<xdef> xdefs;
};

module parse_module(const std::string &bytes);

// Hex text of bytes, upper case, no separators: "4E75".
std::string hex(const std::string &bytes);

// The text bytes of a source assembled without errors, as hex ("" on failure).
std::string text_hex(const std::string &source, const std::vector<std::string> &args = {});

// The first line of a message printed for a source, with the status.
std::string first_message(const std::string &source, const std::vector<std::string> &args = {});

} // namespace tesktest
