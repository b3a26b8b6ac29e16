; .Yasmulsf(&dest, descriptor, right): dest *= right for an integer
; variable or bit-field and a float right operand, computed in float; see
; .Yasfop for the arguments and the result.
	.text
	.globl	.Yasmulsf
.Yasmulsf:
	lea	table,a1
	jmp	.Yasfop
table:	.dc.l	.Ysfltosf, .Ysfutosf, .Ysfmul, .Ysftol, .Ysftoul
	.dc.w	4
