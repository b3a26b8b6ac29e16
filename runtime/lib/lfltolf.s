; .Ylfltodf(n), .Ylfutolf(u): a long or an unsigned long converted to long
; double (exact). Stack: 4(a7) the integer, removed here; result in D0
; (sign and exponent), D1:D2 (significand).
	.text
	.globl	.Ylfltodf
	.globl	.Ylfutolf
.Ylfutolf:
	move.l	4(a7),d1
	moveq	#0,d0			; D0: the sign
	bra	1f
.Ylfltodf:
	move.l	4(a7),d1
	move.l	d1,d0
	and.l	#$80000000,d0
	bpl	1f
	neg.l	d1			; the magnitude ($80000000 stays unsigned)
1:	moveq	#0,d2
	tst.l	d1
	beq	out
	move.l	#16383+31,d2		; D2: the exponent of bit 31
	cmp.l	#$FFFF,d1
	bhi	2f
	swap	d1
	sub.w	#16,d2
2:	cmp.l	#$FFFFFF,d1
	bhi	3f
	lsl.l	#8,d1
	subq.w	#8,d2
3:	tst.l	d1
	bmi	4f
	add.l	d1,d1
	subq.w	#1,d2
	bra	3b
4:	swap	d2			; sign and exponent
	or.l	d2,d0
	moveq	#0,d2
out:	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
