// A scratch directory that holds a link: an empty start-up module "crt.o"
// and an empty "libc.a" found through QLLIB, so nothing outside is used.
#pragma once
#include "run_tool.h"
#include "sroff_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace lunk_test {

struct link_dir {
    qltest::temp_dir tmp;

    link_dir() {
        put("crt.o", sroff_builder().source("crt").end().bytes);
        put("libc.a", "");
    }
    std::string path(const std::string &name) const { return tmp / name; }
    void put(const std::string &name, const std::string &bytes) const {
        std::filesystem::create_directories(std::filesystem::path(tmp / name).parent_path());
        qltest::write_file(tmp / name, bytes);
    }
    std::string read(const std::string &name) const { return qltest::read_file(tmp / name); }
    bool exists(const std::string &name) const { return qltest::file_exists(tmp / name); }
    void remove(const std::string &name) const { std::remove((tmp / name).c_str()); }

    // Runs lunk in the directory with QLLIB pointing at it, unless `env`
    // names another QLLIB.
    qltest::run_result lunk(const std::vector<std::string> &args, std::vector<std::string> env = {}) const {
        std::vector<std::string> argv{qltest::bin("lunk")};
        argv.insert(argv.end(), args.begin(), args.end());
        qltest::run_options opt;
        opt.cwd = tmp.path;
        opt.env = env;
        bool own_qllib = false;
        for (const auto &e : env) own_qllib |= e.rfind("QLLIB=", 0) == 0;
        if (!own_qllib) opt.env.push_back("QLLIB=" + tmp.path + "/");
        opt.timeout_seconds = 20;
        return qltest::run(argv, opt);
    }
};

inline std::string hex(const std::string &bytes) {
    std::string s;
    char b[4];
    for (unsigned char c : bytes) {
        snprintf(b, sizeof b, "%02X ", c);
        s += b;
    }
    if (!s.empty()) s.pop_back();
    return s;
}

inline std::string bytes_of(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += char(b);
    return s;
}

inline std::string be32(uint32_t v) {
    std::string s;
    be::append32(s, v);
    return s;
}

inline std::string be16(uint32_t v) {
    std::string s;
    be::append16(s, v);
    return s;
}

} // namespace lunk_test
