; .Xdfcmp(&left, &right): compares two doubles given by address. Stack:
; 4(a7) the address of right, 8(a7) the address of left, both removed here.
; Returns with the condition codes of a signed "cmp left,right": Z when
; equal (+0 equals -0), bgt taken when right > left, blt when right < left.
; Unordered (a NaN operand): Z clear, N set, V clear, so it reads as
; right < left: blt, ble and bne are taken, beq, bgt and bge are not.
	.text
	.globl	.Xdfcmp
.Xdfcmp:
	movem.l	d3-d4,-(a7)		; arguments at 12(a7)
	move.l	12(a7),a0
	movem.l	(a0),d0-d1		; right
	move.l	16(a7),a0
	movem.l	(a0),d2-d3		; left
	move.l	d0,d4			; NaN: the magnitude above infinity's
	add.l	d4,d4
	cmp.l	#$FFE00000,d4
	bhi	unord
	bcs	1f
	tst.l	d1
	bne	unord
1:	move.l	d2,d4
	add.l	d4,d4
	cmp.l	#$FFE00000,d4
	bhi	unord
	bcs	2f
	tst.l	d3
	bne	unord
2:	tst.l	d0			; sign and magnitude to two's complement
	bpl	3f
	bclr	#31,d0
	neg.l	d1
	negx.l	d0
3:	tst.l	d2
	bpl	4f
	bclr	#31,d2
	neg.l	d3
	negx.l	d2
4:	sub.l	d3,d1			; right - left: Z from both words
	subx.l	d2,d0
	bra	out
unord:	moveq	#-1,d0
out:	movem.l	(a7)+,d3-d4
	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
