#include "zarn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace zarn {

// The program is started directly with its argument vector, never through a
// shell, so that file names and option words reach it exactly as they are.
int run_program(const std::vector<std::string> &argv, const char *who) {
    std::vector<char *> cargv;
    cargv.reserve(argv.size() + 1);
    for (const auto &a : argv) cargv.push_back(const_cast<char *>(a.c_str()));
    cargv.push_back(nullptr);
    fflush(stdout);
    pid_t pid;
    const int rc = posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ);
    if (rc != 0) {
        fprintf(stderr, "%s: cannot run '%s': %s\n", who, argv[0].c_str(), strerror(rc));
        return 127;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            fprintf(stderr, "%s: lost '%s': %s\n", who, argv[0].c_str(), strerror(errno));
            return 127;
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
        // A phase that dies says nothing itself: name it and the signal.
        const int sig = WTERMSIG(status);
        fprintf(stderr, "%s: '%s' was killed by signal %d (%s)%s\n", who, argv[0].c_str(), sig, strsignal(sig),
                WCOREDUMP(status) ? ", core dumped" : "");
        return 128 + sig;
    }
    return 127;
}

} // namespace zarn
