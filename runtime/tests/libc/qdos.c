/* qdos.h: a file made, written, positioned, read back and deleted through
   the channel calls; the clock against time(); heap areas; the job calls;
   errors come back as QDOS codes; the job ends through mt_frjob. Runs in
   qlrun's directory. */
#include "check.h"
#include <qdos.h>
#include <time.h>

int main(void)
{
    chanid_t ch;
    char buf[32], hdr[64], *sv;
    long n;
    void *area;
    struct qdos_regs r = {0};
    unsigned long clk;
    time_t t;

    ch = io_open("win1_qdos_test_dat", QDOS_NEW_OVER);
    check(ch >= 0, "io_open new");
    check(io_sstrg(ch, -1L, "hello, world\n", 13L) == 13, "io_sstrg");
    check(io_sbyte(ch, -1L, 'x') == 0, "io_sbyte");
    check(fs_posab(ch, 7L) == 7, "fs_posab");
    check(io_fstrg(ch, -1L, buf, 5L) == 5 && memcmp(buf, "world", 5) == 0, "io_fstrg");
    check(fs_posre(ch, -12L) == 0, "fs_posre");
    n = io_fline(ch, -1L, buf, 32L);
    check(n == 13 && memcmp(buf, "hello, world\n", 13) == 0, "io_fline");
    check(io_fbyte(ch, -1L) == 'x', "io_fbyte");
    check(io_fbyte(ch, -1L) == ERR_EF, "io_fbyte at the end");
    check(io_close(ch) == 0, "io_close");
    check(io_close(ch) == ERR_NO, "io_close twice");
    check(io_open("win1_qdos_test_dat", QDOS_NEW_EXCL) == ERR_EX, "io_open existing");
    check(io_delet("win1_qdos_test_dat") == 0, "io_delet");
    check(io_open("win1_qdos_test_dat", QDOS_OLD_EXCL) == ERR_NF, "io_open deleted");

    /* a block saved and loaded whole; the header gives the file's length */
    for (n = 0; n < 32; ++n)
        buf[n] = (char)(n * 3);
    ch = io_open("qdos_block", QDOS_NEW_OVER);
    check(ch >= 0 && fs_save(ch, buf, 32L) == 0 && io_close(ch) == 0, "fs_save");
    ch = io_open("qdos_block", QDOS_OLD_SHARE);
    memset(buf, 0, 32);
    check(ch >= 0 && fs_headr(ch, hdr, 64L) == 64, "fs_headr");
    check(hdr[0] == 0 && hdr[1] == 0 && hdr[2] == 0 && hdr[3] == 32, "header length");
    check(fs_load(ch, buf, 32L) == 0 && buf[31] == (char)93 && buf[1] == 3, "fs_load");
    check(io_close(ch) == 0 && io_delet("qdos_block") == 0, "block file closed and deleted");

    clk = mt_rclck();
    t = time(NULL);
    check(clk - 283996800UL - (unsigned long)t <= 1UL, "mt_rclck against time");
    area = mt_alchp(4096L);
    check(area != 0, "mt_alchp");
    memset(area, 0x55, 4096);
    check(mt_rechp(area) == 0, "mt_rechp");
    check(mt_inf(&sv) >= 0, "mt_inf");
    check(mt_susjb(-1L, 1) == 0, "mt_susjb");
    r.d0 = 0x13;
    check(qdos_trap(1, &r) == 0 && (unsigned long)r.d1 - clk <= 1UL, "qdos_trap");
    check(qdos_trap(7, &r) == ERR_BP, "qdos_trap refuses trap 7");
    say("done\n");
    mt_frjob(-1L, (long)failures);   /* ends the job with that status */
    say("not reached\n");
    return 99;
}
