#include <ctype.h>
#include <errno.h>
/* The digits of a number in base (0: from its prefix) after blanks and a
   sign, shared by strtol and strtoul. Sets *neg for a minus sign, *over
   when the magnitude does not fit an unsigned long, *end to the first
   character not used (s itself when there is no number). */
unsigned long __strtox(const char *s, char **end, int base, int *neg, int *over)
{
    const char *p = s;
    unsigned long v = 0, lim;
    int any = 0, d, limd;
    *neg = 0;
    *over = 0;
    while (isspace((unsigned char)*p))
        ++p;
    if (*p == '-' || *p == '+')
        *neg = *p++ == '-';
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
        isxdigit((unsigned char)p[2])) {
        p += 2;
        base = 16;
    } else if (base == 0)
        base = *p == '0' ? 8 : 10;
    if (base < 2 || base > 36) {
        if (end)
            *end = (char *)s;
        return 0;
    }
    lim = 4294967295UL / (unsigned long)base;
    limd = (int)(4294967295UL % (unsigned long)base);
    for (;; ++p) {
        if (isdigit((unsigned char)*p))
            d = *p - '0';
        else if (isalpha((unsigned char)*p))
            d = (*p | 0x20) - 'a' + 10;
        else
            break;
        if (d >= base)
            break;
        any = 1;
        if (v > lim || (v == lim && d > limd))
            *over = 1;
        else
            v = v * (unsigned long)base + (unsigned long)d;
    }
    if (end)
        *end = (char *)(any ? p : s);
    return v;
}
