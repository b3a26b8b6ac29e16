// tesk on one assembly source: the first byte chooses the options (branch
// optimisation off, local symbols written), the rest is the source.
#include "fork_harness.h"
#include "tesk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    fuzz::setup();
    uint8_t mode = data[0];
    fuzz::write_file(fuzz::work_dir + "/in.s", data + 1, size - 1);
    return fuzz::run_child(10, [&] {
        fuzz::args a{"tesk", (mode & 1) ? "-N" : "-V", (mode & 2) ? "-L2" : "-8", "in.s", "-o", "out.o"};
        if (!(mode & 4)) a = fuzz::args{"tesk", (mode & 1) ? "-N" : "-V", "in.s", "-o", "out.o"};
        tesk::run(a.argc(), a.argv());
    });
}
