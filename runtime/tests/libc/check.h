/* Checks for the library's test programs: each failed check prints a line
   naming it; main prints "done" and returns the number of failures. Output
   goes through the runtime's _write so that it does not rest on stdio. */
#include <string.h>
long _write(long fd, const void *buf, unsigned long n);
static int failures;
static void say(const char *s) { _write(1L, s, strlen(s)); }
static void check(int ok, const char *what)
{
    if (!ok) {
        ++failures;
        say("FAIL ");
        say(what);
        say("\n");
    }
}
