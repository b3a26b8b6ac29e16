// Placeholder lexer: replaced by the complete lexer.
#include "getsym.h"
#include "vonk.h"

namespace vonk {
token_code lastst = tk_eof;
const char *token_text = nullptr;
int token_length = 0;
std::uint32_t token_ival = 0;
double token_rval = 0;
void init_lexer() {}
void release_lexer() {}
void read_token() { lastst = tk_eof; }
} // namespace vonk
