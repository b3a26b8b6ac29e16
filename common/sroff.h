// SROFF, the Sinclair Relocatable Object File Format: the one set of
// definitions that the assembler writes and the linker reads.
//
// A module is a byte stream. Every byte other than 0xFB is a data byte for the
// current location of the current section; 0xFB introduces a directive whose
// code follows (0xFB 0xFB is a data byte 0xFB). Numbers are big-endian; a
// string is a length byte and that many characters. Files hold one or more
// modules; a library is such a file with many modules and no index.
#pragma once
#include <cstdint>

namespace sroff {

constexpr uint8_t ESCAPE = 0xFB;

// Directive codes (the byte after 0xFB).
enum directive : uint8_t {
    D_SOURCE = 0x01,   // string: module name; starts a module
    D_COMMENT = 0x02,  // string; shown in the link listing
    D_ORG = 0x03,      // 32-bit address; rejected by the linker
    D_SECTION = 0x04,  // 16-bit section id
    D_OFFSET = 0x05,   // 32-bit offset within this module's part of the section
    D_XDEF = 0x06,     // string name; 32-bit value; 16-bit section id (0 absolute)
    D_XREF = 0x07,     // 32-bit constant; trunc byte; 1..10 (op byte, 16-bit id); 0xFB
    D_DEFINE = 0x10,   // 16-bit id; string name
    D_COMMON = 0x12,   // 16-bit section id; part overlays the others at section start
    D_END = 0x13,      // ends the module
    D_DATA_FB = 0xFB,  // a data byte 0xFB
};

// Ids: 1..1499 external symbols, 0 absolute / location of the reference,
// -1..-29 sections.
constexpr int MAX_SYMBOL_ID = 1499;
constexpr int MIN_SECTION_ID = -29;

// Section ids as the assembler writes them.
constexpr int16_t SECT_TEXT = -1;
constexpr int16_t SECT_DATA = -2;
constexpr int16_t SECT_UDATA = -3;

// XREF truncation byte.
constexpr uint8_t TRUNC_SIZE_MASK = 0x07;  // field size: 1, 2 or 4
constexpr uint8_t TRUNC_SIGNED = 0x08;     // range-check as signed
constexpr uint8_t TRUNC_ASM = 0x10;        // set by the assembler, ignored by the linker
constexpr uint8_t TRUNC_PCREL = 0x20;      // subtract the field's own position
constexpr uint8_t TRUNC_RUNTIME = 0x40;    // enters the executable's relocation table

// XREF operand operators.
constexpr uint8_t OP_PLUS = 0x2B;
constexpr uint8_t OP_MINUS = 0x2D;
constexpr int MAX_XREF_OPERANDS = 10;

} // namespace sroff
