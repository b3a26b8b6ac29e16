// In-process tests of the compiler's front end: a translation unit held in
// memory is opened with the given options, its first token read and its file
// scope begun, so that a test can parse from it and inspect the records.
// Units are used one at a time: a new one resets the compiler's state.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "decl.h"
#include "getsym.h"
#include "symbol.h"
#include "vonk.h"

namespace vonktest {

class open_unit {
public:
    open_unit(const std::string &text, const std::vector<std::string> &options)
    {
        using namespace vonk;
        release_lexer();
        pool_release_local();
        pool_release_global();
        set_default_settings();
        for (const std::string &o : options) {
            words_.push_back("-" + o);
            option_word(words_.back().c_str());
        }
        text_ = text;
        in_ = in_stream = fmemopen(text_.data(), text_.size(), "r");
        out_ = out_stream = std::tmpfile();
        msg_ = msg_stream = std::tmpfile();
        current_file = "<test>";
        current_line = 0;
        error_count = 0;
        suppress_count = 0;
        pool_mode = pool_global;
        init_lexer();
        read_token();
        begin_file_scope();
    }
    ~open_unit()
    {
        std::fclose(in_);
        std::fclose(out_);
        std::fclose(msg_);
        if (vonk::in_stream == in_) {
            vonk::in_stream = vonk::out_stream = nullptr;
            vonk::msg_stream = stderr;
        }
    }
    open_unit(const open_unit &) = delete;
    open_unit &operator=(const open_unit &) = delete;

    // Everything the compiler printed on its message stream so far.
    std::string messages()
    {
        std::fflush(msg_);
        std::rewind(msg_);
        std::string s;
        char b[512];
        size_t n;
        while ((n = std::fread(b, 1, sizeof b, msg_)) > 0)
            s.append(b, n);
        return s;
    }

private:
    std::string text_;
    std::vector<std::string> words_;
    FILE *in_ = nullptr, *out_ = nullptr, *msg_ = nullptr;
};

} // namespace vonktest
