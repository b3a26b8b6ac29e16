/* ctype.h: character classes of the C locale, from one table indexed by
   the character plus one (EOF is -1). */
#ifndef _CTYPE_H
#define _CTYPE_H
extern const unsigned char __ctype[257];
#define _CT_U 1     /* upper case */
#define _CT_L 2     /* lower case */
#define _CT_D 4     /* decimal digit */
#define _CT_S 8     /* white space */
#define _CT_P 16    /* punctuation */
#define _CT_C 32    /* control */
#define _CT_X 64    /* hexadecimal letter */
#define _CT_B 128   /* the space character */
int isalnum(int c);
int isalpha(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int tolower(int c);
int toupper(int c);
#define _CT(c, m) (__ctype[(int)(c) + 1] & (m))
#define isalnum(c)  _CT(c, _CT_U | _CT_L | _CT_D)
#define isalpha(c)  _CT(c, _CT_U | _CT_L)
#define iscntrl(c)  _CT(c, _CT_C)
#define isdigit(c)  _CT(c, _CT_D)
#define isgraph(c)  _CT(c, _CT_U | _CT_L | _CT_D | _CT_P)
#define islower(c)  _CT(c, _CT_L)
#define isprint(c)  _CT(c, _CT_U | _CT_L | _CT_D | _CT_P | _CT_B)
#define ispunct(c)  _CT(c, _CT_P)
#define isspace(c)  _CT(c, _CT_S)
#define isupper(c)  _CT(c, _CT_U)
#define isxdigit(c) _CT(c, _CT_D | _CT_X)
#endif
