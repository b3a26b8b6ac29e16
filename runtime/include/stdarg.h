/* stdarg.h: variable argument lists on the QL's 68000 target.

   Arguments lie on the stack in C order from 8(a6) upward, each in a slot:
   a 1-byte value takes a 2-byte slot with the value in its second byte,
   2- and 4-byte values and doubles take their own size, structures their
   size rounded up to even with the structure at the start of the slot.
   So the next argument after the last named one starts where that one's
   slot ends: right after it when it is a 1-byte value (it sits at the end
   of its slot), else after its size rounded up to even. */
#ifndef _STDARG_H
#define _STDARG_H

#ifndef _VA_LIST_DEFINED
#define _VA_LIST_DEFINED
typedef char *va_list;
#endif

/* The bytes of the slot that holds a value of type t. */
#define __va_slot(t) ((sizeof(t) + 1) & ~1UL)

#define va_start(ap, last) \
    ((ap) = (char *)&(last) + (sizeof(last) == 1 ? 1 : __va_slot(last)))

/* Steps over the slot, then addresses the value in it: a 1-byte type in the
   slot's second byte, anything else at its start. */
#define va_arg(ap, t) \
    (*(t *)((ap) += __va_slot(t), (ap) - __va_slot(t) + (sizeof(t) == 1)))

#define va_end(ap) ((void)0)

#define va_copy(dest, src) ((dest) = (src))

#endif
