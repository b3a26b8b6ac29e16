// The SROFF writer: module header, section names, symbol records, the text
// and data bytes with their XREFs, the bss size and the end record.
#include "tesk.h"

#include "bigendian.h"
#include "sroff.h"

namespace tesk {

namespace {

std::string out;
FILE *object = nullptr;
constexpr size_t FLUSH_AT = 1 << 16;

// Hands what has been built to the object file, so that the module is never
// held whole in memory.
void flush_out() {
    if (out.empty()) return;
    if (fwrite(out.data(), 1, out.size(), object) != out.size()) asm_fatal(0, "trouble writing object file");
    out.clear();
}

void directive(uint8_t code) {
    out += char(sroff::ESCAPE);
    out += char(code);
}

void put_string(std::string_view s) {
    if (s.size() > 255) s = s.substr(0, 255);
    out += char(s.size());
    out += s;
}

// Data bytes: 0xFB is doubled.
void data_byte(uint8_t b) {
    out += char(b);
    if (b == sroff::ESCAPE) out += char(b);
}

void data_value(uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) data_byte(uint8_t(v >> (8 * i)));
}

int16_t section_id_of(const asm_symbol *s) {
    if (s->flags & sf_text) return sroff::SECT_TEXT;
    if (s->flags & sf_data) return sroff::SECT_DATA;
    if (s->flags & sf_bss) return sroff::SECT_UDATA;
    return 0;
}

std::string_view written_name(const asm_symbol &s) {
    std::string_view n = s.name();
    if (settings.short_names && n.size() > 8) n = n.substr(0, 8);
    return n;
}

// Ids count through the written symbols, locals and globals first, though
// only external references carry theirs in the module. When that count
// would take an external reference past the last id the format allows, the
// externals are numbered on their own from the first id instead, so that a
// module with many labels of its own still holds 1,498 external references.
bool externals_need_own_ids(int first_id) {
    auto step = [](const asm_symbol &s) -> uint64_t {
        size_t len = s.name_len;
        return (!settings.short_names && len > 8) ? (len + 7) / 8 : 1;
    };
    uint64_t id = uint64_t(first_id), last_external = 0;
    for_each_symbol([&](const asm_symbol &s) {
        if (s.out_class == oc_global || (s.out_class == oc_local && settings.local_level > 0)) id += step(s);
    });
    for_each_symbol([&](const asm_symbol &s) {
        if (s.out_class != oc_external) return;
        last_external = id;
        id += step(s);
    });
    return last_external > uint64_t(sroff::MAX_SYMBOL_ID);
}

// Output classes, ids and the XDEF and DEFINE records.
void write_symbols() {
    for_each_symbol([](asm_symbol &s) {
        s.out_class = oc_none;
        if (!(s.flags & sf_used)) return;
        if (!is_defined(&s)) s.out_class = oc_external;
        else if (s.flags & sf_global) s.out_class = oc_global;
        else if (!(settings.local_level <= 1 && s.name_len && s.name_ptr[0] == 'L')) s.out_class = oc_local;
    });
    const int first_id = settings.short_names ? 1 : 2;
    const bool own_ids = externals_need_own_ids(first_id);
    int id = first_id;
    for (uint16_t cls : {uint16_t(oc_local), uint16_t(oc_global), uint16_t(oc_external)}) {
        if (cls == oc_local && settings.local_level == 0) continue;
        if (cls == oc_external && own_ids) id = first_id;
        for_each_symbol([&](asm_symbol &s) {
            if (s.out_class != cls) return;
            if (cls == oc_external && id > sroff::MAX_SYMBOL_ID) asm_fatal(0, "too many symbols for the object module");
            s.id = int16_t(id);
            size_t len = s.name_len;
            id += (!settings.short_names && len > 8 && !(cls == oc_external && own_ids)) ? int((len + 7) / 8) : 1;
            if (id > 0x7fff) id = 0x7fff;
            if (s.flags == sf_used || s.flags == (sf_used | sf_global)) {
                directive(sroff::D_DEFINE);
                be::append16(out, uint16_t(s.id));
                put_string(written_name(s));
                return;
            }
            int16_t sect = section_id_of(&s);
            if (!sect) asm_fatal(1, "Unknown section type in symbol\n");
            directive(sroff::D_XDEF);
            put_string(written_name(s));
            be::append32(out, uint32_t(s.value));
            be::append16(out, uint16_t(sect));
        });
    }
}

int32_t symbol_value(const asm_symbol *s) { return is_defined(s) ? s->value : 0; }

// A symbol difference as the linker sees it: the constant with every value
// known here folded in, and up to two operands left for the linker.
struct difference_ref {
    uint32_t constant;
    int count;
    uint8_t op[2];
    int16_t id[2];
};

// Folds equates and symbols of this module's sections into the constant; a
// symbol in a section leaves that section's id as operand, an external
// symbol its own id. Two operands of one section cancel: the difference is
// then known here and written as plain bytes.
difference_ref resolve_difference(const symdiff_rec &d) {
    difference_ref r{uint32_t(d.constant), 0, {}, {}};
    auto take = [&r](const asm_symbol *s, uint8_t op) {
        if (s->flags & (sf_equate | sf_section_bits)) {
            r.constant = op == sroff::OP_PLUS ? r.constant + uint32_t(s->value) : r.constant - uint32_t(s->value);
            if (s->flags & sf_equate) return;
            r.id[r.count] = section_id_of(s);
        } else {
            r.id[r.count] = s->id;
        }
        r.op[r.count++] = op;
    };
    take(d.minuend, sroff::OP_PLUS);
    take(d.subtrahend, sroff::OP_MINUS);
    if (r.count == 2 && r.id[0] < 0 && r.id[0] == r.id[1]) r.count = 0;
    return r;
}

// The XREF of a symbol difference. Its value is the same wherever the
// program is loaded, so it is never relocated; a displacement is checked as
// signed.
void write_difference(const difference_ref &r, int bytes, bool displacement) {
    directive(sroff::D_XREF);
    be::append32(out, r.constant);
    out += char(sroff::TRUNC_ASM | (displacement ? sroff::TRUNC_SIGNED : 0) | bytes);
    for (int i = 0; i < r.count; ++i) {
        out += char(r.op[i]);
        be::append16(out, uint16_t(r.id[i]));
    }
    out += char(sroff::ESCAPE);
}

// The bytes of one section, with an XREF for every relocated field.
void write_section(section_index sec, int16_t id) {
    directive(sroff::D_SECTION);
    be::append16(out, uint16_t(id));
    uint32_t loc = 0;
    uint32_t insn_loc = 0;
    const item_store &items = sections[sec].items;
    for (size_t i = 0, n = items.size(); i < n; ++i) {
        const emit_item &it = items[i];
        const uint8_t kind = it.kind(), bits = it.bits();
        const asm_symbol *it_sym = it.sym();
        if (out.size() >= FLUSH_AT) flush_out();
        if (kind == ik_fill) {
            out.append(size_t(uint32_t(it.value)), '\0');
            loc += uint32_t(it.value);
            continue;
        }
        if (kind == ik_opword) insn_loc = loc;
        int bytes = bits / 8;
        uint32_t value = uint32_t(it.value);
        bool absolute = true;
        int16_t ref_id = 0;
        difference_ref diff{0, 0, {}, {}};
        switch (kind) {
        case ik_symdiff: {
            diff = resolve_difference(symdiffs[size_t(it.value)]);
            value = diff.constant;
            absolute = diff.count == 0;
            break;
        }
        case ik_data:
            if (it_sym) {
                const asm_symbol *s = it_sym;
                value += uint32_t(s->value);
                if (s->flags & sf_equate) {
                } else if (s->flags & sf_section_bits) {
                    absolute = false;
                    ref_id = section_id_of(s);
                } else {
                    value = uint32_t(it.value);
                    absolute = false;
                    ref_id = s->id;
                }
            }
            break;
        case ik_pcrel: {
            const uint16_t own = sec == sec_text ? sf_text : sf_data;
            if (it_sym && !(it_sym->flags & own)) asm_report(0, "illegal pc-relative reference");
            int64_t disp = int64_t(it.value) + (it_sym ? symbol_value(it_sym) : 0) - int64_t(insn_loc + it.pc_base());
            int64_t lim = bits == 8 ? 128 : 32768;
            if (disp < -lim || disp >= lim) asm_report(0, "pc-relative displacement out of range");
            value = uint32_t(disp);
            break;
        }
        default:
            break;
        }
        if ((bytes == 2 || bytes == 4) && (loc & 1)) asm_fatal(0, "relocation alignment error");
        // A byte can hold a difference (never relocated) but no address.
        if (bytes == 1 && ((!absolute && !diff.count) || (kind == ik_opword && (loc & 1))))
            asm_fatal(0, "bytes not separately relocatable");
        if (absolute) {
            data_value(value, bytes);
        } else if (diff.count) {
            write_difference(diff, bytes, it.pc_base() != 0);
        } else if (bytes) {
            directive(sroff::D_XREF);
            be::append32(out, value);
            out += char(sroff::TRUNC_RUNTIME | sroff::TRUNC_ASM | bytes);
            out += char(sroff::OP_PLUS);
            be::append16(out, uint16_t(ref_id));
            out += char(sroff::ESCAPE);
        }
        loc += uint32_t(bytes);
    }
    if (sections[sec].location & 1) out += '\0';
}

uint32_t rounded(uint32_t size) { return size + (size & 1); }

} // namespace

// Writes the whole module to the object file.
void write_object(FILE *object_file) {
    object = object_file;
    out.clear();
    out.reserve(FLUSH_AT + 1024);
    directive(sroff::D_SOURCE);
    put_string(settings.object_name);
    static const struct { int16_t id; const char *name; } names[] = {
        {sroff::SECT_TEXT, "TEXT"}, {sroff::SECT_DATA, "DATA"}, {sroff::SECT_UDATA, "UDATA"}};
    for (const auto &n : names) {
        directive(sroff::D_DEFINE);
        be::append16(out, uint16_t(n.id));
        put_string(n.name);
    }
    write_symbols();
    if (sections[sec_text].location) write_section(sec_text, sroff::SECT_TEXT);
    if (sections[sec_data].location) write_section(sec_data, sroff::SECT_DATA);
    if (sections[sec_bss].location) {
        directive(sroff::D_SECTION);
        be::append16(out, uint16_t(sroff::SECT_UDATA));
        directive(sroff::D_OFFSET);
        be::append32(out, rounded(sections[sec_bss].location));
    }
    directive(sroff::D_END);
    // Nothing of a module that failed reaches the file from here on.
    if (!failed) flush_out();
    out = std::string();
}

} // namespace tesk
