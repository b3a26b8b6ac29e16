// Reading a QDOS executable as the linker writes it: code and data, the
// relocation table, and an "XTcc" trailer carrying the data space.
#include "qlrun.h"

#include <bigendian.h>
#include <qdos_exec.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlrun {

namespace {
constexpr size_t trailer_size = qdos_exec::TRAILER_SIZE;
constexpr uint32_t largest_program = memory_top - job_floor - (1u << 20);
}

// The data space from the trailer at the end of bytes; has_trailer tells
// whether one is there.
uint32_t trailer_dataspace(const uint8_t *bytes, size_t size, bool &has_trailer) {
    has_trailer = size >= trailer_size &&
                  std::memcmp(bytes + size - trailer_size, qdos_exec::TRAILER_MAGIC, qdos_exec::TRAILER_MAGIC_SIZE) == 0;
    return has_trailer ? be::get32(bytes + size - trailer_size + qdos_exec::TRAILER_MAGIC_SIZE) : 0;
}

// Loads the file into image; without a trailer the fallback data space is
// used, and when that is 0 the file is refused.
bool load_executable(const std::string &path, uint32_t fallback_dataspace, exec_image &image,
                     std::string &error) {
    // Opened without waiting (a FIFO would wait for a writer) and refused
    // unless it is a regular file.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = "'" + path + "' is not a regular file";
        return false;
    }
    if (uint64_t(st.st_size) > largest_program + trailer_size) {
        close(fd);
        error = "'" + path + "' is too large to be a QDOS program";
        return false;
    }
    image.bytes.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < image.bytes.size()) {
        ssize_t k = read(fd, image.bytes.data() + done, image.bytes.size() - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        done += size_t(k);
    }
    close(fd);
    if (done != image.bytes.size()) {
        error = "cannot read '" + path + "'";
        return false;
    }
    bool has_trailer = false;
    uint32_t dataspace = trailer_dataspace(image.bytes.data(), image.bytes.size(), has_trailer);
    if (has_trailer) {
        image.bytes.resize(image.bytes.size() - trailer_size);
    } else if (fallback_dataspace != 0) {
        dataspace = fallback_dataspace;
    } else {
        error = "'" + path + "' is not a QDOS executable (no \"XTcc\" trailer; -s gives a data space)";
        return false;
    }
    if (image.bytes.size() < 2) {
        error = "'" + path + "' holds no program";
        return false;
    }
    if (dataspace > largest_program || image.bytes.size() + uint64_t(dataspace) > largest_program) {
        error = "'" + path + "' asks for a data space of " + std::to_string(dataspace) +
                " bytes, more than the machine has";
        return false;
    }
    if (image.bytes.size() & 1) image.bytes.push_back(0);
    image.dataspace = (dataspace + 1) & ~1u;
    return true;
}

} // namespace qlrun
