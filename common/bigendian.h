// Big-endian readers and writers shared by the assembler, the linker and the
// runner. Every number in SROFF modules and QDOS executables is big-endian,
// whatever the host's byte order.
#pragma once
#include <cstdint>
#include <string>

namespace be {

inline uint16_t get16(const uint8_t *p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t get32(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void put16(uint8_t *p, uint32_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
inline void put32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}
inline void append16(std::string &s, uint32_t v) { s += char(v >> 8); s += char(v); }
inline void append32(std::string &s, uint32_t v) {
    s += char(v >> 24); s += char(v >> 16); s += char(v >> 8); s += char(v);
}

} // namespace be
