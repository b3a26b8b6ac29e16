; .Ydftosf(x): a double narrowed to float, rounded to nearest even (too
; large gives infinity, too small a subnormal or zero; a NaN stays a NaN,
; made quiet). Stack: 4(a7) x (8 bytes), removed here; result in D0.
	.text
	.globl	.Ydftosf
.Ydftosf:
	movem.l	4(a7),d0-d1		; D0 high, D1 low
	move.l	d0,d2
	and.l	#$80000000,d2
	move.l	d2,a1			; A1: the sign
	move.l	d0,d2
	swap	d2
	lsr.w	#4,d2
	and.l	#$7FF,d2		; D2: the exponent
	and.l	#$FFFFF,d0
	cmp.w	#2047,d2
	beq	special
	tst.w	d2
	beq	zero			; double subnormals are far below float's
	bset	#20,d0
	lsl.l	#8,d0			; leading one at bit 30
	lsl.l	#2,d0
	rol.l	#8,d1
	rol.l	#2,d1
	move.l	d1,-(a7)
	and.l	#$3FF,d1
	or.l	d1,d0
	move.l	(a7)+,d1
	and.l	#$FFFFFC00,d1		; the rest as sticky bit
	beq	1f
	or.b	#1,d0
1:	move.l	d2,d1
	sub.l	#1023-127,d1
	move.l	a1,d2
	bsr	.Ysfround
	bra	out
special:
	move.l	d0,d2
	or.l	d1,d2
	beq	inf
	lsl.l	#3,d0			; NaN: the top fraction bits kept, made quiet
	or.l	#$7FC00000,d0
	bra	sign
inf:	move.l	#$7F800000,d0
	bra	sign
zero:	moveq	#0,d0
sign:	move.l	a1,d2
	or.l	d2,d0
out:	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
