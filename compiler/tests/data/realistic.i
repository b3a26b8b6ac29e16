# 0 "/work/wt/fuzz/compiler/tests/data/realistic.c"
# 0 "<built-in>"
# 0 "<command-line>"
# 1 "/work/wt/fuzz/compiler/tests/data/realistic.c"


typedef unsigned long size_t;
typedef struct file_rec FILE;
extern FILE *stdout;

int printf(const char *format, ...);
int fprintf(FILE *stream, const char *format, ...);
int sprintf(char *buffer, const char *format, ...);
int sscanf(const char *text, const char *format, ...);
void *malloc(size_t size);
void free(void *p);
size_t strlen(const char *s);
char *strcpy(char *to, const char *from);
int strcmp(const char *a, const char *b);
double sqrt(double x);


enum kind { k_item, k_tool, k_part, k_count };

struct item {
    char name[24];
    enum kind kind;
    int quantity;
    double price;
    struct item *next;
};

struct stats {
    long total_quantity;
    double total_value;
    double mean_price;
    double deviation;
    int per_kind[k_count];
};

typedef int (*compare_fn)(const struct item *, const struct item *);

static struct item *inventory;
static int item_count;
static const char *const kind_names[k_count] = { "item", "tool", "part" };
static char line_buffer[128];

static int by_name(const struct item *a, const struct item *b)
{
    return strcmp(a->name, b->name);
}

static int by_quantity(const struct item *a, const struct item *b)
{
    if (a->quantity < b->quantity)
        return -1;
    return a->quantity > b->quantity;
}

static int by_value(const struct item *a, const struct item *b)
{
    double va = a->price * a->quantity;
    double vb = b->price * b->quantity;
    if (va < vb)
        return -1;
    if (va > vb)
        return 1;
    return 0;
}

static struct item *new_item(const char *name, enum kind kind, int quantity, double price)
{
    struct item *it = (struct item *)malloc(sizeof(struct item));
    if (it == 0)
        return 0;
    if (strlen(name) >= sizeof it->name) {
        free(it);
        return 0;
    }
    (void)strcpy(it->name, name);
    it->kind = kind;
    it->quantity = quantity;
    it->price = price;
    it->next = inventory;
    inventory = it;
    ++item_count;
    return it;
}


static struct item *merge(struct item *a, struct item *b, compare_fn cmp)
{
    struct item head;
    struct item *tail = &head;
    head.next = 0;
    while (a != 0 && b != 0) {
        if ((*cmp)(a, b) <= 0) {
            tail->next = a;
            a = a->next;
        } else {
            tail->next = b;
            b = b->next;
        }
        tail = tail->next;
    }
    tail->next = a != 0 ? a : b;
    return head.next;
}

static struct item *sort_items(struct item *list, compare_fn cmp)
{
    struct item *slow, *fast, *second;
    if (list == 0 || list->next == 0)
        return list;
    slow = list;
    fast = list->next;
    while (fast != 0 && fast->next != 0) {
        slow = slow->next;
        fast = fast->next->next;
    }
    second = slow->next;
    slow->next = 0;
    return merge(sort_items(list, cmp), sort_items(second, cmp), cmp);
}

static void compute_stats(const struct item *list, struct stats *st)
{
    const struct item *it;
    double sum_squares = 0.0;
    int n = 0;
    int k;
    for (k = 0; k < k_count; k++)
        st->per_kind[k] = 0;
    st->total_quantity = 0;
    st->total_value = 0.0;
    for (it = list; it; it = it->next) {
        st->total_quantity += it->quantity;
        st->total_value += it->price * it->quantity;
        sum_squares += it->price * it->price;
        st->per_kind[it->kind]++;
        n++;
    }
    if (n > 0) {
        double mean = 0.0;
        for (it = list; it != 0; it = it->next)
            mean += it->price;
        mean /= n;
        st->mean_price = mean;
        st->deviation = sqrt(sum_squares / n - mean * mean);
    } else {
        st->mean_price = 0.0;
        st->deviation = 0.0;
    }
}


static const char *cursor;

static long parse_sum(void);

static long parse_factor(void)
{
    long value = 0;
    int negative = 0;
    while (*cursor == ' ')
        cursor++;
    if (*cursor == '-') {
        negative = 1;
        cursor++;
    }
    if (*cursor == '(') {
        cursor++;
        value = parse_sum();
        if (*cursor == ')')
            cursor++;
    } else {
        while (*cursor >= '0' && *cursor <= '9') {
            value = value * 10 + (*cursor - '0');
            cursor++;
        }
    }
    while (*cursor == ' ')
        cursor++;
    return negative ? -value : value;
}

static long parse_product(void)
{
    long value = parse_factor();
    for (;;) {
        char op = *cursor;
        long right;
        if (op != '*' && op != '/' && op != '%')
            break;
        cursor++;
        right = parse_factor();
        switch (op) {
        case '*':
            value *= right;
            break;
        case '/':
            value = right != 0 ? value / right : 0;
            break;
        case '%':
            if (right != 0)
                value %= right;
            break;
        default:
            break;
        }
    }
    return value;
}

static long parse_sum(void)
{
    long value = parse_product();
    while (*cursor == '+' || *cursor == '-') {
        char op = *cursor++;
        long right = parse_product();
        value = op == '+' ? value + right : value - right;
    }
    return value;
}

static long evaluate(const char *text)
{
    cursor = text;
    return parse_sum();
}

static unsigned long hash_name(const char *s)
{
    unsigned long h = 5381;
    while (*s)
        h = (h << 5) + h + (unsigned char)*s++;
    return h;
}

static int count_words(const char *s)
{
    int words = 0, in_word = 0;
    for (; *s != '\0'; s++) {
        if (*s == ' ' || *s == '\t' || *s == '\n') {
            in_word = 0;
        } else if (!in_word) {
            in_word = 1;
            words++;
        }
    }
    return words;
}

static void reverse(char *s)
{
    char *e = s + strlen(s);
    while (s < e) {
        char c = *s;
        *s++ = *--e;
        *e = c;
    }
}

static long factorial(int n)
{
    return n <= 1 ? 1L : n * factorial(n - 1);
}

static double power(double base, int exponent)
{
    double result = 1.0;
    int i;
    if (exponent < 0)
        return 1.0 / power(base, -exponent);
    for (i = 0; i < exponent; i++)
        result *= base;
    return result;
}

static void print_items(const char *title, const struct item *list)
{
    int row = 0;
    (void)printf("%s\n", title);
    while (list != 0) {
        (void)printf("%3d %-20s %-5s %5d %8.2f\n", ++row, list->name, kind_names[list->kind], list->quantity,
                     list->price);
        list = list->next;
    }
}

struct command {
    const char *name;
    compare_fn order;
};

static const struct command commands[] = {
    { "name", by_name },
    { "quantity", by_quantity },
    { "value", by_value },
};

int main(int argc, char **argv)
{
    struct stats st;
    unsigned i;
    int total = 0;
    long result;
    double x = 2.5f;
    char text[32];
    int matrix[3][3];
    int row, col;

    (void)new_item("hammer", k_tool, 3, 12.5);
    (void)new_item("nail", k_part, 500, 0.02);
    (void)new_item("saw", k_tool, 1, 25.0);
    (void)new_item("widget", k_item, 42, 1.75);

    for (i = 0; i < sizeof commands / sizeof commands[0]; i++) {
        inventory = sort_items(inventory, commands[i].order);
        (void)sprintf(line_buffer, "sorted by %s", commands[i].name);
        print_items(line_buffer, inventory);
    }

    compute_stats(inventory, &st);
    (void)printf("items %d quantity %ld value %.2f mean %.3f deviation %.3f\n", item_count, st.total_quantity,
                 st.total_value, st.mean_price, st.deviation);
    for (i = 0; i < k_count; i++)
        (void)fprintf(stdout, "%s: %d\n", kind_names[i], st.per_kind[i]);

    result = evaluate("2*(3+4)-5%3");
    (void)printf("expression = %ld\n", result);
    (void)printf("hash = %lu words = %d\n", hash_name("inventory"), count_words("a few  words here"));

    (void)strcpy(text, "reversed");
    reverse(text);
    (void)printf("%s %ld %g\n", text, factorial(10), power(x, 3));

    for (row = 0; row < 3; row++)
        for (col = 0; col < 3; col++)
            matrix[row][col] = row == col ? 1 : 0;
    for (row = 0; row < 3; row++)
        total += matrix[row][row];

    if (argc > 1 && sscanf(argv[1], "%d", &total) != 1)
        return 2;
    while (inventory != 0) {
        struct item *next = inventory->next;
        free(inventory);
        inventory = next;
    }
    return total == 3 ? 0 : 1;
}
