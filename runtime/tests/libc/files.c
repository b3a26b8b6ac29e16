/* Files through stdio in the directory qlrun grants: every fopen mode,
   reading and writing the same stream, ungetc, positions on text and
   binary streams, the error and end-of-file flags, remove, rename,
   tmpfile, tmpnam, freopen and perror. */
#include "check.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>

/* The whole content of a file, NUL-terminated; "(missing)" when absent. */
static char content[4096];
/* Reads at most 4095 bytes into the shared static buffer and terminates them; each call overwrites
   the last result, so a caller must finish comparing one result before slurping again. */
static const char *slurp(const char *name)
{
    FILE *f = fopen(name, "rb");
    size_t n;
    if (!f)
        return "(missing)";
    n = fread(content, 1, sizeof content - 1, f);
    content[n] = 0;
    fclose(f);
    return content;
}

/* Creates or truncates the file in text mode; a failed open is reported and nothing is written. */
static void make(const char *name, const char *text)
{
    FILE *f = fopen(name, "w");
    check(f != NULL, "make: fopen w");
    if (f) {
        fputs(text, f);
        check(fclose(f) == 0, "make: fclose");
    }
}

/* One mode on a file first holding "hello\n" (or missing): what a read
   from the start gives, and the file after "XY" is written at the start
   (or wherever the mode writes). */
struct mode_case {
    /* An fopen mode string; the table also holds strings that fopen must reject. */
    const char *mode;
    /* Nonzero means the file is created with "hello\n" before the open; zero means it is absent. */
    int exists;
    const char *read;     /* NULL: the stream must not read */
    const char *after;    /* NULL: fopen must fail */
};
/* For example, "r+" with the file present reads "hello\n"; then "XY" written at offset 0
   overwrites "he", leaving "XYllo\n". The "a" modes write at the end despite the seek to 0,
   leaving "hello\nXY". */
static const struct mode_case modes[] = {
    {"r", 1, "hello\n", "hello\n"},
    {"rb", 1, "hello\n", "hello\n"},
    {"r", 0, NULL, NULL},
    {"w", 1, NULL, "XY"},
    {"wb", 0, NULL, "XY"},
    {"a", 1, NULL, "hello\nXY"},
    {"ab", 0, NULL, "XY"},
    {"r+", 1, "hello\n", "XYllo\n"},
    {"r+b", 1, "hello\n", "XYllo\n"},
    {"rb+", 0, NULL, NULL},
    {"w+", 1, "", "XY"},
    {"w+b", 0, "", "XY"},
    {"a+", 1, "hello\n", "hello\nXY"},
    {"a+b", 0, "", "XY"},
    {"ab+", 1, "hello\n", "hello\nXY"},
    {"x", 1, NULL, NULL},
    {"rw", 1, NULL, NULL},
};

static void mode_round_trip(const struct mode_case *m)
{
    char buf[64], what[64];
    FILE *f;
    size_t n;
    /* Clears what the previous case left; a failure here because the file is absent is ignored. */
    remove("mode_file");
    if (m->exists)
        make("mode_file", "hello\n");
    /* The label grows with each strcat below, so a later message carries the earlier suffixes. The
       longest, "mode r: read: write should fail: content after", stays well under 64 bytes. */
    strcpy(what, "mode ");
    strcat(what, m->mode);
    f = fopen("mode_file", m->mode);
    if (!m->after) {
        check(f == NULL, strcat(what, ": fopen should fail"));
        if (f)
            fclose(f);
        return;
    }
    if (!f) {
        check(0, strcat(what, ": fopen failed"));
        return;
    }
    n = fread(buf, 1, sizeof buf - 1, f);
    buf[n] = 0;
    if (m->read)
        check(strcmp(buf, m->read) == 0 && !ferror(f), strcat(what, ": read"));
    else
        check(n == 0 && ferror(f), strcat(what, ": read should fail"));
    /* Drops the error flag left by a read that had to fail, so the write check sees only its own
       error. The fseek is also required between a read and a write on an update stream. */
    clearerr(f);
    fseek(f, 0L, SEEK_SET);
    n = fwrite("XY", 1, 2, f);
    if (strcmp(m->mode, "r") == 0 || strcmp(m->mode, "rb") == 0)
        check(n == 0 && ferror(f), strcat(what, ": write should fail"));
    else
        check(n == 2 && !ferror(f), strcat(what, ": write"));
    fclose(f);
    check(strcmp(slurp("mode_file"), m->after) == 0, strcat(what, ": content after"));
}

static void big_binary(void)
{
    static unsigned char out[5000], in[5000];
    FILE *f;
    int i;
    for (i = 0; i < 5000; ++i)
        out[i] = (unsigned char)(i * 7 + i / 256);
    f = fopen("big_bin", "wb");
    check(fwrite(out, 1, 100, f) == 100, "big: small fwrite");
    /* 489 items of 10 bytes cover bytes 100 to 4989, larger than one buffer fill, so the data take
       the path for large writes. */
    check(fwrite(out + 100, 10, 489, f) == 489, "big: large fwrite");
    for (i = 4990; i < 5000; ++i)
        fputc(out[i], f);
    check(ftell(f) == 5000, "big: ftell after writes");
    fclose(f);
    f = fopen("big_bin", "rb");
    check(fread(in, 1, 3, f) == 3, "big: small fread");
    check(fread(in + 3, 1, 4000, f) == 4000, "big: large fread");
    /* Asks for 2000 bytes but only 5000 - 4003 = 997 remain; the short count must set eof and not
       the error flag. */
    check(fread(in + 4003, 1, 2000, f) == 997, "big: short fread at end");
    check(feof(f) && !ferror(f), "big: eof set");
    check(memcmp(in, out, 5000) == 0, "big: content");
    check(fgetc(f) == EOF, "big: getc at end");
    check(fseek(f, 4998L, SEEK_SET) == 0 && !feof(f), "big: fseek clears eof");
    check(fgetc(f) == out[4998] && fgetc(f) == out[4999] && fgetc(f) == EOF, "big: last bytes");
    fclose(f);
}

static void ungetc_cases(void)
{
    FILE *f;
    char buf[16];
    make("ung", "abc\n");
    f = fopen("ung", "r");
    check(ungetc('Z', f) == 'Z', "ungetc at file start");
    check(fgetc(f) == 'Z' && fgetc(f) == 'a', "ungetc at start read back");
    /* The pushed-back 'Z' does not count as a file position: after 'Z' and 'a' the position is 1,
       past 'a' only. */
    check(ftell(f) == 1, "ftell after ungetc read back");
    check(ungetc('Q', f) == 'Q', "ungetc after reading");
    /* Pushing back after reading 'a' at position 1 moves the reported position back to 0. */
    check(ftell(f) == 0, "ftell counts the pushed-back character");
    check(fgets(buf, sizeof buf, f) && strcmp(buf, "Qbc\n") == 0, "fgets after ungetc");
    check(fgetc(f) == EOF && feof(f), "eof after line");
    check(ungetc('e', f) == 'e' && !feof(f), "ungetc clears eof");
    check(fgetc(f) == 'e' && fgetc(f) == EOF, "pushed-back character at end");
    check(ungetc(EOF, f) == EOF, "ungetc of EOF fails");
    rewind(f);
    check(fgetc(f) == 'a', "rewind forgets");
    /* The language guarantees only one pushback; this library is expected to hold two on a
       buffered stream and return them last-in, first-out. */
    check(ungetc('1', f) == '1' && ungetc('2', f) == '2', "two pushbacks after a read");
    check(fgetc(f) == '2' && fgetc(f) == '1' && fgetc(f) == 'b', "two pushbacks come back in order");
    fclose(f);
    /* unbuffered: the guaranteed one character */
    f = fopen("ung", "r");
    setvbuf(f, NULL, _IONBF, 0);
    check(fgetc(f) == 'a' && ungetc('x', f) == 'x', "unbuffered ungetc");
    check(ftell(f) == 0 && fgetc(f) == 'x' && fgetc(f) == 'b', "unbuffered ungetc read back");
    fclose(f);
}

static void positions(void)
{
    FILE *f;
    char line[32];
    long p2;
    fpos_t pos;
    int i;
    /* text stream: positions from ftell go back to lines */
    f = fopen("lines_txt", "w+");
    for (i = 0; i < 100; ++i)
        fprintf(f, "line %d\n", i);
    check(ftell(f) == 790, "text ftell after writing");
    rewind(f);
    for (i = 0; i < 50; ++i)
        fgets(line, sizeof line, f);
    p2 = ftell(f);
    check(p2 == 390, "text ftell after 50 lines");
    check(fgetpos(f, &pos) == 0, "fgetpos");
    fgets(line, sizeof line, f);
    check(strcmp(line, "line 50\n") == 0, "line 50");
    check(fseek(f, -8L, SEEK_END) == 0 && fgets(line, sizeof line, f) && strcmp(line, "line 99\n") == 0,
          "SEEK_END");
    check(fsetpos(f, &pos) == 0 && fgets(line, sizeof line, f) && strcmp(line, "line 50\n") == 0, "fsetpos");
    check(fseek(f, -16L, SEEK_CUR) == 0 && fgets(line, sizeof line, f) && strcmp(line, "line 49\n") == 0,
          "SEEK_CUR back");
    check(fseek(f, 7L, SEEK_CUR) == 0 && ftell(f) == 397, "SEEK_CUR forward");
    /* The file ends at 790, so this library refuses a seek one byte past the end. */
    check(fseek(f, 791L, SEEK_SET) != 0, "fseek beyond the end fails");
    check(fseek(f, -1L, SEEK_SET) != 0, "fseek before the start fails");
    check(fseek(f, 0L, 7) != 0 && errno == EINVAL, "bad whence");
    /* writing then reading the same stream, fseek between */
    check(fseek(f, 5L, SEEK_SET) == 0 && fputc('Z', f) == 'Z', "overwrite");
    check(fseek(f, 0L, SEEK_SET) == 0 && fgets(line, sizeof line, f) && strcmp(line, "line Z\n") == 0,
          "read after write");
    check(fseek(f, 0L, SEEK_CUR) == 0 && fputs("line Q\n", f) == 0, "write after read");
    check(fflush(f) == 0 && ftell(f) == 14, "ftell after fflush");
    fclose(f);
    f = fopen("lines_txt", "r");
    fgets(line, sizeof line, f);
    fgets(line, sizeof line, f);
    check(strcmp(line, "line Q\n") == 0, "write after read landed");
    fclose(f);
    /* binary stream */
    f = fopen("pos_bin", "wb+");
    for (i = 0; i < 1000; ++i)
        fwrite(&i, sizeof i, 1, f);
    /* The offsets assume a 4-byte int, so item 600 starts at 2400. */
    check(fseek(f, 4L * 600, SEEK_SET) == 0 && fread(&i, sizeof i, 1, f) == 1 && i == 600, "binary seek read");
    check(ftell(f) == 2404, "binary ftell");
    i = -5;
    check(fseek(f, -4L, SEEK_CUR) == 0 && fwrite(&i, sizeof i, 1, f) == 1, "binary overwrite");
    /* 4000 bytes back from the end of 1000 items lands on item 0. */
    check(fseek(f, -4000L, SEEK_END) == 0 && fread(&i, sizeof i, 1, f) == 1 && i == 0, "binary SEEK_END");
    check(fseek(f, 2400L, SEEK_SET) == 0 && fread(&i, sizeof i, 1, f) == 1 && i == -5, "binary read back");
    fclose(f);
}

/* The last output comes through an append stream and positions move
   only for reading. */
static void append_plus(void)
{
    FILE *f;
    char line[32];
    make("app", "one\n");
    f = fopen("app", "a+");
    /* An a+ stream starts reading at the beginning of the existing content. */
    check(fgets(line, sizeof line, f) && strcmp(line, "one\n") == 0, "a+ reads from the start");
    fseek(f, 0L, SEEK_SET);
    fputs("two\n", f);
    /* Although the seek went to 0, the write went to the end: 4 + 4 = 8. */
    check(ftell(f) == 8, "a+ ftell after write");
    fseek(f, 0L, SEEK_SET);
    fputs("three\n", f);
    fclose(f);
    check(strcmp(slurp("app"), "one\ntwo\nthree\n") == 0, "a+ writes at the end");
}

static void flags_and_errors(void)
{
    FILE *f;
    char buf[8];
    errno = 0;
    /* errno is zeroed first, so the ENOENT must come from this fopen. */
    check(fopen("no_such_file", "r") == NULL && errno == ENOENT, "fopen missing: ENOENT");
    f = fopen("flags", "w");
    /* On a write-only stream a read sets the error flag and not eof. */
    check(fgetc(f) == EOF && ferror(f) && !feof(f), "reading a write stream sets the error flag");
    clearerr(f);
    check(!ferror(f) && !feof(f), "clearerr");
    fclose(f);
    f = fopen("flags", "r");
    check(fread(buf, 1, 8, f) == 0 && feof(f) && !ferror(f), "empty file: eof");
    clearerr(f);
    check(!feof(f), "clearerr clears eof");
    check(fclose(f) == 0, "fclose");
    /* This library reports EOF when a stream is closed twice. */
    check(fclose(f) == EOF, "second fclose fails");
    make("flags", "line\n");
    f = fopen("flags", "r");
    check(fputc('x', f) == EOF && ferror(f), "writing a read stream sets the error flag");
    /* An error flag left by a failed write does not stop later reads. */
    check(fgets(buf, sizeof buf, f) != NULL && strcmp(buf, "line\n") == 0, "fgets despite an earlier error");
    fclose(f);
}

static void names(void)
{
    char a[L_tmpnam], *b;
    FILE *f, *t;
    char *tname;
    make("old_name", "x\n");
    make("taken", "y\n");
    check(rename("old_name", "new_name") == 0, "rename");
    check(strcmp(slurp("old_name"), "(missing)") == 0 && strcmp(slurp("new_name"), "x\n") == 0,
          "rename moved the file");
    /* This library refuses to replace an existing target and sets EEXIST. */
    check(rename("new_name", "taken") != 0 && errno == EEXIST, "rename onto an existing file fails");
    check(strcmp(slurp("taken"), "y\n") == 0, "rename kept the existing file");
    check(rename("nothing", "other") != 0 && errno == ENOENT, "rename of a missing file fails");
    check(remove("new_name") == 0 && remove("new_name") != 0 && errno == ENOENT, "remove");
    /* The path leaves the directory qlrun grants, so removal is refused. */
    check(remove("../escape") != 0, "remove outside the directory fails");
    /* a is filled by the caller's buffer; b points to storage tmpnam keeps; the two names must
       differ. */
    check(tmpnam(a) == a && (b = tmpnam(NULL)) != NULL && strcmp(a, b) != 0, "tmpnam gives new names");
    check(strlen(a) < L_tmpnam, "tmpnam length");
    t = tmpfile();
    check(t != NULL, "tmpfile");
    if (!t)
        return;
    /* The name is copied so it can still be checked after fclose has closed the stream. */
    tname = malloc(strlen(t->tmpname) + 1);
    strcpy(tname, t->tmpname);
    check(fputs("temp data\n", t) == 0, "tmpfile write");
    rewind(t);
    check(fgets(a, sizeof a, t) && strcmp(a, "temp data\n") == 0, "tmpfile read back");
    check(strcmp(slurp(tname), "(missing)") != 0, "tmpfile exists while open");
    f = tmpfile();
    check(f != NULL && strcmp(f->tmpname, tname) != 0, "second tmpfile has its own name");
    fclose(t);
    check(strcmp(slurp(tname), "(missing)") == 0, "tmpfile removed by fclose");
    /* f stays open: exit removes it */
}

static void reopen(void)
{
    char line[32];
    make("input_txt", "first line\nsecond\n");
    check(freopen("input_txt", "r", stdin) == stdin, "freopen stdin");
    /* gets drops the newline. */
    check(gets(line) == line && strcmp(line, "first line") == 0, "gets");
    check(getchar() == 's', "getchar");
    /* getchar took the 's', so the rest of the line is "econd"; at end of file gets returns NULL. */
    check(gets(line) && strcmp(line, "econd") == 0 && gets(line) == NULL, "gets to the end");
    check(freopen("err_txt", "w", stderr) == stderr, "freopen stderr");
    errno = ENOENT;
    /* perror writes the prefix, ": " and the library's message for errno; with NULL only the
       message is written. */
    perror("opening");
    errno = EEXIST;
    perror(NULL);
    /* Closing flushes stderr, so slurp sees both lines. */
    fclose(stderr);
    check(strcmp(slurp("err_txt"), "opening: not found\nalready exists\n") == 0, "perror");
}

int main(void)
{
    unsigned i;
    for (i = 0; i < sizeof modes / sizeof modes[0]; ++i)
        mode_round_trip(&modes[i]);
    big_binary();
    ungetc_cases();
    positions();
    append_plus();
    flags_and_errors();
    names();
    /* Runs last because it leaves stdin on a file and stderr closed. */
    reopen();
    say("done\n");
    /* The exit status is the number of failed checks, 0 when all passed. */
    return failures;
}
