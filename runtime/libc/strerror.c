/*
 * Maps an errno value to a message. The three library codes are checked first. Any other value
 * indexes the QDOS table, which matches the negated QDOS codes that __seterr stores.
 */
#include <string.h>
#include <errno.h>
/* The QDOS error texts, by negated error code. */
static const char *const qdos_text[] = {
    "no error", "not complete", "invalid job", "out of memory", "out of range",
    "buffer full", "channel not open", "not found", "already exists", "in use",
    "end of file", "drive full", "bad name", "transmission error", "format failed",
    "bad parameter", "file error", "error in expression", "arithmetic overflow",
    "not implemented", "read only", "bad line",
};

char *strerror(int n)
{
    switch (n) {
    case EDOM: return "argument out of domain";
    case ERANGE: return "result out of range";
    case EMFILE: return "too many open streams";
    default:
        /* A value outside the table, negative values included, gets the generic text. */
        if (n >= 0 && n < (int)(sizeof qdos_text / sizeof qdos_text[0]))
            return (char *)qdos_text[n];
        return "unknown error";
    }
}
