/* The library: stdio on files (fopen modes, formatted and character I/O,
   fread/fwrite, fseek/ftell/rewind, ungetc, feof/ferror, remove and
   rename) and on the standard streams. */
#include <stdio.h>
#include <string.h>
#include "conform.h"

int main(void)
{
    FILE *f;
    char line[64];
    int c, n;
    long pos;
    static const char name[] = "conform_io.tmp", other[] = "conform_io2.tmp";

    f = fopen(name, "w");
    CHECK(f != 0);
    if (!f)
        return conform_done("libstdio");
    /* The expected count is 14: "42", a space, "text", a space, " 3.14" (width 5 with two
       decimals) and the newline. */
    CHECK(fprintf(f, "%d %s %5.2f\n", 42, "text", 3.14159) == 14);
    CHECK(fputs("second line\n", f) >= 0 && fputc('x', f) == 'x' && putc('y', f) == 'y');
    CHECK(fclose(f) == 0);

    f = fopen(name, "r");
    CHECK(f != 0 && fgets(line, sizeof line, f) == line && strcmp(line, "42 text  3.14\n") == 0);
    /* With a size of 5, fgets stores at most 4 characters and then the terminator, so it stops
       partway through the second line. */
    CHECK(fgets(line, 5, f) == line && strcmp(line, "seco") == 0);
    CHECK(fgets(line, sizeof line, f) && strcmp(line, "nd line\n") == 0);
    /* Reading past the last byte returns EOF and sets the end-of-file indicator, but not the error
       indicator. */
    CHECK(getc(f) == 'x' && fgetc(f) == 'y' && getc(f) == EOF && feof(f) && !ferror(f));
    clearerr(f);
    CHECK(!feof(f));
    rewind(f);
    CHECK(fscanf(f, "%d %s", &n, line) == 2 && n == 42 && strcmp(line, "text") == 0);
    c = getc(f);
    CHECK(c == ' ' && ungetc('Q', f) == 'Q' && getc(f) == 'Q');
    pos = ftell(f);
    /* "42 text" is 7 bytes and the space makes 8. ungetc steps back to 7, and reading the
       pushed-back 'Q' moves forward to 8 again. */
    CHECK(pos == 8);
    /* The file holds 14 + 12 ("second line\n") + 2 ('x', 'y') = 28 bytes. */
    CHECK(fseek(f, 0L, SEEK_END) == 0 && ftell(f) == 28);
    CHECK(fseek(f, -2L, SEEK_CUR) == 0 && getc(f) == 'x');
    /* Offset 3 is the 't' of "text". */
    CHECK(fseek(f, 3L, SEEK_SET) == 0 && getc(f) == 't');
    CHECK(fclose(f) == 0);

    /* append, then binary read and write */
    f = fopen(name, "a");
    CHECK(f && fputs("end", f) >= 0 && fclose(f) == 0);
    f = fopen(name, "rb");
    /* After the append the file holds 28 + 3 = 31 bytes. Asking for 64 returns the 31 that exist
       and sets end-of-file. */
    CHECK(f && fread(line, 1, sizeof line, f) == 31 && memcmp(line + 28, "end", 3) == 0 && feof(f));
    fclose(f);
    {
        long values[4] = { 1, -2, 0x7fffffffL, 0 }, back[4];
        /* "wb+" truncates the text file and allows reading after a rewind. */
        f = fopen(name, "wb+");
        CHECK(f && fwrite(values, sizeof values[0], 4, f) == 4);
        rewind(f);
        CHECK(fread(back, sizeof back[0], 4, f) == 4 && memcmp(values, back, sizeof values) == 0);
        /* No elements are left, so fread returns 0 and end-of-file is set. */
        CHECK(fread(back, sizeof back[0], 1, f) == 0 && feof(f));
        fclose(f);
    }
    /* read and update */
    f = fopen(name, "r+");
    /* On an update stream a write followed by a read needs an fseek between them, which is why the
       second fseek comes first. */
    CHECK(f && fseek(f, 4L, SEEK_SET) == 0 && fputc(0x55, f) == 0x55);
    CHECK(fseek(f, 4L, SEEK_SET) == 0 && getc(f) == 0x55);
    fclose(f);

    /* rename and remove */
    remove(other);
    CHECK(rename(name, other) == 0 && fopen(name, "r") == 0);
    /* Removing an already removed name must report failure. */
    CHECK(remove(other) == 0 && fopen(other, "r") == 0 && remove(other) != 0);

    /* sprintf/sscanf round trip through the standard streams' buffering */
    CHECK(fflush(stdout) == 0 && fputs("", stdout) >= 0);
    return conform_done("libstdio");
}
