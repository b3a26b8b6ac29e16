; .Ydfround: rounds and packs a double-precision result for the double
; routines. In: D0:D1 the significand with its leading one at bit 62 (bit 63
; clear; the 10 low bits are guard bits, bit 0 sticky), D2 the biased
; exponent of bit 62 (any signed value), A0 the sign ($80000000 or 0).
; Out: D0:D1 the double, rounded to nearest even; too small gives a
; subnormal or zero, too large infinity. D2 and A0 are clobbered.
	.text
	.globl	.Ydfround
.Ydfround:
	movem.l	d3-d4,-(a7)
	tst.l	d2
	bgt	normal
	neg.l	d2			; subnormal: shift right by 1 - exponent
	addq.l	#1,d2
	cmp.l	#63,d2
	bcs	1f
	or.l	d0,d1			; everything falls below the guard bits
	sne	d1
	and.l	#1,d1
	moveq	#0,d0
	bra	4f
1:	cmp.l	#32,d2
	bcs	2f
	tst.l	d1			; a whole word: the low word becomes sticky
	beq	3f
	moveq	#1,d1
3:	or.l	d0,d1
	moveq	#0,d0
	sub.l	#32,d2
	beq	4f
2:	moveq	#32,d4
	sub.l	d2,d4			; D4: 32 - count
	move.l	d1,d3
	lsl.l	d4,d3			; the bits shifted out
	beq	5f
	moveq	#1,d3
5:	lsr.l	d2,d1
	or.l	d3,d1
	move.l	d0,d3
	lsl.l	d4,d3
	or.l	d3,d1
	lsr.l	d2,d0
4:	moveq	#1,d2
normal:	cmp.l	#2047,d2
	bge	inf
	move.l	#$1FF,d3		; to nearest, ties to even
	btst	#10,d1
	beq	6f
	addq.l	#1,d3
6:	add.l	d3,d1
	moveq	#0,d3
	addx.l	d3,d0
	move.l	d0,d3			; ten places right
	moveq	#22,d4
	lsl.l	d4,d3
	moveq	#10,d4
	lsr.l	d4,d1
	or.l	d3,d1
	lsr.l	d4,d0
	subq.l	#1,d2			; the leading one adds one to the exponent
	swap	d2
	lsl.l	#4,d2
	add.l	d2,d0			; a carry out of the significand lands in the exponent
	cmp.l	#$7FF00000,d0
	bcs	7f
inf:	move.l	#$7FF00000,d0		; overflow: infinity
	moveq	#0,d1
7:	move.l	a0,d2
	or.l	d2,d0
	movem.l	(a7)+,d3-d4
	rts
