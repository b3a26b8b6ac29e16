; .Ylftosf(x): a long double narrowed to float, rounded to nearest even (too
; large gives infinity, too small a subnormal or zero; a NaN stays a NaN,
; made quiet). Stack: 4(a7) x (12 bytes), removed here; result in D0.
	.text
	.globl	.Ylftosf
.Ylftosf:
	movem.l	4(a7),d0-d2		; sign and exponent, significand
	move.l	d0,a1			; A1: the sign bit
	swap	d0
	and.l	#$7FFF,d0		; D0: the exponent
	cmp.w	#$7FFF,d0
	beq	special
	tst.l	d1
	bne	1f
	tst.l	d2
	beq	zero
1:	tst.l	d2			; leading one at bit 30, the rest sticky
	beq	2f
	or.b	#1,d1
2:	lsr.l	#1,d1
	bcc	3f
	or.b	#1,d1
3:	tst.l	d0
	bne	4f
	moveq	#1,d0			; subnormal: the smallest normal's exponent
4:	sub.l	#16383-127,d0
	exg	d0,d1
	move.l	a1,d2
	and.l	#$80000000,d2
	bsr	.Ysfround
	bra	out
special:
	move.l	d1,d0
	add.l	d0,d0
	or.l	d2,d0
	beq	inf
	lsr.l	#8,d1			; NaN: the top fraction bits kept, made quiet
	or.l	#$7FC00000,d1
	move.l	d1,d0
	bra	sign
inf:	move.l	#$7F800000,d0
	bra	sign
zero:	moveq	#0,d0
sign:	move.l	a1,d1
	and.l	#$80000000,d1
	or.l	d1,d0
out:	move.l	(a7)+,a1
	lea	12(a7),a7
	jmp	(a1)
