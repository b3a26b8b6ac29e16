/* String literals: escapes, concatenation of adjacent literals, literals
   as arrays and pointers, sizes, character arrays initialised from
   literals (exact and padded), a long literal, literals in a table. */
#include "qlprint.h"

static const char *const words[] = {"zero", "one", "two", "three"};
/* The three characters exactly fill the array, so C drops the terminating nul; exact is not a
   string, which is why its characters are added rather than compared as a string. */
static char exact[3] = "abc";
/* 'h', 'i' and the nul fill bytes 0 to 2, and bytes 3 to 7 are zero-filled, so padded[2] +
   padded[7] is 0. */
static char padded[8] = "hi";
static char whole[] = "whole";

static unsigned long checksum(const char *s)
{
    unsigned long c = 0;
    /* The cast keeps bytes above 127 from going negative where char is signed; c wraps modulo the
       width of unsigned long. */
    while (*s)
        c = c * 31 + (unsigned char)*s++;
    return c;
}

int main(void)
{
    /* Adjacent literals join into one array: tab at 3, newline at 8, \101 gives 'A' at 24, \x42
       gives 'B' at 25 (the backslash ends the hex escape), and the embedded \0 at 26 stops str_len
       there although "hidden" follows. */
    const char *s = "tab\there" "\n" "and \"quotes\" \\ \101\x42\0hidden";
    char local[] = "local copy";
    char buf[4];
    int i;
    expect("length", (long)str_len(s), 26L);
    expect("tab", s[3], 9);
    expect("newline", s[8], 10);
    expect("octal escape", s[24], 'A');
    expect("hex escape", s[25], 'B');
    expect("after nul", s[26] == 0 && s[27] == 'h', 1);
    expect("sizeof literal", (long)sizeof "abc", 4L);
    expect("sizeof joined", (long)sizeof("ab" "cd"), 5L);
    expect_str("index literal", &"literal"[3], "eral");
    expect("char of literal", "xyz"[1], 'y');
    expect_str("words[3]", words[3], "three");
    expect("word lengths", (long)(str_len(words[0]) + str_len(words[1]) + str_len(words[2])), 10L);
    expect("exact", exact[0] + exact[1] + exact[2], 'a' + 'b' + 'c');
    expect("sizeof exact", (long)sizeof exact, 3L);
    expect("padded", padded[2] + padded[7], 0);
    expect_str("padded str", padded, "hi");
    expect("sizeof whole", (long)sizeof whole, 6L);
    whole[0] = 'W';
    expect_str("whole changed", whole, "Whole");
    expect_str("local", local, "local copy");
    local[5] = 0;
    expect_str("local cut", local, "local");
    expect("sizeof local", (long)sizeof local, 11L);
    for (i = 0; i < 3; ++i)
        buf[i] = "cat"[2 - i];
    buf[3] = 0;
    expect_str("reversed", buf, "tac");
    expect_hex("checksum", checksum("The quick brown fox jumps over the lazy dog"), 0xDBACDD53UL);
    /* Three adjacent 70-character pieces join into one literal of 210 characters. */
    expect("long literal", (long)str_len("0123456789012345678901234567890123456789012345678901234567890123456789"
                                         "0123456789012345678901234567890123456789012345678901234567890123456789"
                                         "0123456789012345678901234567890123456789012345678901234567890123456789"),
           210L);
    put_str("printed through _write: ok\n");
    return failures;
}
