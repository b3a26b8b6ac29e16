#include <time.h>
#include <qdos.h>

static unsigned long start;
static int started;

/* QDOS keeps no processor time: clock gives the time since its first call
   (the program's era), in 1/50 s, from the clock's whole seconds. */
clock_t clock(void)
{
    unsigned long now = mt_rclck();
    if (!started) {
        start = now;
        started = 1;
    }
    return (clock_t)((now - start) * CLOCKS_PER_SEC);
}
