/* Shared by the conformance programs: CHECK prints the file, line and
   expression of every check that fails; conform_done prints the program's
   one success line, or the count of failures, and gives the exit status.
   Numbers go to printf as long, so that programs built with a 16-bit int
   report through the library's 32-bit one. */
#ifndef CONFORM_H
#define CONFORM_H
#include <stdio.h>

static int conform_failures;

static void conform_fail(const char *file, int line, const char *expr)
{
    conform_failures++;
    printf("%s:%ld: FAILED: %s\n", file, (long)line, expr);
}

#define CHECK(e) ((e) ? (void)0 : conform_fail(__FILE__, __LINE__, #e))

static int conform_done(const char *name)
{
    if (conform_failures) {
        printf("%s: %ld checks failed\n", name, (long)conform_failures);
        return 1;
    }
    printf("%s: ok\n", name);
    return 0;
}
#endif
