# 0 "/work/wt/fuzz/compiler/tests/data/valid/statements.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "/work/wt/fuzz/compiler/tests/data/valid/statements.c"





int classify(int c)
{
    int kind = 0;
    switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
        kind = 1;
        break;;
    case ' ':
    case '\t':
        kind = 2;

    case '\n':
        kind += 1;
        break;
    default:
        if (c >= '0' && c <= '9')
            kind = 4;
        else if (c < 0)
            kind = -1;
        else
            kind = 5;
        break;
    }
    return kind;
}

int loops(int n)
{
    int i, j, total = 0;
    for (i = 0; i < n; i++) {
        if (i % 2)
            continue;;
        for (j = 0; j < i; j++) {
            if (j > 5)
                break;;
            total += j;
        }
    }
    i = 0;
    while (i < n) {
        ++i;
        if (i == 3)
            continue;
        total -= i;
    }
    do {
        total++;
        if (total > 100)
            break;;
    } while (--n > 0);
    for (;;) {
        break;;
    }
    ;
    {
        int inner = total;
        {
            ;
        }
        total = inner * 2;
    }
    return total;
}

int search(const int *values, int n, int wanted)
{
    int i;
    for (i = 0; i < n; i++)
        if (values[i] == wanted)
            goto found;
    return -1;
found:
    return i;
}

int nested_conditions(int a, int b)
{
    if (a) {
        if (b)
            return 1;
        else
            return 2;
    } else if (b) {
        return 3;
    }
    return a ? (b ? 4 : 5) : 6;
}

void nothing(void)
{
    return;
}

int run(void)
{
    static const int data[] = { 3, 1, 4, 1, 5 };
    nothing();
    return classify('e') + loops(10) + search(data, 5, 4) + nested_conditions(1, 0);
}
