/* qdos.h: C access to the QDOS system calls the runtime uses. Every call
   returns 0 (or a count, a position, an ID) on success and a negative QDOS
   error code (ERR_NC ... ERR_RO) on failure. Channel IDs are the ones QDOS
   hands out, not C file descriptors. timeout is in 1/50 s, -1 waits for
   ever. Names are C strings; they are passed to QDOS as word-length
   strings (at most 255 characters). */
#ifndef _QDOS_H
#define _QDOS_H

typedef long chanid_t;
typedef long jobid_t;

/* The registers of a system call, for qdos_trap. */
struct qdos_regs {
    long d0, d1, d2, d3;
    void *a0, *a1, *a2, *a3;
};
/* TRAP #n (1, 2 or 3) with the registers in *r, which receives the
   registers the call leaves; returns D0. */
long qdos_trap(int n, struct qdos_regs *r);

#define ERR_NC  (-1)    /* not complete */
#define ERR_NJ  (-2)    /* invalid job */
#define ERR_OM  (-3)    /* out of memory */
#define ERR_OR  (-4)    /* out of range */
#define ERR_BO  (-5)    /* buffer full */
#define ERR_NO  (-6)    /* channel not open */
#define ERR_NF  (-7)    /* not found */
#define ERR_EX  (-8)    /* already exists */
#define ERR_IU  (-9)    /* in use */
#define ERR_EF  (-10)   /* end of file */
#define ERR_DF  (-11)   /* drive full */
#define ERR_BN  (-12)   /* bad name */
#define ERR_BP  (-15)   /* bad parameter */
#define ERR_FE  (-16)   /* file error */
#define ERR_NI  (-19)   /* not implemented */
#define ERR_RO  (-20)   /* read only */

/* IO.OPEN keys */
#define QDOS_OLD_EXCL  0
#define QDOS_OLD_SHARE 1
#define QDOS_NEW_EXCL  2
#define QDOS_NEW_OVER  3
#define QDOS_DIR       4

/* Jobs and the clock (TRAP #1) */
jobid_t mt_inf(char **sysvars);                      /* this job's ID */
long mt_frjob(jobid_t job, long error);              /* -1: this job, does not return */
long mt_susjb(jobid_t job, int frames);              /* wait frames/50 s */
unsigned long mt_rclck(void);                        /* seconds since 1 Jan 1961 */
/* Memory (TRAP #1): areas from the common heap, owned by this job */
void *mt_alchp(long size);                           /* 0 when there is none */
long mt_rechp(void *area);
/* Channels (TRAP #2 and #3) */
chanid_t io_open(const char *name, int key);
long io_close(chanid_t ch);
long io_delet(const char *name);
long io_pend(chanid_t ch, long timeout);             /* 0 when input is pending */
long io_fbyte(chanid_t ch, long timeout);            /* the byte (0-255) */
long io_sbyte(chanid_t ch, long timeout, int c);
long io_fline(chanid_t ch, long timeout, void *buf, long len);   /* bytes read */
long io_fstrg(chanid_t ch, long timeout, void *buf, long len);   /* bytes read */
long io_sstrg(chanid_t ch, long timeout, const void *buf, long len); /* bytes sent */
long fs_posab(chanid_t ch, long pos);                /* new position */
long fs_posre(chanid_t ch, long offset);             /* new position */
long fs_headr(chanid_t ch, void *buf, long len);     /* header bytes read */
long fs_load(chanid_t ch, void *base, long len);
long fs_save(chanid_t ch, const void *base, long len);
#endif
