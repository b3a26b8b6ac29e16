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

/* Orders by key, then by weight. Both weights are shorts, so their difference fits an int: weights
   3 and 7 give -4. */
static int compare(const item *a, const item *b)
{
    if (a->key != b->key)
        return a->key < b->key ? -1 : 1;
    return a->weight - b->weight;
}

/* Stable insertion sort. Each element is lifted out and the larger items before it are shifted one
   place right, so equal items keep their order. quick_sort uses it to finish runs of 8 or fewer
   items. */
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

/* Partitions around a copy of the middle item until at most 8 items remain. The smaller side is
   sorted by recursion and the larger side by the loop, which keeps the recursion depth
   logarithmic. */
void quick_sort(item *v, int n)
{
    while (n > 8) {
        int i = 0, j = n - 1;
        item pivot = v[n / 2];
        for (;;) {
            /* Each scan stops at an item not strictly on its side, so items equal to the pivot
               stop both scans and get swapped. */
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
        /* The left part v[0..j] is sorted next if it is smaller. For example, n=20 and j=5 recurse
           on 6 items and loop on the other 14. */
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

/* Binary search over items sorted by key. It returns the index of some item with that key, not
   necessarily the first among duplicates. It returns -1 when no item matches, including when n is
   0. */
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
        /* Shifts the previous sum both ways before folding in the key, so the result depends on
           the order of the items. */
        sum = (sum << 5) ^ (sum >> 27) ^ (unsigned long)v[i].key;
        /* Name bytes are weighted by position (1 to 12). They stop at the first terminator or
           after 12 bytes. */
        for (k = 0; k < 12 && v[i].name[k]; k++)
            sum += (unsigned char)v[i].name[k] * (k + 1);
        sum ^= (unsigned short)v[i].weight;
    }
    return sum;
}

/* Deterministic filler: equal seeds give equal data. Keys fall in 0..99999 and weights in
   0..32767. Names are 11 lowercase letters plus a terminator. */
void fill(item *v, int n, unsigned long seed)
{
    int i, k;
    for (i = 0; i < n; i++) {
        /* Multiply-add step on the seed, wrapping modulo the width of unsigned long. */
        seed = seed * 1103515245UL + 12345UL;
        v[i].key = (long)(seed >> 8) % 100000L;
        v[i].weight = (short)(seed & 0x7fff);
        for (k = 0; k < 11; k++)
            v[i].name[k] = (char)('a' + (seed >> (k + 3)) % 26);
        v[i].name[11] = 0;
    }
}

/* Merging sorted runs and a heap for the k smallest keys. */
void merge(const item *a, int na, const item *b, int nb, item *out)
{
    /* out needs room for na+nb items. On ties a's item is taken first (<= 0), so equal items keep
       their order across the two runs. */
    int i = 0, j = 0, k = 0;
    while (i < na && j < nb)
        out[k++] = compare(&a[i], &b[j]) <= 0 ? a[i++] : b[j++];
    while (i < na)
        out[k++] = a[i++];
    while (j < nb)
        out[k++] = b[j++];
}

/* Max-heap sift-down over heap[0..n). It swaps the node with its larger child until neither child
   is larger. */
static void sift_down(long *heap, int n, int i)
{
    for (;;) {
        int largest = i, l = 2 * i + 1, r = 2 * i + 2;
        long t;
        if (l < n && heap[l] > heap[largest])
            largest = l;
        if (r < n && heap[r] > heap[largest])
            largest = r;
        if (largest == i)
            return;
        t = heap[i];
        heap[i] = heap[largest];
        heap[largest] = t;
        i = largest;
    }
}

/* Keeps the smallest keys seen in a max-heap of up to k entries, so heap[0] is the largest kept
   key. A later key replaces it only when smaller. Returns how many keys were kept. */
int smallest_keys(const item *v, int n, long *heap, int k)
{
    int i, size = 0;
    for (i = 0; i < n; i++) {
        if (size < k) {
            int c = size++;
            heap[c] = v[i].key;
            /* Sift-up: the new key climbs while its parent is smaller. */
            while (c > 0 && heap[(c - 1) / 2] < heap[c]) {
                long t = heap[c];
                heap[c] = heap[(c - 1) / 2];
                heap[(c - 1) / 2] = t;
                c = (c - 1) / 2;
            }
        } else if (v[i].key < heap[0]) {
            heap[0] = v[i].key;
            sift_down(heap, size, 0);
        }
    }
    /* Swapping the top to the end and shrinking the heap leaves heap[0..size) ascending. For
       example, kept keys 9, 4, 7 end as 4, 7, 9. */
    for (i = size - 1; i > 0; i--) {
        long t = heap[0];
        heap[0] = heap[i];
        heap[i] = t;
        sift_down(heap, i, 0);
    }
    return size;
}

/* Statistics over the weights. */
void statistics(const item *v, int n, long *mean, long *spread, short *lowest, short *highest)
{
    /* The mean is truncated integer division, and the spread is the mean absolute deviation from
       it. Weights 1, 2, 6 give total 9, mean 3, deviations 2, 1, 3 and spread 2. With n 0 both are
       0, and lowest and highest keep their start values. */
    long total = 0, dev = 0;
    int i;
    *lowest = 32767;
    *highest = -32768;
    for (i = 0; i < n; i++) {
        total += v[i].weight;
        if (v[i].weight < *lowest)
            *lowest = v[i].weight;
        if (v[i].weight > *highest)
            *highest = v[i].weight;
    }
    *mean = n ? total / n : 0;
    for (i = 0; i < n; i++) {
        long d = v[i].weight - *mean;
        dev += d < 0 ? -d : d;
    }
    *spread = n ? dev / n : 0;
}
