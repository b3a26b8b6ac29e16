// lunk: links SROFF modules into a QDOS executable.
#include "lunk.h"

int main(int argc, char **argv) { return lunk::lunk_main(argc, argv); }
