/* errno.h: error numbers set by the library. */
#ifndef _ERRNO_H
#define _ERRNO_H
extern int errno;
#define EDOM   33       /* argument outside a function's domain */
#define ERANGE 34       /* result out of range */
/* Failed system calls: the QDOS error code negated. */
#define ENOMEM 3        /* out of memory */
#define EBADF  6        /* channel not open */
#define ENOENT 7        /* not found */
#define EEXIST 8        /* already exists */
#define EBUSY  9        /* in use */
#define ENOSPC 11       /* drive full */
#define ENAME  12       /* bad name */
#define EINVAL 15       /* bad parameter */
#define EIO    16       /* file error */
#define ENOSYS 19       /* not implemented */
#define EROFS  20       /* read only */
#define EMFILE 24       /* too many open streams */
#endif
