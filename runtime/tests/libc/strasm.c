/* memcpy, memset, strlen, strcpy and strcmp at every alignment of source
   and destination and at lengths around their block sizes, checked byte
   for byte (guard bytes around each result included) against simple
   loops; strcmp compares as unsigned char. */
#include "check.h"

/* Offsets reach 3 and lengths 92, so every copy and fill stays well inside the 200 bytes. */
static unsigned char src[200], dst[200];

/* Returns 1 only when the first n bytes of dst equal want; it is called with 200, so the 0xEE
   guard bytes outside the written range are checked too. */
static int same_as(const unsigned char *want, int n)
{
    int i;
    for (i = 0; i < n; ++i)
        if (dst[i] != want[i])
            return 0;
    return 1;
}

int main(void)
{
    unsigned char want[200];
    int so, d, n, i, ok_cpy = 1, ok_set = 1, ok_str = 1;
    char a[80], b[80];
    for (i = 0; i < 200; ++i)
        src[i] = (unsigned char)(i * 7 + 1);
    for (so = 0; so < 4; ++so)
        for (d = 0; d < 4; ++d)
            for (n = 0; n < 100; n += n < 40 ? 1 : 13) {
                for (i = 0; i < 200; ++i)
                    want[i] = dst[i] = 0xEE;
                for (i = 0; i < n; ++i)
                    want[d + i] = src[so + i];
                if (memcpy(dst + d, src + so, (size_t)n) != dst + d || !same_as(want, 200))
                    ok_cpy = 0;
                /* want still holds the copy's guard bytes, so only the filled range changes. */
                for (i = 0; i < n; ++i)
                    want[d + i] = 0xA5;
                /* 0x1A5 is converted to unsigned char, so only 0xA5 may be stored. */
                if (memset(dst + d, 0x1A5, (size_t)n) != dst + d || !same_as(want, 200))
                    ok_set = 0;
            }
    check(ok_cpy, "memcpy at every alignment");
    check(ok_set, "memset at every alignment");
    for (so = 0; so < 4; ++so)
        for (n = 0; n < 60; ++n) {
            for (i = 0; i < n; ++i)
                a[so + i] = (char)('a' + i % 26);
            a[so + n] = 0;
            memset(b, 'z', sizeof b);
            /* strcpy puts the terminator at b[n + 1]; b[n + 2] still being 'z' shows nothing was
               written past it. */
            if (strlen(a + so) != (size_t)n || strcpy(b + 1, a + so) != b + 1 || strcmp(b + 1, a + so) != 0 ||
                b[n + 2] != 'z')
                ok_str = 0;
            if (n > 0) {
                /* b[n] is the last copied character; raising it makes b the greater string, and
                   the checks want exactly 1 and -1, not just the sign. */
                b[n] = (char)(b[n] + 1);
                if (strcmp(b + 1, a + so) != 1 || strcmp(a + so, b + 1) != -1)
                    ok_str = 0;
            }
        }
    check(ok_str, "strlen strcpy strcmp");
    check(strcmp("", "") == 0 && strcmp("", "a") == -1 && strcmp("a", "") == 1, "strcmp empty");
    /* '\200' is 128 as unsigned char, above 127, though it would be negative as a signed char. */
    check(strcmp("\200", "\177") == 1 && strcmp("a\377", "a\001") == 1 && strcmp("ab", "abc") == -1, "strcmp unsigned");
    say("done\n");
    return failures;
}
