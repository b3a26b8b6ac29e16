; .Ydfneg(x) = -x, double precision: the sign bit flipped (also of zeros
; and NaNs). Stack: 4(a7) x (8 bytes), removed here; result in D0:D1.
	.text
	.globl	.Ydfneg
.Ydfneg:
	move.l	(a7)+,a1
	movem.l	(a7)+,d0-d1
	bchg	#31,d0
	jmp	(a1)
