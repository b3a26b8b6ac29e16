; .Ydfmul(left, right) = left * right, double precision. Stack: 4(a7) left,
; 12(a7) right (8 bytes each, high word first), all removed here; result in
; D0 (high), D1 (low). A NaN operand gives a quiet NaN, zero times infinity
; the default NaN $7FF80000 00000000.
	.text
	.globl	.Ydfmul
.Ydfmul:
	movem.l	d3-d7/a2,-(a7)		; arguments at 28(a7)
	movem.l	28(a7),d0-d3		; D0:D1 left, D2:D3 right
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
	tst.l	d4
	bne	1f
	move.l	d0,d6
	or.l	d1,d6
	beq	zero
	moveq	#1,d4			; subnormal: normalise
2:	subq.l	#1,d4
	add.l	d1,d1
	addx.l	d0,d0
	btst	#20,d0
	beq	2b
	bra	3f
1:	bset	#20,d0
3:	tst.l	d5
	bne	4f
	move.l	d2,d6
	or.l	d3,d6
	beq	zero
	moveq	#1,d5
5:	subq.l	#1,d5
	add.l	d3,d3
	addx.l	d2,d2
	btst	#20,d2
	beq	5b
	bra	6f
4:	bset	#20,d2
6:	add.l	d5,d4
	sub.l	#1023,d4
	move.l	d4,a2			; A2: the product's exponent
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
	movem.l	d0-d3,28(a7)		; kept where the arguments were
	move.l	32(a7),d6		; low * low
	move.l	40(a7),d7
	jsr	.Ymul32
	move.l	d7,a1			; A1: bits 0-31, only for the sticky bit
	move.l	d6,d5			; D3:D4:D5 bits 32-127
	move.l	28(a7),d6		; left high * right low
	move.l	40(a7),d7
	jsr	.Ymul32
	move.l	d6,d4
	add.l	d7,d5
	moveq	#0,d3
	addx.l	d3,d4
	move.l	32(a7),d6		; left low * right high
	move.l	36(a7),d7
	jsr	.Ymul32
	add.l	d7,d5
	addx.l	d6,d4
	moveq	#0,d0
	addx.l	d0,d3
	move.l	28(a7),d6		; high * high
	move.l	36(a7),d7
	jsr	.Ymul32
	add.l	d7,d4
	addx.l	d6,d3
	move.l	d3,d0			; the high 64 bits
	move.l	d4,d1
	move.l	a1,d6
	or.l	d5,d6
	beq	7f
	or.b	#1,d1			; the low 64 bits as sticky bit
7:	move.l	a2,d2
	tst.l	d0
	bpl	8f
	lsr.l	#1,d0			; leading one at bit 63: one place right
	roxr.l	#1,d1
	bcc	9f
	or.b	#1,d1
9:	addq.l	#1,d2
8:	bsr	.Ydfround
	bra	out
zero:	move.l	a0,d0			; a zero operand: signed zero
	moveq	#0,d1
	bra	out
lspec:	move.l	d0,d6			; left infinity or NaN
	or.l	d1,d6
	bne	lnan
	cmp.w	#2047,d5
	beq	rspec
	tst.l	d5			; infinity times zero?
	bne	inf
	move.l	d2,d6
	or.l	d3,d6
	beq	dnan
inf:	move.l	a0,d0
	or.l	#$7FF00000,d0
	moveq	#0,d1
	bra	out
rspec:	move.l	d2,d6			; right infinity or NaN, left not NaN
	or.l	d3,d6
	bne	rnan
	tst.l	d4			; infinity times zero?
	bne	inf
	move.l	d0,d6
	or.l	d1,d6
	bne	inf
dnan:	move.l	#$7FF80000,d0
	moveq	#0,d1
	bra	out
rnan:	movem.l	36(a7),d0-d1
	bra	qnan
lnan:	movem.l	28(a7),d0-d1
qnan:	or.l	#$80000,d0
out:	movem.l	(a7)+,d3-d7/a2
	move.l	(a7)+,a1
	lea	16(a7),a7
	jmp	(a1)
