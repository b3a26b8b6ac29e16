; .Xsfcmp(&left, &right): compares two floats given by address. Stack:
; 4(a7) the address of right, 8(a7) the address of left, both removed here.
; Returns with the condition codes of a signed "cmp left,right": Z when
; equal (+0 equals -0), bgt taken when right > left, blt when right < left.
; Unordered (a NaN operand): Z clear, N set, V clear, so it reads as
; right < left: blt, ble and bne are taken, beq, bgt and bge are not.
	.text
	.globl	.Xsfcmp
.Xsfcmp:
	move.l	4(a7),a0
	move.l	(a0),d0			; right
	move.l	8(a7),a0
	move.l	(a0),d1			; left
	move.l	(a7)+,a1
	addq.l	#8,a7
	move.l	d0,d2
	add.l	d2,d2
	cmp.l	#$FF000000,d2
	bhi	unord
	move.l	d1,d2
	add.l	d2,d2
	cmp.l	#$FF000000,d2
	bhi	unord
	tst.l	d0			; sign and magnitude to two's complement
	bpl	1f
	bclr	#31,d0
	neg.l	d0
1:	tst.l	d1
	bpl	2f
	bclr	#31,d1
	neg.l	d1
2:	cmp.l	d1,d0
	jmp	(a1)
unord:	moveq	#-1,d0
	jmp	(a1)
