; .Ysfinc(&x), .Ysfdec(&x): x++ and x-- on a float variable: x becomes
; x + 1 or x - 1, and D0 gets the old value. Stack: 4(a7) the address of x,
; removed here.
	.text
	.globl	.Ysfinc
	.globl	.Ysfdec
.Ysfinc:
	move.l	4(a7),a0
	move.l	#$3F800000,-(a7)	; 1.0
	move.l	(a0),-(a7)
	jsr	.Ysfadd
	bra	1f
.Ysfdec:
	move.l	4(a7),a0
	move.l	#$3F800000,-(a7)
	move.l	(a0),-(a7)
	jsr	.Ysfsub
1:	move.l	4(a7),a0
	move.l	(a0),d1			; the old value
	move.l	d0,(a0)
	move.l	d1,d0
	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
