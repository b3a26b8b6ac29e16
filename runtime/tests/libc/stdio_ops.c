/* Random operations on one update stream, against the host's stdio: reads
   and writes of random sizes, single characters, fgets, ungetc, fseek from
   the start and from the current position, ftell and fflush, with an
   fseek between reading and writing as C asks; each result is printed.
   Run with the default buffer, a 16-byte one and none. */
#include <stdio.h>
#include <string.h>

static unsigned long seed = 4242;
static unsigned long rnd(void)
{
    seed = (seed * 1103515245UL + 12345UL) & 0xFFFFFFFFUL;
    return seed >> 8;
}

/* 1 to 40 mostly, sometimes up to 900 (rnd calls in sequence: the order
   of evaluation within an expression is the compiler's). */
static int some(void)
{
    int big = rnd() % 4 == 0;
    return 1 + (int)(rnd() % (big ? 900 : 40));
}

static void run(int mode, size_t size, int ops)
{
    static unsigned char buf[1000];
    static char line[100];
    FILE *f = fopen("ops_file", "w+b");
    long fsize = 0, pos;
    int i, k, n, c, last = 0;   /* last: 1 read, 2 write */
    unsigned long sum;
    if (!f) {
        printf("fopen failed\n");
        return;
    }
    if (mode >= 0)
        setvbuf(f, NULL, mode, size);
    for (i = 0; i < ops; ++i) {
        int op = (int)(rnd() % 9);
        int wants = op == 0 || op == 3 ? 2 : op == 1 || op == 2 || op == 6 || op == 8 ? 1 : 0;
        if (wants && last && wants != last)
            fseek(f, 0L, SEEK_CUR);
        if (wants)
            last = wants;
        switch (op) {
        case 0:
            n = some();
            for (k = 0; k < n; ++k)
                buf[k] = (unsigned char)rnd();
            k = (int)fwrite(buf, 1, (size_t)n, f);
            printf("w %d %d", n, k);
            break;
        case 1:
            n = some();
            memset(buf, 0, sizeof buf);
            k = (int)fread(buf, 1, (size_t)n, f);
            for (sum = 0, c = 0; c < k; ++c)
                sum = (sum * 31 + buf[c]) & 0xFFFFFFFFUL;
            printf("r %d %d %lu", n, k, sum);
            break;
        case 2:
            printf("g %d", fgetc(f));
            break;
        case 3:
            c = (int)(rnd() % 256);
            printf("p %d", fputc(c, f));
            break;
        case 4:
            fseek(f, 0L, SEEK_END);
            fsize = ftell(f);
            pos = (long)(rnd() % (unsigned long)(fsize + 1));
            k = fseek(f, pos, SEEK_SET);
            printf("s %ld %d", pos, k);
            last = 0;
            break;
        case 5:
            pos = ftell(f);
            fseek(f, 0L, SEEK_END);
            fsize = ftell(f);
            fseek(f, pos, SEEK_SET);
            n = (int)(rnd() % (unsigned long)(fsize + 1)) - (int)pos;
            k = fseek(f, (long)n, SEEK_CUR);
            printf("c %d %d", n, k);
            last = 0;
            break;
        case 6:
            c = fgetc(f);
            if (c != EOF) {
                k = (int)(rnd() % 256);
                printf("u %d", c);
                printf(" %d", ungetc(k, f));
                printf(" %ld", ftell(f));
                printf(" %d", fgetc(f));
            } else
                printf("u EOF");
            break;
        case 7:
            pos = ftell(f);
            printf("t %ld %d", pos, fflush(f));
            last = 0;
            break;
        case 8:
            n = 2 + (int)(rnd() % 60);
            if (fgets(line, n, f)) {
                for (sum = 0, c = 0; line[c]; ++c)
                    sum = (sum * 31 + (unsigned char)line[c]) & 0xFFFFFFFFUL;
                printf("l %d %d %lu", n, (int)strlen(line), sum);
            } else
                printf("l %d null", n);
            break;
        }
        printf(" eof %d err %d\n", feof(f) != 0, ferror(f) != 0);
        if (feof(f))
            clearerr(f);
    }
    printf("end %ld\n", ftell(f));
    fclose(f);
    remove("ops_file");
}

int main(void)
{
    run(-1, 0, 1500);
    run(_IOFBF, 16, 700);
    run(_IONBF, 0, 400);
    return 0;
}
