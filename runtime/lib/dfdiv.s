; .Ydfdiv(left, right) = left / right, double precision. Stack: 4(a7)
; left, 12(a7) right (8 bytes each, high word first), all removed here;
; result in D0 (high), D1 (low). A NaN operand gives a quiet NaN; zero by
; zero and infinity by infinity the default NaN $7FF80000 00000000; a finite
; non-zero value by zero a signed infinity.
	.text
	.globl	.Ydfdiv
.Ydfdiv:
	movem.l	d3-d7/a2-a3,-(a7)	; arguments at 32(a7)
	movem.l	32(a7),d0-d3		; D0:D1 left, D2:D3 right
	move.l	d0,d7
	eor.l	d2,d7
	and.l	#$80000000,d7
	move.l	d7,a0			; A0: the result's sign
	moveq	#21,d6
	move.l	d0,d4
	add.l	d4,d4
	lsr.l	d6,d4			; D4, D5: the exponents
	move.l	d2,d5
	add.l	d5,d5
	lsr.l	d6,d5
	and.l	#$FFFFF,d0
	and.l	#$FFFFF,d2
	cmp.w	#2047,d4
	beq	lspec
	cmp.w	#2047,d5
	beq	rspec
	tst.l	d5
	bne	1f
	move.l	d2,d6
	or.l	d3,d6
	beq	rzero
	moveq	#1,d5			; subnormal divisor: normalise
2:	subq.l	#1,d5
	add.l	d3,d3
	addx.l	d2,d2
	btst	#20,d2
	beq	2b
	bra	3f
1:	bset	#20,d2
3:	tst.l	d4
	bne	4f
	move.l	d0,d6
	or.l	d1,d6
	beq	zero
	moveq	#1,d4
5:	subq.l	#1,d4
	add.l	d1,d1
	addx.l	d0,d0
	btst	#20,d0
	beq	5b
	bra	6f
4:	bset	#20,d0
6:	sub.l	d5,d4
	add.l	#1023,d4
	move.l	d4,a2			; A2: the quotient's exponent
	moveq	#21,d6			; both eleven places left: leading one at bit 63
	moveq	#11,d7
	move.l	d1,d4
	lsr.l	d6,d4
	lsl.l	d7,d0
	or.l	d4,d0
	lsl.l	d7,d1
	move.l	d3,d4
	lsr.l	d6,d4
	lsl.l	d7,d2
	or.l	d4,d2
	lsl.l	d7,d3
	movem.l	d2-d3,40(a7)		; the divisor's words b3 b2 b1 b0 at 40(a7)
	sub.l	a1,a1			; A1: the quotient's integer bit
	cmp.l	d2,d0
	bhi	1f
	bcs	2f
	cmp.l	d3,d1
	bcs	2f
1:	sub.l	d3,d1
	subx.l	d2,d0
	addq.l	#1,a1
2:	clr.l	32(a7)			; 64 fraction bits, 16 at a time, at 32(a7)
	clr.l	36(a7)
	move.w	#4,a3
digit:	move.l	d0,d4			; D4: the digit, estimated from the top
	swap	d4			; 32 bits of the remainder and b3 (at
	cmp.w	40(a7),d4		; most 2 too large, b3 being at least
	bcs	3f			; $8000)
	move.l	#$FFFF,d4
	bra	4f
3:	move.l	d0,d4
	divu	40(a7),d4
	and.l	#$FFFF,d4
4:	moveq	#0,d2			; remainder * 65536 in D2:D0:D1
	swap	d0
	move.w	d0,d2
	clr.w	d0
	swap	d1
	move.w	d1,d0
	clr.w	d1
	move.w	d4,d6			; less the digit times the divisor
	mulu	46(a7),d6
	move.w	d4,d7
	mulu	44(a7),d7
	move.w	d4,d3
	mulu	42(a7),d3
	move.w	d4,d5
	mulu	40(a7),d5
	sub.l	d6,d1			; digit * b0
	moveq	#0,d6
	subx.l	d6,d0
	subx.l	d6,d2
	swap	d7			; digit * b1, 16 places up
	move.w	d7,d6
	clr.w	d7
	sub.l	d7,d1
	subx.l	d6,d0
	moveq	#0,d7
	subx.l	d7,d2
	sub.l	d3,d0			; digit * b2, 32 places up
	subx.l	d7,d2
	swap	d5			; digit * b3, 48 places up
	moveq	#0,d6
	move.w	d5,d6
	clr.w	d5
	sub.l	d5,d0
	subx.l	d6,d2
	bpl	6f
5:	subq.w	#1,d4			; the digit was too large: add back
	add.l	44(a7),d1
	move.l	40(a7),d6
	addx.l	d6,d0
	moveq	#0,d6
	addx.l	d6,d2
	bmi	5b
6:	movem.l	32(a7),d6-d7		; the digit appended
	swap	d6
	swap	d7
	move.w	d7,d6
	move.w	d4,d7
	movem.l	d6-d7,32(a7)
	move.l	a3,d6
	subq.l	#1,d6
	move.l	d6,a3
	bne	digit
	move.l	d0,d7			; D7: a remainder gives the sticky bit
	or.l	d1,d7
	movem.l	32(a7),d0-d1
	move.l	a1,d2
	bne	7f
	lsr.l	#1,d0			; below 1: the first fraction bit leads
	roxr.l	#1,d1
	bcc	8f
	moveq	#1,d7
8:	subq.l	#1,a2
	bra	9f
7:	moveq	#1,d2			; 1 and the fraction: two places right
1:	lsr.l	#1,d0
	roxr.l	#1,d1
	bcc	2f
	moveq	#1,d7
2:	dbra	d2,1b
	bset	#30,d0
9:	tst.l	d7
	beq	3f
	or.b	#1,d1
3:	move.l	a2,d2
	bsr	.Ydfround
	bra	out
zero:	move.l	a0,d0			; zero by non-zero
	moveq	#0,d1
	bra	out
rzero:	tst.l	d4			; by zero: zero gives NaN, else infinity
	bne	inf
	move.l	d0,d6
	or.l	d1,d6
	beq	dnan
inf:	move.l	a0,d0
	or.l	#$7FF00000,d0
	moveq	#0,d1
	bra	out
lspec:	move.l	d0,d6			; left infinity or NaN
	or.l	d1,d6
	bne	lnan
	cmp.w	#2047,d5
	bne	inf
	move.l	d2,d6
	or.l	d3,d6
	bne	rnan
dnan:	move.l	#$7FF80000,d0
	moveq	#0,d1
	bra	out
rspec:	move.l	d2,d6			; right infinity or NaN, left finite
	or.l	d3,d6
	beq	zero
rnan:	movem.l	40(a7),d0-d1
	bra	qnan
lnan:	movem.l	32(a7),d0-d1
qnan:	or.l	#$80000,d0
out:	movem.l	(a7)+,d3-d7/a2-a3
	move.l	(a7)+,a1
	lea	16(a7),a7
	jmp	(a1)
