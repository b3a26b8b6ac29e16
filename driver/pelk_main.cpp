/*
 * Program entry: returns pelk_main's exit status for the command line.
 */
#include "pelk.h"

int main(int argc, char **argv) { return pelk::pelk_main(argc, argv); }
