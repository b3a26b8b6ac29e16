; .Ysftodf(x): a float widened to double (exact; a NaN stays a NaN, made
; quiet). Stack: 4(a7) x, removed here; result in D0 (high) and D1 (low).
	.text
	.globl	.Ysftodf
.Ysftodf:
	move.l	4(a7),d0
	move.l	d0,d2
	and.l	#$80000000,d2		; D2: the sign
	move.l	d0,d1
	swap	d1
	lsr.w	#7,d1
	and.l	#$FF,d1			; D1: the exponent
	and.l	#$7FFFFF,d0		; D0: the fraction
	cmp.w	#255,d1
	beq	special
	tst.w	d1
	bne	2f
	tst.l	d0
	beq	zero
	moveq	#1,d1			; subnormal: normalise
1:	subq.w	#1,d1
	add.l	d0,d0
	btst	#23,d0
	beq	1b
	bclr	#23,d0
2:	add.w	#1023-127,d1
	bra	pack
special:
	move.w	#2047,d1
	tst.l	d0
	beq	pack
	bset	#22,d0			; quiet NaN
pack:	swap	d1			; exponent into place
	lsl.l	#4,d1
	or.l	d1,d2
	move.l	d0,d1
	ror.l	#3,d1
	and.l	#$E0000000,d1		; the low 3 fraction bits start the low word
	lsr.l	#3,d0
	or.l	d2,d0
	bra	out
zero:	move.l	d2,d0
	moveq	#0,d1
out:	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
