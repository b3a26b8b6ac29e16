; .Ydfadd(left, right) = left + right and .Ydfsub(left, right) = left -
; right, double precision. Stack: 4(a7) left, 12(a7) right (8 bytes each,
; high word first), all removed here; result in D0 (high), D1 (low). A NaN
; operand gives a quiet NaN, infinity minus infinity the default NaN
; $7FF80000 00000000.
	.text
	.globl	.Ydfadd
	.globl	.Ydfsub
.Ydfsub:
	bchg	#7,12(a7)		; left + (-right)
.Ydfadd:
	movem.l	d3-d7,-(a7)		; arguments at 24(a7)
	movem.l	24(a7),d0-d3		; D0:D1 left, D2:D3 right
	move.l	d0,d4
	add.l	d4,d4			; high magnitudes, shifted past the sign
	move.l	d2,d5
	add.l	d5,d5
	cmp.l	d5,d4
	bhi	1f
	bcs	2f
	cmp.l	d3,d1
	bcc	1f
2:	exg	d0,d2			; D0:D1 now the larger magnitude
	exg	d1,d3
	exg	d4,d5
1:	cmp.l	#$FFE00000,d4
	bcc	special
	move.l	d5,d6
	or.l	d3,d6
	beq	rzero
	moveq	#21,d6			; exponents
	lsr.l	d6,d4
	lsr.l	d6,d5
	move.l	d0,d6
	and.l	#$80000000,d6
	move.l	d6,a0			; A0: the result's sign
	move.l	d0,d6
	eor.l	d2,d6
	move.l	d6,a1			; A1 bit 31: the signs differ
	and.l	#$FFFFF,d0		; significands
	and.l	#$FFFFF,d2
	tst.l	d4
	bne	3f
	moveq	#1,d4			; subnormal: no leading one
	bra	4f
3:	bset	#20,d0
4:	tst.l	d5
	bne	5f
	moveq	#1,d5
	bra	6f
5:	bset	#20,d2
6:	moveq	#22,d7			; both ten places left: leading one at bit 62
	move.l	d1,d6
	lsr.l	d7,d6
	lsl.l	#8,d0
	lsl.l	#2,d0
	or.l	d6,d0
	lsl.l	#8,d1
	lsl.l	#2,d1
	move.l	d3,d6
	lsr.l	d7,d6
	lsl.l	#8,d2
	lsl.l	#2,d2
	or.l	d6,d2
	lsl.l	#8,d3
	lsl.l	#2,d3
	sub.l	d4,d5
	neg.l	d5			; D5: exponent difference
	beq	aligned
	cmp.l	#63,d5
	bcs	7f
	moveq	#0,d2			; far below: only the sticky bit remains
	moveq	#1,d3
	bra	aligned
7:	cmp.l	#32,d5
	bcs	8f
	tst.l	d3			; a whole word: the low word becomes sticky
	beq	9f
	moveq	#1,d3
9:	or.l	d2,d3
	moveq	#0,d2
	sub.l	#32,d5
	beq	aligned
8:	moveq	#32,d7
	sub.l	d5,d7			; D7: 32 - count
	move.l	d3,d6
	lsl.l	d7,d6			; the bits shifted out
	beq	9f
	moveq	#1,d6
9:	lsr.l	d5,d3
	or.l	d6,d3
	move.l	d2,d6
	lsl.l	d7,d6
	or.l	d6,d3
	lsr.l	d5,d2
aligned:
	move.l	a1,d6
	bmi	subtr
	add.l	d3,d1
	addx.l	d2,d0
	bpl	round
	lsr.l	#1,d0			; carry out: one place right, keeping the sticky bit
	roxr.l	#1,d1
	bcc	9f
	or.b	#1,d1
9:	addq.l	#1,d4
	bra	round
subtr:	sub.l	d3,d1
	subx.l	d2,d0
	move.l	d0,d6
	or.l	d1,d6
	beq	zero
	tst.l	d0
	bne	9f
	move.l	d1,d0			; a large cancellation: 31 places at once
	lsr.l	#1,d0
	moveq	#31,d6
	lsl.l	d6,d1
	sub.l	#31,d4
9:	btst	#30,d0
	bne	round
	add.l	d1,d1
	addx.l	d0,d0
	subq.l	#1,d4
	bra	9b
round:	move.l	d4,d2
	bsr	.Ydfround
	bra	out
zero:	moveq	#0,d0			; exact cancellation: +0
	moveq	#0,d1
	bra	out
rzero:	move.l	d4,d6			; right is zero: left, or for two zeros
	or.l	d1,d6			; +0 unless both are -0
	bne	out
	and.l	d2,d0
	bra	out
special:
	cmp.l	#$FFE00000,d4		; left infinity or NaN
	bne	nan
	tst.l	d1
	bne	nan
	cmp.l	d4,d5
	bne	out			; infinity + finite
	tst.l	d3
	bne	out
	cmp.l	d0,d2
	beq	out			; infinities of one sign
	move.l	#$7FF80000,d0		; infinity - infinity
	moveq	#0,d1
	bra	out
nan:	or.l	#$80000,d0		; quiet the NaN
out:	movem.l	(a7)+,d3-d7
	move.l	(a7)+,a1
	lea	16(a7),a7
	jmp	(a1)
