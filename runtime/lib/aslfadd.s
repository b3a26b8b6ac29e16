; .Yaslfadd(&x, right), .Yaslfsub(&x, right): x += right and x -= right on a
; long double variable; the new value is stored and returned in D0:D1:D2.
; Stack: 4(a7) the address of x, 8(a7) right (12 bytes); all removed here.
	.text
	.globl	.Yaslfadd
	.globl	.Yaslfsub
.Yaslfadd:
	bsr	push
	jsr	.Ylfadd
	bra	1f
.Yaslfsub:
	bsr	push
	jsr	.Ylfsub
1:	move.l	4(a7),a0
	movem.l	d0-d2,(a0)
	move.l	(a7)+,a1
	lea	16(a7),a7
	jmp	(a1)

; Pushes right, then x, below the return address.
push:	move.l	(a7)+,a1
	move.l	4(a7),a0
	move.l	16(a7),-(a7)
	move.l	16(a7),-(a7)
	move.l	16(a7),-(a7)
	move.l	8(a0),-(a7)
	move.l	4(a0),-(a7)
	move.l	(a0),-(a7)
	jmp	(a1)
