; .Ydftolf(x): a double widened to long double (exact; a NaN stays a NaN,
; made quiet). Stack: 4(a7) x (8 bytes), removed here; result in D0 (sign
; and exponent), D1:D2 (significand).
	.text
	.globl	.Ydftolf
.Ydftolf:
	movem.l	4(a7),d0-d1		; high, low
	move.l	d0,d2
	and.l	#$80000000,d2
	move.l	d2,a0			; A0: the sign
	move.l	d0,d2
	swap	d2
	lsr.w	#4,d2
	and.l	#$7FF,d2		; D2: the exponent
	and.l	#$FFFFF,d0
	cmp.w	#2047,d2
	beq	special
	tst.w	d2
	bne	normal
	tst.l	d0
	bne	1f
	tst.l	d1
	beq	zero
1:	moveq	#1,d2			; subnormal: normalise
2:	btst	#20,d0
	bne	3f
	add.l	d1,d1
	addx.l	d0,d0
	subq.l	#1,d2
	bra	2b
normal:	bset	#20,d0
3:	rol.l	#8,d1			; eleven places left: integer bit at 31
	rol.l	#3,d1
	move.l	d1,a1
	and.l	#$7FF,d1
	lsl.l	#8,d0
	lsl.l	#3,d0
	or.l	d1,d0
	move.l	a1,d1
	and.l	#$FFFFF800,d1
	add.l	#16383-1023,d2
	swap	d2
	exg	d0,d2			; D0 exponent, D1:D2 significand
	exg	d1,d2
	bra	sign
special:
	move.l	d0,d2
	or.l	d1,d2
	beq	inf
	moveq	#11,d2			; NaN: the top fraction bits kept, made quiet
	lsl.l	d2,d0
	move.l	d0,d1
	or.l	#$C0000000,d1
	bra	7f
inf:	move.l	#$80000000,d1
7:	move.l	#$7FFF0000,d0
	moveq	#0,d2
	bra	sign
zero:	moveq	#0,d0
	moveq	#0,d1
	moveq	#0,d2
sign:	cmp.l	#0,a0
	bpl	out
	bset	#31,d0
out:	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
