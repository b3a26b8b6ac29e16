; .Xasldiv, .Xasuldiv, .Xaslrem, .Xasulrem (address, right): *address =
; *address / right (or % right) for a 32-bit variable; the new value in D0.
; The address lies at 4(a7), the right operand at 8(a7); both are removed.
	.text
	.globl	.Xasldiv
	.globl	.Xasuldiv
	.globl	.Xaslrem
	.globl	.Xasulrem
.Xasldiv:
	lea	.Xldiv,a1
	bra	1f
.Xasuldiv:
	lea	.Xuldiv,a1
	bra	1f
.Xaslrem:
	lea	.Xlrem,a1
	bra	1f
.Xasulrem:
	lea	.Xulrem,a1
1:	move.l	4(a7),a0
	move.l	8(a7),-(a7)
	move.l	(a0),-(a7)
	jsr	(a1)
	move.l	4(a7),a0
	move.l	d0,(a0)
	move.l	(a7)+,a0
	addq.l	#8,a7
	jmp	(a0)
