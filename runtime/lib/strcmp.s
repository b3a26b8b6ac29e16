; int strcmp(const char *a, const char *b): -1, 0 or 1 as a is below, equal
; to or above b, the characters compared as unsigned char.
	.text
	.globl	_strcmp
_strcmp:
	move.l	4(a7),a0
	move.l	8(a7),a1
1:	move.b	(a0)+,d0
	beq	aend
	cmp.b	(a1)+,d0
	beq	1b
	cmp.b	-1(a1),d0
	bcs	below
	moveq	#1,d0
	rts
aend:	tst.b	(a1)
	bne	below
	moveq	#0,d0
	rts
below:	moveq	#-1,d0
	rts
