/* A program in the style of the first edition of C: compiled with -trad. */
int printf();

int sum(a, n)
int *a;
int n;
{
    register int s = 0;
    while (n-- > 0)
        s += *a++;
    return s;
}

char *copy(to, from)
char *to, *from;
{
    char *start = to;
    while ((*to++ = *from++) != 0)
        ;
    return start;
}

int main(argc, argv)
int argc;
char **argv;
{
    static int values[5] = { 3, 1, 4, 1, 5 };
    char buffer[16];
    char c = '\377';
    printf("%d %s %d\n", sum(values, 5), copy(buffer, "old style"), argc);
    printf("%d\n", c < 0 ? -1 : (int)c);
    return 0;
}
