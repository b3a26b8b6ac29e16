/* The example the README's first command compiles and runs. */
long _write(long fd, const void *buf, unsigned long n);

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

/* Writes a label and a non-negative number in decimal, then a newline. */
static void print_number(const char *label, unsigned long label_length, int v)
{
    char digits[12];
    int i = sizeof digits;
    digits[--i] = '\n';
    do {
        digits[--i] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    _write(1, label, label_length);
    _write(1, digits + i, sizeof digits - i);
}

int main(void)
{
    static const char text[] = "hello, QL\n";
    static const char label[] = "fib(20) = ";
    _write(1, text, sizeof text - 1);
    print_number(label, sizeof label - 1, fib(20));
    return 0;
}
