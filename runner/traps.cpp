// The QDOS system calls: TRAP #1 (manager), TRAP #2 (I/O allocation) and
// TRAP #3 (I/O on a channel). Registers not named as results are preserved;
// D0 returns 0 or a negative QDOS error code.
#include "qlrun.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/stat.h>
#include <unicorn/unicorn.h>   // register numbers
#include <unistd.h>

namespace qlrun {

namespace {

// Serves the job's QDOS TRAP #1, #2 and #3 calls on the host. serve_trap takes the key from the
// low byte of D0 and dispatches to one handler per trap; each handler reads its arguments from the
// emulated registers, sets D0 and moves the PC past the two-byte TRAP. Channel calls go through
// channel_read, channel_write and channel_seek, which map QDOS streams, host files and in-memory
// listings onto host descriptors. Console and standard output collect in the machine's out_buffer,
// and flush_output writes them when the buffer grows large, before input waits and before writes
// to the error channel, so output keeps its order. A job buffer outside job memory throws
// bad_buffer, which serve_trap turns into a bus or address error fault.
constexpr size_t out_buffer_limit = 1 << 16;
// Turns each entry of the QDOS_IO_KEYS list into its key value and a comma, building the table of
// TRAP #3 keys that trap_io serves.
#define QDOS_KEY_VALUE(name, value) value,
// Largest piece FS_LOAD and FS_SAVE move through the host buffer per pass, so a long transfer
// never needs one host buffer of its full length.
constexpr uint32_t chunk = 1 << 16;

// A job buffer outside the job's memory stops the job as a 68000 would stop
// on the access.
struct bad_buffer {
    // Start address of the offending buffer or string, shown in the fault message.
    uint32_t addr;
    // Selects an address error rather than a bus error in serve_trap.
    bool odd = false;   // a word in job memory at an odd address
};

// A system call's whole buffer must lie in the job's memory before anything
// moves.
void check_buffer(uint32_t addr, uint64_t len, bool write) {
    // Checking the whole range first means a failing call stops before any byte is moved to or
    // from the channel.
    if (!guest_range_ok(addr, len, write)) throw bad_buffer{addr};
}

// Any failure of guest_read becomes a bad_buffer fault at addr, so callers need no return check;
// write_guest does the same for writes.
void read_guest(uint32_t addr, void *dst, uint32_t len) {
    if (!guest_read(addr, dst, len)) throw bad_buffer{addr};
}

void write_guest(uint32_t addr, const void *src, uint32_t len) {
    if (!guest_write(addr, src, len)) throw bad_buffer{addr};
}

// Only the first reason for a stop is recorded; an earlier stop kind is kept, but the engine is
// asked to stop either way.
void stop_bad_trap(uint32_t pc, const std::string &what) {
    machine &m = the_machine;
    if (m.stop.kind == stop_kind::none) {
        m.stop.kind = stop_kind::bad_trap;
        m.stop.pc = pc;
        m.stop.detail = what;
    }
    stop_engine();
}

std::string trap_key_text(int trap, uint32_t key) {
    char b[64];
    std::snprintf(b, sizeof b, "unknown QDOS call: trap #%d with key $%02X", trap, unsigned(key));
    return b;
}

// A QDOS string in job memory: a word length and the characters.
std::string read_qdos_string(uint32_t addr) {
    // The word length needs an even address, as a 68000 word read would; an odd one raises an
    // address error, not a bus error.
    if (addr & 1) throw bad_buffer{addr, true};
    uint8_t len[2];
    read_guest(addr, len, 2);
    // The length is big-endian: bytes $00 $05 give a five-character string.
    std::string s(size_t((len[0] << 8) | len[1]), '\0');
    read_guest(addr + 2, s.data(), uint32_t(s.size()));
    return s;
}

// Accepts the job's own id or -1, which QDOS uses for the current job.
bool is_our_job(uint32_t id) { return id == 0xFFFFFFFFu || id == job_id; }

bool seekable(const channel &c) { return c.kind == chan_kind::file || c.kind == chan_kind::listing; }

bool is_input(const channel &c) {
    return c.kind == chan_kind::in || c.kind == chan_kind::console || c.kind == chan_kind::file ||
           c.kind == chan_kind::listing;
}

// Waits up to the QDOS timeout (in 1/50 s; negative: for ever, 0: not at
// all) for input on a stream.
bool input_ready(channel &c, int16_t timeout) {
    // Files, listings and other kinds never block, so they count as ready; so does a stream
    // already at end of file, letting the read report it.
    if (c.kind != chan_kind::in && c.kind != chan_kind::console) return true;
    if (c.eof_seen) return true;
    // Pending output is written first so a prompt shows before the job blocks; a failed flush
    // reports not ready.
    if (!flush_output()) return false;
    // A wait with a timeout counts against the instruction limit, which may
    // cut it short; one without waits for the user.
    bool cut = false;
    // The frames wait_allowance grants are polled at 20 ms each: 50 granted frames poll for up to
    // 1000 ms.
    int frames = timeout < 0 ? -1 : int(wait_allowance(uint32_t(timeout), cut));
    pollfd p{c.fd, POLLIN, 0};
    int r;
    uint64_t from = now_ns();
    // A signal restarts the poll unless interrupted() reports that the run is to stop.
    while ((r = poll(&p, 1, frames < 0 ? -1 : frames * 20)) < 0 && errno == EINTR && !interrupted()) {}
    uint64_t waited = now_ns() - from;
    the_machine.waited_ns += waited;   // waiting for input does not count as running
    // Only bounded waits are charged; the flag is true when the allowance cut the wait and it
    // timed out with no input.
    if (frames >= 0) charge_wait(waited, cut && r == 0);
    return r > 0;
}

// Reads up to n bytes; with line set, stops after a line feed. Returns 0 or
// the QDOS error, the byte count in got.
int32_t channel_read(channel &c, uint8_t *buf, uint32_t n, bool line, uint32_t &got) {
    got = 0;
    if (!is_input(c)) return err_bp;
    if (c.kind == chan_kind::listing) {
        // Bytes left after list_pos; the clamp keeps a position past the end from underflowing to
        // a huge count.
        uint64_t avail = c.listing.size() - std::min<uint64_t>(c.list_pos, c.listing.size());
        uint32_t take = uint32_t(std::min<uint64_t>(n, avail));
        if (line) {
            const char *start = c.listing.data() + c.list_pos;
            const void *lf = memchr(start, '\n', take);
            // With line set, take ends just after the first line feed: with "AB\nCD" at list_pos
            // and n 10, take becomes 3.
            if (lf) take = uint32_t(static_cast<const char *>(lf) - start + 1);
        }
        std::copy_n(c.listing.data() + c.list_pos, take, buf);
        c.list_pos += take;
        got = take;
        // Fewer than n bytes means end of file unless a whole line ending in a line feed was read:
        // "AB\n" returns 0, a trailing "CD" returns err_ef with got 2.
        return got < n && (!line || got == 0 || buf[got - 1] != '\n') ? err_ef : 0;
    }
    // Reading the host's standard input writes pending output first, so prompts appear before the
    // job waits for a reply.
    if (c.fd == 0 && !flush_output()) return err_fe;
    // A host file in line mode is read in blocks and then seeked back, so only the bytes up to the
    // line feed are consumed.
    if (c.kind == chan_kind::file && line) {
        // Read a piece and step back over what follows the line feed.
        while (got < n) {
            ssize_t k = read(c.fd, buf + got, n - got);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) return k == 0 ? err_ef : err_fe;
            const void *lf = memchr(buf + got, '\n', size_t(k));
            if (lf) {
                uint32_t used = uint32_t(static_cast<const uint8_t *>(lf) - (buf + got) + 1);
                // With k 100 and the line feed as the 10th byte, used is 10 and the file moves
                // back 90 bytes, so the next read starts after the line feed.
                lseek(c.fd, -off_t(uint32_t(k) - used), SEEK_CUR);
                got += used;
                return 0;
            }
            got += uint32_t(k);
        }
        // n bytes arrived with no line feed, so the line did not fit: buffer overflow with got
        // equal to n.
        return err_bo;
    }
    while (got < n) {
        if (c.eof_seen) return err_ef;
        uint64_t from = now_ns();
        // Streams in line mode read one byte at a time, since a pipe or terminal cannot seek back
        // over bytes past the line feed.
        ssize_t k = read(c.fd, buf + got, line ? 1 : n - got);
        the_machine.waited_ns += now_ns() - from;
        // A signal that interrupted() reports ends the read as not complete; any other signal
        // retries.
        if (k < 0 && errno == EINTR && interrupted()) return err_nc;
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return err_fe;
        if (k == 0) {
            // Streams remember end of file so later reads and input_ready answer at once; a file
            // can be read again after a seek.
            if (c.kind != chan_kind::file) c.eof_seen = true;
            return err_ef;
        }
        got += uint32_t(k);
        if (line && buf[got - 1] == '\n') return 0;
    }
    return line ? err_bo : 0;
}

int32_t channel_write(channel &c, const uint8_t *buf, uint32_t n, uint32_t &sent) {
    sent = 0;
    int fd = c.fd;
    if (c.kind == chan_kind::console) fd = 1;
    else if (c.kind != chan_kind::out && c.kind != chan_kind::file) return err_ro;
    // Standard output goes to out_buffer and is flushed once it reaches out_buffer_limit; the
    // whole request counts as sent.
    if (fd == 1) {
        the_machine.out_buffer.append(reinterpret_cast<const char *>(buf), n);
        if (the_machine.out_buffer.size() >= out_buffer_limit && !flush_output()) return err_fe;
        sent = n;
        return 0;
    }
    // Buffered standard output is written before the error channel, so the two host streams keep
    // their relative order.
    if (fd == 2 && !flush_output()) return err_fe;
    while (sent < n) {
        ssize_t k = write(fd, buf + sent, n - sent);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0 && fd == 2) {
            // The job's error channel is the host's: its loss stops the job.
            stop_output_failed(k < 0 ? errno : EIO);
            return err_fe;
        }
        // A full disk maps to err_df and a descriptor not open for writing to err_ro; sent keeps
        // the bytes already written.
        if (k < 0) return errno == ENOSPC ? err_df : errno == EBADF ? err_ro : err_fe;
        sent += uint32_t(k);
    }
    return 0;
}

// Positions a file or listing channel; beyond either end the position is
// clamped and end of file is reported.
int32_t channel_seek(channel &c, int64_t target, uint32_t &pos) {
    int64_t size;
    if (c.kind == chan_kind::listing) {
        size = int64_t(c.listing.size());
    } else {
        struct stat st;
        if (fstat(c.fd, &st) != 0) return err_fe;
        size = st.st_size;
    }
    int32_t r = 0;
    // With size 100, target -5 gives position 0 and target 150 gives 100, each with end of file; a
    // target within 0..100 returns 0.
    if (target < 0) { target = 0; r = err_ef; }
    if (target > size) { target = size; r = err_ef; }
    if (c.kind == chan_kind::listing) c.list_pos = uint64_t(target);
    else if (lseek(c.fd, off_t(target), SEEK_SET) < 0) return err_fe;
    pos = uint32_t(target);
    return r;
}

int64_t channel_position(channel &c) {
    if (c.kind == chan_kind::listing) return int64_t(c.list_pos);
    return int64_t(lseek(c.fd, 0, SEEK_CUR));
}

void trap_manager(uint32_t key, uint32_t pc) {
    machine &m = the_machine;
    int32_t d0 = 0;
    switch (key) {
    case qdos::MT_INF:
        set_reg(UC_M68K_REG_D1, job_id);
        set_reg(UC_M68K_REG_A0, sysvar_base);
        break;
    case qdos::MT_FRJOB:
        // Only the current job can be removed; the run ends with D3 as its exit code.
        if (!is_our_job(reg(UC_M68K_REG_D1))) { d0 = err_nj; break; }
        m.stop.kind = stop_kind::job_end;
        m.stop.exit_code = int(reg(UC_M68K_REG_D3));
        m.stop.pc = pc;
        stop_engine();
        // D0 and the PC are left as they are, since the job does not resume.
        return;
    case qdos::MT_SUSJB: {
        if (!is_our_job(reg(UC_M68K_REG_D1))) { d0 = err_nj; break; }
        int16_t frames = int16_t(reg(UC_M68K_REG_D3));
        // With only this job running, an unbounded suspend could never end, so the job is stopped
        // as a bad trap.
        if (frames < 0) {
            stop_bad_trap(pc, "job suspended for ever with no other job to release it");
            return;
        }
        // If flushing or the bounded wait stops the job, the registers are left untouched.
        if (!flush_output() || !bounded_wait(uint32_t(frames), pc)) return;
        break;
    }
    case qdos::MT_RCLCK: {   // seconds since 1 January 1961, local time
        time_t now = time(nullptr);
        struct tm tmv;
        localtime_r(&now, &tmv);
        // tm_gmtoff shifts the Unix count to local time before the constant moves it to the QDOS
        // epoch.
        set_reg(UC_M68K_REG_D1, uint32_t(uint64_t(now + tmv.tm_gmtoff) + 283996800u));
        break;
    }
    case qdos::MT_ALCHP: {
        uint32_t base = 0;
        d0 = heap_alloc(reg(UC_M68K_REG_D1), base);
        if (d0 == 0) set_reg(UC_M68K_REG_A0, base);
        break;
    }
    case qdos::MT_RECHP:
        d0 = heap_free(reg(UC_M68K_REG_A0));
        break;
    default:
        stop_bad_trap(pc, trap_key_text(1, key));
        return;
    }
    set_reg(UC_M68K_REG_D0, uint32_t(d0));
    // Skips the two-byte TRAP instruction.
    set_reg(UC_M68K_REG_PC, pc + 2);
}

void trap_io_alloc(uint32_t key, uint32_t pc) {
    int32_t d0 = 0;
    switch (key) {
    case qdos::IO_OPEN: {
        if (!is_our_job(reg(UC_M68K_REG_D1))) { d0 = err_nj; break; }
        uint32_t id = 0;
        // D3 is passed as the open mode; A0 becomes the new channel id only on success.
        d0 = open_channel(read_qdos_string(reg(UC_M68K_REG_A0)), reg(UC_M68K_REG_D3), id);
        if (d0 == 0) set_reg(UC_M68K_REG_A0, id);
        break;
    }
    case qdos::IO_CLOSE: {
        uint32_t id = reg(UC_M68K_REG_A0);
        if (!find_channel(id)) d0 = err_no;
        else release_channel(id);
        break;
    }
    case qdos::IO_DELET:
        if (!is_our_job(reg(UC_M68K_REG_D1))) { d0 = err_nj; break; }
        d0 = delete_file(read_qdos_string(reg(UC_M68K_REG_A0)));
        break;
    default:
        stop_bad_trap(pc, trap_key_text(2, key));
        return;
    }
    set_reg(UC_M68K_REG_D0, uint32_t(d0));
    set_reg(UC_M68K_REG_PC, pc + 2);
}

void trap_io(uint32_t key, uint32_t pc) {
    // Keys outside this table stop the job before any channel lookup.
    static const uint32_t known[] = {QDOS_IO_KEYS(QDOS_KEY_VALUE)};
    if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
        stop_bad_trap(pc, trap_key_text(3, key));
        return;
    }
    channel *c = find_channel(reg(UC_M68K_REG_A0));
    int32_t d0 = 0;
    // Low word of D3 as a signed QDOS timeout, used only by the input calls.
    int16_t timeout = int16_t(reg(UC_M68K_REG_D3));
    std::vector<uint8_t> buf;
    if (!c) {
        d0 = err_no;
    } else if ((key <= qdos::IO_FSTRG) && !is_input(*c)) {
        d0 = err_bp;
    } else if (key <= qdos::IO_FSTRG && !input_ready(*c, timeout)) {
        d0 = err_nc;
        // After a timeout, the line and string fetches report in D1 that no bytes moved.
        if (key >= qdos::IO_FLINE) set_reg(UC_M68K_REG_D1, 0);
    } else {
        switch (key) {
        case qdos::IO_PEND: {
            // Seekable channels are at end once the position reaches the size; streams only once
            // end of file has been read.
            if (c->kind == chan_kind::file || c->kind == chan_kind::listing) {
                uint32_t pos = uint32_t(channel_position(*c));
                struct stat st;
                uint64_t size = c->kind == chan_kind::listing ? c->listing.size()
                                : fstat(c->fd, &st) == 0 ? uint64_t(st.st_size) : 0;
                d0 = pos >= size ? err_ef : 0;
            } else {
                d0 = c->eof_seen ? err_ef : 0;
            }
            break;
        }
        case qdos::IO_FBYTE: {
            uint8_t b = 0;
            uint32_t got = 0;
            d0 = channel_read(*c, &b, 1, false, got);
            // A byte read counts as success whatever channel_read returned; only the low byte of
            // D1 changes.
            if (got == 1) { d0 = 0; set_reg(UC_M68K_REG_D1, (reg(UC_M68K_REG_D1) & 0xFFFFFF00u) | b); }
            break;
        }
        case qdos::IO_FLINE: case qdos::IO_FSTRG: {
            // Only D2's low word gives the length, so a call moves at most 65535 bytes.
            uint32_t n = reg(UC_M68K_REG_D2) & 0xFFFF, a1 = reg(UC_M68K_REG_A1), got = 0;
            check_buffer(a1, n, true);
            buf.resize(n);
            d0 = channel_read(*c, buf.data(), n, key == qdos::IO_FLINE, got);
            // Only the bytes read are copied back; D1 and A1 are set even when D0 holds an error,
            // so the job keeps partial data.
            write_guest(a1, buf.data(), got);
            set_reg(UC_M68K_REG_D1, got);
            set_reg(UC_M68K_REG_A1, a1 + got);
            break;
        }
        case qdos::IO_SBYTE: {
            uint8_t b = uint8_t(reg(UC_M68K_REG_D1));
            uint32_t sent = 0;
            d0 = channel_write(*c, &b, 1, sent);
            break;
        }
        case qdos::IO_SSTRG: {
            uint32_t n = reg(UC_M68K_REG_D2) & 0xFFFF, a1 = reg(UC_M68K_REG_A1), sent = 0;
            check_buffer(a1, n, false);
            buf.resize(n);
            read_guest(a1, buf.data(), n);
            d0 = channel_write(*c, buf.data(), n, sent);
            set_reg(UC_M68K_REG_D1, sent);
            set_reg(UC_M68K_REG_A1, a1 + sent);
            break;
        }
        case qdos::FS_POSAB: case qdos::FS_POSRE: {
            if (!seekable(*c)) { d0 = err_bp; break; }
            // FS_POSRE adds D1 as a signed offset to the current position; FS_POSAB takes D1 as an
            // unsigned position.
            int64_t target = key == qdos::FS_POSAB ? int64_t(reg(UC_M68K_REG_D1))
                                         : channel_position(*c) + int32_t(reg(UC_M68K_REG_D1));
            uint32_t pos = 0;
            d0 = channel_seek(*c, target, pos);
            set_reg(UC_M68K_REG_D1, pos);
            break;
        }
        case qdos::FS_HEADR: {
            bool ok = false;
            std::string h = header_for(*c, ok);
            if (!ok) { d0 = err_bp; break; }
            // The header is cut to the length in D2's low word, and D1 reports the bytes given.
            uint32_t n = std::min<uint32_t>(reg(UC_M68K_REG_D2) & 0xFFFF, uint32_t(h.size()));
            write_guest(reg(UC_M68K_REG_A1), h.data(), n);
            set_reg(UC_M68K_REG_D1, n);
            break;
        }
        case qdos::FS_RENAM:
            d0 = rename_file(*c, read_qdos_string(reg(UC_M68K_REG_A1)));
            break;
        case qdos::FS_LOAD: {
            uint32_t left = reg(UC_M68K_REG_D2), a1 = reg(UC_M68K_REG_A1);
            check_buffer(a1, left, true);
            // Pieces are read until the length is filled or a read fails, e.g. end of file early;
            // each piece is copied to job memory before the next.
            while (left > 0 && d0 == 0) {
                uint32_t n = std::min(left, chunk), got = 0;
                buf.resize(n);
                d0 = channel_read(*c, buf.data(), n, false, got);
                write_guest(a1, buf.data(), got);
                a1 += got;
                left -= got;
            }
            break;
        }
        case qdos::FS_SAVE: {
            uint32_t left = reg(UC_M68K_REG_D2), a1 = reg(UC_M68K_REG_A1);
            check_buffer(a1, left, false);
            // Pieces are written until all is sent or a write fails; a short write moves a1 and
            // left only by the bytes sent.
            while (left > 0 && d0 == 0) {
                uint32_t n = std::min(left, chunk), sent = 0;
                buf.resize(n);
                read_guest(a1, buf.data(), n);
                d0 = channel_write(*c, buf.data(), n, sent);
                a1 += sent;
                left -= sent;
            }
            break;
        }
        }
    }
    set_reg(UC_M68K_REG_D0, uint32_t(d0));
    set_reg(UC_M68K_REG_PC, pc + 2);
}

} // namespace

// Writes the job's pending standard output; a host that refuses it stops the
// job (false).
bool flush_output() {
    std::string &b = the_machine.out_buffer;
    size_t done = 0;
    int error = 0;
    while (done < b.size()) {
        ssize_t k = write(1, b.data() + done, b.size() - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
            error = k < 0 ? errno : EIO;
            break;
        }
        done += size_t(k);
    }
    // The buffer is emptied even after a failure, so the same bytes are never written twice.
    b.clear();
    if (error == 0) return true;
    stop_output_failed(error);
    return false;
}

// Serves TRAP #n raised at pc; on return the job resumes after the TRAP
// unless the call ended or stopped it.
void serve_trap(int number, uint32_t pc) {
    // Only D0's low byte selects the call.
    uint32_t key = reg(UC_M68K_REG_D0) & 0xFF;
    try {
        switch (number) {
        case 1: trap_manager(key, pc); break;
        case 2: trap_io_alloc(key, pc); break;
        case 3: trap_io(key, pc); break;
        default: {
            char b[64];
            std::snprintf(b, sizeof b, "unsupported trap #%d", number);
            stop_bad_trap(pc, b);
        }
        }
    } catch (const bad_buffer &bad) {
        char b[96];
        std::snprintf(b, sizeof b, "%s of a system call at $%08X %s", bad.odd ? "string" : "buffer",
                      unsigned(bad.addr), bad.odd ? "lies at an odd address" : "lies outside the job's memory");
        // An odd string address becomes an address error and any other bad buffer a bus error,
        // raised at the TRAP's pc.
        raise_fault(bad.odd ? vec_address_error : vec_bus_error, pc, b);
    }
}

} // namespace qlrun
