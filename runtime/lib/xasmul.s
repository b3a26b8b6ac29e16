; .Xaslmul(address, right), .Xasulmul: *address = *address * right, for a
; 32-bit variable; the new value in D0. The address lies at 4(a7), the
; right operand at 8(a7); both are removed here.
	.text
	.globl	.Xaslmul
	.globl	.Xasulmul
.Xaslmul:
.Xasulmul:
	move.l	4(a7),a0
	move.l	8(a7),-(a7)
	move.l	(a0),-(a7)
	jsr	.Xlmul
	move.l	4(a7),a0
	move.l	d0,(a0)
	move.l	(a7)+,a0
	addq.l	#8,a7
	jmp	(a0)
