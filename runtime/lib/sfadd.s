; .Ysfadd(left, right) = left + right and .Ysfsub(left, right) = left -
; right, single precision. Stack: 4(a7) left, 8(a7) right, both removed
; here; result in D0. A NaN operand gives a quiet NaN, infinity minus
; infinity the default NaN $7FC00000.
	.text
	.globl	.Ysfadd
	.globl	.Ysfsub
.Ysfsub:
	bchg	#7,8(a7)		; left + (-right)
.Ysfadd:
	movem.l	4(a7),d0/d1		; D0 left, D1 right
	movem.l	d3-d6,-(a7)
	move.l	d0,d2
	add.l	d2,d2			; magnitudes, shifted past the sign
	move.l	d1,d3
	add.l	d3,d3
	cmp.l	d3,d2
	bcc	1f
	exg	d0,d1			; D0 now the larger magnitude
	exg	d2,d3
1:	cmp.l	#$FF000000,d2
	bcc	special
	tst.l	d3
	beq	bzero
	rol.l	#8,d2			; exponents
	and.l	#$FF,d2
	rol.l	#8,d3
	and.l	#$FF,d3
	move.l	d0,d4			; significands
	and.l	#$7FFFFF,d4
	move.l	d1,d5
	and.l	#$7FFFFF,d5
	tst.l	d3
	bne	2f
	moveq	#1,d3			; subnormal right: no leading one
	bra	3f
2:	bset	#23,d5
3:	tst.l	d2
	bne	4f
	moveq	#1,d2
	bra	5f
4:	bset	#23,d4
5:	lsl.l	#7,d4			; leading one at bit 30, 7 guard bits
	lsl.l	#7,d5
	eor.l	d0,d1			; bit 31: the signs differ
	and.l	#$80000000,d0		; the result's sign
	sub.l	d2,d3
	neg.l	d3			; exponent difference
	beq	7f
	cmp.l	#31,d3
	bcs	6f
	moveq	#1,d5			; far below: only the sticky bit remains
	bra	7f
6:	move.l	d5,d6
	lsr.l	d3,d5
	neg.l	d3
	add.l	#32,d3
	lsl.l	d3,d6			; bits shifted out
	beq	7f
	or.b	#1,d5
7:	tst.l	d1
	bmi	subtr
	add.l	d5,d4
	bpl	round
	lsr.l	#1,d4			; carry out: one place right, keeping the sticky bit
	bcc	8f
	or.b	#1,d4
8:	addq.l	#1,d2
	bra	round
subtr:	sub.l	d5,d4
	beq	zero
	cmp.l	#$7FFFFF,d4
	bhi	9f
	lsl.l	#8,d4			; a large cancellation: eight places at once
	subq.l	#8,d2
9:	btst	#30,d4
	bne	round
	add.l	d4,d4
	subq.l	#1,d2
	bra	9b
round:	move.l	d2,d1
	move.l	d0,d2
	move.l	d4,d0
	bsr	.Ysfround
	bra	out
zero:	moveq	#0,d0			; exact cancellation: +0
	bra	out
bzero:	tst.l	d2			; right is zero: left, or for two zeros
	bne	out			; +0 unless both are -0
	and.l	d1,d0
	bra	out
special:
	cmp.l	#$FF000000,d2		; left infinity or NaN
	bne	nan
	cmp.l	d2,d3
	bne	out			; infinity + finite
	cmp.l	d0,d1
	beq	out			; infinities of one sign
	move.l	#$7FC00000,d0		; infinity - infinity
	bra	out
nan:	or.l	#$400000,d0		; quiet the NaN
out:	movem.l	(a7)+,d3-d6
	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
