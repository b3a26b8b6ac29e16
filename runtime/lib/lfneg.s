; .Ylfneg(x) = -x, long double: the sign bit flipped (also of zeros and
; NaNs). Stack: 4(a7) x (12 bytes), removed here; result in D0 (sign and
; exponent), D1:D2 (significand).
	.text
	.globl	.Ylfneg
.Ylfneg:
	move.l	(a7)+,a1
	movem.l	(a7)+,d0-d2
	bchg	#31,d0
	jmp	(a1)
