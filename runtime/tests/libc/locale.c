/* setlocale and localeconv in the C locale, and the multibyte functions,
   one byte a character. */
#include "check.h"
#include <limits.h>
#include <locale.h>
#include <stdlib.h>

int main(void)
{
    struct lconv *lc;
    wchar_t w[8], wc;
    char s[8];

    check(strcmp(setlocale(LC_ALL, NULL), "C") == 0, "setlocale query");
    check(strcmp(setlocale(LC_ALL, "C"), "C") == 0 && strcmp(setlocale(LC_NUMERIC, ""), "C") == 0, "C and \"\"");
    check(setlocale(LC_ALL, "fr_FR") == NULL && setlocale(99, "C") == NULL, "unknown locale or category");
    lc = localeconv();
    check(strcmp(lc->decimal_point, ".") == 0 && strcmp(lc->thousands_sep, "") == 0 &&
          strcmp(lc->currency_symbol, "") == 0 && lc->frac_digits == CHAR_MAX &&
          lc->n_sign_posn == CHAR_MAX, "localeconv");
    check(MB_CUR_MAX == 1, "MB_CUR_MAX");
    /* mblen(NULL, 0) returning 0 means no shift states; a zero byte count gives -1 because no
       complete character fits. */
    check(mblen(NULL, 0) == 0 && mblen("ab", 2) == 1 && mblen("", 1) == 0 && mblen("a", 0) == -1, "mblen");
    /* A byte above 127 is still one character, taken as the char value itself. */
    check(mbtowc(&wc, "xy", 2) == 1 && wc == 'x' && mbtowc(&wc, "", 1) == 0 && wc == 0 &&
          mbtowc(NULL, NULL, 0) == 0 && mbtowc(&wc, "\351", 1) == 1 && wc == (wchar_t)'\351', "mbtowc");
    check(wctomb(s, 'q') == 1 && s[0] == 'q' && wctomb(NULL, 'q') == 0, "wctomb");
    check(mbstowcs(w, "abc", 8) == 3 && w[0] == 'a' && w[2] == 'c' && w[3] == 0, "mbstowcs");
    w[2] = 'z';
    /* Only two wide characters are stored and no terminator, so w[2] keeps its 'z'. */
    check(mbstowcs(w, "abc", 2) == 2 && w[2] == 'z', "mbstowcs stops at n");
    check(wcstombs(s, w, 8) == 3 && strcmp(s, "abz") == 0, "wcstombs");
    /* Only 'a' fits in one byte, and s[1] still holds 'b' from the previous call. */
    check(wcstombs(s, w, 1) == 1 && s[0] == 'a' && s[1] == 'b', "wcstombs stops at n");
    say("done\n");
    return failures;
}
