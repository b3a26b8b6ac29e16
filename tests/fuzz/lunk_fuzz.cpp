// lunk on one SROFF file: the first byte chooses how it is read, the rest is
// the file. Even: an object linked after the build's start-up module and
// before its C library (with a map and symbol table listing); odd: a library
// searched for the symbols the start-up module needs (linked twice, as
// start-up and object: a link of the multiply defined, which still reads
// everything).
#include "fork_harness.h"
#include "lunk.h"

#ifndef FUZZ_CRT
#error FUZZ_CRT names the start-up module of the build
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    fuzz::setup();
    bool library = data[0] & 1;
    fuzz::write_file(fuzz::work_dir + (library ? "/libfz.a" : "/in.o"), data + 1, size - 1);
    return fuzz::run_child(10, [&] {
        std::string crt = FUZZ_CRT;
        setenv("QLLIB", crt.substr(0, crt.rfind('/') + 1).c_str(), 1);
        if (library) {
            fuzz::args a{"lunk", "-S" + crt, crt, "-L./", "-lfz", "-Oout"};
            lunk::lunk_main(a.argc(), a.argv());
        } else {
            fuzz::args a{"lunk", "-S" + crt, "-MS", "-Oout", "in.o"};
            lunk::lunk_main(a.argc(), a.argv());
        }
    });
}
