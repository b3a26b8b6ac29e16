; .Ylftol(x), .Ylftoul(x): a long double converted to long or unsigned
; long, truncated toward zero. Stack: 4(a7) x (12 bytes), removed here;
; result in D0. Out of range: NaN gives 0; to long, values at or above 2^31
; give $7FFFFFFF and values below -2^31 give $80000000; to unsigned long,
; values at or above 2^32 give $FFFFFFFF and negative values give the bits
; of the conversion to long (so -1.0 gives $FFFFFFFF).
	.text
	.globl	.Ylftol
	.globl	.Ylftoul
.Ylftoul:
	move.l	4(a7),d0
	bmi	.Ylftol			; negative: as to long
	swap	d0			; the exponent
	cmp.w	#16383+32,d0
	bcs	conv
	bsr	isnan
	bne	zero
	moveq	#-1,d0			; too large
	bra	out
.Ylftol:
	move.l	4(a7),d0
	swap	d0
	and.w	#$7FFF,d0		; the exponent
	cmp.w	#16383+31,d0
	bcs	conv
	bsr	isnan
	bne	zero
	tst.b	4(a7)
	bmi	1f
	move.l	#$7FFFFFFF,d0		; too large
	bra	out
1:	move.l	#$80000000,d0		; too small (or exactly -2^31)
	bra	out
zero:	moveq	#0,d0
	bra	out
conv:	sub.w	#16383,d0		; D0: the unbiased exponent
	bmi	zero			; |x| < 1: 0
	moveq	#31,d1
	sub.w	d0,d1
	move.l	8(a7),d0		; the significand's top word
	lsr.l	d1,d0
	tst.b	4(a7)
	bpl	out
	neg.l	d0
out:	move.l	(a7)+,a1
	lea	12(a7),a7
	jmp	(a1)

; Z clear when the long double at 8(a7) (seen from here) is a NaN (its
; exponent is known to be large).
isnan:	move.l	8(a7),d1
	and.l	#$7FFF0000,d1
	cmp.l	#$7FFF0000,d1
	bne	2f
	move.l	12(a7),d1
	add.l	d1,d1
	or.l	16(a7),d1
	rts
2:	moveq	#0,d1
	rts
