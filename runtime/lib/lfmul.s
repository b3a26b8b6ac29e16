; .Ylfmul(left, right) = left * right, long double. Stack: 4(a7) left,
; 16(a7) right (12 bytes each), all removed here; result in D0 (sign and
; exponent), D1:D2 (significand). A NaN operand gives a quiet NaN, zero
; times infinity the default NaN $7FFF0000 C0000000 00000000.
	.text
	.globl	.Ylfmul
.Ylfmul:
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
	move.l	d1,d0
	or.l	d2,d0
	beq	zero
	move.l	d4,d0
	or.l	d5,d0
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
4:	add.l	d7,d6
	sub.l	#16383,d6
	move.l	d6,a4			; A4: the product's exponent
	movem.l	d1-d2,40(a7)		; significands where the arguments were
	movem.l	d4-d5,52(a7)
	move.l	44(a7),d6		; low * low
	move.l	56(a7),d7
	jsr	.Ymul32
	move.l	d7,a1			; A1: bits 0-31
	move.l	d6,d5			; D3:D4:D5 bits 32-127
	move.l	40(a7),d6		; left high * right low
	move.l	56(a7),d7
	jsr	.Ymul32
	move.l	d6,d4
	add.l	d7,d5
	moveq	#0,d3
	addx.l	d3,d4
	move.l	44(a7),d6		; left low * right high
	move.l	52(a7),d7
	jsr	.Ymul32
	add.l	d7,d5
	addx.l	d6,d4
	moveq	#0,d0
	addx.l	d0,d3
	move.l	40(a7),d6		; high * high
	move.l	52(a7),d7
	jsr	.Ymul32
	add.l	d7,d4
	addx.l	d6,d3
	move.l	a1,d0
	tst.l	d3
	bmi	5f
	add.l	d0,d0			; integer bit at 126: one place left
	addx.l	d5,d5
	addx.l	d4,d4
	addx.l	d3,d3
	bra	6f
5:	addq.l	#1,a4
6:	tst.l	d0
	beq	7f
	or.b	#1,d5			; the rest as sticky bit
7:	move.l	d3,d0
	move.l	d4,d1
	move.l	d5,d2
	move.l	a4,a1
	jsr	.Ylfround
	bra	out
zero:	move.l	a0,d0			; a zero operand: signed zero
	moveq	#0,d1
	moveq	#0,d2
	bra	out
lspec:	move.l	d1,d0			; left infinity or NaN
	add.l	d0,d0
	or.l	d2,d0
	bne	lnan
	cmp.w	#$7FFF,d7
	beq	rspec
	move.l	d4,d0			; infinity times zero?
	or.l	d5,d0
	beq	dnan
inf:	move.l	a0,d0
	or.l	#$7FFF0000,d0
	move.l	#$80000000,d1
	moveq	#0,d2
	bra	out
rspec:	move.l	d4,d0			; right infinity or NaN, left not NaN
	add.l	d0,d0
	or.l	d5,d0
	bne	rnan
	move.l	d1,d0			; infinity times zero?
	or.l	d2,d0
	bne	inf
dnan:	move.l	#$7FFF0000,d0
	move.l	#$C0000000,d1
	moveq	#0,d2
	bra	out
rnan:	movem.l	48(a7),d0-d2
	bset	#30,d1
	bra	out
lnan:	movem.l	36(a7),d0-d2
	bset	#30,d1
out:	movem.l	(a7)+,d3-d7/a2-a4
	move.l	(a7)+,a1
	lea	24(a7),a7
	jmp	(a1)
