// Where the toolchain is installed. The programs live in <prefix>/bin and
// the target runtime in <prefix>/qdos; the runtime is found beside the
// running program, so that an installed tree works wherever it is put.
#pragma once
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

// The directory of the running program, or "" when it cannot be told.
inline std::string program_directory() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    const std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// <program directory>/../qdos/<part> when that directory exists, else the
// fallback (the location compiled in for the default installation).
inline std::string runtime_directory(const char *part, const std::string &fallback) {
    const std::string dir = program_directory();
    if (dir.empty()) return fallback;
    const std::string candidate = dir + "/../qdos/" + part;
    struct stat info;
    if (stat(candidate.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return fallback;
    return candidate;
}

} // namespace install
