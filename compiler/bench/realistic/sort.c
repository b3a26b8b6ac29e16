/* Sorting and searching over records: quicksort, insertion sort for short
   runs, binary search and a checksum, as a library module would have them. */
typedef struct {
    long key;
    short weight;
    char name[12];
} item;

static void swap_items(item *a, item *b)
{
    item t = *a;
    *a = *b;
    *b = t;
}

static int compare(const item *a, const item *b)
{
    if (a->key != b->key)
        return a->key < b->key ? -1 : 1;
    return a->weight - b->weight;
}

static void insertion_sort(item *v, int n)
{
    int i, j;
    for (i = 1; i < n; i++) {
        item t = v[i];
        for (j = i; j > 0 && compare(&v[j - 1], &t) > 0; j--)
            v[j] = v[j - 1];
        v[j] = t;
    }
}

void quick_sort(item *v, int n)
{
    while (n > 8) {
        int i = 0, j = n - 1;
        item pivot = v[n / 2];
        for (;;) {
            while (compare(&v[i], &pivot) < 0)
                i++;
            while (compare(&v[j], &pivot) > 0)
                j--;
            if (i >= j)
                break;
            swap_items(&v[i], &v[j]);
            i++;
            j--;
        }
        if (j + 1 < n - j - 1) {
            quick_sort(v, j + 1);
            v += j + 1;
            n -= j + 1;
        } else {
            quick_sort(v + j + 1, n - j - 1);
            n = j + 1;
        }
    }
    insertion_sort(v, n);
}

int find(const item *v, int n, long key)
{
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (v[mid].key == key)
            return mid;
        if (v[mid].key < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

unsigned long checksum(const item *v, int n)
{
    unsigned long sum = 0;
    int i, k;
    for (i = 0; i < n; i++) {
        sum = (sum << 5) ^ (sum >> 27) ^ (unsigned long)v[i].key;
        for (k = 0; k < 12 && v[i].name[k]; k++)
            sum += (unsigned char)v[i].name[k] * (k + 1);
        sum ^= (unsigned short)v[i].weight;
    }
    return sum;
}

void fill(item *v, int n, unsigned long seed)
{
    int i, k;
    for (i = 0; i < n; i++) {
        seed = seed * 1103515245UL + 12345UL;
        v[i].key = (long)(seed >> 8) % 100000L;
        v[i].weight = (short)(seed & 0x7fff);
        for (k = 0; k < 11; k++)
            v[i].name[k] = (char)('a' + (seed >> (k + 3)) % 26);
        v[i].name[11] = 0;
    }
}
