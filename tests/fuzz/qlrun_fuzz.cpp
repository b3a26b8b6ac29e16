// qlrun on one QDOS executable, stopped after a few thousand instructions:
// the first byte chooses the processor (the own 68000 core, Unicorn's 68000,
// or a 68040 with its FPU), the rest is the file.
#include "fork_harness.h"

// qlrun's main (runner/main.cpp), built into this target under this name.
int qlrun_program_main(int argc, char **argv);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    fuzz::setup();
    uint8_t mode = data[0] % 3;
    fuzz::write_file(fuzz::work_dir + "/prog", data + 1, size - 1);
    return fuzz::run_child(10, [&] {
        fuzz::args a{"qlrun", "-l", "20000", "-t", "2", "-m", "64k", "-d", ".", "prog"};
        if (mode == 1) a = fuzz::args{"qlrun", "-u", "-l", "20000", "-t", "2", "-m", "64k", "-d", ".", "prog"};
        if (mode == 2) a = fuzz::args{"qlrun", "-c", "68040", "-l", "20000", "-t", "2", "-m", "64k", "-d", ".", "prog"};
        qlrun_program_main(a.argc(), a.argv());
    });
}
