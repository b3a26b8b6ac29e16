// Stands in for pelk, vonk, tesk and lunk in the driver's tests. Run under
// one of those names (or othercc, otherld), it appends one line to the file
// named by RECORD_LOG: its own name and its arguments, separated by tabs. A
// phase program checks that its input exists and writes its output file; the
// linker checks that every object file it was given exists.
//
// RECORD_FAIL=name:input makes the program called name fail with status 3
// (or RECORD_STATUS) when its first argument is input ("lunk:" fails the
// linker), after writing its output as a failing phase may do.
// RECORD_LIST=1 adds a line "#files:" with the names in the current
// directory and a line "#tmp:" with those in the driver's temporary
// directory under TMPDIR, to show which files exist while a phase runs.
// RECORD_FAIL compares the input's base name when it names no directory;
// with RECORD_SIGNAL=n the failing program dies by signal n instead.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string env(const char *name) {
    const char *v = getenv(name);
    return v ? v : "";
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// Sorted names in a directory.
std::vector<std::string> names_in(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "#files:" with the names in the current directory, then, when TMPDIR is
// set, "#tmp:" with the names in the directories below it (the driver's
// temporary directory).
std::string directory_listing() {
    std::string s = "#files:";
    for (const auto &n : names_in(".")) s += " " + n;
    const std::string tmp = env("TMPDIR");
    if (!tmp.empty()) {
        s += "\n#tmp:";
        for (const auto &d : names_in(tmp))
            for (const auto &n : names_in(tmp + "/" + d)) s += " " + n;
    }
    return s;
}

} // namespace

int main(int argc, char **argv) {
    std::string self = argv[0];
    self = self.substr(self.find_last_of('/') + 1);
    std::string line = self;
    for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
    line += "\n";
    if (env("RECORD_LIST") == "1") line += directory_listing() + "\n";
    if (FILE *log = fopen(env("RECORD_LOG").c_str(), "a")) {
        fputs(line.c_str(), log);
        fclose(log);
    }

    const bool linker = self == "lunk" || self == "otherld";
    if (linker) {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a[0] != '-' && a.size() > 2 && a.compare(a.size() - 2, 2, ".o") == 0 && !exists(a)) {
                fprintf(stderr, "%s: missing input '%s'\n", self.c_str(), argv[i]);
                return 99;
            }
        }
    } else {
        if (argc < 3) {
            fprintf(stderr, "%s: needs input and output\n", self.c_str());
            return 98;
        }
        if (!exists(argv[1])) {
            fprintf(stderr, "%s: missing input '%s'\n", self.c_str(), argv[1]);
            return 99;
        }
        if (FILE *out = fopen(argv[2], "w")) {
            fprintf(out, "%s output from %s\n", self.c_str(), argv[1]);
            fclose(out);
        } else {
            fprintf(stderr, "%s: cannot write '%s'\n", self.c_str(), argv[2]);
            return 97;
        }
    }

    const std::string fail = env("RECORD_FAIL");
    const std::string first = argc > 1 && !linker ? argv[1] : "";
    const std::string first_base = first.substr(first.find_last_of('/') + 1);
    if (!fail.empty() && (fail == self + ":" + first || fail == self + ":" + first_base)) {
        const std::string sig = env("RECORD_SIGNAL");
        if (!sig.empty()) {
            signal(atoi(sig.c_str()), SIG_DFL);
            raise(atoi(sig.c_str()));
        }
        const std::string st = env("RECORD_STATUS");
        return st.empty() ? 3 : atoi(st.c_str());
    }
    return 0;
}
