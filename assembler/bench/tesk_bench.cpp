// Benchmark: generates a 200,000-line 68000 source in tesk's syntax and the
// same program in GNU as syntax, assembles each several times and prints the
// median times and their ratio.
//
// usage: tesk_bench [tesk-path] [runs]
#include <algorithm>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef TESK_PATH
#define TESK_PATH "tesk"
#endif

namespace {

constexpr int LINES = 200000;

// One function of the generated program, in tesk syntax.
void function(std::string &s, int i, int &lines) {
    auto line = [&](const std::string &l) {
        if (lines < LINES) {
            s += l;
            s += '\n';
            ++lines;
        }
    };
    std::string n = std::to_string(i);
    // Straight-line work between labels: the program has about one symbol
    // per twenty lines, well inside the symbol table.
    auto block = [&](int k) {
        line("\tmove.l " + std::to_string(4 * k) + "(a6),d0");
        line("\tadd.l d0,d1");
        line("\tmove.w (a0)+,d2");
        line("\text.l d2");
        line("\tsub.l d2,d1");
        line("\tasl.l #2,d3");
        line("\tand.w #$ff,d3");
        line("\tmove.b 2(a0,d3.w),d4");
        line("\tor.l d1,d0");
        line("\teor.w d0,d2");
        line("\tmove.l #$12345678,-(sp)");
        line("\tlea 12(sp),sp");
        line("\tmuls d2,d0");
        line("\tswap d0");
        line("\tmovem.l d0-d2/a0,-(sp)");
        line("\tmovem.l (sp)+,d0-d2/a0");
    };
    line("\t.text");
    line("\t.globl f" + n);
    line("f" + n + ":");
    line("\tlink a6,#-16");
    line("\tmovem.l d2-d4/a2,-(sp)");
    line("\tmove.l 12(a6),a0");
    line("\tmoveq #0,d1");
    line("L" + n + "_1:");
    block(1);
    line("\tcmp.l #$1000,d1");
    line("\tblt L" + n + "_1");
    line("\tlea v" + n + ",a1");
    line("\tmove.l d1,(a1)");
    block(2);
    line("\tbtst #3,d2");
    line("\tbeq L" + n + "_2");
    line("\tmove.l d1,-(sp)");
    line("\tpea 100");
    line("\tjsr f" + std::to_string(i > 0 ? i - 1 : 0));
    line("\taddq.l #8,sp");
    block(3);
    line("L" + n + "_2:");
    block(4);
    line("\tsub.l #12345,d1");
    line("\tbne L" + n + "_1");
    line("\tmovem.l (sp)+,d2-d4/a2");
    line("\tunlk a6");
    line("\trts");
    line("\t.data");
    line("v" + n + ":\t.dc.l 1,2,3,$abcdef");
    line("\t.dc.w 10,20,30");
    line("\t.dc.b 1,2,3,4");
    line("\t.even");
    line("\t.bss");
    line("\t.ds.l 4");
}

// The same text in GNU as syntax: "%" before register names and "0x" for "$".
std::string to_gnu(const std::string &s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '$') {
            out += "0x";
            ++i;
            continue;
        }
        if (isalpha(uint8_t(c))) {
            size_t j = i;
            while (j < s.size() && (isalnum(uint8_t(s[j])) || s[j] == '_')) ++j;
            std::string w = s.substr(i, j - i);
            bool prev_ok = i == 0 || !(s[i - 1] == '.' || s[i - 1] == '\n');
            bool reg = (w.size() == 2 && (w[0] == 'd' || w[0] == 'a') && w[1] >= '0' && w[1] <= '7') || w == "sp";
            if (reg && prev_ok) out += '%';
            out += w;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

double time_command(const std::string &cmd) {
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) {
        fprintf(stderr, "command failed: %s\n", cmd.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    std::string tesk = argc > 1 ? argv[1] : TESK_PATH;
    int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    std::string src;
    int lines = 0;
    for (int i = 0; lines < LINES; ++i) function(src, i, lines);

    auto dir = std::filesystem::temp_directory_path() / ("tesk_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prog.s") << src;
    std::ofstream(dir / "prog_gnu.s") << to_gnu(src);

    std::string ours = "'" + tesk + "' '" + (dir / "prog.s").string() + "' -o '" + (dir / "prog.o").string() + "'";
    std::string gnu = "m68k-linux-gnu-as -m68000 -o '" + (dir / "prog_gnu.o").string() + "' '" +
                      (dir / "prog_gnu.s").string() + "'";
    std::vector<double> t_ours, t_gnu;
    for (int r = 0; r < runs; ++r) {
        t_ours.push_back(time_command(ours));
        t_gnu.push_back(time_command(gnu));
    }
    double mo = median(t_ours), mg = median(t_gnu);
    printf("source: %d lines, %zu bytes; %d runs each\n", LINES, src.size(), runs);
    printf("tesk:              median %8.1f ms\n", mo);
    printf("m68k-linux-gnu-as: median %8.1f ms\n", mg);
    printf("GNU as / tesk:     %.2f\n", mg / mo);
    if (!getenv("TESK_BENCH_KEEP")) std::filesystem::remove_all(dir);
    return mo < mg ? 0 : 2;
}
