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
	moveq	#0,d6			; D6:D7: 64 quotient bits
	moveq	#0,d7
	moveq	#64,d3
1:	cmp.l	d4,d1			; remainder D1:D2 against the divisor D4:D5
	bhi	2f
	bcs	3f
	cmp.l	d5,d2
	bcs	3f
2:	sub.l	d5,d2
	subx.l	d4,d1
	addq.l	#1,d7
3:	subq.l	#1,d3
	beq	4f
	add.l	d7,d7
	addx.l	d6,d6
	add.l	d2,d2
	addx.l	d1,d1
	bcs	2b			; past 64 bits: certainly above the divisor
	bra	1b
4:	moveq	#0,d0			; two more bits at the top of the guard word
	moveq	#1,d3
5:	add.l	d0,d0
	add.l	d2,d2
	addx.l	d1,d1
	bcs	6f
	cmp.l	d4,d1
	bhi	6f
	bcs	7f
	cmp.l	d5,d2
	bcs	7f
6:	sub.l	d5,d2
	subx.l	d4,d1
	addq.l	#1,d0
7:	dbra	d3,5b
	ror.l	#2,d0
	or.l	d1,d2			; a remainder gives the sticky bit
	beq	8f
	or.b	#1,d0
8:	tst.l	d6
	bmi	9f
	add.l	d0,d0			; below 1: one place left
	addx.l	d7,d7
	addx.l	d6,d6
	subq.l	#1,a4
9:	move.l	d0,d2
	move.l	d7,d1
	move.l	d6,d0
	move.l	a4,a1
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
