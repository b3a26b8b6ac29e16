; .Ysftolf(x): a float widened to long double (exact; a NaN stays a NaN,
; made quiet). Stack: 4(a7) x, removed here; result in D0 (sign and
; exponent), D1:D2 (significand).
	.text
	.globl	.Ysftolf
.Ysftolf:
	move.l	4(a7),d1
	move.l	d1,d0
	and.l	#$80000000,d0		; D0: the sign
	move.l	d1,d2
	swap	d2
	lsr.w	#7,d2
	and.l	#$FF,d2			; D2: the exponent
	and.l	#$7FFFFF,d1
	cmp.w	#255,d2
	beq	special
	tst.w	d2
	bne	normal
	tst.l	d1
	beq	out
	moveq	#1,d2			; subnormal: normalise
1:	btst	#23,d1
	bne	2f
	add.l	d1,d1
	subq.l	#1,d2
	bra	1b
normal:	bset	#23,d1
2:	lsl.l	#8,d1			; integer bit at 31
	add.l	#16383-127,d2
	swap	d2
	or.l	d2,d0
	moveq	#0,d2
	bra	out
special:
	or.l	#$7FFF0000,d0
	lsl.l	#8,d1
	beq	3f
	bset	#30,d1			; NaN: made quiet
3:	bset	#31,d1
	moveq	#0,d2
out:	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
