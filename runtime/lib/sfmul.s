; .Ysfmul(left, right) = left * right, single precision. Stack: 4(a7) left,
; 8(a7) right, both removed here; result in D0. A NaN operand gives a quiet
; NaN, zero times infinity the default NaN $7FC00000.
	.text
	.globl	.Ysfmul
.Ysfmul:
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
	cmp.w	#255,d2
	beq	lspec
	cmp.w	#255,d3
	beq	rspec
	move.l	d0,d4
	and.l	#$7FFFFF,d4		; D4, D5: the significands
	move.l	d1,d5
	and.l	#$7FFFFF,d5
	tst.l	d2
	bne	1f
	tst.l	d4
	beq	zero
	moveq	#1,d2			; subnormal: normalise
2:	subq.l	#1,d2
	add.l	d4,d4
	btst	#23,d4
	beq	2b
	bra	3f
1:	bset	#23,d4
3:	tst.l	d3
	bne	4f
	tst.l	d5
	beq	zero
	moveq	#1,d3
5:	subq.l	#1,d3
	add.l	d5,d5
	btst	#23,d5
	beq	5b
	bra	6f
4:	bset	#23,d5
6:	add.l	d3,d2
	sub.l	#127,d2			; D2: the product's exponent
	move.l	d4,d0			; 24 x 24 bits: the high halves have 8 bits
	swap	d0
	move.l	d5,d1
	swap	d1
	move.w	d0,d3
	mulu	d1,d3			; high * high
	mulu	d5,d0			; left high * right low
	mulu	d4,d1			; right high * left low
	mulu	d5,d4			; low * low
	add.l	d1,d0
	swap	d3
	add.l	d0,d3
	move.l	d4,d0
	clr.w	d0
	swap	d0
	add.l	d3,d0			; D0: the product shifted right 16
	tst.w	d4
	beq	7f
	or.b	#1,d0			; the low 16 bits as sticky bit
7:	tst.l	d0
	bpl	8f
	lsr.l	#1,d0
	bcc	9f
	or.b	#1,d0
9:	addq.l	#1,d2
8:	move.l	d2,d1
	move.l	d7,d2
	bsr	.Ysfround
	bra	out
zero:	move.l	d7,d0			; a zero operand: signed zero
	bra	out
lspec:	move.l	d0,d4			; left infinity or NaN
	and.l	#$7FFFFF,d4
	bne	lnan
	cmp.w	#255,d3
	beq	rspec
	tst.l	d3			; infinity times zero?
	bne	inf
	move.l	d1,d5
	add.l	d5,d5
	beq	dnan
inf:	move.l	d7,d0
	or.l	#$7F800000,d0
	bra	out
rspec:	move.l	d1,d5			; right infinity or NaN, left not NaN
	and.l	#$7FFFFF,d5
	bne	rnan
	move.l	d0,d4			; infinity times zero?
	add.l	d4,d4
	bne	inf
dnan:	move.l	#$7FC00000,d0
	bra	out
rnan:	move.l	d1,d0
lnan:	or.l	#$400000,d0
out:	movem.l	(a7)+,d3-d7
	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
