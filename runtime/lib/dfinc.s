; .Ydfinc(&x), .Ydfdec(&x): x++ and x-- on a double variable: x becomes
; x + 1 or x - 1, and D0:D1 get the old value. Stack: 4(a7) the address of
; x, removed here.
	.text
	.globl	.Ydfinc
	.globl	.Ydfdec
.Ydfinc:
	move.l	4(a7),a0
	clr.l	-(a7)			; 1.0
	move.l	#$3FF00000,-(a7)
	move.l	4(a0),-(a7)
	move.l	(a0),-(a7)
	jsr	.Ydfadd
	bra	1f
.Ydfdec:
	move.l	4(a7),a0
	clr.l	-(a7)
	move.l	#$3FF00000,-(a7)
	move.l	4(a0),-(a7)
	move.l	(a0),-(a7)
	jsr	.Ydfsub
1:	move.l	4(a7),a0
	move.l	(a0),d2			; the old value
	move.l	4(a0),a1
	move.l	d0,(a0)+
	move.l	d1,(a0)
	move.l	d2,d0
	move.l	a1,d1
	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)
