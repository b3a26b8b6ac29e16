// Links 2,000 modules of about 1 KB with 40 relocated fields each, first as
// object files named in a response file, then as one library searched in a
// single pass, and prints the median time and the throughput.
//
// Then the same program against GNU ld: a generator writes 2,000 modules as
// assembly twice, in tesk's syntax and in GNU as syntax; tesk and GNU as
// assemble them, and lunk and m68k-linux-gnu-ld link them, in paired runs.
// It prints the median CPU times and the median of the paired ratios, and
// lunk's time for a tenth of the modules, to show the time grows linearly.
//
// Usage: lunk_bench [path-to-lunk] [runs] [modules] [path-to-tesk]
#include "bigendian.h"
#include "sroff.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int module_count = 2000;

struct writer {
    std::string b;
    void dir(uint8_t c) { b += char(sroff::ESCAPE); b += char(c); }
    void str(const std::string &s) { b += char(s.size()); b += s; }
    void define(int16_t id, const std::string &name) { dir(sroff::D_DEFINE); be::append16(b, uint16_t(id)); str(name); }
    void xdef(const std::string &name, uint32_t v, int16_t id) {
        dir(sroff::D_XDEF); str(name); be::append32(b, v); be::append16(b, uint16_t(id));
    }
    void section(int16_t id) { dir(sroff::D_SECTION); be::append16(b, uint16_t(id)); }
    void xref(uint32_t c, int16_t id) {
        dir(sroff::D_XREF); be::append32(b, c); b += char(0x54); b += '+'; be::append16(b, uint16_t(id));
        b += char(sroff::ESCAPE);
    }
    void data(size_t n, unsigned seed) {
        for (size_t i = 0; i < n; ++i) {
            uint8_t v = uint8_t(seed * 31 + i * 7);
            b += char(v);
            if (v == sroff::ESCAPE) b += char(v);
        }
    }
};

// Module i: 30 fields in TEXT and 10 in DATA, referring to its own sections
// and to the next module's symbols; about 1 KB of SROFF.
std::string make_module(int i) {
    writer w;
    std::string n = std::to_string(i), next = std::to_string((i + 1) % module_count);
    w.dir(sroff::D_SOURCE); w.str("mod" + n + ".o");
    w.define(-1, "TEXT"); w.define(-2, "DATA"); w.define(-3, "UDATA");
    w.xdef("function_" + n, 0, -1);
    w.xdef("table_" + n, 0, -2);
    w.xdef("buffer_" + n, 0, -3);
    w.define(2, "function_" + next);
    w.define(3, "table_" + next);
    w.section(-1);
    for (int k = 0; k < 30; ++k) {
        w.data(18, unsigned(i + k));
        w.xref(uint32_t(k * 4), k % 3 == 0 ? 2 : (k % 3 == 1 ? -1 : -2));
    }
    w.section(-2);
    for (int k = 0; k < 10; ++k) {
        w.data(6, unsigned(i * 3 + k));
        w.xref(0, k % 2 ? 3 : -3);
    }
    w.section(-3);
    w.dir(sroff::D_OFFSET); be::append32(w.b, 64);
    w.dir(sroff::D_END);
    return w.b;
}

std::string make_crt() {
    writer w;
    w.dir(sroff::D_SOURCE); w.str("crt");
    w.define(-1, "TEXT"); w.define(2, "function_0");
    w.section(-1); w.data(16, 1); w.xref(0, 2);
    w.dir(sroff::D_END);
    return w.b;
}

void write(const fs::path &p, const std::string &s) { std::ofstream(p, std::ios::binary) << s; }

// Module i of the assembled program, in tesk's syntax: 30 instructions with
// an address each (calls to the previous module, its own labels, the previous
// module's table) and a table of words and addresses; module 0 refers to
// nothing before it, so the first n modules make a whole program.
std::string assembly_module(int i) {
    std::string s, n = std::to_string(i), prev = std::to_string(i > 0 ? i - 1 : 0);
    s += "\t.text\n\t.globl\t_f" + n + "\n_f" + n + ":\n";
    for (int k = 0; k < 30; ++k) {
        s += "\tmove.l\t#$" + std::to_string(100000 + k * 1234 + i) + ",d0\n\tadd.l\td1,d0\n";
        if (k % 3 == 0) s += "\tjsr\t_f" + prev + "\n";
        else if (k % 3 == 1) s += "\tlea\tL" + n + "_" + std::to_string(k) + ",a0\n";
        else s += "\tmove.l\t_t" + prev + ",d2\n";
        s += "L" + n + "_" + std::to_string(k) + ":\n";
    }
    s += "\trts\n\t.data\n\t.globl\t_t" + n + "\n_t" + n + ":\n";
    for (int k = 0; k < 10; ++k)
        s += "\t.dc.w\t" + std::to_string(k) + "\n\t.dc.l\t" + (k % 2 ? "_t" + prev : "_b" + n) + "\n";
    s += "\t.bss\n\t.globl\t_b" + n + "\n_b" + n + ":\t.ds.b\t64\n";
    return s;
}

// The same in GNU as syntax: "%" before registers, "0x" for "$".
std::string gnu_syntax(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool word_start = i == 0 || !(isalnum(uint8_t(s[i - 1])) || s[i - 1] == '_' || s[i - 1] == '.');
        if (c == '$') {
            out += "0x";
        } else if (word_start && (c == 'd' || c == 'a') && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' &&
                   (i + 2 == s.size() || !isalnum(uint8_t(s[i + 2])))) {
            out += '%';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// Runs a command (argv[0] looked up in PATH) in dir; returns its CPU time
// (user + system, seconds); exits on failure.
double cpu_run(const fs::path &dir, const std::vector<std::string> &args) {
    std::vector<char *> cargv;
    for (const auto &a : args) cargv.push_back(const_cast<char *>(a.c_str()));
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    std::string qllib = "QLLIB=" + dir.string() + "/";
    std::string path = std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
    char *envp[] = {qllib.data(), path.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, cargv[0], &fa, nullptr, cargv.data(), envp) != 0) {
        fprintf(stderr, "cannot run %s\n", cargv[0]);
        exit(1);
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s failed with status %d\n", cargv[0], status);
        exit(1);
    }
    return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

double median_of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Assembles n modules (and a start-up module) with tesk and GNU as, then
// links them with lunk and GNU ld in paired runs.
void against_gnu_ld(const std::string &lunk, const std::string &tesk, int n, int runs) {
    fs::path dir = fs::temp_directory_path() / ("lunk_bench_gnu_" + std::to_string(getpid()));
    fs::create_directories(dir);
    write(dir / "crt.s", "\t.text\n\t.globl\tstart\nstart:\tjsr\t_f0\n\trts\n");
    write(dir / "gcrt.s", "\t.text\n\t.globl\t_start\n_start:\tjsr\t_f0\n\trts\n");
    write(dir / "libc.a", "");
    cpu_run(dir, {tesk, "crt.s", "-o", "crt.o"});
    cpu_run(dir, {"m68k-linux-gnu-as", "-m68000", "-o", "gcrt.eo", "gcrt.s"});
    std::string list;
    std::vector<std::string> ld_args{"m68k-linux-gnu-ld", "-o", "gprog", "gcrt.eo"};
    for (int i = 0; i < n; ++i) {
        std::string m = "m" + std::to_string(i);
        std::string src = assembly_module(i);
        write(dir / (m + ".s"), src);
        write(dir / (m + "_gnu.s"), gnu_syntax(src));
        cpu_run(dir, {tesk, m + ".s", "-o", m + ".o"});
        cpu_run(dir, {"m68k-linux-gnu-as", "-m68000", "-o", m + ".eo", m + "_gnu.s"});
        list += m + ".o\n";
        ld_args.push_back(m + ".eo");
        if (i + 1 == n / 10) write(dir / "tenth.lst", list);
    }
    write(dir / "all.lst", list);
    std::vector<double> ours, gnu, ratios, tenth;
    for (int r = 0; r < runs; ++r) {
        double a = cpu_run(dir, {lunk, "-Oprog", "@all.lst"});
        double b = cpu_run(dir, ld_args);
        ours.push_back(a);
        gnu.push_back(b);
        ratios.push_back(b / std::max(a, 1e-4));
        tenth.push_back(cpu_run(dir, {lunk, "-Oprog_tenth", "@tenth.lst"}));
    }
    printf("%d assembled modules (%ju bytes of executable): lunk %6.1f ms, GNU ld %6.1f ms CPU, "
           "GNU ld / lunk %5.2f (paired median)\n",
           n, uintmax_t(fs::file_size(dir / "prog")), median_of(ours) * 1e3, median_of(gnu) * 1e3, median_of(ratios));
    printf("lunk on %d modules %6.1f ms: ten times the modules take %.2f times the time\n", n / 10,
           median_of(tenth) * 1e3, median_of(ours) / std::max(median_of(tenth), 1e-4));
    fflush(stdout);
    if (!getenv("LUNK_BENCH_KEEP")) fs::remove_all(dir);
    else printf("modules and executables kept in %s\n", dir.c_str());
}

double run_once(const std::string &lunk, const fs::path &dir, const std::vector<std::string> &args) {
    std::vector<std::string> argv{lunk};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char *> cargv;
    for (auto &a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    std::string qllib = "QLLIB=" + dir.string() + "/";
    char *envp[] = {qllib.data(), nullptr};
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, lunk.c_str(), &fa, nullptr, cargv.data(), envp) != 0) {
        fprintf(stderr, "cannot run %s\n", lunk.c_str());
        exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&fa);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "lunk failed with status %d\n", status);
        exit(1);
    }
    return std::chrono::duration<double>(t1 - t0).count();
}

void measure(const char *what, const std::string &lunk, const fs::path &dir, const std::vector<std::string> &args,
             double input_bytes, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(run_once(lunk, dir, args));
    std::sort(t.begin(), t.end());
    double median = t[t.size() / 2];
    uintmax_t out = fs::file_size(dir / "a_out");
    printf("%-28s median %7.2f ms  min %7.2f ms  %7.1f MB/s  (input %.2f MB, executable %ju bytes)\n", what,
           median * 1e3, t.front() * 1e3, input_bytes / median / 1e6, input_bytes / 1e6, out);
    fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    std::string lunk = fs::absolute(argc > 1 ? argv[1] : LUNK_BIN).string();
    int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 9;
    if (argc > 3) module_count = std::max(1, atoi(argv[3]));
    fs::path dir = fs::temp_directory_path() / ("lunk_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);

    write(dir / "crt.o", make_crt());
    write(dir / "libc.a", "");
    std::string list, library;
    double bytes = 0, fields = 0;
    for (int i = 0; i < module_count; ++i) {
        std::string m = make_module(i);
        std::string name = "mod" + std::to_string(i) + ".o";
        write(dir / name, m);
        list += name + "\n";
        library += m;
        bytes += double(m.size());
        fields += 40;
    }
    write(dir / "objects.lst", list);
    write(dir / "libbig.a", library);
    write(dir / "main.o", make_crt());
    printf("%d modules, %.0f bytes each on average, %.0f relocated fields\n", module_count, bytes / module_count,
           fields);
    fflush(stdout);

    measure("object files:", lunk, dir, {"@objects.lst", "-BUFP16777216"}, bytes, runs);
    measure("one library, one pass:", lunk, dir, {"main.o", "-lbig", "-BUFP16777216"}, bytes, runs);
    measure("objects, map + symbols:", lunk, dir, {"-MS", "@objects.lst", "-BUFP16777216"}, bytes, runs);

    fs::remove_all(dir);

    std::string tesk = argc > 4 ? argv[4] : TESK_BIN;
    against_gnu_ld(lunk, fs::absolute(tesk).string(), module_count, runs);
    return 0;
}
