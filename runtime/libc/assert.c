/*
 * Prints a failed assertion's expression, file and line on descriptor 2, then aborts.
 */
#include <stdlib.h>
#include <string.h>
long _write(long fd, const void *buf, unsigned long n);
/* Reports a failed assertion on the error channel and aborts. */
void __assert_fail(const char *expr, const char *file, int line)
{
    char num[12];
    int i = 11;
    /* A negative line number prints as 0. The digits are built backwards from num[10]; for
       example, 42 stores '2' then '4' and leaves i at 9. */
    unsigned long v = line < 0 ? 0 : (unsigned long)line;
    num[i] = 0;
    do {
        num[--i] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    _write(2L, "Assertion failed: ", 18UL);
    _write(2L, expr, strlen(expr));
    _write(2L, ", file ", 7UL);
    _write(2L, file, strlen(file));
    _write(2L, ", line ", 7UL);
    _write(2L, num + i, strlen(num + i));
    _write(2L, "\n", 1UL);
    abort();
}
