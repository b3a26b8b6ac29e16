/*
 * Wraps QDOS system calls in C. Each wrapper fills a register block and issues trap 2 to open,
 * close or delete by name, or trap 3 through io_call for transfers on an open channel. A nonzero
 * trap result is returned as the error; otherwise the useful register value is returned.
 */
#include <qdos.h>
#include <string.h>

/* A C string as QDOS wants a name: a word length, then the characters. */
static long qdos_name(const char *name, char *q)
{
    size_t n = strlen(name);
    /* Names longer than 255 characters are refused, so 2 + 255 bytes always fit in q[258]. */
    if (n > 255)
        return ERR_BN;
    /* This is the high byte of the length word, zero because n <= 255; no terminator is copied. */
    q[0] = 0;
    q[1] = (char)n;
    memcpy(q + 2, name, n);
    return 0;
}

chanid_t io_open(const char *name, int key)
{
    /* The initializer sets only the structure's first member, and the rest start at zero. */
    struct qdos_regs r = {0x01};
    char q[258];
    long e = qdos_name(name, q);
    if (e)
        return e;
    r.d1 = -1;
    r.d3 = key;
    r.a0 = q;
    e = qdos_trap(2, &r);
    /* On success, a0 comes back holding the new channel id. */
    return e ? e : (chanid_t)r.a0;
}

long io_close(chanid_t ch)
{
    struct qdos_regs r = {0x02};
    r.a0 = (void *)ch;
    return qdos_trap(2, &r);
}

long io_delet(const char *name)
{
    struct qdos_regs r = {0x04};
    char q[258];
    long e = qdos_name(name, q);
    if (e)
        return e;
    r.d1 = -1;
    r.a0 = q;
    return qdos_trap(2, &r);
}

/* One TRAP #3 call on ch; *r holds the other registers. */
static long io_call(int key, chanid_t ch, long timeout, struct qdos_regs *r)
{
    /* Callers zero the block first, so only the registers they set carry values. */
    r->d0 = key;
    r->d3 = timeout;
    r->a0 = (void *)ch;
    return qdos_trap(3, r);
}

long io_pend(chanid_t ch, long timeout)
{
    struct qdos_regs r = {0};
    return io_call(0x00, ch, timeout, &r);
}

long io_fbyte(chanid_t ch, long timeout)
{
    struct qdos_regs r = {0};
    long e = io_call(0x01, ch, timeout, &r);
    /* Only d1's low byte is the byte read; for example, d1 = 0x1234 gives 0x34. */
    return e ? e : (r.d1 & 0xFF);
}

long io_sbyte(chanid_t ch, long timeout, int c)
{
    struct qdos_regs r = {0};
    r.d1 = c & 0xFF;
    return io_call(0x05, ch, timeout, &r);
}

/* The string transfers: D2 length, A1 buffer; D1 the count moved. A
   transfer cut short by an error still returns the error. */
static long io_string(int key, chanid_t ch, long timeout, const void *buf, long len)
{
    struct qdos_regs r = {0};
    long e;
    /* Lengths outside 0..32767 are refused before any trap is made. */
    if (len < 0 || len > 32767)
        return ERR_BP;
    r.d2 = len;
    r.a1 = (void *)buf;
    e = io_call(key, ch, timeout, &r);
    /* The count is masked to 16 bits; for example, d1 = 0x00010005 gives 5. */
    return e ? e : (r.d1 & 0xFFFF);
}

long io_fline(chanid_t ch, long timeout, void *buf, long len)
{
    return io_string(0x02, ch, timeout, buf, len);
}

long io_fstrg(chanid_t ch, long timeout, void *buf, long len)
{
    return io_string(0x03, ch, timeout, buf, len);
}

long io_sstrg(chanid_t ch, long timeout, const void *buf, long len)
{
    return io_string(0x07, ch, timeout, buf, len);
}

long fs_posab(chanid_t ch, long pos)
{
    struct qdos_regs r = {0};
    long e;
    r.d1 = pos;
    e = io_call(0x42, ch, -1L, &r);
    /* ERR_EF is not treated as an error here, so the position left in d1 is returned. */
    return e && e != ERR_EF ? e : r.d1;
}

long fs_posre(chanid_t ch, long offset)
{
    struct qdos_regs r = {0};
    long e;
    r.d1 = offset;
    e = io_call(0x43, ch, -1L, &r);
    return e && e != ERR_EF ? e : r.d1;
}

long fs_headr(chanid_t ch, void *buf, long len)
{
    struct qdos_regs r = {0};
    long e;
    r.d2 = len;
    r.a1 = buf;
    e = io_call(0x47, ch, -1L, &r);
    /* As with the string transfers, the count is the low 16 bits of d1. */
    return e ? e : (r.d1 & 0xFFFF);
}

long fs_load(chanid_t ch, void *base, long len)
{
    struct qdos_regs r = {0};
    r.d2 = len;
    r.a1 = base;
    /* Only the trap's result is returned. */
    return io_call(0x48, ch, -1L, &r);
}

long fs_save(chanid_t ch, const void *base, long len)
{
    struct qdos_regs r = {0};
    r.d2 = len;
    r.a1 = (void *)base;
    return io_call(0x49, ch, -1L, &r);
}
