/*
 * Runs the tesk binary on a source text in a scratch directory, then reads its object back into a
 * module. parse_module adds plain bytes to the current section, and each 0xFB byte starts a
 * directive, read through the reader's big-endian helpers. text_hex and first_message build on
 * assemble: one gives the hex of section -1, the other the first line of error output with the
 * status.
 */
#include "tesk_test_util.h"

namespace tesktest {

assembly assemble(const std::string &source, const std::vector<std::string> &args) {
    qltest::temp_dir dir;
    qltest::write_file(dir / "a.s", source);
    std::vector<std::string> argv = {qltest::bin("tesk")};
    argv.insert(argv.end(), args.begin(), args.end());
    // The source name goes last, after any extra arguments, and is found relative to the cwd set
    // below.
    argv.push_back("a.s");
    qltest::run_options opt;
    opt.cwd = dir.path;
    auto r = qltest::run(argv, opt);
    assembly a;
    a.status = r.status;
    a.err = r.err;
    // a.o is read only if it exists, so a run that writes nothing leaves object empty.
    a.object_written = qltest::file_exists(dir / "a.o");
    if (a.object_written) a.object = qltest::read_file(dir / "a.o");
    return a;
}

namespace {

struct reader {
    const std::string &b;
    size_t p = 0;
    // Once a read runs past the end, fail stays set and later reads give 0.
    bool fail = false;
    uint8_t u8() {
        if (p >= b.size()) {
            fail = true;
            return 0;
        }
        return uint8_t(b[p++]);
    }
    // Big-endian: bytes 12 34 give 0x1234, and u32 joins two u16 values the same way.
    uint16_t u16() { uint16_t h = u8(); return uint16_t((h << 8) | u8()); }
    uint32_t u32() { uint32_t h = u16(); return (h << 16) | u16(); }
    std::string str() {
        // One length byte, so at most 255 characters; a length past the data sets fail and gives
        // "".
        size_t n = u8();
        if (p + n > b.size()) {
            fail = true;
            return "";
        }
        std::string s = b.substr(p, n);
        p += n;
        return s;
    }
};

} // namespace

module parse_module(const std::string &bytes) {
    module m;
    reader r{bytes};
    // Bytes that come before any section switch are filed under section 0.
    int16_t sect = 0;
    bool started = false;
    while (r.p < bytes.size()) {
        uint8_t c = r.u8();
        if (c != 0xFB) {
            m.sections[sect] += char(c);
            continue;
        }
        uint8_t d = r.u8();
        switch (d) {
        case 0xFB: m.sections[sect] += char(0xFB); break;
        case 0x01: m.name = r.str(); started = true; break;
        // Indexing alone creates the entry, so a section that is switched to but holds no bytes
        // still appears.
        case 0x04: sect = int16_t(r.u16()); m.sections[sect]; break;
        case 0x05: m.offsets[sect] = r.u32(); break;
        case 0x06: {
            xdef x;
            x.name = r.str();
            x.value = r.u32();
            x.section = int16_t(r.u16());
            m.xdefs.push_back(x);
            break;
        }
        case 0x07: {
            xref x;
            // The field starts at the section's length so far; the low three bits of trunc, for
            // example 4, then add that many zero bytes in its place.
            x.offset = uint32_t(m.sections[sect].size());
            x.constant = r.u32();
            x.trunc = r.u8();
            for (;;) {
                uint8_t op = r.u8();
                // The operand list ends at an 0xFB byte or when the data runs out.
                if (op == 0xFB || r.fail) break;
                x.operands.push_back({char(op), int16_t(r.u16())});
            }
            m.sections[sect].append(x.trunc & 7, '\0');
            m.xrefs[sect].push_back(x);
            break;
        }
        case 0x10: {
            int16_t id = int16_t(r.u16());
            m.defines[id] = r.str();
            break;
        }
        case 0x13:
            // Success needs the name directive first, no short read, and this directive as the
            // last byte.
            m.ok = started && !r.fail && r.p == bytes.size();
            if (!m.ok) m.error = "trailing bytes after END";
            return m;
        default:
            m.error = "unknown directive";
            return m;
        }
        if (r.fail) break;
    }
    m.error = "no END";
    return m;
}

std::string hex(const std::string &bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        // High nibble first, so 0x4E gives "4E".
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

std::string text_hex(const std::string &source, const std::vector<std::string> &args) {
    assembly a = assemble(source, args);
    if (a.status != 0 || !a.object_written) return "";
    module m = parse_module(a.object);
    if (!m.ok) return "";
    return hex(m.sections[-1]);
}

std::string first_message(const std::string &source, const std::vector<std::string> &args) {
    assembly a = assemble(source, args);
    // With no newline, find gives npos and the whole text is kept; a result reads like "msg
    // [status 1, object]".
    std::string line = a.err.substr(0, a.err.find('\n'));
    return line + " [status " + std::to_string(a.status) + (a.object_written ? ", object]" : "]");
}

} // namespace tesktest
