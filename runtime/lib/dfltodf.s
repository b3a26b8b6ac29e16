; .Ydfltodf(n), .Ydfutodf(u): a long or an unsigned long converted to
; double (exact). Stack: 4(a7) the integer, removed here; result in D0
; (high), D1 (low).
	.text
	.globl	.Ydfltodf
	.globl	.Ydfutodf
.Ydfutodf:
	move.l	4(a7),d0
	sub.l	a0,a0			; A0: the sign
	bra	1f
.Ydfltodf:
	move.l	4(a7),d0
	move.l	d0,d2
	and.l	#$80000000,d2
	move.l	d2,a0
	bpl	1f
	neg.l	d0			; the magnitude ($80000000 stays unsigned)
1:	moveq	#0,d1
	tst.l	d0
	beq	out
	move.l	#1023+31,d2		; D2: the exponent of bit 31
	cmp.l	#$FFFF,d0
	bhi	2f
	swap	d0
	sub.w	#16,d2
2:	cmp.l	#$FFFFFF,d0
	bhi	3f
	lsl.l	#8,d0
	subq.w	#8,d2
3:	tst.l	d0
	bmi	4f
	add.l	d0,d0
	subq.w	#1,d2
	bra	3b
4:	move.l	d0,d1			; the low 11 significand bits start the low word
	lsl.l	#8,d1
	lsl.l	#8,d1
	lsl.l	#5,d1
	lsr.l	#8,d0
	lsr.l	#3,d0
	bclr	#20,d0
	swap	d2
	lsl.l	#4,d2
	or.l	d2,d0
	move.l	a0,d2
	or.l	d2,d0
out:	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
