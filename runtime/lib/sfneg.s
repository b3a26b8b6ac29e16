; .Ysfneg(x) = -x, single precision: the sign bit flipped (also of zeros and
; NaNs). Stack: 4(a7) x, removed here; result in D0.
	.text
	.globl	.Ysfneg
.Ysfneg:
	move.l	(a7)+,a1
	move.l	(a7)+,d0
	bchg	#31,d0
	jmp	(a1)
