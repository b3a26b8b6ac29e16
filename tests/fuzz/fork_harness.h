// A libFuzzer target around a program's main-like function. The programs
// keep their state in globals and end a fatal error with exit(), so every
// input runs in a forked child: the child writes the input to a file, runs
// the program on it and hands its coverage counters back to the parent
// through shared memory. A child killed by a signal or ended by a sanitizer
// report is reported as a crash of the input; one that runs longer than the
// time limit as a hang.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fuzz {

// The inline 8-bit counters of -fsanitize=fuzzer: the module constructor
// hands them to the fuzzer, through the wrapper below (linked with
// --wrap=__sanitizer_cov_8bit_counters_init).
inline uint8_t *counters;
inline size_t counter_count;

// Status a child ends with when the program returned or called exit():
// anything else is a crash.
constexpr int normal_end = 0;
constexpr int sanitizer_end = 99;

inline uint8_t *shared_counters;
inline std::string work_dir;

inline void copy_counters_out() {
    if (counter_count) memcpy(shared_counters, counters, counter_count);
}

// Registered in the child only: the program's exit() lands here before the
// fuzzer's own exit handler would take it for a failure.
inline void child_at_exit() {
    copy_counters_out();
    _exit(normal_end);
}

inline void setup() {
    if (shared_counters) return;
    void *p = mmap(nullptr, counter_count ? counter_count : 1, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) abort();
    shared_counters = static_cast<uint8_t *>(p);
    char tmpl[] = "/tmp/qlfuzzXXXXXX";
    if (!mkdtemp(tmpl)) abort();
    work_dir = tmpl;
}

inline void write_file(const std::string &path, const uint8_t *data, size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) abort();
        done += size_t(n);
    }
    close(fd);
}

// Runs body() in a child with the current directory set to a scratch
// directory (emptied of what the last run left) and merges its coverage.
template <class F> int run_child(unsigned seconds, F body) {
    setup();
    memset(shared_counters, 0, counter_count);
    fflush(stdout);
    fflush(stderr);
    std::string log = work_dir + ".log";
    pid_t pid = fork();
    if (pid < 0) abort();
    if (pid == 0) {
        if (chdir(work_dir.c_str()) != 0) _exit(normal_end);
        int null_fd = open("/dev/null", O_RDWR);
        int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null_fd, 0);
        if (!getenv("FUZZ_SHOW")) {   // the program's output shown when set
            dup2(null_fd, 1);
            dup2(log_fd, 2);
        }
        signal(SIGALRM, SIG_DFL);   // the fuzzer's own handler would let the child run on
        alarm(seconds);
        atexit(child_at_exit);
        body();
        copy_counters_out();
        _exit(normal_end);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {}
    for (size_t i = 0; i < counter_count; ++i)
        if (shared_counters[i] > counters[i]) counters[i] = shared_counters[i];
    if (WIFEXITED(status) && WEXITSTATUS(status) == normal_end) return 0;
    // Show what the child said, then fail this input.
    if (FILE *f = fopen(log.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) fwrite(buf, 1, n, stderr);
        fclose(f);
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        fprintf(stderr, "fuzz: HANG: the program ran longer than %u s\n", seconds);
    else if (WIFSIGNALED(status))
        fprintf(stderr, "fuzz: CRASH: the program was killed by signal %d\n", WTERMSIG(status));
    else
        fprintf(stderr, "fuzz: CRASH: the program ended with status %d\n", WEXITSTATUS(status));
    abort();
}

// argv for a main-like function.
struct args {
    std::vector<std::string> words;
    std::vector<char *> ptrs;
    args(std::initializer_list<std::string> w) : words(w) {
        for (auto &s : words) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
    int argc() const { return int(words.size()); }
    char **argv() { return ptrs.data(); }
};

} // namespace fuzz

extern "C" void __real___sanitizer_cov_8bit_counters_init(uint8_t *start, uint8_t *stop);
extern "C" void __wrap___sanitizer_cov_8bit_counters_init(uint8_t *start, uint8_t *stop) {
    if (fuzz::counters && start != fuzz::counters) abort();   // one module: the program is linked statically
    fuzz::counters = start;
    fuzz::counter_count = size_t(stop - start);
    __real___sanitizer_cov_8bit_counters_init(start, stop);
}

// Sanitizer reports end the child with a status of their own, told apart
// from the program's statuses (which never reach the parent: every normal
// end is normal_end).
extern "C" const char *__asan_default_options() { return "exitcode=99:detect_leaks=0:abort_on_error=0"; }
extern "C" const char *__ubsan_default_options() { return "halt_on_error=1:exitcode=99:print_stacktrace=1"; }
