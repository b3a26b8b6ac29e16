; .Ylfround: rounds and packs a long double result (sign and 15-bit
; exponent, then a 64-bit significand with explicit integer bit) for the
; long double routines. In: D0:D1:D2 the significand with its integer bit
; at bit 31 of D0 followed by 32 guard bits (bit 0 of D2 sticky), A1 the
; biased exponent of that bit (any signed value), A0 the sign ($80000000 or
; 0). Out: D0 the sign and exponent word, D1:D2 the significand, rounded to
; nearest even; too small gives a subnormal or zero, too large infinity.
; A0 and A1 are clobbered.
	.text
	.globl	.Ylfround
.Ylfround:
	movem.l	d3-d5,-(a7)
	move.l	a1,d3			; D3: the exponent
	tst.l	d3
	bgt	normal
	neg.l	d3			; subnormal: shift right by 1 - exponent
	addq.l	#1,d3
	cmp.l	#96,d3
	bcs	1f
	or.l	d0,d2			; everything falls below the guard bits
	or.l	d1,d2
	sne	d2
	and.l	#1,d2
	moveq	#0,d0
	moveq	#0,d1
	bra	4f
1:	cmp.l	#32,d3
	bcs	2f
	tst.l	d2			; a whole word
	beq	3f
	moveq	#1,d2
3:	or.l	d1,d2
	move.l	d0,d1
	moveq	#0,d0
	sub.l	#32,d3
	bra	1b
2:	tst.l	d3
	beq	4f
	moveq	#32,d4
	sub.l	d3,d4			; D4: 32 - count
	move.l	d2,d5
	lsl.l	d4,d5			; the bits shifted out
	beq	5f
	moveq	#1,d5
5:	lsr.l	d3,d2
	or.l	d5,d2
	move.l	d1,d5
	lsl.l	d4,d5
	or.l	d5,d2
	lsr.l	d3,d1
	move.l	d0,d5
	lsl.l	d4,d5
	or.l	d5,d1
	lsr.l	d3,d0
4:	moveq	#0,d3
normal:	cmp.l	#$7FFF,d3
	bge	inf
	tst.l	d2			; to nearest, ties to even
	bpl	done
	add.l	d2,d2
	bne	up
	btst	#0,d1
	beq	done
up:	addq.l	#1,d1
	moveq	#0,d5
	addx.l	d5,d0
	bcc	done
	move.l	#$80000000,d0		; carried out: the next power of two
	addq.l	#1,d3
	cmp.l	#$7FFF,d3
	bge	inf
done:	tst.l	d0			; no integer bit: subnormal
	bmi	6f
	moveq	#0,d3
	bra	7f
6:	tst.l	d3
	bne	7f
	moveq	#1,d3			; rounded up out of the subnormals
7:	move.l	d1,d2
	move.l	d0,d1
	move.l	d3,d0
	swap	d0
	bra	sign
inf:	move.l	#$7FFF0000,d0		; overflow: infinity
	move.l	#$80000000,d1
	moveq	#0,d2
sign:	move.l	a0,d3
	or.l	d3,d0
	movem.l	(a7)+,d3-d5
	rts
