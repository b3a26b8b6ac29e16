#include <stdio.h>
#include <string.h>
#include <errno.h>
/* "s: message" for errno on the error stream; only the message when s is
   null or empty. */
void perror(const char *s)
{
    if (s && *s) {
        fputs(s, stderr);
        fputs(": ", stderr);
    }
    fputs(strerror(errno), stderr);
    fputc('\n', stderr);
}
