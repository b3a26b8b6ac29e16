; .Xlfcmp(&left, &right): compares two long doubles given by address.
; Stack: 4(a7) the address of right, 8(a7) the address of left, both
; removed here. Returns with the condition codes of a signed "cmp
; left,right": Z when equal (+0 equals -0), bgt taken when right > left,
; blt when right < left. Unordered (a NaN operand): Z clear, N set, V
; clear, so it reads as right < left: blt, ble and bne are taken, beq, bgt
; and bge are not.
	.text
	.globl	.Xlfcmp
.Xlfcmp:
	movem.l	d3-d5,-(a7)		; arguments at 16(a7)
	move.l	16(a7),a0
	movem.l	(a0),d0-d2		; right
	move.l	20(a7),a0
	movem.l	(a0),d3-d5		; left
	bsr	key
	exg	d0,d3
	exg	d1,d4
	exg	d2,d5
	bsr	key			; right's key in D3:D4:D5, left's in D0:D1:D2
	sub.l	d2,d5			; right - left: Z from all three words
	subx.l	d1,d4
	subx.l	d0,d3
	bra	out
unord:	addq.l	#4,a7			; from key: a NaN
	moveq	#-1,d0
out:	movem.l	(a7)+,d3-d5
	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)

; The long double in D0:D1:D2 as a 96-bit two's complement number ordered
; like the values: the exponent and significand, negated for a negative
; value; zeros of both signs give 0. A NaN leaves through unord.
key:	move.l	d0,a0
	and.l	#$7FFF0000,d0
	swap	d0
	cmp.w	#$7FFF,d0
	bne	1f
	move.l	d1,a1
	add.l	d1,d1
	or.l	d2,d1
	bne	unord
	move.l	a1,d1
1:	cmp.l	#0,a0			; the sign
	bpl	2f
	neg.l	d2
	negx.l	d1
	negx.l	d0
2:	rts
