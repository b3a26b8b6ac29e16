/* stdout is fully buffered by default: complete lines still waiting in the
   buffer are lost when the program aborts, and what filled the buffer has
   been written. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    int i;
    for (i = 0; i < 100; ++i)
        printf("%09d\n", i);
    abort();
    return 0;
}
