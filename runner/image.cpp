// Reading a QDOS executable as the linker writes it: code and data, the
// relocation table, and an "XTcc" trailer carrying the data space.
#include "qlrun.h"

#include <bigendian.h>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace qlrun {

namespace {
constexpr size_t trailer_size = 8;
constexpr uint32_t largest_program = memory_top - job_floor - (1u << 20);
}

// The data space from the trailer at the end of bytes; has_trailer tells
// whether one is there.
uint32_t trailer_dataspace(const uint8_t *bytes, size_t size, bool &has_trailer) {
    has_trailer = size >= trailer_size && std::memcmp(bytes + size - trailer_size, "XTcc", 4) == 0;
    return has_trailer ? be::get32(bytes + size - 4) : 0;
}

// Loads the file into image; without a trailer the fallback data space is
// used, and when that is 0 the file is refused.
bool load_executable(const std::string &path, uint32_t fallback_dataspace, exec_image &image,
                     std::string &error) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f) {
        error = "cannot open '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::streamoff length = f.tellg();
    if (length < 0 || uint64_t(length) > largest_program + trailer_size) {
        error = "'" + path + "' is too large to be a QDOS program";
        return false;
    }
    image.bytes.resize(size_t(length));
    f.seekg(0);
    if (length > 0 && !f.read(reinterpret_cast<char *>(image.bytes.data()), length)) {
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
