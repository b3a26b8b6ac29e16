// tesk: assembles one 68000 source file into one SROFF object module.
#include "tesk.h"

int main(int argc, char **argv) { return tesk::run(argc, argv); }
