// Entry point of the compiler vonk.
#include "vonk.h"

int main(int argc, char **argv) { return vonk::compiler_main(argc, argv); }
