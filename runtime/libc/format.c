/*
 * Formats printf output: __format walks the format string, copying literal runs and parsing each
 * conversion's flags, width, precision and size, then sends sign, leading zeros and digits through
 * emit and pad to a sink. A sink either copies into the caller's string or gathers bytes in its
 * own 128-byte buffer and fwrites them to the stream when that buffer is full. __format writes no
 * terminating null and leaves up to sizeof buf bytes in k->buf, k->n counting them, for the sink's
 * owner to write out. Floating conversions go to float_conv, which has __fltcvt make the digits
 * and then pads around them.
 */
#include <stdio.h>
#include <stdarg.h>
#include <string.h>
#include "format.h"
#include "fltcvt.h"

/* Passes n bytes to the sink: into the caller's string, or through a small
   buffer to the stream. */
static void emit(struct __sink *k, const char *p, long n)
{
    long room;
    /* count grows by n before anything reaches the stream, so %n and the result count bytes
       offered, not bytes written. */
    k->count += n;
    if (k->str) {
        memcpy(k->str, p, (unsigned long)n);
        k->str += n;
        return;
    }
    while (n > 0) {
        room = (long)sizeof k->buf - k->n;
        /* The buffer is written only when it is full and more bytes arrive. */
        if (room == 0) {
            fwrite(k->buf, 1, (unsigned long)k->n, k->f);
            k->n = 0;
            room = (long)sizeof k->buf;
        }
        if (room > n)
            room = n;
        memcpy(k->buf + k->n, p, (unsigned long)room);
        k->n += room;
        p += room;
        n -= room;
    }
}

static void pad(struct __sink *k, char c, long n)
{
    char run[16];
    memset(run, c, sizeof run);
    /* Emits n copies of c in 16-byte chunks; an n of zero or below emits nothing, so callers can
       pass a width that is already used up. */
    for (; n > 16; n -= 16)
        emit(k, run, 16);
    if (n > 0)
        emit(k, run, n);
}

/* One floating conversion: sign, digits, zeros, exponent, padded to width
   (with zeros only for a number, not for inf or nan). */
static void float_conv(struct __sink *k, int c, int size, int prec, long width, int minus,
                       int plus, int space, int alt, int zero, va_list *ap)
{
    struct __flt fl;
    double v;
    char sign;
    long len, tl, nsign = 1;
    /* With size L, a reader supplied by the sink takes the long double argument; otherwise it is
       read as this compiler's long double and narrowed to double. */
    if (size == 'L' && k->ldarg)
        v = k->ldarg(ap);
    else if (size == 'L')
        v = (double)va_arg(*ap, long double);
    else
        v = va_arg(*ap, double);
    __fltcvt(v, c, prec, alt, &fl);
    /* At most one sign character: a minus from the sign bit (so -0.0 prints a minus), else '+' or
       ' ' by flag. */
    sign = fl.neg ? '-' : plus ? '+' : space ? ' ' : 0;
    if (!sign)
        nsign = 0;
    len = (long)strlen(fl.head);
    tl = (long)strlen(fl.tail);
    /* width becomes the padding left over; for %10.2f of 3.14159 the head is "3.14" with no sign,
       zeros or tail, leaving 6 spaces. */
    width -= nsign + len + fl.zeros + tl;
    /* Zero padding goes between sign and digits, and only when head starts with a digit, so inf
       and nan get spaces even with the 0 flag; the - flag overrides 0. */
    if (!minus && !(zero && fl.head[0] >= '0' && fl.head[0] <= '9'))
        pad(k, ' ', width);
    emit(k, &sign, nsign);
    if (!minus && zero && fl.head[0] >= '0' && fl.head[0] <= '9')
        pad(k, '0', width);
    emit(k, fl.head, len);
    /* Trailing zeros that __fltcvt counted rather than stored in head. */
    pad(k, '0', fl.zeros);
    emit(k, fl.tail, tl);
    if (minus)
        pad(k, ' ', width);
}

/* Formats the arguments by fmt into the sink; returns the count of bytes,
   or -1 when writing to a stream failed. Every C89 conversion, flag, width,
   precision and size. */
long __format(struct __sink *k, const char *fmt, va_list ap)
{
    static const char lower[] = "0123456789abcdef", upper[] = "0123456789ABCDEF";
    char digits[24], *d, sign[3];
    const char *p, *s, *xd;
    int minus, plus, space, alt, zero, size, prec, c, base;
    long width, len, nsign, zeros;
    unsigned long u;
    long v;

    k->count = 0;
    for (p = fmt; *p; ++p) {
        if (*p != '%') {
            /* Moves p to the last character before the next '%' or the end, so the loop's ++p
               lands on that '%'. */
            for (s = p; p[1] && p[1] != '%'; ++p)
                ;
            emit(k, s, p - s + 1);
            continue;
        }
        minus = plus = space = alt = zero = 0;
        /* Flags and the fields after them are read through p[1]; p always rests on the last
           character consumed. */
        for (;; ++p) {
            c = p[1];
            if (c == '-') minus = 1;
            else if (c == '+') plus = 1;
            else if (c == ' ') space = 1;
            else if (c == '#') alt = 1;
            else if (c == '0') zero = 1;
            else break;
        }
        width = 0;
        if (p[1] == '*') {
            ++p;
            /* A negative * width sets the - flag and uses its magnitude. */
            width = va_arg(ap, int);
            if (width < 0) {
                minus = 1;
                width = -width;
            }
        } else
            while (p[1] >= '0' && p[1] <= '9')
                width = width * 10 + (*++p - '0');
        /* prec -1 means no precision was given; a bare '.' gives 0. */
        prec = -1;
        if (p[1] == '.') {
            ++p;
            prec = 0;
            if (p[1] == '*') {
                ++p;
                prec = va_arg(ap, int);
                /* A negative * precision counts as none. */
                if (prec < 0)
                    prec = -1;
            } else
                while (p[1] >= '0' && p[1] <= '9')
                    prec = prec * 10 + (*++p - '0');
        }
        size = 0;
        if (p[1] == 'h' || p[1] == 'l' || p[1] == 'L')
            size = *++p;
        /* A format that ends inside a conversion stops output there. */
        c = *++p;
        if (c == 0)
            break;
        nsign = 0;
        xd = lower;
        base = 10;
        switch (c) {
        case 'd':
        case 'i':
            v = size == 'l' ? va_arg(ap, long) : (long)va_arg(ap, int);
            if (size == 'h')
                v = (short)v;
            if (v < 0) {
                sign[nsign++] = '-';
                /* Negating in unsigned arithmetic gives the magnitude even for the most negative
                   long. */
                u = 0UL - (unsigned long)v;
            } else {
                if (plus)
                    sign[nsign++] = '+';
                else if (space)
                    sign[nsign++] = ' ';
                u = (unsigned long)v;
            }
            goto number;
        case 'o':
            base = 8;
            goto unsig;
        case 'X':
            xd = upper;
            /* fall through */
        case 'x':
            base = 16;
            /* fall through */
        case 'u':
        unsig:
            u = size == 'l' ? va_arg(ap, unsigned long) : (unsigned long)va_arg(ap, unsigned int);
            if (size == 'h')
                u = (unsigned short)u;
            /* With #, 0x or 0X (c is the conversion letter) is prefixed only to a nonzero hex
               value. */
            if (alt && base == 16 && u != 0) {
                sign[nsign++] = '0';
                sign[nsign++] = (char)c;
            }
        number:
            /* Digits are built backward from the end of digits; the value 0 yields no digits, len
               0. */
            d = digits + sizeof digits;
            while (u != 0) {
                *--d = xd[u % (unsigned long)base];
                u /= (unsigned long)base;
            }
            len = digits + sizeof digits - d;
            /* Precision is the minimum digit count: %.5d of 42 has len 2 and zeros 3, giving
               00042. */
            zeros = prec > len ? prec - len : 0;
            /* With # and octal, one leading zero is added when none is there yet, the value 0
               included. */
            if (alt && base == 8 && zeros == 0 && (len == 0 || *d != '0'))
                zeros = 1;
            /* The 0 flag pads with zeros after the sign only without a precision or the - flag;
               %06d of -42 has nsign 1, len 2, zeros 3, giving -00042. */
            if (prec < 0 && zero && !minus && width > nsign + len)
                zeros = width - nsign - len;
            /* Zero with no precision would print no digits, so one is supplied; %.0d of 0 prints
               nothing. */
            if (prec < 0 && len == 0 && zeros == 0)
                zeros = 1;
            width -= nsign + zeros + len;
            if (!minus)
                pad(k, ' ', width);
            emit(k, sign, nsign);
            pad(k, '0', zeros);
            emit(k, d, len);
            if (minus)
                pad(k, ' ', width);
            break;
        case 'p':
            /* The pointer is printed as an unsigned long with a 0x prefix and at least one digit,
               so a null pointer gives 0x0. */
            u = (unsigned long)va_arg(ap, void *);
            sign[nsign++] = '0';
            sign[nsign++] = 'x';
            base = 16;
            prec = prec < 0 ? 1 : prec;
            goto number;
        case 'c':
            /* %c puts the character in digits[0] and shares the string's padding path. */
            digits[0] = (char)va_arg(ap, int);
            s = digits;
            len = 1;
            goto text;
        case 's':
            s = va_arg(ap, const char *);
            if (s == NULL)
                s = "(null)";
            if (prec >= 0) {
                /* With a precision, at most prec bytes are looked at, so the string need not be
                   terminated within them. */
                d = memchr(s, 0, (unsigned long)prec);
                len = d ? d - s : prec;
            } else
                len = (long)strlen(s);
        text:
            width -= len;
            if (!minus)
                pad(k, ' ', width);
            emit(k, s, len);
            if (minus)
                pad(k, ' ', width);
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G':
            /* ap is passed by address so the reads in float_conv advance this function's list. */
            float_conv(k, c, size, prec, width, minus, plus, space, alt, zero, &ap);
            break;
        case 'n':
            /* %n stores the count so far, narrowed to the size given. */
            if (size == 'h')
                *va_arg(ap, short *) = (short)k->count;
            else if (size == 'l')
                *va_arg(ap, long *) = k->count;
            else
                *va_arg(ap, int *) = (int)k->count;
            break;
        case '%':
            emit(k, "%", 1);
            break;
        default:
            /* Echoes an unknown conversion letter with the character before it; %y prints %y. */
            emit(k, p - 1, 2);
            break;
        }
    }
    return k->count;
}
