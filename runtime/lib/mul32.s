; .Ymul32: D6:D7 = D6 * D7, the 64-bit product of two unsigned longs, for
; the double and long double multiplications. D0-D2 are clobbered.
	.text
	.globl	.Ymul32
.Ymul32:	move.l	d6,d0
	swap	d0
	move.l	d7,d1
	swap	d1
	move.w	d0,d2
	mulu	d1,d2			; high * high
	mulu	d7,d0			; x high * y low
	mulu	d6,d1			; y high * x low
	mulu	d6,d7			; low * low
	moveq	#0,d6
	add.l	d1,d0			; the cross products
	addx.w	d6,d6			; with their carry
	swap	d6
	move.l	d0,d1
	swap	d1
	clr.w	d1
	add.l	d1,d7
	clr.w	d0
	swap	d0
	addx.l	d0,d6
	add.l	d2,d6
	rts
