// Entry point of the compiler vonk: one run with the 68000 code generator.
#include "backend68k.h"
#include "vonk.h"

int main(int argc, char **argv) { return vonk::compiler_main(argc, argv, &vonk::m68k_backend); }
