/* A small file database as programs keep one: fixed-size records written
   with fwrite, read back out of order through fseek and fread, changed in
   place in an update mode (with the seeks the library needs between
   reading and writing), appended to, counted by seeking to the end; then a
   text export with fprintf read back by fscanf and by fgets with lines
   longer than the buffer, and a character scanner that looks ahead with
   ungetc; the same through a tmpfile. */
#include <stdio.h>
#include <string.h>
#include "conform.h"

struct record {
    long id;
    char name[13];
    short stock;
    double price;
};

static const char *const db = "records_db";
static const char *const txt = "records_txt";

static void make(struct record *r, long id)
{
    static const char *const names[] = { "bolt", "washer", "spring", "gear", "a_long_name_x" };
    r->id = id;
    memset(r->name, 0, sizeof r->name);
    strcpy(r->name, names[id % 5]);
    r->stock = (short)(id * 37 % 1000 - 100);
    r->price = id * 0.25 + 1;
}

static int same(const struct record *a, const struct record *b)
{
    return a->id == b->id && strcmp(a->name, b->name) == 0 && a->stock == b->stock && a->price == b->price;
}

static void binary(void)
{
    FILE *f = fopen(db, "wb");
    struct record r, s;
    long i, n;
    CHECK(f != 0);
    if (!f)
        return;
    for (i = 0; i < 50; i++) {
        make(&r, i);
        CHECK(fwrite(&r, sizeof r, 1, f) == 1);
    }
    CHECK(ftell(f) == 50L * (long)sizeof r);
    CHECK(fclose(f) == 0);

    f = fopen(db, "rb+");
    CHECK(f != 0);
    if (!f)
        return;
    /* Out of order reads. */
    for (i = 49; i >= 0; i -= 7) {
        CHECK(fseek(f, i * (long)sizeof r, SEEK_SET) == 0);
        CHECK(fread(&r, sizeof r, 1, f) == 1);
        make(&s, i);
        CHECK(same(&r, &s));
        CHECK(ftell(f) == (i + 1) * (long)sizeof r);
    }
    /* Read, change, write back in place: a seek between read and write. */
    for (i = 0; i < 50; i += 5) {
        fseek(f, i * (long)sizeof r, SEEK_SET);
        fread(&r, sizeof r, 1, f);
        r.stock = (short)(r.stock + 1000);
        fseek(f, -(long)sizeof r, SEEK_CUR);
        CHECK(fwrite(&r, sizeof r, 1, f) == 1);
        fseek(f, 0L, SEEK_CUR);
        CHECK(fread(&s, sizeof s, 1, f) == 1 && s.id == i + 1 && s.stock == (short)((i + 1) * 37 % 1000 - 100));
    }
    /* Two records appended at the end. */
    fseek(f, 0L, SEEK_END);
    make(&r, 50);
    fwrite(&r, sizeof r, 1, f);
    make(&r, 51);
    fwrite(&r, sizeof r, 1, f);
    fseek(f, 0L, SEEK_END);
    n = ftell(f) / (long)sizeof r;
    CHECK(n == 52);
    rewind(f);
    for (i = 0; i < n; i++) {
        CHECK(fread(&r, sizeof r, 1, f) == 1);
        make(&s, i);
        if (i % 5 == 0 && i < 50)
            s.stock = (short)(s.stock + 1000);
        CHECK(same(&r, &s));
    }
    CHECK(fread(&r, sizeof r, 1, f) == 0 && feof(f) && !ferror(f));
    clearerr(f);
    CHECK(!feof(f));
    fclose(f);

    /* "ab" writes at the end whatever the position. */
    f = fopen(db, "ab");
    make(&r, 52);
    fwrite(&r, sizeof r, 1, f);
    fclose(f);
    f = fopen(db, "rb");
    fseek(f, -(long)sizeof r, SEEK_END);
    CHECK(fread(&r, sizeof r, 1, f) == 1 && r.id == 52 && ftell(f) == 53L * (long)sizeof r);
    fclose(f);
}

static void text(void)
{
    FILE *f = fopen(txt, "w");
    char line[16], name[16];
    long id, total = 0, pieces = 0;
    int stock, n = 0, c;
    double price;
    struct record r;
    long i;
    CHECK(f != 0);
    if (!f)
        return;
    for (i = 0; i < 20; i++) {
        make(&r, i);
        fprintf(f, "%ld %-12s %6d %8.2f\n", r.id, r.name, r.stock, r.price);
    }
    fprintf(f, "# a comment line that is longer than the buffer of fgets\n");
    fclose(f);

    f = fopen(txt, "r");
    while (fscanf(f, "%ld %15s %d %lf", &id, name, &stock, &price) == 4) {
        make(&r, id);
        CHECK(id == n && strcmp(name, r.name) == 0 && stock == r.stock && price == r.price);
        n++;
    }
    CHECK(n == 20);
    /* The scan stopped at '#', which is still there. */
    CHECK(getc(f) == '#');
    CHECK(ungetc('#', f) == '#');
    while (fgets(line, sizeof line, f)) {
        pieces++;
        total += (long)strlen(line);
        if (strchr(line, '\n'))
            break;
    }
    CHECK(pieces == 4 && total == 57);
    CHECK(fgets(line, sizeof line, f) == 0 && feof(f));
    fclose(f);

    /* Numbers and words by hand, looking one character ahead. */
    f = fopen(txt, "r");
    n = 0;
    total = 0;
    while ((c = getc(f)) != EOF) {
        if (c >= '0' && c <= '9') {
            long v = 0;
            do
                v = v * 10 + (c - '0');
            while ((c = getc(f)) >= '0' && c <= '9');
            ungetc(c, f);
            total += v;
            n++;
        } else if (c == '#')
            break;
    }
    /* ids, stocks (signs read as separators), price digits on both sides */
    {
        long want = 0;
        int count = 0;
        for (i = 0; i < 20; i++) {
            long whole, cents;
            make(&r, i);
            whole = (long)r.price;
            cents = (long)((r.price - whole) * 100 + 0.5);
            want += i + (r.stock < 0 ? -r.stock : r.stock) + whole + cents;
            count += 4;
        }
        CHECK(n == count && total == want);
    }
    fclose(f);
    CHECK(remove(db) == 0 && remove(txt) == 0);
    CHECK(fopen(db, "r") == 0);
}

static void temporary(void)
{
    FILE *f = tmpfile();
    char buf[40];
    long i;
    CHECK(f != 0);
    if (!f)
        return;
    for (i = 0; i < 300; i++)
        fprintf(f, "%03ld,", i);
    CHECK(ftell(f) == 1200);
    fseek(f, 4L * 123, SEEK_SET);
    CHECK(fread(buf, 1, 8, f) == 8 && memcmp(buf, "123,124,", 8) == 0);
    fseek(f, -4L, SEEK_END);
    CHECK(fscanf(f, "%ld", &i) == 1 && i == 299);
    fseek(f, 8L, SEEK_SET);
    fputs("XYZ", f);
    rewind(f);
    CHECK(fread(buf, 1, 16, f) == 16 && memcmp(buf, "000,001,XYZ,003,", 16) == 0);
    fclose(f);
}

int main(void)
{
    binary();
    text();
    temporary();
    return conform_done("records");
}
