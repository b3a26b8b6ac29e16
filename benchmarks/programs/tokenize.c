/* A JSON-like tokenizer: a document of nested objects, arrays, strings
   with escapes, numbers and keywords is generated into a buffer, then
   scanned into tokens many times; prints the count of each kind of token,
   the deepest nesting and a checksum of the numbers and strings. */
#include <stdio.h>
#include <string.h>

#define DOC_SIZE 24000
#define PASSES 6

/* T_KINDS is the number of kinds and sizes counts; T_END or T_ERROR ends a pass. */
enum token { T_END, T_LBRACE, T_RBRACE, T_LBRACKET, T_RBRACKET, T_COLON, T_COMMA, T_STRING, T_NUMBER,
             T_TRUE, T_FALSE, T_NULL, T_ERROR, T_KINDS };

static char doc[DOC_SIZE];
static int doc_len;
static const char *pos;
static long number_value;
static unsigned long string_hash;
static unsigned long seed = 31337;

static int pick(int n)
{
    seed = seed * 1103515245UL + 12345UL;
    return (int)((seed >> 16) % (unsigned long)n);
}

/* Appends only if the whole string fits with at least two bytes to spare; a string that does not
   fit is skipped whole. */
static void emit(const char *s)
{
    int n = (int)strlen(s);
    if (doc_len + n < DOC_SIZE - 1) {
        memcpy(doc + doc_len, s, (size_t)n);
        doc_len += n;
    }
}

/* Writes a random value nested at most depth levels. */
static void generate(int depth)
{
    /* The words hold escapes as they appear in the document, a backslash-quote, a backslash-n and
       a backslash-u with four hex digits, all of which next_token decodes. */
    static const char *const words[] = { "alpha", "be\\\"ta", "gam\\nma", "delta", "\\u0041psilon", "zeta" };
    char text[24];
    int i, n;
    /* At depth 0 only cases 2 to 5 can come up, so the recursion ends with a number, string,
       keyword or null; above 0 each of the six cases is equally likely, with the result 5 handled
       by default. */
    switch (depth > 0 ? pick(6) : 2 + pick(4)) {
    case 0:
        emit("{");
        n = pick(5);
        for (i = 0; i < n; i++) {
            if (i > 0)
                emit(", ");
            emit("\"");
            emit(words[pick(6)]);
            emit("\": ");
            generate(depth - 1);
        }
        emit("}");
        break;
    case 1:
        emit("[");
        n = pick(6);
        for (i = 0; i < n; i++) {
            if (i > 0)
                emit(",");
            generate(depth - 1);
        }
        emit("]");
        break;
    case 2:
        /* Numbers run from -100000 to 99999, which text[24] holds easily. */
        sprintf(text, "%d", pick(200000) - 100000);
        emit(text);
        break;
    case 3:
        emit("\"");
        emit(words[pick(6)]);
        emit("\"");
        break;
    case 4:
        emit(pick(2) ? "true" : "false");
        break;
    default:
        emit("null");
        break;
    }
}

/* Only the keyword's letters are compared, so "nullx" yields T_NULL and then an error on 'x'; on a
   mismatch pos is left unmoved. */
static int keyword(const char *word, int kind)
{
    size_t n = strlen(word);
    if (strncmp(pos, word, n) != 0)
        return T_ERROR;
    pos += n;
    return kind;
}

/* Skips whitespace and consumes one token, leaving pos just after it; a string or number leaves
   its value in string_hash or number_value, valid until the next call. */
static int next_token(void)
{
    while (*pos == ' ' || *pos == '\n' || *pos == '\t' || *pos == '\r')
        pos++;
    switch (*pos) {
    case '\0': return T_END;
    case '{': pos++; return T_LBRACE;
    case '}': pos++; return T_RBRACE;
    case '[': pos++; return T_LBRACKET;
    case ']': pos++; return T_RBRACKET;
    case ':': pos++; return T_COLON;
    case ',': pos++; return T_COMMA;
    case 't': return keyword("true", T_TRUE);
    case 'f': return keyword("false", T_FALSE);
    case 'n': return keyword("null", T_NULL);
    case '"':
        pos++;
        string_hash = 0;
        while (*pos != '"') {
            int c = *pos++;
            if (c == '\0')
                return T_ERROR;
            if (c == '\\') {
                /* Escapes other than n and u stand for the character after the backslash, so an
                   escaped quote does not end the string. */
                c = *pos++;
                if (c == 'n')
                    c = '\n';
                else if (c == 'u') {
                    int k;
                    c = 0;
                    for (k = 0; k < 4; k++) {
                        int d = *pos++;
                        /* d | 0x20 lowercases a hex letter, so 'B' and 'b' both give 11. */
                        c = c * 16 + (d >= '0' && d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
                    }
                }
            }
            /* The hash covers decoded characters, not their escapes, so the same text written two
               ways hashes alike. */
            string_hash = string_hash * 31 + (unsigned long)c;
        }
        pos++;
        return T_STRING;
    default:
        /* Only an optional minus sign and decimal digits form a number; the scan stops at the
           first other byte, and a lone '-' gives 0. */
        if (*pos == '-' || (*pos >= '0' && *pos <= '9')) {
            int neg = *pos == '-';
            if (neg)
                pos++;
            number_value = 0;
            while (*pos >= '0' && *pos <= '9')
                number_value = number_value * 10 + (*pos++ - '0');
            if (neg)
                number_value = -number_value;
            return T_NUMBER;
        }
        return T_ERROR;
    }
}

int main(void)
{
    long counts[T_KINDS];
    unsigned long check = 0;
    int pass, kind, depth, deepest = 0;
    /* Adds top-level values, one per line, until 2000 bytes remain; the margin is room for the
       last value. */
    while (doc_len < DOC_SIZE - 2000) {
        generate(6);
        emit("\n");
    }
    doc[doc_len] = '\0';
    for (kind = 0; kind < T_KINDS; kind++)
        counts[kind] = 0;
    for (pass = 0; pass < PASSES; pass++) {
        /* Each pass rescans from the start, so counts and the checksum accumulate over all passes,
           while deepest comes out the same in each. */
        pos = doc;
        depth = 0;
        while ((kind = next_token()) != T_END && kind != T_ERROR) {
            counts[kind]++;
            if (kind == T_LBRACE || kind == T_LBRACKET) {
                if (++depth > deepest)
                    deepest = depth;
            } else if (kind == T_RBRACE || kind == T_RBRACKET)
                depth--;
            else if (kind == T_NUMBER)
                check = (check * 3 + (unsigned long)number_value) & 0xFFFFFFFFUL;
            else if (kind == T_STRING)
                check = (check ^ string_hash) & 0xFFFFFFFFUL;
        }
        /* The token that ended the pass is counted too, so counts[T_END] is the number of passes
           that ended cleanly and any T_ERROR makes the exit status 1. */
        counts[kind]++;
    }
    printf("tokenize: %d bytes; objects %ld, arrays %ld, strings %ld, numbers %ld, keywords %ld, errors %ld\n",
           doc_len, counts[T_LBRACE], counts[T_LBRACKET], counts[T_STRING], counts[T_NUMBER],
           counts[T_TRUE] + counts[T_FALSE] + counts[T_NULL], counts[T_ERROR]);
    printf("tokenize: deepest %d, checksum %08lx\n", deepest, check);
    return counts[T_ERROR] != 0;
}
