/* main's value is the program's exit status. */
#include "qlprint.h"

static int status(int n) { return n * 6 + 5; }

int main(void)
{
    put_str("returning 77\n");
    return status(12);
}
