; .Ylfdiv(left, right) = left / right, long double. Stack: 4(a7) left,
; 16(a7) right (12 bytes each), all removed here; result in D0 (sign and
; exponent), D1:D2 (significand). A NaN operand gives a quiet NaN; zero by
; zero and infinity by infinity the default NaN $7FFF0000 C0000000 00000000;
; a finite non-zero value by zero a signed infinity.
	.text
	.globl	.Ylfdiv
.Ylfdiv:
	movem.l	d3-d7/a2-a4,-(a7)	; arguments at 36(a7)
	movem.l	36(a7),d0-d5		; D0 D1:D2 left, D3 D4:D5 right
	move.l	d0,d6
	eor.l	d3,d6
	and.l	#$80000000,d6
	move.l	d6,a0			; A0: the result's sign
	move.l	d0,d6
	swap	d6
	and.l	#$7FFF,d6		; D6, D7: the exponents
	move.l	d3,d7
	swap	d7
	and.l	#$7FFF,d7
	cmp.w	#$7FFF,d6
	beq	lspec
	cmp.w	#$7FFF,d7
	beq	rspec
	move.l	d4,d0
	or.l	d5,d0
	beq	rzero
	move.l	d1,d0
	or.l	d2,d0
	beq	zero
	tst.l	d6			; subnormals: normalise
	bne	1f
	moveq	#1,d6
1:	tst.l	d1
	bmi	2f
	add.l	d2,d2
	addx.l	d1,d1
	subq.l	#1,d6
	bra	1b
2:	tst.l	d7
	bne	3f
	moveq	#1,d7
3:	tst.l	d4
	bmi	4f
	add.l	d5,d5
	addx.l	d4,d4
	subq.l	#1,d7
	bra	3b
4:	sub.l	d7,d6
	add.l	#16383,d6
	move.l	d6,a4			; A4: the quotient's exponent
	movem.l	d4-d5,52(a7)		; the divisor's words b3 b2 b1 b0 at 52(a7)
	sub.l	a1,a1			; A1: the quotient's integer bit
	cmp.l	d4,d1
	bhi	1f
	bcs	2f
	cmp.l	d5,d2
	bcs	2f
1:	sub.l	d5,d2
	subx.l	d4,d1
	addq.l	#1,a1
2:	move.l	d1,d0			; D0:D1 the remainder
	move.l	d2,d1
	clr.l	36(a7)			; 80 fraction bits, 16 at a time, at 36(a7)
	clr.l	40(a7)
	clr.l	44(a7)
	move.w	#5,a3
digit:	move.l	d0,d4			; D4: the digit, estimated from the top
	swap	d4			; 32 bits of the remainder and b3 (at
	cmp.w	52(a7),d4		; most 2 too large, b3 being at least
	bcs	3f			; $8000)
	move.l	#$FFFF,d4
	bra	4f
3:	move.l	d0,d4
	divu	52(a7),d4
	and.l	#$FFFF,d4
4:	moveq	#0,d2			; remainder * 65536 in D2:D0:D1
	swap	d0
	move.w	d0,d2
	clr.w	d0
	swap	d1
	move.w	d1,d0
	clr.w	d1
	move.w	d4,d6			; less the digit times the divisor
	mulu	58(a7),d6
	move.w	d4,d7
	mulu	56(a7),d7
	move.w	d4,d3
	mulu	54(a7),d3
	move.w	d4,d5
	mulu	52(a7),d5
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
	add.l	56(a7),d1
	move.l	52(a7),d6
	addx.l	d6,d0
	moveq	#0,d6
	addx.l	d6,d2
	bmi	5b
6:	movem.l	36(a7),d5-d7		; the digit appended
	swap	d5
	swap	d6
	move.w	d6,d5
	swap	d7
	move.w	d7,d6
	move.w	d4,d7
	movem.l	d5-d7,36(a7)
	move.l	a3,d6
	subq.l	#1,d6
	move.l	d6,a3
	bne	digit
	move.l	d0,d7			; D7: a remainder gives the sticky bit
	or.l	d1,d7
	movem.l	36(a7),d0-d2		; the fraction, 16 places up: bits 95-16
	swap	d0
	swap	d1
	move.w	d1,d0
	swap	d2
	move.w	d2,d1
	clr.w	d2
	move.l	a1,d3
	bne	7f
	subq.l	#1,a4			; below 1: the first fraction bit leads
	bra	8f
7:	lsr.l	#1,d0			; 1 and the fraction
	roxr.l	#1,d1
	roxr.l	#1,d2
	bset	#31,d0
8:	tst.l	d7
	beq	9f
	or.b	#1,d2
9:	move.l	a4,a1
	jsr	.Ylfround
	bra	out
zero:	move.l	a0,d0			; zero by non-zero
	moveq	#0,d1
	moveq	#0,d2
	bra	out
rzero:	move.l	d1,d0			; by zero: zero gives NaN, else infinity
	or.l	d2,d0
	beq	dnan
inf:	move.l	a0,d0
	or.l	#$7FFF0000,d0
	move.l	#$80000000,d1
	moveq	#0,d2
	bra	out
lspec:	move.l	d1,d0			; left infinity or NaN
	add.l	d0,d0
	or.l	d2,d0
	bne	lnan
	cmp.w	#$7FFF,d7
	bne	inf
	move.l	d4,d0
	add.l	d0,d0
	or.l	d5,d0
	bne	rnan
dnan:	move.l	#$7FFF0000,d0
	move.l	#$C0000000,d1
	moveq	#0,d2
	bra	out
rspec:	move.l	d4,d0			; right infinity or NaN, left finite
	add.l	d0,d0
	or.l	d5,d0
	beq	zero
rnan:	movem.l	48(a7),d0-d2
	bset	#30,d1
	bra	out
lnan:	movem.l	36(a7),d0-d2
	bset	#30,d1
out:	movem.l	(a7)+,d3-d7/a2-a4
	move.l	(a7)+,a1
	lea	24(a7),a7
	jmp	(a1)
