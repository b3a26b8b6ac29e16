/* A file utility: copies the file named first to the file named second and
   counts the lines, words and characters it copied, as wc does. Under qlrun
   the names are files in the directory that -d grants (the current one by
   default). */
#include <stdio.h>

int main(int argc, char **argv)
{
    FILE *in, *out;
    long lines = 0, words = 0, chars = 0;
    int c, inword = 0;

    if (argc != 3) {
        fprintf(stderr, "usage: wordcount from to\n");
        return 1;
    }
    in = fopen(argv[1], "r");
    if (in == NULL) {
        fprintf(stderr, "wordcount: cannot open %s\n", argv[1]);
        return 2;
    }
    out = fopen(argv[2], "w");
    if (out == NULL) {
        fprintf(stderr, "wordcount: cannot create %s\n", argv[2]);
        fclose(in);
        return 2;
    }
    while ((c = getc(in)) != EOF) {
        chars++;
        if (c == '\n')
            lines++;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
            inword = 0;
        else if (!inword) {
            inword = 1;
            words++;
        }
        if (putc(c, out) == EOF)
            break;
    }
    if (ferror(in) || ferror(out) || fclose(out) != 0) {
        fprintf(stderr, "wordcount: copying %s to %s failed\n", argv[1], argv[2]);
        fclose(in);
        return 3;
    }
    fclose(in);
    printf("%ld %ld %ld %s\n", lines, words, chars, argv[1]);
    printf("copied to %s\n", argv[2]);
    return 0;
}
