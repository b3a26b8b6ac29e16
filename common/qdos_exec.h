// The QDOS executable as the linker writes it, the runner loads it and the
// start-up module walks it:
//
//   code and data          the program, linked for address 0; it begins with
//                          the job header: a branch over it, a long word, the
//                          word JOB_HEADER_FLAG, the job name (word length,
//                          characters)
//   relocation table       the offset of the first relocated long word
//                          (RELOC_FIRST_SIZE bytes, big-endian), then one byte
//                          per further field: its distance from the previous
//                          one (even, 2 to RELOC_MAX_DISTANCE), RELOC_SKIP to
//                          advance RELOC_SKIP_DISTANCE bytes without
//                          relocating, RELOC_END at the end. Without relocated
//                          fields the table is RELOC_EMPTY_SIZE zero bytes.
//   pad                    one zero byte to an even length
//   trailer                "XTcc" and the data space as a 32-bit big-endian
//                          number (TRAILER_SIZE bytes; left out by lunk -S)
//
// The relocation table lies where the uninitialised data begins; the start-up
// module relocates before it clears that data. The list below is written
// once: the constants here and the runtime's assembly include file
// (qdos_inc.cpp) both come from it.
#pragma once
#include <cstddef>
#include <cstdint>

#define QDOS_EXEC_FACTS(X)                                                                                             \
    X(JOB_HEADER_FLAG, 0x4AFB)                                                                                         \
    X(RELOC_FIRST_SIZE, 4)                                                                                             \
    X(RELOC_END, 0)                                                                                                    \
    X(RELOC_SKIP, 1)                                                                                                   \
    X(RELOC_SKIP_DISTANCE, 254)                                                                                        \
    X(RELOC_MAX_DISTANCE, 254)                                                                                         \
    X(RELOC_EMPTY_SIZE, 8)                                                                                             \
    X(TRAILER_SIZE, 8)

namespace qdos_exec {

#define QDOS_EXEC_CONSTANT(name, value) constexpr uint32_t name = value;
QDOS_EXEC_FACTS(QDOS_EXEC_CONSTANT)
#undef QDOS_EXEC_CONSTANT

constexpr char TRAILER_MAGIC[4] = {'X', 'T', 'c', 'c'};
constexpr size_t TRAILER_MAGIC_SIZE = sizeof TRAILER_MAGIC;

} // namespace qdos_exec
