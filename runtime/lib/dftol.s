; .Ydftol(x), .Ydftoul(x): a double converted to long or unsigned long,
; truncated toward zero. Stack: 4(a7) x (8 bytes), removed here; result in
; D0. Out of range: NaN gives 0; to long, values at or above 2^31 give
; $7FFFFFFF and values below -2^31 give $80000000; to unsigned long, values
; at or above 2^32 give $FFFFFFFF and negative values give the bits of the
; conversion to long (so -1.0 gives $FFFFFFFF).
	.text
	.globl	.Ydftol
	.globl	.Ydftoul
.Ydftoul:
	move.l	4(a7),d0
	bmi	.Ydftol			; negative: as to long
	move.l	d0,d2
	swap	d2
	lsr.w	#4,d2
	and.l	#$7FF,d2		; the exponent
	cmp.w	#1023+32,d2
	bcs	conv
	bsr	isnan
	bne	zero
	moveq	#-1,d0			; too large
	bra	out
.Ydftol:
	move.l	4(a7),d0
	move.l	d0,d2
	swap	d2
	lsr.w	#4,d2
	and.l	#$7FF,d2		; the exponent
	cmp.w	#1023+31,d2
	bcs	conv
	bsr	isnan
	bne	zero
	tst.l	d0
	bmi	1f
	move.l	#$7FFFFFFF,d0		; too large
	bra	out
1:	move.l	#$80000000,d0		; too small (or exactly -2^31)
	bra	out
zero:	moveq	#0,d0
	bra	out
conv:	sub.w	#1023,d2		; D2: the unbiased exponent
	bmi	zero			; |x| < 1: 0
	move.l	d0,a0			; A0: the sign
	move.l	8(a7),d1
	lsl.l	#8,d0			; the top 32 significand bits
	lsl.l	#3,d0
	rol.l	#8,d1
	rol.l	#3,d1
	and.l	#$7FF,d1
	or.l	d1,d0
	bset	#31,d0
	moveq	#31,d1
	sub.l	d2,d1
	lsr.l	d1,d0
	move.l	a0,d1
	bpl	out
	neg.l	d0
out:	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)

; Z clear when the double at 8(a7) (seen from here) is a NaN.
isnan:	move.l	8(a7),d1
	add.l	d1,d1
	cmp.l	#$FFE00000,d1
	bhi	2f
	bcs	3f
	tst.l	12(a7)
	rts
2:	moveq	#1,d1
	rts
3:	moveq	#0,d1
	rts
