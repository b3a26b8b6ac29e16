; .Yasdfmul(&x, right): x *= right on a
; double variable; the new value is stored and returned in D0:D1. Stack:
; 4(a7) the address of x, 8(a7) right (8 bytes); all removed here.
	.text
	.globl	.Yasdfmul
.Yasdfmul:
	move.l	4(a7),a0
	move.l	12(a7),-(a7)		; right
	move.l	12(a7),-(a7)
	move.l	4(a0),-(a7)		; x
	move.l	(a0),-(a7)
	jsr	.Ydfmul
	move.l	4(a7),a0
	move.l	d0,(a0)
	move.l	d1,4(a0)
	move.l	(a7)+,a1
	lea	12(a7),a7
	jmp	(a1)
