/*
 * The table behind the ctype.h macros: entry 0 is EOF, which has no class, then one entry per
 * character.
 */
#include <ctype.h>
/* Classes of EOF and the 256 characters of the C locale. */
#define C _CT_C
#define S (_CT_S | _CT_C)
#define B (_CT_S | _CT_B)
#define P _CT_P
#define D _CT_D
#define U _CT_U
#define L _CT_L
#define UX (_CT_U | _CT_X)
#define LX (_CT_L | _CT_X)
/* Only characters 0 to 127 are listed; entries for 128 to 255 are zero-filled, so those characters
   have no class. */
const unsigned char __ctype[257] = {
    0,
    C, C, C, C, C, C, C, C, C, S, S, S, S, S, C, C,
    C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C,
    B, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P,
    D, D, D, D, D, D, D, D, D, D, P, P, P, P, P, P,
    P, UX, UX, UX, UX, UX, UX, U, U, U, U, U, U, U, U, U,
    U, U, U, U, U, U, U, U, U, U, U, P, P, P, P, P,
    P, LX, LX, LX, LX, LX, LX, L, L, L, L, L, L, L, L, L,
    L, L, L, L, L, L, L, L, L, L, L, P, P, P, P, C
};
