; .Ysfltosf(n), .Ysfutosf(u): a long or an unsigned long converted to
; float, rounded to nearest even. Stack: 4(a7) the integer, removed here;
; result in D0.
	.text
	.globl	.Ysfltosf
	.globl	.Ysfutosf
.Ysfutosf:
	move.l	4(a7),d0
	moveq	#0,d2			; D2: the sign
	bra	1f
.Ysfltosf:
	move.l	4(a7),d0
	move.l	d0,d2
	and.l	#$80000000,d2
	bpl	1f
	neg.l	d0			; the magnitude ($80000000 stays unsigned)
1:	tst.l	d0
	beq	out
	move.l	#127+30,d1		; D1: the exponent of bit 30
	tst.l	d0
	bpl	2f
	lsr.l	#1,d0			; bit 31: one place right, sticky bit kept
	bcc	3f
	or.b	#1,d0
3:	addq.l	#1,d1
	bra	5f
2:	cmp.l	#$7FFF,d0
	bhi	4f
	swap	d0
	sub.w	#16,d1
4:	cmp.l	#$7FFFFF,d0
	bhi	6f
	lsl.l	#8,d0
	subq.w	#8,d1
6:	btst	#30,d0
	bne	5f
	add.l	d0,d0
	subq.w	#1,d1
	bra	6b
5:	bsr	.Ysfround
out:	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
