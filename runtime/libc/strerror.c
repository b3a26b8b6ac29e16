#include <string.h>
#include <errno.h>
char *strerror(int n)
{
    switch (n) {
    case 0: return "no error";
    case EDOM: return "argument out of domain";
    case ERANGE: return "result out of range";
    default: return "unknown error";
    }
}
