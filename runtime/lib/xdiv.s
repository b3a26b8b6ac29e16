; 32-bit division: .Xldiv, .Xlrem (signed, the quotient truncated toward
; zero, the remainder with the dividend's sign), .Xuldiv, .Xulrem (unsigned).
; Arguments at 4(a7) (dividend) and 8(a7) (divisor), removed here; result in
; D0. A zero divisor raises the processor's division-by-zero exception.
	.text
	.globl	.Xldiv
	.globl	.Xlrem
	.globl	.Xuldiv
	.globl	.Xulrem
.Xuldiv:
	movem.l	4(a7),d0/d1
	bsr	udiv
	bra	ret
.Xulrem:
	movem.l	4(a7),d0/d1
	bsr	udiv
	move.l	d1,d0
	bra	ret
.Xldiv:
	movem.l	4(a7),d0/d1
	bsr	sdiv
	bra	ret
.Xlrem:
	movem.l	4(a7),d0/d1
	bsr	sdiv
	move.l	d1,d0
ret:	move.l	(a7)+,a0
	addq.l	#8,a7
	jmp	(a0)

; Signed: D0 / D1 by the unsigned division of the magnitudes.
sdiv:	move.l	d0,a1
	move.l	d1,a0
	tst.l	d0
	bpl	1f
	neg.l	d0
1:	tst.l	d1
	bpl	2f
	neg.l	d1
2:	bsr	udiv
	move.l	a1,d2
	bpl	3f
	neg.l	d1
	neg.l	d0
3:	move.l	a0,d2
	bpl	4f
	neg.l	d0
4:	rts

; Unsigned: D0 / D1 gives the quotient in D0 and the remainder in D1.
udiv:	tst.l	d1
	bne	1f
	divu	d1,d0			; zero divisor: the processor's exception
1:	cmp.l	#$FFFF,d1
	bhi	big
	move.l	d3,-(a7)		; a 16-bit divisor: two word divisions
	move.l	d0,d2
	clr.w	d2
	swap	d2
	divu	d1,d2			; high word: remainder 1 and quotient 1
	move.l	d2,d3
	move.w	d0,d2
	divu	d1,d2			; remainder 1 and low word: quotient 2
	swap	d3
	move.w	d2,d3			; quotient 1 and quotient 2
	clr.w	d2
	swap	d2
	move.l	d3,d0
	move.l	d2,d1
	move.l	(a7)+,d3
	rts
big:	move.l	d3,-(a7)		; a longer divisor: the quotient has 16 bits
	move.l	d0,d2
	clr.w	d2
	swap	d2			; D2: the partial remainder
	swap	d0
	clr.w	d0			; the dividend's low word, to shift in
	moveq	#15,d3
2:	add.l	d0,d0
	addx.l	d2,d2
	bcs	3f			; past 32 bits: certainly above the divisor
	cmp.l	d1,d2
	bcs	4f
3:	sub.l	d1,d2
	addq.l	#1,d0
4:	dbra	d3,2b
	move.l	d2,d1
	move.l	(a7)+,d3
	rts
