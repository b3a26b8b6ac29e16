// Writes the target runtime's assembly include file: every QDOS trap key,
// error code and executable-layout constant of qdos.h and qdos_exec.h as
// "NAME = value" lines that tesk reads. Run by the build; the file goes
// before each runtime source when it is assembled.
#include "qdos.h"
#include "qdos_exec.h"

#include <cstdio>

namespace qdos_inc {

void put(FILE *f, const char *name, long value) {
    if (value < 0)
        std::fprintf(f, "%s = %ld\n", name, value);
    else
        std::fprintf(f, "%s = $%lX\n", name, value);
}

} // namespace qdos_inc

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: qdos_inc output\n", stderr);
        return 1;
    }
    FILE *f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("; QDOS trap keys, error codes and executable layout (generated from common/qdos.h and\n"
               "; common/qdos_exec.h; do not edit)\n",
               f);
#define QDOS_INC_LINE(name, value) qdos_inc::put(f, #name, long(value));
    QDOS_MANAGER_KEYS(QDOS_INC_LINE)
    QDOS_IO_ALLOC_KEYS(QDOS_INC_LINE)
    QDOS_IO_KEYS(QDOS_INC_LINE)
    QDOS_OPEN_KEYS(QDOS_INC_LINE)
    QDOS_ERRORS(QDOS_INC_LINE)
    QDOS_EXEC_FACTS(QDOS_INC_LINE)
#undef QDOS_INC_LINE
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    if (std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
