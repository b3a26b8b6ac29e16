; .Yassfdiv(&x, right): x /= right on a
; float variable; the new value is stored and returned in D0. Stack:
; 4(a7) the address of x, 8(a7) right (4 bytes); all removed here.
	.text
	.globl	.Yassfdiv
.Yassfdiv:
	move.l	4(a7),a0
	move.l	8(a7),-(a7)		; right
	move.l	(a0),-(a7)		; x
	jsr	.Ysfdiv
	move.l	4(a7),a0
	move.l	d0,(a0)
	move.l	(a7)+,a1
	addq.l	#8,a7
	jmp	(a1)
