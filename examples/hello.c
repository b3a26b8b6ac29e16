/* The example the README's first command compiles. */
int write(int fd, const char *buf, int n);

int main(void)
{
    static const char text[] = "hello, QL\n";
    write(1, text, sizeof text - 1);
    return 0;
}
