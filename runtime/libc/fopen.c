#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include "stdio_impl.h"
#define OLD_EXCLUSIVE 0L
#define OLD_SHARED 1L
#define NEW_EXCLUSIVE 2L
#define NEW_OVERWRITE 3L
#define NOT_FOUND (-7L)

/* The stream flags and QDOS open key of a C mode: "r", "w" or "a", then
   "+" and "b" in either order (a binary stream is a text stream here: a
   line ends with one line feed on both). -1 for a mode that is none. */
static int mode_flags(const char *mode, long *key)
{
    int flags, i;
    switch (mode[0]) {
    case 'r': flags = __F_RD; *key = OLD_SHARED; break;
    case 'w': flags = __F_WR; *key = NEW_OVERWRITE; break;
    case 'a': flags = __F_WR | __F_APP; *key = OLD_EXCLUSIVE; break;
    default: return -1;
    }
    for (i = 1; i < 3 && mode[i]; ++i) {
        if (mode[i] == '+') {
            flags |= __F_RD | __F_WR;
            if (*key == OLD_SHARED)
                *key = OLD_EXCLUSIVE;
        } else if (mode[i] != 'b')
            return -1;
    }
    return flags;
}

/* Opens name into the free stream record f: a file to append to is made
   when missing; the buffer is taken from the heap (none: unbuffered), the
   buffering chosen at the first read or write. */
FILE *__openf(FILE *f, const char *name, const char *mode)
{
    long key, fd;
    int flags = mode_flags(mode, &key);
    if (flags < 0) {
        errno = EINVAL;
        return NULL;
    }
    fd = _open(name, key);
    if (fd == NOT_FOUND && (flags & __F_APP))
        fd = _open(name, NEW_EXCLUSIVE);
    if (fd < 0) {
        __seterr(fd);
        return NULL;
    }
    memset(f, 0, sizeof *f);
    f->fd = (int)fd;
    f->flags = flags;
    if ((f->base = malloc(BUFSIZ)) != NULL) {
        f->size = BUFSIZ;
        f->flags |= __F_MYBUF | __F_PROBE;
    } else
        f->flags |= _IONBF;
    return f;
}

FILE *fopen(const char *name, const char *mode)
{
    FILE *f;
    for (f = __iob + 3; f < __iob + FOPEN_MAX; ++f)
        if (!(f->flags & (__F_RD | __F_WR)))
            return __openf(f, name, mode);
    errno = EMFILE;
    return NULL;
}
