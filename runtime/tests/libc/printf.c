/* printf family over a table of formats built from every flag set, width,
   precision and size with integer, character and string values; the same
   program built for the host gives the output to compare with. */
#include <stdio.h>
#include <string.h>

static const char *flags[] = {"", "-", "+", " ", "#", "0", "-+#", "0 "};
static const char *widths[] = {"", "1", "13"};
static const char *precs[] = {"", ".", ".1", ".12"};
static const char *sizes[] = {"", "h", "l"};
static const char convs[] = "diouxX";
static const int values[] = {0, 1, -8, 255, -32768, 65535, -987654321, 2147483647, -2147483647 - 1};
static const char *strings[] = {"", "a", "hello", "longer string"};

int main(void)
{
    char fmt[32], out[128];
    unsigned f, w, p, z, c, v;
    int n, total = 0, count;

    for (f = 0; f < sizeof flags / sizeof flags[0]; ++f)
        for (w = 0; w < sizeof widths / sizeof widths[0]; ++w)
            for (p = 0; p < sizeof precs / sizeof precs[0]; ++p) {
                /* Spreads the three sizes across flag sets without a fourth loop: f=1, w=2, p=2
                   gives 5 % 3 = 2, size "l", so fmt becomes "[%-13.1ld]". */
                z = (f + w + p) % 3; /* each size under many flag sets */
                for (c = 0; convs[c]; ++c) {
                        sprintf(fmt, "[%%%s%s%s%s%c]", flags[f], widths[w], precs[p], sizes[z], convs[c]);
                        for (v = 0; v < sizeof values / sizeof values[0]; ++v) {
                            /* With "l" the argument must really be long. Unsigned conversions
                               first take the 32-bit pattern as unsigned, so -8 prints as
                               4294967288 under %lu. */
                            if (z != 2)
                                n = sprintf(out, fmt, values[v]);
                            else if (convs[c] == 'd' || convs[c] == 'i')
                                n = sprintf(out, fmt, (long)values[v]);
                            else
                                n = sprintf(out, fmt, (unsigned long)(unsigned)values[v]);
                            printf("%s %s %d\n", fmt, out, n);
                            /* Sums only the integer conversions; the sum is printed at the end as
                               one more thing to compare. */
                            total += n;
                        }
                    }
                sprintf(fmt, "[%%%s%s%ss]", flags[f], widths[w], precs[p]);
                for (v = 0; v < sizeof strings / sizeof strings[0]; ++v) {
                    n = sprintf(out, fmt, strings[v]);
                    printf("%s %s %d\n", fmt, out, n);
                }
                sprintf(fmt, "[%%%s%sc]", flags[f], widths[w]);
                n = sprintf(out, fmt, 'q');
                printf("%s %s %d\n", fmt, out, n);
            }
    /* Each * takes an int argument. %.*d with 4 and 7 gives "0007", and the negative width -8 in
       %*.*x left-justifies "0ff" in eight columns. */
    n = sprintf(out, "%*d|%-*d|%.*d|%*.*x|%%|%5%|", 6, 42, 6, 42, 4, 7, -8, 3, 255);
    printf("%s %d\n", out, n);
    /* %n stores 2, the bytes written so far. %hn and %ln store 4 into fmt, which is only scratch
       space here. */
    n = sprintf(out, "ab%ncd%hn%ln", &count, (short *)&fmt[0], (long *)&fmt[4]);
    printf("%s %d %d\n", out, n, count);
    fputs("fputs ", stdout);
    putchar('x');
    puts(" puts");
    fwrite("fwrite\n", 1, 7, stdout);
    n = printf("%s=%5d\n", "total", total);
    printf("%d\n", n);
    /* The zero padding goes after the sign: -5 becomes "-00005". */
    fprintf(stdout, "%-6s|%06d|\n", "end", -5);
    return 0;
}
