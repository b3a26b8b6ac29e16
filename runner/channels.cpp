// QDOS channels over host files. File names reach only files under the chosen
// host directory: absolute names, ".." and symbolic links leading out of it
// are refused.
#include "qlrun.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <bigendian.h>
#include <qdos_exec.h>

namespace qlrun {

namespace {

constexpr size_t max_channels = 256;
constexpr size_t max_name = 1024;
constexpr uint32_t seconds_1961_to_1970 = 283996800u;

int32_t error_from_errno(int e) {
    switch (e) {
    case ENOENT: return err_nf;
    case EEXIST: return err_ex;
    case EACCES: case EPERM: case EROFS: return err_ro;
    case ENOSPC: case EDQUOT: return err_df;
    case EMFILE: case ENFILE: case ENOMEM: return err_om;
    case EBUSY: case ETXTBSY: return err_iu;
    default: return err_bn;   // ENOTDIR, EISDIR, ELOOP, EXDEV, ENAMETOOLONG ...
    }
}

// Opens path below root_fd by walking it one component at a time and
// refusing every symbolic link (used where openat2 is missing).
int open_walking(int root_fd, const std::string &path, int flags, int mode) {
    int dir = dup(root_fd);
    size_t pos = 0;
    while (dir >= 0) {
        size_t slash = path.find('/', pos);
        std::string comp = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        if (slash == std::string::npos) {
            int fd = openat(dir, comp.empty() ? "." : comp.c_str(), flags | O_NOFOLLOW, mode);
            int e = errno;
            close(dir);
            errno = e;
            return fd;
        }
        int next = comp.empty() ? dup(dir) : openat(dir, comp.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int e = errno;
        close(dir);
        errno = e;
        dir = next;
        pos = slash + 1;
    }
    return -1;
}

uint32_t ql_time(time_t t) {
    struct tm tmv;
    localtime_r(&t, &tmv);
    return uint32_t(uint64_t(t + tmv.tm_gmtoff) + seconds_1961_to_1970);
}

// A QDOS file header of 64 bytes: length, access, type, data space, extra,
// name, update date.
std::string file_header(uint32_t length, uint8_t type, uint32_t dataspace, const std::string &name,
                        time_t mtime) {
    std::string h(64, '\0');
    uint8_t *p = reinterpret_cast<uint8_t *>(h.data());
    be::put32(p, length);
    p[5] = type;
    be::put32(p + 6, dataspace);
    size_t n = std::min<size_t>(name.size(), 36);
    be::put16(p + 14, uint32_t(n));
    std::copy(name.begin(), name.begin() + long(n), h.begin() + 16);
    be::put32(p + 52, ql_time(mtime));
    return h;
}

// The directory's entries as a file of 64-byte headers, in name order.
bool build_listing(int dir_fd, std::string &listing) {
    int fd = dup(dir_fd);
    DIR *d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!d) {
        if (fd >= 0) close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != ".." && n.size() <= 36) names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    for (const auto &n : names) {
        struct stat st;
        if (fstatat(dirfd(d), n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode))
            listing += file_header(uint32_t(st.st_size) + 64, 0, 0, n, st.st_mtime);
        else if (S_ISDIR(st.st_mode))
            listing += file_header(64, 255, 0, n, st.st_mtime);
    }
    closedir(d);
    return true;
}

int32_t add_channel(channel c, uint32_t &id) {
    machine &m = the_machine;
    size_t slot = 3;
    while (slot < m.channels.size() && m.channels[slot].kind != chan_kind::closed) ++slot;
    if (slot >= max_channels) return err_om;
    if (slot == m.channels.size()) m.channels.emplace_back();
    c.tag = m.next_tag;
    m.next_tag = uint16_t(m.next_tag % 0x7FFF + 1);
    m.channels[slot] = std::move(c);
    id = (uint32_t(m.channels[slot].tag) << 16) | uint32_t(slot);
    return 0;
}

} // namespace

int open_beneath(int root_fd, const std::string &path, int flags, int mode) {
    open_how how{};
    how.flags = uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? uint64_t(mode) : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd = syscall(SYS_openat2, root_fd, path.empty() ? "." : path.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) return int(fd);
    return open_walking(root_fd, path, flags | O_CLOEXEC, mode);
}

// QDOS name to host path: "con" and "scr" devices are the console; a device
// prefix such as "win1_" or "flp2_" is dropped; the rest is a path relative to
// the host directory, and must not be absolute or contain "..".
bool map_qdos_name(const std::string &name, std::string &host_path, bool &console) {
    console = false;
    if (name.size() > max_name || name.find('\0') != std::string::npos) return false;
    std::string lower;
    for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char *dev : {"con", "scr"}) {
        if (lower == dev || lower.rfind(std::string(dev) + "_", 0) == 0) {
            console = true;
            return true;
        }
    }
    std::string rest = name;
    if (rest.size() >= 5 && std::isalpha(static_cast<unsigned char>(rest[0])) &&
        std::isalpha(static_cast<unsigned char>(rest[1])) && std::isalpha(static_cast<unsigned char>(rest[2])) &&
        rest[3] >= '1' && rest[3] <= '8' && rest[4] == '_')
        rest = rest.substr(5);
    if (!rest.empty() && rest[0] == '/') return false;
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t slash = rest.find('/', pos);
        if (slash == std::string::npos) slash = rest.size();
        if (rest.compare(pos, slash - pos, "..") == 0 && slash - pos == 2) return false;
        pos = slash + 1;
    }
    host_path = rest;
    return true;
}

void init_channels() {
    machine &m = the_machine;
    m.channels.assign(3, channel{});
    chan_kind kinds[3] = {chan_kind::in, chan_kind::out, chan_kind::out};
    for (int i = 0; i < 3; ++i) {
        m.channels[size_t(i)].kind = kinds[i];
        m.channels[size_t(i)].fd = i;
        m.channels[size_t(i)].tag = m.next_tag++;
    }
    m.root_fd = open(m.settings.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void close_channels() {
    machine &m = the_machine;
    for (auto &c : m.channels)
        if (c.owns_fd && c.fd >= 0) close(c.fd);
    m.channels.clear();
    if (m.root_fd >= 0) close(m.root_fd);
    m.root_fd = -1;
}

channel *find_channel(uint32_t id) {
    machine &m = the_machine;
    uint32_t slot = id & 0xFFFF;
    if ((id & 0x80000000u) || slot >= m.channels.size()) return nullptr;
    channel &c = m.channels[slot];
    if (c.kind == chan_kind::closed || c.tag != (id >> 16)) return nullptr;
    return &c;
}

void release_channel(uint32_t id) {
    channel *c = find_channel(id);
    if (!c) return;
    if (c->kind == chan_kind::out && c->fd == 1) flush_output();
    if (c->owns_fd && c->fd >= 0) close(c->fd);
    *c = channel{};
}

// IO.OPEN with the QDOS keys: 0 old exclusive, 1 old shared, 2 new exclusive,
// 3 new overwrite, 4 directory.
int32_t open_channel(const std::string &qdos_name, uint32_t key, uint32_t &id) {
    std::string path;
    bool console = false;
    if (key > qdos::OPEN_DIRECTORY) return err_bp;
    if (!map_qdos_name(qdos_name, path, console)) return err_bn;
    channel c;
    if (console) {
        if (key == qdos::OPEN_DIRECTORY) return err_bp;
        c.kind = chan_kind::console;
        c.fd = 0;
        return add_channel(std::move(c), id);
    }
    int root = the_machine.root_fd;
    if (key == qdos::OPEN_DIRECTORY) {
        int fd = open_beneath(root, path, O_RDONLY | O_DIRECTORY, 0);
        if (fd < 0) return error_from_errno(errno);
        bool ok = build_listing(fd, c.listing);
        close(fd);
        if (!ok) return err_fe;
        c.kind = chan_kind::listing;
        return add_channel(std::move(c), id);
    }
    if (path.empty()) return err_bn;
    static const int flags[qdos::OPEN_DIRECTORY] = {O_RDWR, O_RDONLY, O_RDWR | O_CREAT | O_EXCL, O_RDWR | O_CREAT | O_TRUNC};
    // Not blocking while opening: a FIFO would wait for a writer for ever; it
    // is refused below like every file that is not a regular one.
    int fd = open_beneath(root, path, flags[key] | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0 && key == qdos::OPEN_OLD_EXCLUSIVE && (errno == EACCES || errno == EROFS))
        fd = open_beneath(root, path, O_RDONLY | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0) return error_from_errno(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return err_bn;
    }
    c.kind = chan_kind::file;
    c.fd = fd;
    c.owns_fd = true;
    c.path = path;
    int32_t r = add_channel(std::move(c), id);
    if (r != 0) close(fd);
    return r;
}

namespace {

// Opens the directory that holds path (below the host directory) and gives
// the last component in last; a negative QDOS error when there is none.
int open_parent(const std::string &path, std::string &last, int32_t &error) {
    size_t slash = path.rfind('/');
    std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
    last = slash == std::string::npos ? path : path.substr(slash + 1);
    error = err_bn;
    if (last.empty() || last == "." || last == "..") return -1;
    int dir = open_beneath(the_machine.root_fd, parent, O_PATH | O_DIRECTORY, 0);
    if (dir < 0) error = error_from_errno(errno);
    return dir;
}

} // namespace

// IO.DELET: removes one file below the host directory.
int32_t delete_file(const std::string &qdos_name) {
    std::string path, last;
    bool console = false;
    int32_t error = 0;
    if (!map_qdos_name(qdos_name, path, console) || console || path.empty()) return err_bn;
    int dir = open_parent(path, last, error);
    if (dir < 0) return error;
    int r = unlinkat(dir, last.c_str(), 0);
    int e = errno;
    close(dir);
    if (r != 0) return e == EISDIR ? err_bn : error_from_errno(e);
    return 0;
}

// FS.RENAM: gives the file open on channel c a new name below the host
// directory; a file already having that name is not replaced (ERR.EX).
int32_t rename_file(channel &c, const std::string &qdos_name) {
    std::string path, from_last, to_last;
    bool console = false;
    int32_t error = 0;
    if (c.kind != chan_kind::file) return err_bp;
    if (!map_qdos_name(qdos_name, path, console) || console || path.empty()) return err_bn;
    int from = open_parent(c.path, from_last, error);
    if (from < 0) return error;
    int to = open_parent(path, to_last, error);
    if (to < 0) {
        close(from);
        return error;
    }
    int r = renameat2(from, from_last.c_str(), to, to_last.c_str(), RENAME_NOREPLACE);
    int e = errno;
    close(from);
    close(to);
    if (r != 0) return error_from_errno(e);
    c.path = path;
    return 0;
}

std::string header_for(channel &c, bool &ok) {
    struct stat st;
    ok = c.kind == chan_kind::file && fstat(c.fd, &st) == 0;
    if (!ok) return {};
    uint32_t dataspace = 0;
    uint8_t type = 0;
    uint32_t length = uint32_t(st.st_size);
    constexpr size_t trailer = qdos_exec::TRAILER_SIZE;
    if (uint64_t(st.st_size) >= trailer) {
        uint8_t tail[trailer];
        if (pread(c.fd, tail, trailer, st.st_size - off_t(trailer)) == ssize_t(trailer)) {
            bool has = false;
            uint32_t ds = trailer_dataspace(tail, trailer, has);
            if (has) {
                type = 1;
                dataspace = ds;
                length -= uint32_t(trailer);
            }
        }
    }
    return file_header(length, type, dataspace, "", st.st_mtime);
}

} // namespace qlrun
