/*
 * Storage for errno, zero at start and set by library functions on error.
 */
#include <errno.h>
int errno;
