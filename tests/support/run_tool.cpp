/*
 * Starts a program with posix_spawnp, connects its standard input, output and error to pipes, and
 * feeds the input while collecting both outputs in one poll loop, killing the child once a timeout
 * passes. The child's environment is rebuilt from the current one with the options applied, and
 * argument and environment strings are turned into null-terminated pointer arrays for the spawn.
 * temp_dir, the file helpers and have_program serve tests that prepare inputs and read outputs in
 * scratch directories.
 */
#include "run_tool.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace qltest {

std::string bin(const std::string &name) { return std::string(QL_BIN_DIR) + "/" + name; }

namespace {

// Keeps each inherited entry unless its name, the text before the first '=', is listed in
// unset_env or set again by opt.env; the opt.env entries are appended last, so an overridden name
// appears once, with the new value.
std::vector<std::string> build_env(const run_options &opt) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const auto &u : opt.unset_env) drop |= (u == name);
        for (const auto &s : opt.env) drop |= (s.substr(0, s.find('=')) == name);
        if (!drop) env.push_back(entry);
    }
    for (const auto &s : opt.env) env.push_back(s);
    return env;
}

// The pointers point into v's strings, so v must outlive the result and must not be resized; the
// trailing null ends the array as the spawn call needs.
std::vector<char *> c_vector(std::vector<std::string> &v) {
    std::vector<char *> p;
    for (auto &s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

run_result run(const std::vector<std::string> &argv_in, const run_options &opt) {
    std::vector<std::string> args = argv_in;
    std::vector<std::string> env = build_env(opt);
    auto cargs = c_vector(args);
    auto cenv = c_vector(env);

    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    // After the dup2 actions the child closes all six original descriptors, keeping only 0, 1 and
    // 2; a stray write end left in the child would keep the parent's reads from ever seeing end of
    // file.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    // The directory change happens in the child only, so the caller's working directory stays as
    // it was.
    if (!opt.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, opt.cwd.c_str());

    pid_t pid;
    // posix_spawnp searches PATH when cargs[0] contains no slash.
    int rc = posix_spawnp(&pid, cargs[0], &fa, nullptr, cargs.data(), cenv.data());
    posix_spawn_file_actions_destroy(&fa);
    // The parent closes the child's ends, so end of file reaches out[0] and err[0] once the child
    // side has closed them.
    close(in[0]); close(out[1]); close(err[1]);
    run_result r;
    if (rc != 0) {
        close(in[1]); close(out[0]); close(err[0]);
        // 127 is the status shells report for a command that cannot be run.
        r.status = 127;
        r.err = "cannot run " + args[0] + ": " + strerror(rc);
        return r;
    }

    // Feed standard input and drain both outputs without deadlocking.
    size_t written = 0;
    // With no input, closing at once gives the child end of file on its first read.
    if (opt.input.empty()) { close(in[1]); in[1] = -1; }
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    if (in[1] >= 0) fcntl(in[1], F_SETFL, O_NONBLOCK);
    // A write into a pipe the child has closed would raise SIGPIPE and end the test process; while
    // it is ignored the write fails with EPIPE instead and the rest of the input is dropped. The
    // setting stays for the whole process after run returns.
    signal(SIGPIPE, SIG_IGN);
    // time has one-second resolution and poll wakes at least once a second, so the kill comes
    // within about a second or two of the deadline.
    time_t deadline = time(nullptr) + opt.timeout_seconds;
    bool killed = false;
    // Only the two outputs keep the loop going; after a kill they close as the child dies.
    while (out[0] >= 0 || err[0] >= 0) {
        pollfd fds[3];
        int n = 0;
        int io = -1, oo = -1, eo = -1;
        if (in[1] >= 0) { io = n; fds[n++] = {in[1], POLLOUT, 0}; }
        if (out[0] >= 0) { oo = n; fds[n++] = {out[0], POLLIN, 0}; }
        if (err[0] >= 0) { eo = n; fds[n++] = {err[0], POLLIN, 0}; }
        int pr = poll(fds, n, 1000);
        if (time(nullptr) > deadline && !killed) { kill(pid, SIGKILL); killed = true; }
        if (pr <= 0) continue;
        if (io >= 0 && fds[io].revents) {
            // Writes as much as the pipe takes now; EAGAIN leaves the rest for a later round,
            // while any other error gives up on the remaining input.
            ssize_t w = write(in[1], opt.input.data() + written, opt.input.size() - written);
            if (w > 0) written += size_t(w);
            if (w < 0 && errno != EAGAIN) written = opt.input.size();
            if (written >= opt.input.size()) { close(in[1]); in[1] = -1; }
        }
        char buf[65536];
        for (auto [idx, fdp, dst] : {std::tuple{oo, &out[0], &r.out}, std::tuple{eo, &err[0], &r.err}}) {
            // POLLHUP also sets revents; read then returns 0 and the descriptor is closed and set
            // to −1, which leaves it out of the next poll.
            if (idx < 0 || !fds[idx].revents) continue;
            ssize_t k = read(*fdp, buf, sizeof buf);
            if (k > 0) dst->append(buf, size_t(k));
            else if (k == 0 || errno != EAGAIN) { close(*fdp); *fdp = -1; }
        }
    }
    // The input can still be open when the child closed its outputs before reading all of it.
    if (in[1] >= 0) close(in[1]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {}
    // A child killed at the timeout reports 128 + 9 = 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

temp_dir::temp_dir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qltest.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it is given the string's writable buffer.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path = tmpl;
}

temp_dir::~temp_dir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path, ec);
}

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also leaves the stream failed, so this check catches that as well as a failed
    // write.
    if (!f) throw std::runtime_error("cannot write " + path);
}

std::string read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    // For a file that failed to open, the insertion extracts nothing, so a missing file gives an
    // empty string.
    s << f.rdbuf();
    return s.str();
}

bool file_exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

bool have_program(const std::string &name) {
    const char *p = getenv("PATH");
    std::stringstream ss(p ? p : "");
    std::string dir;
    // Empty PATH entries are skipped, and an unset PATH finds nothing.
    while (std::getline(ss, dir, ':'))
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

} // namespace qltest
