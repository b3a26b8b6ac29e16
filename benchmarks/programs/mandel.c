/* Mandelbrot set in 16.16 fixed point: iterates every point of a 56 x 24
   grid up to 128 times, prints the picture as text (one character per
   iteration band) and the total number of iterations. */
#include <stdio.h>

#define WIDTH 56
#define HEIGHT 24
#define MAX_ITER 128
#define FRAC 16
#define ONE (1L << FRAC)

/* The product of two 16.16 numbers, kept exact in the high bits without a
   64-bit type: the factors split into 16-bit halves. */
static long fixmul(long a, long b)
{
    int neg = 0;
    unsigned long ua, ub, hi, lo;
    if (a < 0) {
        a = -a;
        neg = !neg;
    }
    if (b < 0) {
        b = -b;
        neg = !neg;
    }
    ua = (unsigned long)a;
    ub = (unsigned long)b;
    hi = (ua >> 16) * (ub >> 16);
    lo = (ua & 0xFFFF) * (ub & 0xFFFF);
    lo = (lo >> 16) + (ua >> 16) * (ub & 0xFFFF) + (ua & 0xFFFF) * (ub >> 16);
    hi = (hi << 16) + lo;
    return neg ? -(long)hi : (long)hi;
}

static int iterate(long cr, long ci)
{
    long zr = 0, zi = 0;
    int n;
    for (n = 0; n < MAX_ITER; n++) {
        long zr2 = fixmul(zr, zr), zi2 = fixmul(zi, zi);
        if (zr2 + zi2 > 4 * ONE)
            break;
        zi = 2 * fixmul(zr, zi) + ci;
        zr = zr2 - zi2 + cr;
    }
    return n;
}

int main(void)
{
    static const char shade[] = " .:-=+*#%@";
    long total = 0;
    int x, y;
    for (y = 0; y < HEIGHT; y++) {
        char line[WIDTH + 1];
        long ci = -ONE * 5 / 4 + (long)y * (ONE * 5 / 2) / HEIGHT;
        for (x = 0; x < WIDTH; x++) {
            long cr = -ONE * 2 + (long)x * (ONE * 5 / 2) / WIDTH;
            int n = iterate(cr, ci);
            total += n;
            line[x] = n == MAX_ITER ? '@' : shade[n % 9];
        }
        line[WIDTH] = '\0';
        printf("%s\n", line);
    }
    printf("mandel: %ld iterations\n", total);
    return 0;
}
