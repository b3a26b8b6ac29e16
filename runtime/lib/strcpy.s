; char *strcpy(char *d, const char *s): copies s with its null; returns d.
	.text
	.globl	_strcpy
_strcpy:
	move.l	4(a7),a0
	move.l	8(a7),a1
	move.l	a0,d0
1:	move.b	(a1)+,(a0)+
	bne	1b
	rts
