// Builds SROFF modules byte by byte for the linker's tests.
#pragma once
#include "bigendian.h"
#include "sroff.h"

#include <string>
#include <utility>
#include <vector>

namespace lunk_test {

// Every method appends to the bytes and returns the builder, so a module is written as one chain,
// in file order, closed by end().
struct sroff_builder {
    std::string bytes;

    // Every directive is the escape byte followed by its code.
    sroff_builder &directive(uint8_t code) {
        bytes += char(sroff::ESCAPE);
        bytes += char(code);
        return *this;
    }
    // The length is stored in a single byte ahead of the characters.
    sroff_builder &string_field(const std::string &s) {
        bytes += char(s.size());
        bytes += s;
        return *this;
    }
    sroff_builder &source(const std::string &name) { return directive(sroff::D_SOURCE).string_field(name); }
    sroff_builder &comment(const std::string &text) { return directive(sroff::D_COMMENT).string_field(text); }
    sroff_builder &org(uint32_t address) {
        directive(sroff::D_ORG);
        be::append32(bytes, address);
        return *this;
    }
    // The id is written as a big-endian 16-bit two's complement value, so -1 becomes FF FF.
    sroff_builder &section(int16_t id) {
        directive(sroff::D_SECTION);
        be::append16(bytes, uint16_t(id));
        return *this;
    }
    sroff_builder &common(int16_t id) {
        directive(sroff::D_COMMON);
        be::append16(bytes, uint16_t(id));
        return *this;
    }
    sroff_builder &offset(uint32_t v) {
        directive(sroff::D_OFFSET);
        be::append32(bytes, v);
        return *this;
    }
    // Layout: the name, then a 32-bit value, then the 16-bit section id.
    sroff_builder &xdef(const std::string &name, uint32_t value, int16_t id) {
        directive(sroff::D_XDEF).string_field(name);
        be::append32(bytes, value);
        be::append16(bytes, uint16_t(id));
        return *this;
    }
    // Layout: constant, truncation byte, then an operator character and a 16-bit id for each
    // operand, closed by one escape byte. For example, xref(0, REL_L, {{'+', 2}}) gives FB, code,
    // 00000000, 54, '+', 0002, FB.
    sroff_builder &xref(uint32_t constant, uint8_t trunc, const std::vector<std::pair<char, int>> &operands) {
        directive(sroff::D_XREF);
        be::append32(bytes, constant);
        bytes += char(trunc);
        for (auto [op, id] : operands) {
            bytes += op;
            be::append16(bytes, uint16_t(int16_t(id)));
        }
        bytes += char(sroff::ESCAPE);
        return *this;
    }
    // Unlike xdef, the id comes before the name.
    sroff_builder &define(int16_t id, const std::string &name) {
        directive(sroff::D_DEFINE);
        be::append16(bytes, uint16_t(id));
        return string_field(name);
    }
    sroff_builder &end() { return directive(sroff::D_END); }
    // Data bytes; 0xFB is doubled.
    sroff_builder &data(const std::string &d) {
        for (char c : d) {
            bytes += c;
            if (uint8_t(c) == sroff::ESCAPE) bytes += c;
        }
        return *this;
    }
    sroff_builder &zeros(size_t n) { return data(std::string(n, '\0')); }
    // The bytes are appended as they are, with no doubling of escape bytes.
    sroff_builder &raw(const std::string &r) {
        bytes += r;
        return *this;
    }
    // The header the assembler writes: SOURCE and the three section names.
    sroff_builder &module(const std::string &name) {
        return source(name).define(sroff::SECT_TEXT, "TEXT").define(sroff::SECT_DATA, "DATA").define(
            sroff::SECT_UDATA, "UDATA");
    }
};

// Truncation bytes as the assembler writes them: relocated, sizes 1, 2, 4.
constexpr uint8_t REL_L = 0x54, REL_W = 0x52;

} // namespace lunk_test
