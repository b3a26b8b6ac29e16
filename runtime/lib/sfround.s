; .Ysfround: rounds and packs a single-precision result for the float
; routines. In: D0 the significand with its leading one at bit 30 (bit 31
; clear; the bits below bit 7 are the guard bits, bit 0 sticky), D1 the
; biased exponent of bit 30 (any signed value), D2 the sign ($80000000 or
; 0). Out: D0 the float, rounded to nearest even; too small gives a
; subnormal or zero, too large infinity. D1, D2 and A0 are clobbered.
	.text
	.globl	.Ysfround
.Ysfround:
	tst.l	d1
	bgt	2f
	move.l	d2,a0			; subnormal: shift right by 1 - exponent
	neg.l	d1
	addq.l	#1,d1
	cmp.l	#31,d1
	bcs	1f
	tst.l	d0			; everything falls below the guard bits
	sne	d0
	and.l	#1,d0
	bra	3f
1:	move.l	d0,d2
	lsr.l	d1,d0
	neg.l	d1
	add.l	#32,d1
	lsl.l	d1,d2			; the bits shifted out
	beq	3f
	or.b	#1,d0
3:	move.l	a0,d2
	moveq	#1,d1
2:	cmp.l	#255,d1
	bge	9f
	btst	#7,d0			; to nearest, ties to even
	beq	4f
	addq.l	#1,d0
4:	add.l	#$3F,d0
	lsr.l	#7,d0
	subq.l	#1,d1			; the leading one adds one to the exponent
	swap	d1
	lsl.l	#7,d1
	add.l	d1,d0			; a carry out of the significand lands in the exponent
	cmp.l	#$7F800000,d0
	bcs	5f
9:	move.l	#$7F800000,d0		; overflow: infinity
5:	or.l	d2,d0
	rts
