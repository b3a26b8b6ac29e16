; .Ysfdiv(left, right) = left / right, single precision. Stack: 4(a7) left,
; 8(a7) right, both removed here; result in D0. A NaN operand gives a quiet
; NaN; zero by zero and infinity by infinity the default NaN $7FC00000; a
; finite non-zero value by zero a signed infinity.
	.text
	.globl	.Ysfdiv
.Ysfdiv:
	movem.l	4(a7),d0/d1		; D0 left, D1 right
	movem.l	d3-d7,-(a7)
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
	add.l	#127,d2			; D2: the quotient's exponent
	cmp.l	d5,d4
	bcc	7f
	add.l	d4,d4			; below 1: one more quotient bit
	subq.l	#1,d2
7:	moveq	#0,d0			; 26 quotient bits, the first 1
	moveq	#25,d3
8:	add.l	d0,d0
	cmp.l	d5,d4
	bcs	9f
	sub.l	d5,d4
	addq.l	#1,d0
9:	add.l	d4,d4
	dbra	d3,8b
	lsl.l	#5,d0			; leading one at bit 30
	tst.l	d4
	beq	pack
	or.b	#1,d0			; a remainder: sticky bit
pack:	move.l	d2,d1
	move.l	d7,d2
	bsr	.Ysfround
	bra	out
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
out:	movem.l	(a7)+,d3-d7
	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
