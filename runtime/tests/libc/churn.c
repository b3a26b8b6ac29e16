/* The allocator under churn: tens of thousands of mallocs, reallocs and
   frees of random sizes in random order over a few hundred live blocks,
   every block's contents checked before it changes. Run with a common
   heap far smaller than the total ever allocated, so it passes only when
   freed memory is used again. getenv and system as QDOS allows them. */
#include "check.h"
#include <stdlib.h>
#include <string.h>
#include <errno.h>

#define SLOTS 400
#define OPS 12000
static unsigned char *blk[SLOTS];
static unsigned long len[SLOTS];
static unsigned char val[SLOTS];
static unsigned long seed = 99;

static unsigned long next(void)
{
    seed = seed * 69069UL + 1;
    return seed >> 8;
}

static unsigned long any_size(void)
{
    unsigned long r = next() % 100;
    return 1 + (r < 80 ? next() % 200 : r < 98 ? next() % 2000 : 4000 + next() % 30000);
}

static int intact(int i, unsigned long n)
{
    unsigned long k;
    for (k = 0; k < n; ++k)
        if (blk[i][k] != val[i])
            return 0;
    return 1;
}

int main(void)
{
    int i, bad = 0, fails = 0, op;
    unsigned long n, total = 0;
    unsigned char *p;
    for (op = 0; op < OPS; ++op) {
        i = (int)(next() % SLOTS);
        if (!blk[i]) {
            n = any_size();
            if ((blk[i] = malloc(n)) == NULL) {
                ++fails;
                continue;
            }
            if ((unsigned long)blk[i] & 1)
                ++bad;
            len[i] = n;
            val[i] = (unsigned char)next();
            memset(blk[i], val[i], n);
            total += n;
        } else if (next() % 3 == 0) {
            n = any_size();
            p = realloc(blk[i], n);
            if (!p) {
                ++fails;
                continue;
            }
            blk[i] = p;
            if (!intact(i, n < len[i] ? n : len[i]))
                ++bad;
            memset(blk[i], val[i], n);
            len[i] = n;
            total += n;
        } else {
            if (!intact(i, len[i]))
                ++bad;
            free(blk[i]);
            blk[i] = NULL;
        }
    }
    for (i = 0; i < SLOTS; ++i) {
        if (blk[i] && !intact(i, len[i]))
            ++bad;
        free(blk[i]);
    }
    check(bad == 0, "contents kept under churn");
    check(fails == 0, "no allocation failed");
    check(total > 3000000UL, "far more allocated in all than the heap holds");
    check(getenv("PATH") == NULL && getenv("") == NULL, "getenv: no environment");
    check(system(NULL) == 0, "system(NULL): no command processor");
    errno = 0;
    check(system("dir") == -1 && errno == ENOSYS, "system(command) fails");
    say("done\n");
    return failures;
}
