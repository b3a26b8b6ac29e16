; .Ysfdiv(left, right) = left / right, single precision. Stack: 4(a7) left,
; 8(a7) right, both removed here; result in D0. A NaN operand gives a quiet
; NaN; zero by zero and infinity by infinity the default NaN $7FC00000; a
; finite non-zero value by zero a signed infinity.
	.text
	.globl	.Ysfdiv
.Ysfdiv:
	movem.l	4(a7),d0/d1		; D0 left, D1 right
	movem.l	d3-d7/a2,-(a7)
	move.l	d0,d7
	eor.l	d1,d7
	and.l	#$80000000,d7		; D7: the result's sign
	move.l	d0,d2
	add.l	d2,d2
	rol.l	#8,d2
	and.l	#$FF,d2			; D2, D3: the exponents
	move.l	d1,d3
	add.l	d3,d3
	rol.l	#8,d3
	and.l	#$FF,d3
	move.l	d0,d4
	and.l	#$7FFFFF,d4		; D4, D5: the significands
	move.l	d1,d5
	and.l	#$7FFFFF,d5
	cmp.w	#255,d2
	beq	lspec
	cmp.w	#255,d3
	beq	rspec
	tst.l	d3
	bne	1f
	tst.l	d5
	beq	rzero
	moveq	#1,d3			; subnormal divisor: normalise
2:	subq.l	#1,d3
	add.l	d5,d5
	btst	#23,d5
	beq	2b
	bra	3f
1:	bset	#23,d5
3:	tst.l	d2
	bne	4f
	tst.l	d4
	beq	zero
	moveq	#1,d2
5:	subq.l	#1,d2
	add.l	d4,d4
	btst	#23,d4
	beq	5b
	bra	6f
4:	bset	#23,d4
6:	sub.l	d3,d2
	add.l	#127,d2
	move.l	d2,a0			; A0: the quotient's exponent
	move.l	d7,a1			; A1: its sign
	lsl.l	#8,d4			; both eight places left: leading one at bit 31
	lsl.l	#8,d5
	sub.l	a2,a2			; A2: the quotient's integer bit
	cmp.l	d5,d4
	bcs	7f
	sub.l	d5,d4
	addq.l	#1,a2
7:	move.l	d5,d3
	swap	d3			; D3: the divisor's high word
	moveq	#0,d6			; 32 fraction bits, 16 at a time
	bsr	digit
	move.w	d0,d6
	swap	d6
	bsr	digit
	move.w	d0,d6
	move.l	d6,d0
	cmp.l	#0,a2
	bne	8f
	lsr.l	#1,d0			; below 1: the first fraction bit leads
	bcc	9f
	bset	#0,d0
9:	subq.l	#1,a0
	bra	1f
8:	moveq	#3,d1			; 1 and the fraction: two places right
	and.l	d0,d1
	lsr.l	#2,d0
	bset	#30,d0
	tst.l	d1
	beq	1f
	bset	#0,d0
1:	tst.l	d4			; a remainder gives the sticky bit
	beq	2f
	bset	#0,d0
2:	move.l	a0,d1
	move.l	a1,d2
	bsr	.Ysfround
	bra	out

; One quotient digit: D0 = D4 * 65536 / D5, D4 the remainder, with D3 the
; divisor's high word; the estimate from the high word is at most 2 too
; large (the divisor's top bit is set). D1, D2, D7 are clobbered.
digit:	move.l	d4,d0
	swap	d0
	cmp.w	d3,d0
	bcs	3f
	move.l	#$FFFF,d0
	bra	4f
3:	move.l	d4,d0
	divu	d3,d0
	and.l	#$FFFF,d0
4:	move.l	d4,d1			; remainder * 65536 in D1:D4
	clr.w	d1
	swap	d1
	swap	d4
	clr.w	d4
	move.w	d0,d2			; less the digit times the divisor
	mulu	d5,d2
	move.w	d0,d7
	mulu	d3,d7
	sub.l	d2,d4
	moveq	#0,d2
	subx.l	d2,d1
	swap	d7
	move.w	d7,d2
	clr.w	d7
	sub.l	d7,d4
	subx.l	d2,d1
	bpl	5f
6:	subq.w	#1,d0			; the digit was too large: add back
	add.l	d5,d4
	moveq	#0,d2
	addx.l	d2,d1
	bmi	6b
5:	rts

zero:	move.l	d7,d0			; zero by non-zero
	bra	out
rzero:	tst.l	d2			; by zero: zero gives NaN, else infinity
	bne	inf
	tst.l	d4
	beq	dnan
inf:	move.l	d7,d0
	or.l	#$7F800000,d0
	bra	out
lspec:	tst.l	d4			; left infinity or NaN
	bne	lnan
	cmp.w	#255,d3
	bne	inf
	tst.l	d5
	bne	rnan
dnan:	move.l	#$7FC00000,d0
	bra	out
rspec:	tst.l	d5			; right infinity or NaN, left finite
	bne	rnan
	bra	zero
rnan:	move.l	d1,d0
lnan:	or.l	#$400000,d0
out:	movem.l	(a7)+,d3-d7/a2
	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
