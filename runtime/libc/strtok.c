#include <string.h>
static char *next;
/* Splits a string into tokens separated by characters of sep, remembering
   the place between calls. */
char *strtok(char *s, const char *sep)
{
    char *t;
    if (s == NULL)
        s = next;
    if (s == NULL)
        return NULL;
    s += strspn(s, sep);
    if (*s == 0) {
        next = NULL;
        return NULL;
    }
    t = s + strcspn(s, sep);
    if (*t) {
        *t = 0;
        next = t + 1;
    } else
        next = NULL;
    return s;
}
