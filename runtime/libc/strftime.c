/*
 * Implements strftime for the C locale. format copies literal runs and hands each % conversion to
 * convert. convert writes through put_text, put_num and put_name into a shared output record that
 * tracks the room left. %c, %x and %X recurse into format with a fixed pattern. Once any write
 * does not fit, the record is marked full, format stops, and strftime returns 0.
 */
#include <time.h>
#include <string.h>

static const char *const day_names[7] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"
};
static const char *const month_names[12] = {
    "January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"
};

struct out {
    char *p;
    size_t left;    /* room, the terminating null included */
    /* full is set once a write was cut short, and it is never cleared. */
    int full;
};

static void put_text(struct out *o, const char *s, size_t n)
{
    /* A piece that would leave no room for the null is cut to all but the last byte, and the
       output is marked full. Example: with 3 bytes left, 'AM' fits, but 'May' is cut to 'Ma'. */
    if (n >= o->left) {
        o->full = 1;
        n = o->left ? o->left - 1 : 0;
    }
    memcpy(o->p, s, n);
    o->p += n;
    o->left -= n;
}

/* v in decimal, at least width digits, padded with pad ('0' or ' '). */
static void put_num(struct out *o, long v, int width, char pad)
{
    char b[16];
    int i = 16, neg = v < 0;
    /* The magnitude is computed in unsigned arithmetic, so the most negative long does not
       overflow. */
    unsigned long u = neg ? 0UL - (unsigned long)v : (unsigned long)v;
    do {
        b[--i] = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg)
        b[--i] = '-';
    /* The sign counts toward the width: -5 at width 2 gives '-5', and 5 gives '05'. */
    while (16 - i < width)
        b[--i] = pad;
    put_text(o, b + i, (size_t)(16 - i));
}

/* A name from a table, or "?" for an index outside it. */
static void put_name(struct out *o, const char *const *names, int n, int i, int abbrev)
{
    const char *s = i >= 0 && i < n ? names[i] : "?";
    size_t len = strlen(s);
    /* With abbrev set, only the first three letters are kept, so 'Wednesday' gives 'Wed'. */
    put_text(o, s, abbrev && len > 3 ? 3 : len);
}

static void format(struct out *o, const char *f, const struct tm *tp);

/* One conversion of the C locale. */
static void convert(struct out *o, int c, const struct tm *tp)
{
    /* Hours 0 and 12 both show as 12 on the 12-hour clock. */
    int h12 = tp->tm_hour % 12 == 0 ? 12 : tp->tm_hour % 12;
    long year = (long)tp->tm_year + 1900;
    switch (c) {
    case 'a': put_name(o, day_names, 7, tp->tm_wday, 1); break;
    case 'A': put_name(o, day_names, 7, tp->tm_wday, 0); break;
    case 'b': put_name(o, month_names, 12, tp->tm_mon, 1); break;
    case 'B': put_name(o, month_names, 12, tp->tm_mon, 0); break;
    case 'c': format(o, "%a %b %e %H:%M:%S %Y", tp); break;
    case 'd': put_num(o, tp->tm_mday, 2, '0'); break;
    case 'e': put_num(o, tp->tm_mday, 2, ' '); break;
    case 'H': put_num(o, tp->tm_hour, 2, '0'); break;
    case 'I': put_num(o, h12, 2, '0'); break;
    case 'j': put_num(o, tp->tm_yday + 1L, 3, '0'); break;
    case 'm': put_num(o, tp->tm_mon + 1L, 2, '0'); break;
    case 'M': put_num(o, tp->tm_min, 2, '0'); break;
    case 'p': put_text(o, tp->tm_hour < 12 ? "AM" : "PM", 2); break;
    case 'S': put_num(o, tp->tm_sec, 2, '0'); break;
    /* This is the week of the year with Sunday first; days before the first Sunday fall in week 0.
       Example: yday 0 on a Monday gives (0 + 7 - 1) / 7 = 0. */
    case 'U': put_num(o, (tp->tm_yday + 7L - tp->tm_wday) / 7, 2, '0'); break;
    case 'w': put_num(o, tp->tm_wday, 1, '0'); break;
    /* (wday + 6) % 7 counts the days since Monday, so these weeks start on Monday. */
    case 'W': put_num(o, (tp->tm_yday + 7L - (tp->tm_wday + 6) % 7) / 7, 2, '0'); break;
    case 'x': format(o, "%m/%d/%y", tp); break;
    case 'X': format(o, "%H:%M:%S", tp); break;
    /* The double modulo keeps both digits nonnegative for negative years: year -5 gives 95. */
    case 'y': put_num(o, (year % 100 + 100) % 100, 2, '0'); break;
    case 'Y': put_num(o, year, 1, '0'); break;
    case 'Z': break;            /* no time zone is known */
    case '%': put_text(o, "%", 1); break;
    /* A % at the very end of the format arrives here as c of 0 and is copied alone. */
    default: {                  /* not a conversion: copied as it stands */
        char b[2];
        b[0] = '%';
        b[1] = (char)c;
        put_text(o, b, c ? 2 : 1);
        break;
    }
    }
}

static void format(struct out *o, const char *f, const struct tm *tp)
{
    const char *start;
    while (*f && !o->full) {
        if (*f != '%') {
            start = f;
            while (*f && *f != '%')
                ++f;
            put_text(o, start, (size_t)(f - start));
            continue;
        }
        ++f;
        convert(o, *f, tp);
        /* A trailing % leaves f on the null, so f is not stepped past it. */
        if (*f)
            ++f;
    }
}

/* Formats *tp by f into s (at most maxsize characters with the null);
   returns the length, or 0 when the result does not fit. */
size_t strftime(char *s, size_t maxsize, const char *f, const struct tm *tp)
{
    struct out o;
    o.p = s;
    o.left = maxsize;
    o.full = 0;
    format(&o, f, tp);
    /* A maxsize of 0 leaves no room even for the null. */
    if (o.full || maxsize == 0)
        return 0;
    *o.p = 0;
    return (size_t)(o.p - s);
}
