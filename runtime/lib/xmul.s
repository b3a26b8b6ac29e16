; .Xlmul(left, right), .Xulmul(left, right): the low 32 bits of the product,
; the same for signed and unsigned operands. The arguments lie at 4(a7)
; (left) and 8(a7) (right) and are removed here; result in D0.
	.text
	.globl	.Xlmul
	.globl	.Xulmul
.Xlmul:
.Xulmul:
	movem.l	4(a7),d0/d1		; D0 = left, D1 = right
	move.l	d0,d2
	swap	d2
	mulu	d1,d2			; left high * right low
	swap	d1
	mulu	d0,d1			; right high * left low
	add.w	d1,d2
	swap	d2
	clr.w	d2			; the cross products, shifted up
	move.w	10(a7),d1
	mulu	d1,d0			; left low * right low
	add.l	d2,d0
	move.l	(a7)+,a0
	addq.l	#8,a7
	jmp	(a0)
