// vonk on one preprocessed C source: the first byte chooses the options
// (-O, a 68020 or 68040 target), the rest is the source.
#include "fork_harness.h"
#include "backend68k.h"
#include "vonk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    fuzz::setup();
    uint8_t mode = data[0];
    fuzz::write_file(fuzz::work_dir + "/in.i", data + 1, size - 1);
    return fuzz::run_child(10, [&] {
        const char *target = (mode & 2) ? ((mode & 4) ? "-target=68040" : "-target=68020") : "-target=68000";
        fuzz::args a{"vonk", (mode & 1) ? "-O" : "-warn=8", target, "in.i", "out.s"};
        vonk::compiler_main(a.argc(), a.argv(), &vonk::m68k_backend);
    });
}
