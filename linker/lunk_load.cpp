// Module loading: reading SROFF items, laying out sections, collecting symbol
// definitions and references, and the one-pass library search.
#include "lunk.h"

#include "sroff.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lunk {

using namespace sroff;

namespace {

// Name tables filled by DEFINE; they keep their entries from module to
// module. The caches remember what an id's name was last looked up as and
// are cleared whenever DEFINE rebinds the id.
std::string symbol_names[symbol_ids];
std::string symbol_spellings[symbol_ids];   // the names as the module wrote them
link_symbol *symbol_cache[symbol_ids];
std::string section_names[section_ids];
link_section *section_cache[section_ids];

module_rec *current_module = nullptr;
std::vector<link_section *> touched_sections;

// The section being read: location, high-water mark and the location that
// would run into the other sections' contents (all relative to its start).
link_section *cur_section = nullptr;
uint64_t cur_loc = 0, cur_hwm = 0, cur_limit = 0;

// Library replay: file offset of the first byte kept in the library buffer.
uint64_t replay_base = 0;

// ---- byte reading ----

constexpr size_t input_buffer_size = 65536;
uint8_t input_buffer[input_buffer_size];

// Reads the next piece of the file; a file is read with as few calls as its
// size allows (a module of a few KB with one).
bool refill(input_file &f) {
    if (f.fd < 0 || f.read_so_far >= f.size) return false;
    size_t want = size_t(std::min<uint64_t>(input_buffer_size, f.size - f.read_so_far));
    ssize_t n;
    do n = read(f.fd, f.buf, want);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        f.size = f.read_so_far;   // shorter than it was: it ends here
        return false;
    }
    f.buf_len = size_t(n);
    f.buf_pos = 0;
    f.read_so_far += uint64_t(n);
    return true;
}

// Keeps a byte of the library module being examined, refusing to fill the
// library buffer beyond its reserve.
void record_byte(uint8_t b) {
    if (library_buffer_size - library_used < library_reserve) link_error(ERR_LIBRARY_MODULE);
    library_buffer[library_used++] = b;
    if (library_used > library_high_water) library_high_water = library_used;
}

// Next byte of the current input: first the replayed library bytes, then
// the file. -1 at end of file.
inline int get_byte() {
    input_file &f = *current_file;
    if (f.replay_pos < f.replay_end) return library_buffer[f.replay_pos++];
    if (f.buf_pos == f.buf_len && !refill(f)) return -1;
    uint8_t b = f.buf[f.buf_pos++];
    ++f.position;
    if (f.recording) record_byte(b);
    return b;
}

// A byte that must be there: end of file inside a record is malformed input.
int need_byte() {
    int b = get_byte();
    if (b < 0) link_error(ERR_BINARY_FILE);
    return b;
}

uint16_t need16() {
    uint16_t hi = uint16_t(need_byte());
    return uint16_t((hi << 8) | uint16_t(need_byte()));
}

uint32_t need32() {
    uint32_t v = uint32_t(need16()) << 16;
    return v | need16();
}

void need_string(std::string &s) {
    int n = need_byte();
    s.resize(size_t(n));
    for (int i = 0; i < n; ++i) s[size_t(i)] = char(need_byte());
}

// ---- symbols and sections ----

link_symbol *find_symbol(const std::string &name) {
    auto it = symbols.find(name);
    return it == symbols.end() ? nullptr : &it->second;
}

link_symbol *find_or_create_symbol(const std::string &name) {
    auto [it, created] = symbols.try_emplace(name);
    if (created) {
        it->second.name = name;
        it->second.index = uint32_t(symbols_by_index.size());
        symbols_by_index.push_back(&it->second);
    }
    return &it->second;
}

link_section *find_section(const std::string &name) {
    auto it = sections_by_name.find(name);
    return it == sections_by_name.end() ? nullptr : it->second;
}

// Creates a section and puts it at the end of its order key's group.
link_section *create_section(const std::string &name) {
    auto sec = std::make_unique<link_section>();
    sec->name = name;
    sec->order_key = order_key(name);
    sec->first_module = current_module;
    link_section *p = sec.get();
    p->index = uint32_t(section_store.size());
    section_store.push_back(std::move(sec));
    section_lists[-p->order_key - 1].push_back(p);
    sections_by_name[name] = p;
    return p;
}

// The symbol that a positive id names (found or created).
link_symbol *symbol_for_id(int id) {
    link_symbol *&cached = symbol_cache[id];
    if (!cached) cached = find_or_create_symbol(symbol_names[id]);
    return cached;
}

// The section that a negative id names; created when asked to, else null.
link_section *section_for_id(int id, bool create) {
    link_section *&cached = section_cache[-id];
    if (!cached) {
        cached = find_section(section_names[-id]);
        if (!cached && create) cached = create_section(section_names[-id]);
    }
    return cached;
}

// ---- directives ----

void handle_comment(const sroff_item &it) {
    if (map_file || settings.verbose) fprintf(listing, "COMMENT: %s\n", it.text.c_str());
}

void handle_define(const sroff_item &it) {
    if (it.id > 0) {
        if (it.id > MAX_SYMBOL_ID) link_error(ERR_TABLE_OVERFLOW, 0, "XDEF symbols");
        symbol_names[it.id] = symbol_name(it.text);
        symbol_spellings[it.id] = it.text.substr(0, std::min(it.text.size(), name_length));
        symbol_cache[it.id] = nullptr;
    } else {
        if (it.id < MIN_SECTION_ID) link_error(ERR_SYMBOL_ID);
        section_names[-it.id] = symbol_name(it.text);
        section_cache[-it.id] = nullptr;
    }
}

// Defines a global symbol. The first definition of a name stays; later ones
// are reported and counted.
void handle_xdef(const sroff_item &it, bool in_body) {
    link_symbol *sym = find_or_create_symbol(symbol_name(it.text));
    if (sym->flags & SYM_DEFINED) {
        fprintf(listing, "Double defined Symbol: %s\n", it.text.c_str());
        ++multiply_defined_count;
        return;
    }
    if (it.id == 0) {
        sym->section = nullptr;
        sym->value = it.value;
    } else if (it.id > 0) {
        link_error(ERR_SECTION_ID, it.id, "Defining XDEF symbol");
    } else {
        if (it.id < MIN_SECTION_ID) link_error(ERR_TABLE_OVERFLOW, 0, "XDEF symbols");
        link_section *sec = section_for_id(it.id, !in_body);
        if (!sec) link_error(ERR_BINARY_FILE);
        sym->section = sec;
        sym->value = uint32_t(it.value + sec->module_base);
    }
    sym->flags |= SYM_DEFINED;
    sym->module = current_module;
}

// Records a field to be computed after the last input; the field occupies
// its size at the current location.
void handle_xref(const sroff_item &it) {
    xref_rec r{};
    r.offset = uint32_t(cur_loc);
    r.constant = it.value;
    r.trunc = it.trunc;
    r.operand_count = uint8_t(it.operand_count);
    r.first_operand = uint32_t(xref_operands.size());
    r.module_index = uint32_t(modules.size() - 1);
    r.file_position = uint32_t(input_position());
    for (int i = 0; i < it.operand_count; ++i) {
        int id = it.op_ids[i];
        uint8_t op = it.ops[i];
        if (id > 0) {
            if (id > MAX_SYMBOL_ID) link_error(ERR_TABLE_OVERFLOW, 0, "XREF names");
            link_symbol *sym = symbol_for_id(id);
            sym->flags |= SYM_REFERENCED;
            if (sym->spelling.empty()) sym->spelling = symbol_spellings[id];
            xref_operands.push_back({op, OPK_SYMBOL, sym->index});
        } else if (id < 0) {
            if (id < MIN_SECTION_ID) link_error(ERR_TABLE_OVERFLOW, 0, "XREF names");
            link_section *sec = section_for_id(id, true);
            // The operand later stands for the section's start, so the
            // constant carries this module's offset into the section.
            if (op == OP_PLUS) r.constant += uint32_t(sec->module_base);
            else r.constant -= uint32_t(sec->module_base);
            xref_operands.push_back({op, OPK_SECTION, sec->index});
        } else {
            xref_operands.push_back({op, OPK_SELF, 0});
        }
    }
    uint64_t size = it.trunc & TRUNC_SIZE_MASK;
    if (cur_loc + size > cur_limit) link_error(ERR_PROGRAM_MEMORY);
    cur_section->refs.push_back(r);
    cur_loc += size;
    if (cur_loc > cur_hwm) cur_hwm = cur_loc;
}

// ---- sections ----

// Opens a section for this module's part. Sections are held apart while
// they are read; the limit keeps the sum of all contents within the
// program memory, as if the following sections sat at its top end.
void open_section(int16_t s, bool common) {
    if (s >= 0) link_error(ERR_SECTION_ID, s, "New Section");
    if (s < MIN_SECTION_ID) link_error(ERR_TABLE_OVERFLOW, 0, "Section Names");
    link_section *sec = section_for_id(s, true);
    if (!sec->touched) {
        sec->touched = true;
        touched_sections.push_back(sec);
    }
    cur_section = sec;
    cur_limit = program_memory_size - (total_length - sec->length);
    cur_hwm = sec->length;
    // A COMMON part overlays the other modules' parts from the section's
    // start; the section grows only where it reaches beyond the end.
    cur_loc = common ? 0 : sec->length;
}

void store_byte(uint8_t b) {
    if (cur_loc >= cur_limit) link_error(ERR_PROGRAM_MEMORY);
    cur_section->contents.put(size_t(cur_loc), b);
    if (++cur_loc > cur_hwm) cur_hwm = cur_loc;
}

// Ends the module's part of the section, padding it to an even length.
void close_section() {
    if (cur_hwm & 1) {
        if (cur_hwm >= cur_limit) link_error(ERR_PROGRAM_MEMORY);
        ++cur_hwm;   // the pad byte is zero, as are all bytes not stored
    }
    total_length += cur_hwm - cur_section->length;
    cur_section->length = cur_hwm;
    cur_section = nullptr;
}

// Reads data, COMMENT, OFFSET, XDEF, XREF and DEFINE; leaves in `it` the
// first item that ends the section body.
void read_section_body(sroff_item &it) {
    for (;;) {
        read_directive(it, false);
        if (it.kind == IT_DATA) {
            store_byte(it.byte);
            continue;
        }
        if (it.kind == IT_EOF) return;
        switch (it.code) {
        case D_COMMENT: handle_comment(it); break;
        case D_XDEF: handle_xdef(it, true); break;
        case D_DEFINE: handle_define(it); break;
        case D_XREF: handle_xref(it); break;
        case D_OFFSET: {
            uint64_t loc = cur_section->module_base + it.value;
            if (loc > cur_limit) link_error(ERR_PROGRAM_MEMORY);
            cur_loc = loc;
            if (cur_loc > cur_hwm) cur_hwm = cur_loc;
            break;
        }
        default: return;
        }
    }
}

void end_module() {
    if (settings.map_listing) write_module_line(current_module);
    for (link_section *s : touched_sections) {
        s->module_base = s->length;
        s->touched = false;
    }
    touched_sections.clear();
    current_module = nullptr;
}

// Links one module whose SOURCE record has been read.
void link_module(const std::string &name) {
    modules.push_back(std::make_unique<module_rec>(module_rec{name, uint32_t(file_names.size() - 1)}));
    current_module = modules.back().get();
    sroff_item it;
    read_directive(it, false);
    for (bool header = true; header && it.kind == IT_DIRECTIVE;) {
        switch (it.code) {
        case D_COMMENT: handle_comment(it); break;
        case D_XDEF: handle_xdef(it, false); break;
        case D_DEFINE: handle_define(it); break;
        case D_ORG: link_error(ERR_ORG);
        case D_SECTION:
        case D_COMMON:
            open_section(it.id, it.code == D_COMMON);
            read_section_body(it);
            close_section();
            continue;   // `it` is the item after the body
        default: header = false; continue;
        }
        read_directive(it, false);
    }
    if (it.kind != IT_DIRECTIVE || it.code != D_END) link_error(ERR_BINARY_FILE);
    end_module();
}

// Examines a library module whose SOURCE record has been read: it is needed
// when one of its XDEFs names a symbol referenced and not yet defined. The
// bytes read are kept in the library buffer.
bool examine_module() {
    input_file &f = *current_file;
    library_used = 0;
    replay_base = f.position;
    f.recording = true;
    sroff_item it;
    for (;;) {
        read_directive(it, true);
        if (it.kind == IT_EOF) link_error(ERR_BINARY_FILE);
        if (it.kind != IT_DIRECTIVE) continue;
        if (it.code == D_END) break;
        if (it.code == D_XDEF) {
            link_symbol *sym = find_symbol(symbol_name(it.text));
            if (sym && !(sym->flags & SYM_DEFINED)) {
                f.recording = false;
                return true;
            }
        }
    }
    f.recording = false;
    return false;
}

// Only regular files are inputs: a directory cannot be read, and a FIFO or a
// terminal would wait for a writer for ever (so the open does not wait).
bool is_regular(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int open_regular(const std::string &path, uint64_t &size) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    // The executable must not be written over an input, under any name.
    if (output_exists && output_identity == std::pair<uint64_t, uint64_t>(st.st_dev, st.st_ino)) {
        fflush(stdout);
        fprintf(stderr, "%s: output file '%s' is the input '%s'\n", program_name, settings.output_name.c_str(),
                path.c_str());
        exit(STATUS_FATAL);
    }
    size = uint64_t(st.st_size);
    return fd;
}

} // namespace

// Upper-cases a name and keeps its first 39 characters.
std::string symbol_name(const std::string &raw) {
    std::string s = raw.substr(0, std::min(raw.size(), name_length));
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

int order_key(const std::string &name) {
    if (name == "DATA") return -2;
    if (name == "BSS" || name == "UDATA") return -3;
    return -1;
}

std::vector<link_section *> sections_in_order() {
    std::vector<link_section *> v;
    for (auto &list : section_lists) v.insert(v.end(), list.begin(), list.end());
    return v;
}

uint64_t input_position() {
    if (!current_file) return 0;
    const input_file &f = *current_file;
    if (f.replay_pos < f.replay_end) return replay_base + f.replay_pos;
    return f.position;
}

// Reads the next item: a data byte, a directive with its fields, or end of
// file. When skipping (library examination) XREF operands are not checked.
void read_directive(sroff_item &it, bool skipping) {
    int b = get_byte();
    if (b < 0) {
        it.kind = IT_EOF;
        return;
    }
    if (b != ESCAPE) {
        it.kind = IT_DATA;
        it.byte = uint8_t(b);
        return;
    }
    int code = need_byte();
    it.kind = IT_DIRECTIVE;
    it.code = uint8_t(code);
    switch (code) {
    case D_DATA_FB:
        it.kind = IT_DATA;
        it.byte = ESCAPE;
        return;
    case D_SOURCE:
    case D_COMMENT: need_string(it.text); return;
    case D_ORG:
    case D_OFFSET: it.value = need32(); return;
    case D_SECTION:
    case D_COMMON: it.id = int16_t(need16()); return;
    case D_XDEF:
        need_string(it.text);
        it.value = need32();
        it.id = int16_t(need16());
        return;
    case D_XREF:
        it.value = need32();
        it.trunc = uint8_t(need_byte());
        it.operand_count = 0;
        for (;;) {
            int op = need_byte();
            if (op == ESCAPE) break;
            if (!skipping) {
                if (it.operand_count == MAX_XREF_OPERANDS) link_error(ERR_XREF_OPERANDS);
                if (op != OP_PLUS && op != OP_MINUS) {
                    fprintf(stdout, "Illegal XREF Operator : %c\n", op);
                    link_error(ERR_BINARY_FILE);
                }
            }
            int16_t id = int16_t(need16());
            if (it.operand_count < MAX_XREF_OPERANDS) {
                it.ops[it.operand_count] = uint8_t(op);
                it.op_ids[it.operand_count] = id;
                ++it.operand_count;
            }
        }
        return;
    case D_DEFINE:
        it.id = int16_t(need16());
        need_string(it.text);
        return;
    case D_END: return;
    default:
        fprintf(stdout, "Illegal Directive $%.2x\n", unsigned(code));
        link_error(ERR_BINARY_FILE);
    }
}

// The file an input name stands for: libraries and the start-up module are
// looked for in the library directories first, then taken as given.
std::string input_path(const std::string &name, bool searched) {
    if (searched)
        for (const std::string &dir : settings.library_dirs)
            if (is_regular(dir + name)) return dir + name;
    return name;
}

// Opens a file and links its modules: object files and the start-up module
// whole, libraries by search. Libraries and the start-up module are looked
// for in the library directories first.
void link_file(const std::string &name, bool library, bool startup) {
    input_file f;
    f.name = name;
    f.fd = open_regular(input_path(name, library || startup), f.size);
    f.buf = input_buffer;
    if (f.fd < 0) {
        fprintf(stdout, "Cannot open binary file: '%s'\n", name.c_str());
        fflush(stdout);
        exit(STATUS_FATAL);
    }
    file_names.push_back(name);
    current_file = &f;
    sroff_item it;
    for (bool first = true;; first = false) {
        read_directive(it, false);
        // An object file holds at least one module; a library may be empty.
        if (it.kind == IT_EOF && first && !library) link_error(ERR_BINARY_FILE);
        if (it.kind == IT_EOF) break;
        if (it.kind != IT_DIRECTIVE || it.code != D_SOURCE) link_error(ERR_BINARY_FILE);
        std::string module_name = it.text;
        if (!library) {
            link_module(module_name);
        } else if (examine_module()) {
            f.replay_pos = 0;
            f.replay_end = library_used;
            link_module(module_name);
        }
    }
    close(f.fd);
    current_file = nullptr;
}

} // namespace lunk
