// The profile by function: the own core counts instructions and 68008
// cycles per instruction address; at the end they are summed per symbol of
// lunk's map (each address belongs to the symbol at or below it) and
// printed, the most costly first.
#include "qlrun.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace qlrun {

namespace {

struct symbol {
    uint32_t offset;   // from the start of the program
    std::string name;
};

// The defined symbols of the map's symbol table ("name  00001234 ..."
// lines after "Symbol Table:"), sorted by offset.
std::vector<symbol> read_map(const std::string &path, bool &ok) {
    std::vector<symbol> out;
    std::ifstream in(path);
    ok = bool(in);
    std::string line;
    bool table = false;
    while (std::getline(in, line)) {
        if (line.rfind("Symbol Table:", 0) == 0) {
            table = true;
            continue;
        }
        if (!table) continue;
        std::istringstream words(line);
        std::string name, address;
        if (!(words >> name >> address) || address.size() < 8) continue;
        char *end = nullptr;
        std::string digits = address.substr(0, 8);
        unsigned long v = std::strtoul(digits.c_str(), &end, 16);
        if (*end) continue;
        out.push_back({uint32_t(v), name});
    }
    std::sort(out.begin(), out.end(), [](const symbol &a, const symbol &b) { return a.offset < b.offset; });
    return out;
}

} // namespace

void start_profile() {
    machine &m = the_machine;
    m.core->profile_base = m.job_base;
    m.core->profile_insns.assign(m.job_size / 2 + 1, 0);
    m.core->profile_cycles.assign(m.job_size / 2 + 1, 0);
}

void write_profile() {
    machine &m = the_machine;
    const core68k::core &c = *m.core;
    bool ok = false;
    std::vector<symbol> symbols = read_map(m.settings.profile_map, ok);
    if (!ok || symbols.empty()) {
        std::fprintf(stderr, "qlrun: no profile: '%s' is no link map with a symbol table (lunk -MS)\n",
                     m.settings.profile_map.c_str());
        return;
    }
    struct cost {
        std::string name;
        uint64_t insns = 0, cycles = 0;
    };
    std::vector<cost> costs(symbols.size() + 1);
    for (size_t i = 0; i < symbols.size(); ++i) costs[i].name = symbols[i].name;
    costs.back().name = "(before the first symbol)";
    uint64_t total_insns = 0, total_cycles = 0;
    size_t s = 0;   // symbols are sorted and slots visited in order: one pass
    for (size_t slot = 0; slot < c.profile_insns.size(); ++slot) {
        if (!c.profile_insns[slot]) continue;
        uint32_t offset = uint32_t(slot * 2);
        while (s < symbols.size() && symbols[s].offset <= offset) ++s;
        cost &k = s == 0 ? costs.back() : costs[s - 1];
        k.insns += c.profile_insns[slot];
        k.cycles += c.profile_cycles[slot];
        total_insns += c.profile_insns[slot];
        total_cycles += c.profile_cycles[slot];
    }
    costs.erase(std::remove_if(costs.begin(), costs.end(), [](const cost &k) { return k.insns == 0; }), costs.end());
    std::stable_sort(costs.begin(), costs.end(), [](const cost &a, const cost &b) { return a.cycles > b.cycles; });
    if (costs.empty()) return;
    std::fprintf(stderr, "qlrun: hottest function: %s (%.1f%% of the 68008 cycles)\n", costs[0].name.c_str(),
                 100.0 * double(costs[0].cycles) / double(std::max<uint64_t>(total_cycles, 1)));
    std::fprintf(stderr, "qlrun: profile  %14s %6s %16s %6s  function\n", "instructions", "%", "68008 cycles", "%");
    for (const cost &k : costs)
        std::fprintf(stderr, "qlrun: profile  %14" PRIu64 " %5.1f%% %16" PRIu64 " %5.1f%%  %s\n", k.insns,
                     100.0 * double(k.insns) / double(std::max<uint64_t>(total_insns, 1)), k.cycles,
                     100.0 * double(k.cycles) / double(std::max<uint64_t>(total_cycles, 1)), k.name.c_str());
}

} // namespace qlrun
