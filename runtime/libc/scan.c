/*
 * __vscan wraps a stream or a string in a source record and hands it to __scan. __scan walks the
 * format and reads every input character through get and unget, so the count kept for %n stays
 * exact. Numeric items are first gathered into a local buffer by scan_int or scan_float, then
 * converted by strtol, strtoul or strtod. The %[ set table is static, so each %[ rebuilds it
 * before use.
 */
#include <stdio.h>
#include <stdarg.h>
#include <stdlib.h>
#include <ctype.h>
#include <string.h>
#include "scan.h"
/* The conversions of the scanf family. Input is read a character at a
   time; a character that ends an item or does not match is given back,
   never more than that one. A numeric item is collected as its longest
   prefix that could begin a number, then converted; a prefix that is no
   complete number is a matching failure. */
#define NUMBUF 128

/* Reads from the stream when there is one, else from the string. The string's terminating null
   reads as EOF and is not passed. Each real character taken adds one to n. */
static int get(struct __src *k)
{
    int c;
    if (k->f)
        c = fgetc(k->f);
    else
        c = *k->s ? *k->s++ : EOF;
    if (c != EOF)
        ++k->n;
    return c;
}

/* EOF is never given back, so n counts only real characters. For a string, stepping back one is
   enough, because only the last character taken is ever returned. */
static void unget(struct __src *k, int c)
{
    if (c == EOF)
        return;
    --k->n;
    if (k->f)
        ungetc(c, k->f);
    else
        --k->s;
}

/* Skips white space; the first other character is left to read. EOF at
   the end of the input. */
static int skip_space(struct __src *k)
{
    int c;
    while ((c = get(k)) != EOF && isspace(c))
        ;
    unget(k, c);
    return c;
}

/* Any base other than 8 or 16 is treated as decimal. */
static int digit_in(int c, int base)
{
    if (base == 8)
        return c >= '0' && c <= '7';
    if (base == 16)
        return isxdigit(c);
    return isdigit(c);
}

/* An integer in base (0: from its prefix, as %i) of at most width
   characters into buf. Returns the base found, or 0 when no digit came. */
static int scan_int(struct __src *k, char *buf, long width, int base)
{
    int c, n = 0, digits = 0;
    c = get(k);
    /* A sign counts toward the width: %2d on '-5x' takes '-5' and gives back 'x'. */
    if ((c == '-' || c == '+') && n < width) {
        buf[n++] = (char)c;
        c = get(k);
    }
    /* A leading 0 is itself a digit. For %i it chooses octal unless an x follows; for %x it only
       admits the 0x prefix. Example: %i on '0x1F' finds base 16, and on '017' base 8. */
    if ((base == 0 || base == 16) && c == '0' && n < width) {
        buf[n++] = (char)c;
        digits = 1;
        c = get(k);
        if ((c == 'x' || c == 'X') && n < width) {
            buf[n++] = (char)c;
            base = 16;
            c = get(k);
        } else if (base == 0)
            base = 8;
    }
    if (base == 0)
        base = 10;
    /* NUMBUF - 1 caps the buffer even when the width is larger, which leaves room for the null. */
    while (n < width && n < NUMBUF - 1 && c != EOF && digit_in(c, base)) {
        buf[n++] = (char)c;
        digits = 1;
        c = get(k);
    }
    unget(k, c);
    buf[n] = 0;
    /* A return of 0 tells the caller that no digit came, which is a matching failure. */
    return digits ? base : 0;
}

/* A floating number of at most width characters into buf: sign, digits
   with an optional point, an optional exponent. 1 when complete. */
static int scan_float(struct __src *k, char *buf, long width)
{
    int c, n = 0, digits = 0, expdigits = 0;
    /* The width is capped up front, so every later n < width test also keeps buf within NUMBUF. */
    if (width > NUMBUF - 1)
        width = NUMBUF - 1;
    c = get(k);
    if ((c == '-' || c == '+') && n < width) {
        buf[n++] = (char)c;
        c = get(k);
    }
    while (n < width && c != EOF && isdigit(c)) {
        buf[n++] = (char)c;
        digits = 1;
        c = get(k);
    }
    if (n < width && c == '.') {
        buf[n++] = (char)c;
        c = get(k);
        while (n < width && c != EOF && isdigit(c)) {
            buf[n++] = (char)c;
            digits = 1;
            c = get(k);
        }
    }
    /* An exponent is taken only after some digit. An exponent without digits of its own makes the
       whole item incomplete: '1e+' fills buf with '1e+' and returns 0. */
    if (digits && n < width && (c == 'e' || c == 'E')) {
        buf[n++] = (char)c;
        c = get(k);
        if ((c == '-' || c == '+') && n < width) {
            buf[n++] = (char)c;
            c = get(k);
        }
        while (n < width && c != EOF && isdigit(c)) {
            buf[n++] = (char)c;
            expdigits = 1;
            c = get(k);
        }
        if (!expdigits)
            digits = 0;
    }
    unget(k, c);
    buf[n] = 0;
    return digits;
}

/* The scan set of a %[ conversion: set[c] for each character c in it.
   Returns the format position after the closing bracket. */
static const char *scan_set(const char *p, char *set)
{
    int neg = 0, c, i;
    /* A leading ^ inverts the set after all listed characters are marked. */
    if (*p == '^') {
        neg = 1;
        ++p;
    }
    memset(set, 0, 256);
    /* A ] right after [ or [^ is a member of the set, not its end. */
    if (*p == ']')
        set[(unsigned char)*p++] = 1;
    for (; *p && *p != ']'; ++p) {
        /* a-z marks a range only when both ends exist and the second is not below the first.
           Otherwise each character is taken singly, so 'z-a' marks 'z', '-' and 'a'. */
        if (p[1] == '-' && p[2] && p[2] != ']' && (unsigned char)p[2] >= (unsigned char)*p) {
            for (c = (unsigned char)*p; c <= (unsigned char)p[2]; ++c)
                set[c] = 1;
            p += 2;
        } else
            set[(unsigned char)*p] = 1;
    }
    if (neg)
        for (i = 0; i < 256; ++i)
            set[i] = !set[i];
    /* A format missing its ] stops at the null, and the outer loop then ends. */
    return *p ? p + 1 : p;
}

int __scan(struct __src *k, const char *fmt, va_list ap)
{
    const char *p = fmt;
    int assigned = 0, converted = 0, suppress, size, c, conv, base;
    long width, i;
    char buf[NUMBUF], *out;
    static char set[256];
    unsigned long u;
    double d;
    while (*p) {
        /* White space in the format matches any amount of input white space, including none. */
        if (isspace((unsigned char)*p)) {
            while (isspace((unsigned char)*p))
                ++p;
            skip_space(k);
            continue;
        }
        /* An ordinary character or %% must match the next input character. For %%, white space is
           skipped first. */
        if (*p != '%' || p[1] == '%') {
            if (*p == '%') {
                ++p;
                skip_space(k);
            }
            c = get(k);
            /* The mismatching character is given back; at EOF the failure becomes an input
               failure. */
            if (c != (unsigned char)*p) {
                unget(k, c);
                goto fail_input_or_match;
            }
            ++p;
            continue;
        }
        ++p;
        /* The form is %[*][width][h|l|L]conv, and a width of 0 means none was given. */
        suppress = *p == '*';
        if (suppress)
            ++p;
        width = 0;
        while (isdigit((unsigned char)*p))
            width = width * 10 + (*p++ - '0');
        size = 0;
        if (*p == 'h' || *p == 'l' || *p == 'L')
            size = *p++;
        conv = *p++;
        c = 0;
        switch (conv) {
        /* %n stores the characters taken so far. It counts as neither an assignment nor a
           conversion, so a later input failure can still return EOF. */
        case 'n':
            if (!suppress) {
                if (size == 'h')
                    *va_arg(ap, short *) = (short)k->n;
                else if (size == 'l')
                    *va_arg(ap, long *) = k->n;
                else
                    *va_arg(ap, int *) = (int)k->n;
            }
            continue;
        /* %c takes exactly width characters, white space included, and adds no null. Running out
           partway is an input failure. */
        case 'c':
            if (width == 0)
                width = 1;
            out = suppress ? NULL : va_arg(ap, char *);
            for (i = 0; i < width; ++i) {
                if ((c = get(k)) == EOF)
                    goto fail_input;
                if (out)
                    out[i] = (char)c;
            }
            break;
        case 's':
        case '[':
            /* %s skips leading white space; %[ does not. */
            if (conv == '[')
                p = scan_set(p, set);
            else
                skip_space(k);
            out = suppress ? NULL : va_arg(ap, char *);
            /* A width of 0 lets the item run until white space, a character outside the set, or
               EOF. */
            for (i = 0; width == 0 || i < width; ++i) {
                if ((c = get(k)) == EOF)
                    break;
                /* get yields 0 to 255 here, so c indexes set directly. */
                if (conv == 's' ? isspace(c) : !set[c]) {
                    unget(k, c);
                    break;
                }
                if (out)
                    out[i] = (char)c;
            }
            /* If no character was taken, EOF makes this an input failure; any other character
               makes it a matching failure. */
            if (i == 0)
                goto fail_input_or_match_c;
            if (out)
                out[i] = 0;
            break;
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'p':
            if (skip_space(k) == EOF)
                goto fail_input;
            /* %i passes base 0, so scan_int reads the base from the prefix; %x, %X and %p use 16. */
            base = conv == 'd' || conv == 'u' ? 10 : conv == 'i' ? 0 : conv == 'o' ? 8 : 16;
            if (!scan_int(k, buf, width ? width : NUMBUF - 1, base))
                goto fail_match;
            if (suppress)
                break;
            /* For %i, base is still 0 here, so strtol reads the prefix again just as scan_int did:
               '017' converts to 15. The size letter then narrows the result. */
            u = conv == 'd' || conv == 'i' ? (unsigned long)strtol(buf, NULL, base)
                                           : strtoul(buf, NULL, base);
            if (conv == 'p')
                *va_arg(ap, void **) = (void *)u;
            else if (size == 'h')
                *va_arg(ap, short *) = (short)u;
            else if (size == 'l')
                *va_arg(ap, long *) = (long)u;
            else
                *va_arg(ap, int *) = (int)u;
            break;
        case 'e': case 'f': case 'g': case 'E': case 'G':
            if (skip_space(k) == EOF)
                goto fail_input;
            if (!scan_float(k, buf, width ? width : NUMBUF - 1))
                goto fail_match;
            if (suppress)
                break;
            d = strtod(buf, NULL);
            /* With L, the result goes through ldstore when the caller supplied one; otherwise it
               is stored directly as long double. */
            if (size == 'L' && k->ldstore)
                k->ldstore(va_arg(ap, void *), d);
            else if (size == 'L')
                *va_arg(ap, long double *) = (long double)d;
            else if (size == 'l')
                *va_arg(ap, double *) = d;
            else
                *va_arg(ap, float *) = (float)d;
            break;
        default:
            goto fail_match;
        }
        /* converted records that some item matched, so a later input failure returns the count
           rather than EOF. */
        converted = 1;
        if (!suppress)
            ++assigned;
        continue;
    fail_input_or_match_c:
        if (c != EOF)
            goto fail_match;
    fail_input:
        /* Example: sscanf("", "%d", &x) reaches this point with nothing converted and returns EOF. */
        return assigned || converted ? assigned : EOF;
    fail_input_or_match:
        if (c == EOF)
            goto fail_input;
    /* A matching failure returns the number of assignments made so far, even when that is 0. */
    fail_match:
        return assigned;
    }
    return assigned;
}

int __vscan(FILE *f, const char *s, const char *fmt, va_list ap, void (*ldstore)(void *p, double d))
{
    struct __src k;
    k.f = f;
    k.s = (const unsigned char *)s;
    k.n = 0;
    /* The %n count starts at zero for each call. */
    k.ldstore = ldstore;
    return __scan(&k, fmt, ap);
}
