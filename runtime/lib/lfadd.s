; .Ylfadd(left, right) = left + right and .Ylfsub(left, right) = left -
; right, long double (12 bytes: sign and exponent word, 64-bit significand).
; Stack: 4(a7) left, 16(a7) right, all removed here; result in D0 (sign and
; exponent), D1:D2 (significand). A NaN operand gives a quiet NaN, infinity
; minus infinity the default NaN $7FFF0000 C0000000 00000000.
	.text
	.globl	.Ylfadd
	.globl	.Ylfsub
.Ylfsub:
	bchg	#7,16(a7)		; left + (-right)
.Ylfadd:
	movem.l	d3-d7/a2-a3,-(a7)	; arguments at 32(a7)
	movem.l	32(a7),d0-d5		; D0 D1:D2 left, D3 D4:D5 right
	move.l	d0,d6
	and.l	#$7FFF0000,d6		; the exponents, still shifted
	move.l	d3,d7
	and.l	#$7FFF0000,d7
	cmp.l	d7,d6			; the larger magnitude to the left
	bhi	1f
	bcs	2f
	cmp.l	d4,d1
	bhi	1f
	bcs	2f
	cmp.l	d5,d2
	bcc	1f
2:	exg	d0,d3
	exg	d1,d4
	exg	d2,d5
	exg	d6,d7
1:	cmp.l	#$7FFF0000,d6
	beq	special
	tst.l	d4			; right's significand zero?
	bne	1f
	tst.l	d5
	beq	rzero
1:	swap	d6
	swap	d7
	move.l	d0,a2
	eor.l	d3,d0
	exg	d0,a2			; A2 bit 31: the signs differ
	and.l	#$80000000,d0
	move.l	d0,a0			; A0: the result's sign
	tst.l	d6			; subnormals have the exponent of the smallest normal
	bne	3f
	moveq	#1,d6
3:	tst.l	d7
	bne	4f
	moveq	#1,d7
4:	sub.l	d6,d7
	neg.l	d7			; D7: exponent difference
	move.l	d6,a3			; the exponent, while D6 is needed
	moveq	#0,d3			; D3: right's guard word
	tst.l	d7
	beq	aligned
	cmp.l	#96,d7
	bcs	5f
	moveq	#0,d4			; far below: only the sticky bit remains
	moveq	#0,d5
	moveq	#1,d3
	bra	aligned
5:	cmp.l	#32,d7
	bcs	6f
	tst.l	d3			; a whole word
	beq	7f
	moveq	#1,d3
7:	or.l	d5,d3
	move.l	d4,d5
	moveq	#0,d4
	sub.l	#32,d7
	bra	5b
6:	tst.l	d7
	beq	aligned
	moveq	#32,d0
	sub.l	d7,d0			; D0: 32 - count
	move.l	d3,d6
	lsl.l	d0,d6			; the bits shifted out
	beq	7f
	moveq	#1,d6
7:	lsr.l	d7,d3
	or.l	d6,d3
	move.l	d5,d6
	lsl.l	d0,d6
	or.l	d6,d3
	lsr.l	d7,d5
	move.l	d4,d6
	lsl.l	d0,d6
	or.l	d6,d5
	lsr.l	d7,d4
aligned:
	move.l	a3,d6			; D6: the exponent
	move.l	a2,d0
	bmi	subtr
	add.l	d5,d2
	addx.l	d4,d1
	bcc	round
	roxr.l	#1,d1			; carry out: one place right, keeping the sticky bit
	roxr.l	#1,d2
	roxr.l	#1,d3
	bcc	8f
	or.b	#1,d3
8:	addq.l	#1,d6
	bra	round
subtr:	moveq	#0,d0
	sub.l	d3,d0
	subx.l	d5,d2
	subx.l	d4,d1
	move.l	d0,d3			; D1:D2:D3 the difference
	or.l	d1,d0
	or.l	d2,d0
	beq	zero
9:	tst.l	d1
	bne	9f
	move.l	d2,d1			; a large cancellation: a word at once
	move.l	d3,d2
	moveq	#0,d3
	sub.l	#32,d6
	bra	9b
9:	tst.l	d1
	bmi	round
	add.l	d3,d3
	addx.l	d2,d2
	addx.l	d1,d1
	subq.l	#1,d6
	bra	9b
round:	move.l	d1,d0
	move.l	d2,d1
	move.l	d3,d2
	move.l	d6,a1
	bsr	.Ylfround
	bra	out
zero:	moveq	#0,d0			; exact cancellation: +0
	moveq	#0,d1
	moveq	#0,d2
	bra	out
rzero:	move.l	d6,d7			; right is zero: left, or for two zeros
	or.l	d1,d7			; +0 unless both are -0
	or.l	d2,d7
	bne	out
	and.l	d3,d0
	bra	out
special:
	move.l	d1,d6			; left infinity or NaN
	add.l	d6,d6
	or.l	d2,d6
	bne	nan
	cmp.l	#$7FFF0000,d7
	bne	out			; infinity + finite
	eor.l	d0,d3
	bpl	out			; infinities of one sign
	move.l	#$7FFF0000,d0		; infinity - infinity
	move.l	#$C0000000,d1
	moveq	#0,d2
	bra	out
nan:	bset	#30,d1			; quiet the NaN
out:	movem.l	(a7)+,d3-d7/a2-a3
	move.l	(a7)+,a1
	lea	24(a7),a7
	jmp	(a1)
