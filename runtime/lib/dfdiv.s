; .Ydfdiv(left, right) = left / right, double precision. Stack: 4(a7)
; left, 12(a7) right (8 bytes each, high word first), all removed here;
; result in D0 (high), D1 (low). A NaN operand gives a quiet NaN; zero by
; zero and infinity by infinity the default NaN $7FF80000 00000000; a finite
; non-zero value by zero a signed infinity.
	.text
	.globl	.Ydfdiv
.Ydfdiv:
	movem.l	d3-d7,-(a7)		; arguments at 24(a7)
	movem.l	24(a7),d0-d3		; D0:D1 left, D2:D3 right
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
	move.l	d4,d7			; D7: the quotient's exponent
	cmp.l	d2,d0
	bhi	7f
	bcs	8f
	cmp.l	d3,d1
	bcc	7f
8:	add.l	d1,d1			; below 1: one more quotient bit
	addx.l	d0,d0
	subq.l	#1,d7
7:	moveq	#0,d4			; D4:D5: 55 quotient bits, the first 1
	moveq	#0,d5
	moveq	#54,d6
1:	add.l	d5,d5
	addx.l	d4,d4
	sub.l	d3,d1
	subx.l	d2,d0
	bcs	2f
	addq.l	#1,d5
	bra	3f
2:	add.l	d3,d1			; too far: restore
	addx.l	d2,d0
3:	add.l	d1,d1
	addx.l	d0,d0
	dbra	d6,1b
	or.l	d0,d1			; a remainder gives the sticky bit
	move.l	d5,d0
	moveq	#24,d6
	lsr.l	d6,d0			; eight places left: leading one at bit 62
	lsl.l	#8,d4
	or.l	d4,d0
	lsl.l	#8,d5
	tst.l	d1
	beq	4f
	or.b	#1,d5
4:	move.l	d5,d1
	move.l	d7,d2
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
rnan:	movem.l	32(a7),d0-d1
	bra	qnan
lnan:	movem.l	24(a7),d0-d1
qnan:	or.l	#$80000,d0
out:	movem.l	(a7)+,d3-d7
	move.l	(a7)+,a1
	lea	16(a7),a7
	jmp	(a1)
