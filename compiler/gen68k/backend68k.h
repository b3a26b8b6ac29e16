// The 68000 code generator's back-end table, selected by the program vonk.
#pragma once
#include "backend.h"

namespace vonk {

extern const backend_ops m68k_backend;

} // namespace vonk
