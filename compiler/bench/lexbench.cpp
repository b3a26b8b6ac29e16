// Lexer benchmark: generates a preprocessed C file (10 MB by default), lexes
// it with vonk's lexer in process and times "cpp -P" on the same file.
//
//   vonk_lexbench [--size MB] [--runs N] [--keep] [FILE]
//
// With FILE the given file is used instead of a generated one.
#include "getsym.h"
#include "vonk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Fixed seed, so a given --size always generates the same file. Each step is a linear congruential
// update, and the low 8 bits are dropped because they repeat with short periods.
std::uint32_t rng = 12345;
std::uint32_t next_random()
{
    rng = rng * 1664525u + 1013904223u;
    return rng >> 8;
}

// Writes about `bytes` of C in the shape preprocessor output has: line
// markers, declarations and function bodies with every kind of token.
void generate(const std::string &path, std::size_t bytes)
{
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::vector<std::string> names;
    // The names repeat across the file, so the lexer sees the same identifiers many times. For
    // example, i=1 gives "var_7919" and i=3 gives "count3743" (23757 % 10007); multiples of 3 take
    // the "count" prefix.
    for (int i = 0; i < 4000; ++i)
        names.push_back((i % 3 ? "var_" : "count") + std::to_string(i * 7919 % 10007));
    auto name = [&] { return names[next_random() % names.size()].c_str(); };
    std::size_t written = 0;
    int line = 1;
    // The loop stops only once at least `bytes` are written, so the file can run over by up to one
    // chunk.
    while (written < bytes) {
        char chunk[2048];
        int n = 0;
        // Values 3 to 5 all fall to the default case, so about half the chunks are function bodies
        // and each other kind is about a sixth.
        switch (next_random() % 6) {
        case 0:
            // The marker carries the running line count, so it names the line it actually sits on
            // in the generated file.
            n = std::snprintf(chunk, sizeof chunk, "# %d \"src/module%u.c\"\n", line, next_random() % 50);
            break;
        case 1:
            n = std::snprintf(chunk, sizeof chunk,
                              "typedef struct %s { int %s; unsigned long %s[%u]; char *%s; } %s_t;\n", name(), name(),
                              name(), next_random() % 64 + 1, name(), name());
            break;
        case 2:
            n = std::snprintf(chunk, sizeof chunk, "extern int %s(const char *%s, unsigned %s, double %s);\n",
                              name(), name(), name(), name());
            break;
        default:
            n = std::snprintf(chunk, sizeof chunk,
                              "static int %s(int %s, long %s)\n{\n"
                              "    int %s = %u, %s = 0x%X;\n"
                              "    double %s = %u.%ue-%u;\n"
                              "    if (%s <= %s && %s != '\\n') {\n"
                              "        %s += %s << 2; %s->%s[%u] = %s * (%s - %uL) / 3;\n"
                              "        printf(\"value %%d of %%s\\n\", %s, \"%s\" \"tail\");\n"
                              "    }\n"
                              "    while (%s-- > 0) %s ^= %s | %s;\n"
                              "    return %s ? %s : -%s;\n}\n",
                              name(), name(), name(), name(), next_random() % 100000, name(), next_random(), name(),
                              next_random() % 1000, next_random() % 1000, next_random() % 20, name(), name(), name(),
                              name(), name(), name(), name(), next_random() % 16, name(), name(), next_random() % 999,
                              name(), name(), name(), name(), name(), name(), name(), name(), name());
            break;
        }
        std::fwrite(chunk, 1, static_cast<std::size_t>(n), f);
        written += static_cast<std::size_t>(n);
        // Newlines are counted from the chunk actually written, which keeps later line markers in
        // step with the file.
        for (int i = 0; i < n; ++i)
            line += chunk[i] == '\n';
    }
    std::fclose(f);
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Lexes the whole file once; returns the token count and the time taken.
std::pair<long, double> lex_file(const std::string &path)
{
    // The lexer works through globals, so each run resets the settings, the message state and the
    // error counts. Messages go to /dev/null so that printing them is not timed.
    vonk::set_default_settings();
    vonk::reset_message_state();
    vonk::error_count = 0;
    vonk::suppress_count = 0;
    vonk::msg_stream = std::fopen("/dev/null", "w");
    vonk::in_stream = std::fopen(path.c_str(), "rb");
    if (!vonk::in_stream || !vonk::msg_stream) {
        std::perror(path.c_str());
        std::exit(2);
    }
    long tokens = 0;
    // The clock starts before init_lexer, so lexer setup is part of the measured time.
    auto start = std::chrono::steady_clock::now();
    try {
        vonk::init_lexer();
        // read_token leaves the kind in lastst, and the end-of-file token is not counted.
        for (vonk::read_token(); vonk::lastst != vonk::tk_eof; vonk::read_token())
            ++tokens;
    } catch (const vonk::run_end &) {
        std::fprintf(stderr, "lexing stopped early\n");
    }
    // Elapsed time is taken before the release calls, so teardown is not timed.
    double elapsed = seconds_since(start);
    vonk::release_lexer();
    vonk::pool_release_local();
    vonk::pool_release_global();
    std::fclose(vonk::in_stream);
    std::fclose(vonk::msg_stream);
    return {tokens, elapsed};
}

// Takes a copy, so sorting leaves the caller's order alone. For an even count it picks the upper
// middle (index 2 of 4). An empty vector must never reach it.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    std::size_t megabytes = 10;
    int runs = 5;
    bool keep = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            megabytes = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--keep"))
            keep = true;
        else
            path = argv[i];
    }
    bool generated = path.empty();
    if (generated) {
        const char *tmp = std::getenv("TMPDIR");
        // The process id in the name keeps parallel runs from overwriting each other's file.
        path = std::string(tmp ? tmp : "/tmp") + "/vonk_lexbench_" + std::to_string(getpid()) + ".i";
        // Megabytes to bytes: 10 << 20 = 10485760.
        generate(path, megabytes << 20);
    }
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::perror(path.c_str());
        return 2;
    }
    // Size is measured from the file itself, so it counts any overshoot from generate as well as a
    // given file.
    std::fseek(f, 0, SEEK_END);
    double size_mb = static_cast<double>(std::ftell(f)) / (1 << 20);
    std::fclose(f);

    std::vector<double> lex_times, cpp_times;
    long tokens = 0;
    for (int r = 0; r < runs; ++r) {
        // Every run lexes the same file, so keeping the last count is enough.
        auto [count, t] = lex_file(path);
        tokens = count;
        lex_times.push_back(t);
    }
    std::string cpp_command = "cpp -P '" + path + "' -o /dev/null";
    // cpp is probed once. Without it the loop never runs and cpp_times stays empty, which the
    // have_cpp check below keeps away from median.
    bool have_cpp = std::system("cpp --version >/dev/null 2>&1") == 0;
    for (int r = 0; have_cpp && r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(cpp_command.c_str()) != 0)
            std::fprintf(stderr, "cpp -P failed\n");
        // The measured time includes starting the shell, and a failed run is recorded all the
        // same.
        cpp_times.push_back(seconds_since(start));
    }
    double lex = median(lex_times);
    std::printf("input            %.1f MB (%s)\n", size_mb, generated ? "generated" : path.c_str());
    std::printf("tokens           %ld\n", tokens);
    std::printf("vonk lexer       %.3f s median of %d  (%.1f M tokens/s, %.0f MB/s)\n", lex, runs, tokens / lex / 1e6,
                size_mb / lex);
    if (have_cpp) {
        double cpp = median(cpp_times);
        std::printf("cpp -P           %.3f s median of %d\n", cpp, runs);
        std::printf("lexer / cpp -P   %.2f (time ratio)\n", lex / cpp);
    } else {
        std::printf("cpp -P           not available\n");
    }
    // Only a file this program generated is removed, and only when --keep is absent.
    if (generated && !keep)
        std::remove(path.c_str());
    return 0;
}
