/*
 * Hands the command line to zarn_main and exits with its status.
 */
#include "zarn.h"

int main(int argc, char **argv) { return zarn::zarn_main(argc, argv); }
