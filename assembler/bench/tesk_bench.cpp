// Benchmark: generates 68000 sources in tesk's syntax and the same programs
// in GNU as syntax, assembles each several times, pairing the runs, and
// prints the median CPU times, the median of the paired ratios and tesk's
// peak memory against the source size. Two programs of 200,000 lines: plain
// functions with few labels, and code shaped like compiler output (a label
// every few instructions, 40,000 conditional branches both ways, every
// addressing mode, data directives); the compiler-shaped one also at a
// tenth of the size, to show the time grows linearly.
//
// usage: tesk_bench [tesk-path] [runs]
#include <algorithm>
#include <sys/resource.h>
#include <sys/wait.h>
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

// Code shaped like the compiler's output: numbered labels every few
// instructions, a conditional branch to a label before or after it in every
// block (40,000 in 200,000 lines), every addressing mode, calls, and data
// of every width with addresses and differences.
std::string compiler_shaped(int max_lines) {
    std::string s;
    int lines = 0;
    auto line = [&](const std::string &l) {
        s += l;
        s += '\n';
        ++lines;
    };
    static const char *conds[] = {"beq", "bne", "blt", "bge", "bgt", "ble", "bhi", "bcs"};
    int label = 1;
    for (int f = 0; lines < max_lines; ++f) {
        std::string fn = "_f" + std::to_string(f);
        line("\t.text");
        line("\t.globl\t" + fn);
        line(fn + ":");
        line("\tlink\ta6,#-20");
        line("\tmovem.l\td3-d7/a2-a5,-(sp)");
        int first = label;
        for (int b = 0; b < 20; ++b, ++label) {
            std::string l = std::to_string(label);
            line("I_" + l + ":");
            switch (b % 5) {
            case 0:
                line("\tmove.l\t8(a6),d0");
                line("\tadd.l\t-4(a6),d0");
                line("\tmove.l\td0,(a2)+");
                break;
            case 1:
                line("\tmove.w\t2(a0,d1.w),d2");
                line("\tcmp.w\t#100,d2");
                line("\tmove.b\t-(a3),d4");
                break;
            case 2:
                line("\tlea\tI_" + l + "(pc),a1");
                line("\tmove.l\t_g" + std::to_string(f % 50) + ",d5");
                line("\tand.l\t#$ff00ff,d5");
                break;
            case 3:
                line("\tmove.l\td5,-(sp)");
                line("\tjsr\t_f" + std::to_string(f > 0 ? f - 1 : 0));
                line("\taddq.l\t#4,sp");
                break;
            default:
                line("\ttst.l\td0");
                line("\tmoveq\t#7,d1");
                line("\tasl.l\t#2,d1");
                break;
            }
            // Both ways: back to the function's start or on to a later label.
            int target = b % 2 ? first + b / 2 : label + 3;
            line("\t" + std::string(conds[b % 8]) + "\tI_" + std::to_string(target));
        }
        line("I_" + std::to_string(label++) + ":");
        line("I_" + std::to_string(label++) + ":");
        line("I_" + std::to_string(label++) + ":");
        line("\tmovem.l\t(sp)+,d3-d7/a2-a5");
        line("\tunlk\ta6");
        line("\trts");
        line("\t.data");
        line("_g" + std::to_string(f % 50 + 50 * (f / 50)) + ":\t.dc.l\t" + fn + ",I_" + std::to_string(first) + ",$1234");
        line("\t.dc.w\t1,2,-3");
        line("\t.dc.b\t\"abc\",0");
        line("\t.even");
        line("\t.dc.l\tI_" + std::to_string(label - 1) + "-I_" + std::to_string(first));
        line("\t.bss");
        line("\t.ds.l\t8");
    }
    return s;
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
            bool reg = (w.size() == 2 && (w[0] == 'd' || w[0] == 'a') && w[1] >= '0' && w[1] <= '7') || w == "sp" ||
                       w == "pc";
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

// CPU time (user + system, seconds) and peak memory (KB) of one run.
struct usage {
    double cpu;
    long max_kb;
};

usage run_command(const std::vector<std::string> &argv) {
    std::vector<char *> cargv;
    for (const auto &a : argv) cargv.push_back(const_cast<char *>(a.c_str()));
    cargv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execvp(cargv[0], cargv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    wait4(pid, &status, 0, &ru);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "command failed: %s\n", argv[0].c_str());
        std::exit(1);
    }
    double cpu = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return {cpu, ru.ru_maxrss};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct result {
    double tesk_cpu, gnu_cpu, ratio;
    long tesk_kb;
};

// Assembles one program with both assemblers, runs paired.
result compare(const std::string &tesk, const std::filesystem::path &dir, const std::string &name,
               const std::string &src, int runs) {
    std::ofstream(dir / (name + ".s")) << src;
    std::ofstream(dir / (name + "_gnu.s")) << to_gnu(src);
    std::vector<std::string> ours{tesk, (dir / (name + ".s")).string(), "-o", (dir / (name + ".o")).string()};
    std::vector<std::string> gnu{"m68k-linux-gnu-as", "-m68000", "-o", (dir / (name + "_gnu.o")).string(),
                                 (dir / (name + "_gnu.s")).string()};
    std::vector<double> t_ours, t_gnu, ratios, kb;
    for (int r = 0; r < runs; ++r) {
        usage a = run_command(ours), b = run_command(gnu);
        t_ours.push_back(a.cpu);
        t_gnu.push_back(b.cpu);
        ratios.push_back(b.cpu / std::max(a.cpu, 1e-4));
        kb.push_back(double(a.max_kb));
    }
    result res{median(t_ours), median(t_gnu), median(ratios), long(median(kb))};
    printf("%-16s %7d lines %9zu bytes: tesk %7.1f ms, GNU as %7.1f ms, GNU as / tesk %5.2f (paired median); "
           "tesk peak %ld KB = %.2f x source\n",
           name.c_str(), int(std::count(src.begin(), src.end(), '\n')), src.size(), res.tesk_cpu * 1e3,
           res.gnu_cpu * 1e3, res.ratio, res.tesk_kb, double(res.tesk_kb) * 1024 / double(src.size()));
    fflush(stdout);
    return res;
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
    printf("CPU times (user + system), medians of %d paired runs\n", runs);
    compare(tesk, dir, "plain", src, runs);
    result big = compare(tesk, dir, "compiler", compiler_shaped(LINES), runs);
    result small = compare(tesk, dir, "compiler_tenth", compiler_shaped(LINES / 10), runs);
    printf("ten times the input takes %.2f times the time\n", big.tesk_cpu / std::max(small.tesk_cpu, 1e-4));
    if (!getenv("TESK_BENCH_KEEP")) std::filesystem::remove_all(dir);
    else printf("sources and objects kept in %s\n", dir.c_str());
    return 0;
}
