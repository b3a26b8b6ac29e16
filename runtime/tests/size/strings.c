/*
 * Returns 0 only when strcpy, strcat, strlen, memcmp, strchr, memset and strncmp give the expected
 * results.
 */
#include <string.h>

char buffer[32];

int main(void)
{
    strcpy(buffer, "abc");
    strcat(buffer, "def");
    if (strlen(buffer) != 6 || memcmp(buffer, "abcdef", 6) != 0 || strchr(buffer, 'd') != buffer + 3)
        return 1;
    memset(buffer, 'x', 3);
    return strncmp(buffer, "xxxdef", 6) != 0;
}
