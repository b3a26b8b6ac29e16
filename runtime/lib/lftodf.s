; .Ylftodf(x): a long double narrowed to double, rounded to nearest even
; (too large gives infinity, too small a subnormal or zero; a NaN stays a
; NaN, made quiet). Stack: 4(a7) x (12 bytes), removed here; result in D0
; (high), D1 (low).
	.text
	.globl	.Ylftodf
.Ylftodf:
	movem.l	4(a7),d0-d2		; sign and exponent, significand
	move.l	d0,a1
	and.l	#$80000000,d0
	move.l	d0,a0			; A0: the sign
	move.l	a1,d0
	swap	d0
	and.l	#$7FFF,d0		; D0: the exponent
	cmp.w	#$7FFF,d0
	beq	special
	tst.l	d1
	bne	1f
	tst.l	d2
	beq	zero
1:	tst.l	d0
	bne	2f
	moveq	#1,d0			; subnormal: the smallest normal's exponent
2:	sub.l	#16383-1023,d0
	lsr.l	#1,d1			; leading one at bit 62, the last bit sticky
	roxr.l	#1,d2
	bcc	3f
	or.b	#1,d2
3:	exg	d0,d2
	exg	d0,d1
	bsr	.Ydfround
	bra	out
special:
	move.l	d1,d0
	add.l	d0,d0
	or.l	d2,d0
	beq	inf
	moveq	#11,d0			; NaN: the top fraction bits kept, made quiet
	lsr.l	d0,d1
	move.l	d1,d0
	or.l	#$7FF80000,d0
	bra	sign
inf:	move.l	#$7FF00000,d0
	bra	sign
zero:	moveq	#0,d0
sign:	moveq	#0,d1
	move.l	a0,d2
	or.l	d2,d0
out:	move.l	(a7)+,a1
	lea	12(a7),a7
	jmp	(a1)
