// The executable image: section layout, computing every referenced field,
// the relocation table and the QDOS executable with its data-space trailer.
#include "lunk.h"

#include "bigendian.h"
#include "qdos_exec.h"
#include "sroff.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace lunk {

using namespace sroff;

namespace {

// Offset of the first section with the given order key, or the image end
// when there is none.
uint64_t first_start_of(int key, bool *found) {
    const std::vector<link_section *> &list = section_lists[-key - 1];
    *found = !list.empty();
    return list.empty() ? image_length : list.front()->start;
}

// Whether an operand stands for an address in the program (which moves with
// the load address) rather than a number: all but absolute symbols.
bool is_address(const xref_operand &op) {
    if (op.kind != OPK_SYMBOL) return true;
    const link_symbol *sym = symbols_by_index[op.target];
    return !(sym->flags & SYM_DEFINED) || sym->section;
}

// The address an operand stands for (undefined symbols count as 0).
uint32_t operand_value(const xref_operand &op, uint32_t position) {
    switch (op.kind) {
    case OPK_SYMBOL: {
        const link_symbol *sym = symbols_by_index[op.target];
        if (!(sym->flags & SYM_DEFINED)) return 0;
        if (!sym->section) return sym->value;
        return uint32_t(sym->section->start + sym->value);
    }
    case OPK_SECTION: return uint32_t(section_store[op.target]->start);
    case OPK_SELF: return position;
    }
    return 0;
}

// Names the module that holds the field (not the one that opened its
// section, which is mostly the start-up module).
void range_error(const char *kind, const xref_rec &r) {
    fprintf(stdout, "XREF.%s-value out of range in module '%s'\n", kind, modules[r.module_index]->name.c_str());
    ++range_error_count;
}

[[noreturn]] void xref_error(int number, const xref_rec &r) {
    link_error_at(number, file_names[modules[r.module_index]->file_index], r.file_position);
}

// A relocated field gets the load address added as a long word when the
// program starts: a narrower one would be corrupted together with its
// neighbour, so it is refused and the link fails.
void narrow_relocation(const link_section *sec, const xref_rec &r, uint32_t position, unsigned size) {
    fprintf(stdout, "Relocated %u-bit field at $%X in module '%s' (section %s): only 32-bit fields can be relocated\n",
            size * 8, unsigned(position), modules[r.module_index]->name.c_str(), sec->name.c_str());
    ++range_error_count;
}

// Computes and stores one field; returns whether it is relocated. The
// relocation bit is honoured only for a value that is an address: one that
// counts one more address added than subtracted (a difference of two
// addresses, a pc-relative displacement or an absolute symbol is the same
// wherever the program is loaded).
bool resolve_one(const link_section *sec, const xref_rec &r) {
    uint64_t pos64 = sec->start + r.offset;
    uint32_t position = uint32_t(pos64);
    uint32_t value = r.constant;
    int addresses = 0;
    for (unsigned i = 0; i < r.operand_count; ++i) {
        const xref_operand &op = xref_operands[r.first_operand + i];
        uint32_t v = operand_value(op, position);
        value = op.op == OP_MINUS ? value - v : value + v;
        if (is_address(op)) addresses += op.op == OP_MINUS ? -1 : 1;
    }
    if (r.trunc & TRUNC_PCREL) --addresses;
    bool relocated = (r.trunc & TRUNC_RUNTIME) && addresses != 0;
    unsigned size = r.trunc & TRUNC_SIZE_MASK;
    if (size != 1 && size != 2 && size != 4) xref_error(ERR_BINARY_FILE, r);
    if (pos64 + size > image_length) xref_error(ERR_BINARY_FILE, r);
    if (r.trunc & TRUNC_PCREL) value -= position;
    int32_t sv = int32_t(value);
    bool is_signed = r.trunc & TRUNC_SIGNED;
    uint8_t *field = program_memory + position;
    switch (size) {
    case 1:
        // An odd relocated position could not be told from a skip byte in
        // the table.
        if (relocated && (position & 1)) xref_error(ERR_ODD_ADDRESS, r);
        field[0] = uint8_t(value);
        if (is_signed ? (sv < -128 || sv > 127) : sv > 255) range_error(is_signed ? "B" : "UB", r);
        break;
    case 2:
        if (position & 1) xref_error(ERR_ODD_ADDRESS, r);
        be::put16(field, value);
        if (is_signed ? (sv < -32768 || sv > 32767) : sv > 65535) range_error(is_signed ? "W" : "UW", r);
        break;
    case 4:
        if (position & 1) xref_error(ERR_ODD_ADDRESS, r);
        be::put32(field, value);
        break;
    }
    if (relocated && size != 4) {
        narrow_relocation(sec, r, position, size);
        return false;
    }
    return relocated;
}

// Appends one byte of the relocation table after the image.
void put_table_byte(uint64_t &at, uint8_t b) {
    if (at >= program_memory_size) link_error(ERR_PROGRAM_MEMORY);
    program_memory[at++] = b;
}

// Writes one piece of the file; a short write gets its message and error 10.
void write_piece(FILE *fp, uint64_t from, uint64_t to, int which) {
    if (to <= from) return;
    size_t n = size_t(to - from);
    if (fwrite(program_memory + from, 1, n, fp) == n && fflush(fp) == 0) return;
    switch (which) {
    case 1: fprintf(stderr, "DATA section problem: %s\n", strerror(errno)); break;
    case 2: fprintf(stdout, "UDATA section problem\n"); break;
    default: fprintf(stdout, "UDATA/BSS section problem\n"); break;
    }
    write_error(true);
}

} // namespace

// Places the sections one after the other from the program start and copies
// their contents into the program memory; bytes no module stored are zero.
void layout_sections() {
    uint64_t pos = 0;
    for (link_section *s : sections_in_order()) {
        s->start = pos;
        size_t n = s->contents.size();
        s->contents.move_to(program_memory + pos);
        memset(program_memory + pos + n, 0, size_t(s->length - n));
        pos += s->length;
    }
    image_length = pos;
}

// Computes every field in section order and builds the relocation table
// right after the image: a 4-byte first position, then distances of 2 to
// 254, skip bytes of 1 for each further 254, and a 0 at the end; eight zero
// bytes when nothing is relocated. Positions are sorted first so that the
// table stays valid when overlaid or offset parts put fields out of order.
void resolve_references() {
    std::vector<uint32_t> relocated;
    size_t fields = 0;
    for (const link_section *sec : sections_in_order()) fields += sec->refs.size();
    relocated.reserve(fields);
    for (link_section *sec : sections_in_order())
        for (size_t i = 0, n = sec->refs.size(); i < n; ++i)
            if (resolve_one(sec, sec->refs[i])) relocated.push_back(uint32_t(sec->start + sec->refs[i].offset));
    // Fields come in order unless overlaid or offset parts put them out of it.
    if (!std::is_sorted(relocated.begin(), relocated.end())) std::sort(relocated.begin(), relocated.end());
    relocated.erase(std::unique(relocated.begin(), relocated.end()), relocated.end());

    uint64_t at = image_length;
    if (relocated.empty()) {
        for (uint32_t i = 0; i < qdos_exec::RELOC_EMPTY_SIZE; ++i) put_table_byte(at, 0);
    } else {
        uint8_t first[qdos_exec::RELOC_FIRST_SIZE];
        be::put32(first, relocated[0]);
        for (uint8_t b : first) put_table_byte(at, b);
        for (size_t i = 1; i < relocated.size(); ++i) {
            uint32_t distance = relocated[i] - relocated[i - 1];
            while (distance > qdos_exec::RELOC_MAX_DISTANCE) {
                put_table_byte(at, qdos_exec::RELOC_SKIP);
                distance -= qdos_exec::RELOC_SKIP_DISTANCE;
            }
            put_table_byte(at, uint8_t(distance));
        }
        put_table_byte(at, qdos_exec::RELOC_END);
    }
    reloc_table_length = at - image_length;
}

// The data space the program needs beyond its file: its uninitialised data
// with some headroom, less the relocation table that lies where that data
// begins.
int64_t data_space() {
    bool has_bss = false, has_data = false;
    uint64_t bss_start = first_start_of(-3, &has_bss);
    uint64_t data_start = first_start_of(-2, &has_data);
    int64_t l;
    if (has_bss) l = int64_t(image_length - bss_start);
    else if (has_data) l = int64_t(image_length - data_start);
    else l = int64_t(image_length);
    int64_t x = ((l + 16) & ~int64_t(15)) - int64_t(reloc_table_length);
    return x <= 0 ? 50 : ((x + 51) & ~int64_t(1));
}

// Removes the output file when it is a regular file (a device or pipe named
// as output is left alone).
void remove_output() {
    struct stat st;
    if (stat(settings.output_name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(settings.output_name.c_str());
}

// Writes code and data (not the uninitialised part), the relocation table,
// a pad byte to an even length and the "XTcc" trailer.
void write_executable() {
    const std::string &name = settings.output_name;
    FILE *fp = fopen(name.c_str(), "wb");
    if (!fp) {
        fprintf(stdout, "Cannot open %s for writing\n", name.c_str());
        write_error(false);
    }
    bool has_bss = false, has_data = false;
    uint64_t bss_start = first_start_of(-3, &has_bss);
    uint64_t data_start = first_start_of(-2, &has_data);
    uint64_t from = 0;
    if (has_data) {
        write_piece(fp, 0, data_start, 1);
        from = data_start;
    }
    if (has_bss) write_piece(fp, from, bss_start, 2);
    else write_piece(fp, from, image_length, 3);
    uint64_t written = has_bss ? bss_start : image_length;

    size_t table = size_t(reloc_table_length);
    if (fwrite(program_memory + image_length, 1, table, fp) != table || fflush(fp) != 0) {
        fprintf(stdout, "Relocation Table problem\n");
        write_error(true);
    }
    written += table;
    if (written & 1) fputc(0, fp);

    int64_t space = data_space();
    fprintf(stderr, "%s: dataspace %d (%x)\n", name.c_str(), int(space), unsigned(space));
    if (!settings.no_trailer) {
        uint8_t trailer[qdos_exec::TRAILER_SIZE];
        std::memcpy(trailer, qdos_exec::TRAILER_MAGIC, qdos_exec::TRAILER_MAGIC_SIZE);
        be::put32(trailer + qdos_exec::TRAILER_MAGIC_SIZE, uint32_t(space));
        fwrite(trailer, 1, sizeof trailer, fp);
    }
    bool failed = fflush(fp) != 0 || ferror(fp) != 0;
    if (fclose(fp) != 0 || failed) write_error(true);
}

} // namespace lunk
