; .Ylfinc(&x), .Ylfdec(&x): x++ and x-- on a long double variable: x
; becomes x + 1 or x - 1, and D0:D1:D2 get the old value. Stack: 4(a7) the
; address of x, removed here.
	.text
	.globl	.Ylfinc
	.globl	.Ylfdec
.Ylfinc:
	bsr	push
	jsr	.Ylfadd
	bra	1f
.Ylfdec:
	bsr	push
	jsr	.Ylfsub
1:	movem.l	d0-d2,-(a7)		; the new value
	move.l	16(a7),a0
	movem.l	(a0),d0-d2		; the old value
	move.l	(a7)+,(a0)+
	move.l	(a7)+,(a0)+
	move.l	(a7)+,(a0)
	move.l	(a7)+,a1
	addq.l	#4,a7
	jmp	(a1)

; Pushes 1.0, then x, below the return address.
push:	move.l	(a7)+,a1
	move.l	4(a7),a0
	clr.l	-(a7)
	move.l	#$80000000,-(a7)
	move.l	#$3FFF0000,-(a7)
	move.l	8(a0),-(a7)
	move.l	4(a0),-(a7)
	move.l	(a0),-(a7)
	jmp	(a1)
