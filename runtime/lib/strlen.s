; size_t strlen(const char *s): the bytes before the terminating null.
	.text
	.globl	_strlen
_strlen:
	move.l	4(a7),a0
	move.l	a0,d0
1:	tst.b	(a0)+
	bne	1b
	sub.l	d0,a0
	move.l	a0,d0
	subq.l	#1,d0
	rts
