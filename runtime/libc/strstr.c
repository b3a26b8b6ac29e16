/*
 * strchr jumps to each occurrence of w's first character, then strncmp checks the whole of w
 * there. An empty w matches at s.
 */
#include <string.h>
char *strstr(const char *s, const char *w)
{
    size_t n = strlen(w);
    if (n == 0)
        return (char *)s;
    for (; (s = strchr(s, *w)) != NULL; ++s)
        if (strncmp(s, w, n) == 0)
            return (char *)s;
    return NULL;
}
