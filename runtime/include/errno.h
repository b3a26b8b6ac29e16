/* errno.h: error numbers set by the library. */
#ifndef _ERRNO_H
#define _ERRNO_H
extern int errno;
#define EDOM   33       /* argument outside a function's domain */
#define ERANGE 34       /* result out of range */
#define EINVAL 22       /* invalid argument (signal) */
#endif
