; .Ysftol(x), .Ysftoul(x): a float converted to long or unsigned long,
; truncated toward zero. Stack: 4(a7) x, removed here; result in D0.
; Out of range: NaN gives 0; to long, values at or above 2^31 give
; $7FFFFFFF and values below -2^31 give $80000000; to unsigned long, values
; at or above 2^32 give $FFFFFFFF and negative values give the bits of the
; conversion to long (so -1.0 gives $FFFFFFFF).
	.text
	.globl	.Ysftol
	.globl	.Ysftoul
.Ysftoul:
	move.l	4(a7),d0
	bmi	.Ysftol			; negative: as to long
	move.l	d0,d1
	swap	d1
	lsr.w	#7,d1			; the exponent
	cmp.w	#127+32,d1
	bcs	conv
	cmp.l	#$7F800000,d0
	bhi	nan
	moveq	#-1,d0			; too large
	bra	out
.Ysftol:
	move.l	4(a7),d0
	move.l	d0,d1
	swap	d1
	lsr.w	#7,d1
	and.w	#$FF,d1			; the exponent
	cmp.w	#127+31,d1
	bcs	conv
	move.l	d0,d1
	add.l	d1,d1
	cmp.l	#$FF000000,d1
	bhi	nan
	tst.l	d0
	bmi	1f
	move.l	#$7FFFFFFF,d0		; too large
	bra	out
1:	move.l	#$80000000,d0		; too small (or exactly -2^31)
	bra	out
nan:	moveq	#0,d0
	bra	out
conv:	sub.w	#127,d1			; D1: the unbiased exponent
	bmi	nan			; |x| < 1: 0
	move.l	d0,d2
	and.l	#$7FFFFF,d0
	bset	#23,d0
	sub.w	#23,d1
	bpl	2f
	neg.w	d1
	lsr.l	d1,d0
	bra	3f
2:	lsl.l	d1,d0
3:	tst.l	d2
	bpl	out
	neg.l	d0
out:	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
